#include "platform/code_page.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

// The characters of the bytes 0x80-0x9F as the suite's Windows programs
// store them; the unassigned bytes stand for themselves.
constexpr char32_t kHighBytes[32] = {
    U'€',    U'\x81', U'‚', U'ƒ', U'„', U'…', U'†',    U'‡',  //
    U'ˆ',    U'‰',    U'Š', U'‹', U'Œ', U'\x8D', U'Ž', U'\x8F',  //
    U'\x90', U'‘',    U'’', U'“', U'”', U'•', U'–',    U'—',  //
    U'˜',    U'™',    U'š', U'›', U'œ', U'\x9D', U'ž', U'Ÿ'};

TEST(CodePage, TheBytes80To9FAreTheWindowsCharacters) {
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
        EXPECT_EQ(platform::FromCodePage(static_cast<unsigned char>(byte)), kHighBytes[byte - 0x80]) << byte;
        EXPECT_EQ(platform::ToCodePage(kHighBytes[byte - 0x80]), byte) << byte;
    }
}

TEST(CodePage, EveryByteComesBackUnchanged) {
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        const char32_t c = platform::FromCodePage(static_cast<unsigned char>(byte));
        EXPECT_EQ(platform::ToCodePage(c), byte) << byte;
        if (byte < 0x80 || byte >= 0xA0) {
            EXPECT_EQ(c, byte) << byte;  // Latin-1 elsewhere
        }
    }
}

TEST(CodePage, CharactersItCannotHold) {
    // The Latin-1 controls whose bytes hold other characters here, and
    // characters beyond the code page.
    for (char32_t c : {U'\x80', U'\x93', U'\x9F', U'中', U'😀', U'←', U'Ā', U'\xFFFD'}) {
        EXPECT_FALSE(platform::ToCodePage(c).has_value()) << static_cast<unsigned>(c);
        EXPECT_FALSE(platform::InCodePage(c)) << static_cast<unsigned>(c);
    }
}

TEST(CodePage, Utf8TextGoesToItsBytesAndBack) {
    const std::string typed = "Tintura – “mãe” 5‰ • €10";
    const std::string stored = "Tintura \x96 \x93m\xE3" "e\x94 5\x89 \x95 \x80" "10";
    EXPECT_EQ(platform::Latin1(typed), stored);
    EXPECT_EQ(platform::Utf8(stored), typed);
    EXPECT_TRUE(platform::FitsCodePage(typed));
    EXPECT_FALSE(platform::FitsCodePage("chá 中"));
    EXPECT_FALSE(platform::FitsCodePage("a\xE3"));  // not UTF-8
}

}  // namespace
