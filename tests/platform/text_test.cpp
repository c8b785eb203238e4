/*
 * Tests conversion between single-byte Latin-1 text and UTF-8, and the case functions that act on
 * ASCII only. Utf8 widens each byte above 0x7F into a multi-byte sequence and Latin1 narrows it
 * back. Latin1 writes '?' for characters beyond its range, for stray bytes and for cut-off
 * sequences. The case functions change only A–Z and a–z, so accented letters keep their case.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, EveryByteSurvivesTheRoundTripThroughUtf8) {
    // Bytes below 0x80 are the same in both encodings, so only the upper half is looped; each must
    // grow to at least two bytes.
    for (int code = 0x80; code <= 0xFF; ++code) {
        const std::string latin1(1, static_cast<char>(code));
        const std::string utf8 = platform::Utf8(latin1);
        ASSERT_GE(utf8.size(), 2u) << code;
        EXPECT_EQ(platform::Latin1(utf8), latin1) << code;
    }
}

TEST(Text, Utf8OfAccentedWords) {
    EXPECT_EQ(platform::Utf8("n\xE3o"), "n\xC3\xA3o");
    EXPECT_EQ(platform::Utf8("Homeop\xE1ticos"), "Homeop\xC3\xA1ticos");
    EXPECT_EQ(platform::Utf8("plain"), "plain");
}

TEST(Text, Latin1OfSourceLiterals) {
    // These literals are stored in the source's UTF-8, so Latin1 narrows each accented letter to a
    // single byte.
    EXPECT_EQ(platform::Latin1("não encontrado"), "n\xE3o encontrado");
    EXPECT_EQ(platform::Latin1("criá-lo"), "cri\xE1-lo");
    EXPECT_EQ(platform::Latin1("ÇÃÕ"), "\xC7\xC3\xD5");
}

TEST(Text, Latin1MarksWhatItCannotHold) {
    EXPECT_EQ(platform::Latin1("中5"), "?5");              // three-byte character
    EXPECT_EQ(platform::Latin1("a\xF0\x9F\x98\x80" "b"), "a?b");  // four-byte character
    EXPECT_EQ(platform::Latin1("a\xE3" "b"), "a?b");      // a stray Latin-1 byte
    EXPECT_EQ(platform::Latin1("a\xC3"), "a?");           // truncated sequence
}

TEST(Text, UpperAsciiLeavesAccentedLettersAlone) {
    EXPECT_EQ(platform::UpperAscii("abc xyz"), "ABC XYZ");
    EXPECT_EQ(platform::UpperAscii(platform::Latin1("açúcar é")), platform::Latin1("AçúCAR é"));
    EXPECT_EQ(platform::UpperAscii("123-{}"), "123-{}");
}

TEST(Text, LowerAsciiLeavesAccentedLettersAlone) {
    EXPECT_EQ(platform::LowerAscii("ABC XYZ"), "abc xyz");
    EXPECT_EQ(platform::LowerAscii(platform::Latin1("AÇÚCAR É")), platform::Latin1("aÇÚcar É"));
    // '@' and '[' sit next to the capitals and must not move.
    EXPECT_EQ(platform::LowerAscii("@[`{"), "@[`{");
}

TEST(Text, EqualsIgnoreAsciiCase) {
    EXPECT_TRUE(platform::EqualsIgnoreAsciiCase("Descricao", "DESCRICAO"));
    EXPECT_TRUE(platform::EqualsIgnoreAsciiCase("", ""));
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("CODIGO", "CODIGO2"));
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase(platform::Latin1("é"), platform::Latin1("É")));
    // '@' and '`' differ by 0x20, as an upper and a lower letter do, so a comparison that only
    // masked that bit would wrongly call them equal.
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("@", "`"));
}

}  // namespace
