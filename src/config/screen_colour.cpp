#include "config/screen_colour.h"

namespace config {

namespace {

// Windows system colour indexes the suite's set-up program offers.
constexpr int kColorWindow = 5;    // COLOR_WINDOW
constexpr int kColorBtnFace = 15;  // COLOR_BTNFACE

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLightGrey{240, 240, 240};

}  // namespace

Rgb ColourFromSetting(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    if (bits & 0x80000000u) {
        // There is no Windows theme here to ask. The window colour is white
        // in every standard theme; every other index (button face, the usual
        // choice for a form, and the rest) gets the light grey of a standard
        // button face, which keeps black label text readable on it.
        const int index = static_cast<int>(bits & 0xFFu);
        if (index == kColorWindow) return kWhite;
        if (index == kColorBtnFace) return kLightGrey;
        return kLightGrey;
    }
    // The top byte of an ordinary colour value (palette flags) carries no
    // colour of its own.
    return Rgb{static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
               static_cast<int>((bits >> 16) & 0xFFu)};
}

}  // namespace config
