#include "platform/regional.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct FormatCase {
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
    Regional, FirstFormatSeparatorTest,
    testing::Values(FormatCase{"%d/%m/%Y", '?', '/'},      // pt_BR
                    FormatCase{"%d.%m.%Y", '/', '.'},      // de_DE
                    FormatCase{"%Y-%m-%d", '/', '-'},      // ISO
                    FormatCase{"%H:%M:%S", '?', ':'},
                    FormatCase{"%-d/%-m/%Y", '?', '/'},    // flags are not separators
                    FormatCase{"%Ey.%m", '?', '.'},        // nor are modifiers
                    FormatCase{"%%%d", '/', '/'},          // a literal percent sign is not one
                    FormatCase{"%Y\xE5\xB9\xB4%m", '/', '/'},  // multi-byte words are skipped
                    FormatCase{"%x", '/', '/'},
                    FormatCase{"", ':', ':'}));

// Only the C locales are certain on every machine; their separators are the
// classic ones.
TEST(Regional, SeparatorsOfTheCLocale) {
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
    if (!found) GTEST_SKIP() << "no pt_BR or de_DE locale installed";
    EXPECT_EQ(platform::DecimalSeparator(), ',');
    const char date = platform::DateSeparator();
    EXPECT_TRUE(date == '/' || date == '.') << date;
    EXPECT_EQ(platform::TimeSeparator(), ':');
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
