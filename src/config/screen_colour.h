#pragma once
// The screen colour setting is a Windows colour value; widgets need red,
// green and blue.
#include <cstdint>

namespace config {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// Lowest byte red, next green, next blue. A value with the top bit set names
// a Windows system colour by its index in the lowest byte.
Rgb ColourFromSetting(std::int32_t colour);

}  // namespace config
