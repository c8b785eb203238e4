#include "config/screen_colour.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ColourCase {
    std::uint32_t value;
    config::Rgb expected;
};

TEST(ColourFromSetting, ReadsWindowsColourValues) {
    for (const ColourCase& c : {
             ColourCase{0x00000000, {0, 0, 0}},        // the default: black
             ColourCase{0x000000FF, {255, 0, 0}},      // lowest byte red
             ColourCase{0x0000FF00, {0, 255, 0}},
             ColourCase{0x00FF0000, {0, 0, 255}},
             ColourCase{0x00FF8000, {0, 128, 255}},
             ColourCase{0x01020304, {4, 3, 2}},        // a palette flag adds no colour
             ColourCase{0x8000000F, {240, 240, 240}},  // system colour: button face
             ColourCase{0x80000005, {255, 255, 255}},  // system colour: window
             ColourCase{0x80000008, {240, 240, 240}},  // any other system colour
         }) {
        const config::Rgb rgb = config::ColourFromSetting(static_cast<std::int32_t>(c.value));
        EXPECT_EQ(rgb, c.expected) << std::hex << c.value << " gave " << std::dec << rgb.r << "," << rgb.g << ","
                                   << rgb.b;
    }
}

}  // namespace
