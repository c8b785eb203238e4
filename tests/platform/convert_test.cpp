/*
 * Checks which texts platform::StrToInt accepts, namely decimal or '$'-prefixed hexadecimal within
 * 32 bits, and that every other text raises EConvertError quoting it.
 */
#include "platform/convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace {

TEST(StrToInt, AcceptsDecimalAndDollarHexadecimal) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Hexadecimal is read as 32 bits, so values from $80000000 up wrap negative: 0x80000005 - 2^32
    // = -2147483643. Extra leading zeros do not count towards the width.
    for (const Case& c : {Case{"0", 0},
                          Case{"42", 42},
                          Case{"+42", 42},
                          Case{"-42", -42},
                          Case{"007", 7},
                          Case{"  15", 15},
                          Case{"2147483647", 2147483647},
                          Case{"-2147483648", -2147483648LL},
                          Case{"$FF", 255},
                          Case{"$ff", 255},
                          Case{"$00FF8000", 0x00FF8000},
                          Case{"$7FFFFFFF", 2147483647},
                          Case{"$80000005", -2147483643LL},
                          Case{"$FFFFFFFF", -1},
                          Case{"-$10", -16},
                          Case{"$000000000001", 1}})
        EXPECT_EQ(platform::StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
    // Leading blanks are accepted but trailing ones are not, and a tab does not count as a blank.
    // A ninth significant hex digit overflows.
    for (const std::string text : {"", " ", "abc", "12 ", "1.5", "1,5", "\t1", "$", "-", "+", "$G", "0x10", "2147483648",
                                   "-2147483649", "$100000000", "1e3", "--1"}) {
        try {
            platform::StrToInt(text);
            ADD_FAILURE() << "accepted [" << text << "]";
        } catch (const platform::EConvertError& e) {
            // The message quotes the text exactly as it was passed.
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
