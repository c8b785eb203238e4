/*
 * Tests how separators are read from the C library's locale. FirstFormatSeparator scans a
 * strftime-style format and returns the first literal single-byte character outside a conversion,
 * or the fallback when there is none. The decimal, date and time separators are checked under the
 * C locale, and under a comma-decimal locale when one is installed.
 */
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    char fallback;
    char expected;
};

class FirstFormatSeparatorTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FirstFormatSeparatorTest, FindsTheSeparator) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(platform::FirstFormatSeparator(c.format, c.fallback), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    , FirstFormatSeparatorTest,
    testing::Values(FormatCase{"BrazilianDate", "%d/%m/%Y", '?', '/'},
                    FormatCase{"GermanDate", "%d.%m.%Y", '/', '.'},
                    FormatCase{"IsoDate", "%Y-%m-%d", '/', '-'},
                    FormatCase{"Time", "%H:%M:%S", '?', ':'},
                    FormatCase{"FlagsAreNoSeparators", "%-d/%-m/%Y", '?', '/'},
                    FormatCase{"ModifiersAreNoSeparators", "%Ey.%m", '?', '.'},
                    FormatCase{"LiteralPercentIsNoSeparator", "%%%d", '/', '/'},
                    FormatCase{"MultiByteWordsAreSkipped", "%Y\xE5\xB9\xB4%m", '/', '/'},
                    FormatCase{"NoSeparatorGivesTheFallback", "%x", '/', '/'},
                    FormatCase{"EmptyFormatGivesTheFallback", "", ':', ':'}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Only the C locales are certain on every machine; their separators are the
// classic ones.
TEST(Regional, SeparatorsOfTheCLocale) {
    // The name is copied into a string because a later setlocale call may overwrite what the
    // returned pointer points at.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(platform::DecimalSeparator(), '.');
    EXPECT_EQ(platform::DateSeparator(), '/');
    EXPECT_EQ(platform::TimeSeparator(), ':');
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(Regional, SeparatorsOfACommaLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if ((found = std::setlocale(LC_ALL, name))) break;
    // Only pt_BR and de_DE are tried; where neither is installed the test is skipped instead of
    // failing.
    if (!found) GTEST_SKIP() << "no pt_BR or de_DE locale installed";
    EXPECT_EQ(platform::DecimalSeparator(), ',');
    const char date = platform::DateSeparator();
    // The two locales tried use different date separators, so either is accepted.
    EXPECT_TRUE(date == '/' || date == '.') << date;
    EXPECT_EQ(platform::TimeSeparator(), ':');
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
