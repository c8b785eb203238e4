/*
 * Checks login::EncodeCredential against an independent arithmetic statement of the encoding, and
 * checks the helpers it is built from. Those helpers turn bytes into digit strings, digit strings
 * back into integers, compute integer powers, map four-bit groups to letters and bytes to letter
 * pairs. ExpectedEncoding is the reference, and KnownPairs and the single-byte sweep pin exact
 * outputs. The other tests check the output's length, its alphabet and that the final character is
 * encoded.
 */
#include "login/credential.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The encoding stated as arithmetic, independently of the digit strings the
// program uses: the n bytes as one 8n-bit number (first byte most
// significant) rotated left by three bits, written least significant byte
// first, each byte as two letters for its high and low four bits.
std::string ExpectedEncoding(const std::string& text) {
    // An empty text skips both loops, so the modulo by zero in the first loop is never reached and
    // the result is empty.
    const std::size_t n = text.size();
    std::vector<std::uint8_t> rotated(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Byte i keeps its low five bits shifted up and takes the top three bits of the next byte,
        // with the last byte wrapping to the first. The cast drops the bits the int shift pushes
        // past eight. For "abc", 0x61 gives 0x08 | (0x62 >> 5) = 0x0B, then 0x13, and 0x63 wraps
        // to 0x1B.
        const auto current = static_cast<std::uint8_t>(text[i]);
        const auto next = static_cast<std::uint8_t>(text[(i + 1) % n]);
        rotated[i] = static_cast<std::uint8_t>((current << 3) | (next >> 5));
    }
    std::string letters;
    // Walking from the last byte writes the least significant byte first: 0x1B, 0x13 and 0x0B
    // become "BL", "BD" and "AL", hence "BLBDAL".
    for (std::size_t i = n; i-- > 0;) {
        letters += static_cast<char>('A' + (rotated[i] >> 4));
        letters += static_cast<char>('A' + (rotated[i] & 0x0F));
    }
    return letters;
}

// Builds a text from byte values, so inputs can hold zero bytes and bytes above 0x7F.
std::string Bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(v);
    return text;
}

// Bytes that vary from position to position; 37 is odd, so the 256 bytes of Sequence(256) hold
// every byte value once.
std::string Sequence(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>((i * 37 + 11) % 256);
    return text;
}

TEST(EncodeCredential, KnownPairs) {
    struct Case {
        std::string text, encoded;
    };
    for (const Case& c : {Case{"abc", "BLBDAL"}, Case{"ABC", "BKBCAK"}, Case{"a", "AL"}, Case{"A", "AK"},
                          Case{"", ""}})
        EXPECT_EQ(login::EncodeCredential(c.text), c.encoded) << c.text;
}

TEST(EncodeCredential, MatchesTheArithmeticStatement) {
    const std::vector<std::string> inputs = {
        "a",
        "SENHA1",
        "ADMINISTRADOR",
        Bytes({0}),
        Bytes({255}),
        Bytes({0, 0, 0}),
        Bytes({255, 255}),
        Bytes({0x80}),
        Bytes({0x01, 0x80}),
        "JO\xC3O",           // JOÃO in Latin-1
        "\xE1\xE9\xED\xF3\xFA\xE7",
        "Jos\xE9",           // case is not changed: 'J', 'o', 's', 'é'
        "a b\t",
        Sequence(31),
        Sequence(32),
        Sequence(33),
        Sequence(256),
    };
    for (const std::string& text : inputs) {
        const std::string encoded = login::EncodeCredential(text);
        EXPECT_EQ(encoded, ExpectedEncoding(text)) << "input of " << text.size() << " bytes: " << text;
        // Two letters per byte, all from 'A' to 'P', since each letter carries four bits.
        EXPECT_EQ(encoded.size(), 2 * text.size());
        EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOP"), std::string::npos) << encoded;
    }
}

TEST(EncodeCredential, LongInputsEncodeEveryCharacter) {
    for (std::size_t length : {31u, 32u, 33u}) {
        const std::string a(length, 'a');
        EXPECT_EQ(login::EncodeCredential(a).size(), 2 * length);
        // Changing only the last character changes the output.
        std::string b = a;
        // Only the last byte differs, so equal outputs would mean that byte is not reaching the
        // encoding.
        b.back() = 'b';
        EXPECT_NE(login::EncodeCredential(a), login::EncodeCredential(b)) << length;
    }
}

TEST(EncodeCredential, SingleByteIsRotatedWithinItself) {
    for (int value = 0; value <= 255; ++value) {
        // With one byte the next byte is itself, so this is an eight-bit rotation left by three;
        // the mask keeps the low eight bits. 'A' (0x41) becomes 0x0A, "AK".
        const int rotated = ((value << 3) | (value >> 5)) & 0xFF;
        const std::string expected = {static_cast<char>('A' + rotated / 16), static_cast<char>('A' + rotated % 16)};
        EXPECT_EQ(login::EncodeCredential(std::string(1, static_cast<char>(value))), expected) << value;
    }
}

TEST(ByteToBinary, DigitsWithoutLeadingZerosExceptForZero) {
    // Zero is the one value written with eight digits; every other value has no leading zeros, as
    // 1 and 0x61 show.
    EXPECT_EQ(login::ByteToBinary(0), "00000000");
    EXPECT_EQ(login::ByteToBinary(1), "1");
    EXPECT_EQ(login::ByteToBinary(2), "10");
    EXPECT_EQ(login::ByteToBinary(0x61), "1100001");
    EXPECT_EQ(login::ByteToBinary(128), "10000000");
    EXPECT_EQ(login::ByteToBinary(255), "11111111");
}

TEST(ByteToBinary8, AlwaysEightDigits) {
    EXPECT_EQ(login::ByteToBinary8(0), "00000000");
    EXPECT_EQ(login::ByteToBinary8(1), "00000001");
    EXPECT_EQ(login::ByteToBinary8(0x61), "01100001");
    EXPECT_EQ(login::ByteToBinary8(0xE3), "11100011");
    EXPECT_EQ(login::ByteToBinary8(255), "11111111");
}

TEST(DigitsToInt, FirstDigitMostSignificant) {
    EXPECT_EQ(login::DigitsToInt(""), 0);
    EXPECT_EQ(login::DigitsToInt("0"), 0);
    EXPECT_EQ(login::DigitsToInt("1"), 1);
    EXPECT_EQ(login::DigitsToInt("10"), 2);
    EXPECT_EQ(login::DigitsToInt("00011011"), 0x1B);
    EXPECT_EQ(login::DigitsToInt("11111111"), 255);
    EXPECT_EQ(login::DigitsToInt("1000000000000000"), 32768);
    // The round trip holds for zero too, because "00000000" reads as 0.
    for (int value = 0; value <= 255; ++value)
        EXPECT_EQ(login::DigitsToInt(login::ByteToBinary(static_cast<std::uint8_t>(value))), value);
}

TEST(IntPower, IntegerPowers) {
    EXPECT_EQ(login::IntPower(2, 0), 1);
    EXPECT_EQ(login::IntPower(0, 0), 1);
    EXPECT_EQ(login::IntPower(2, 1), 2);
    EXPECT_EQ(login::IntPower(2, 7), 128);
    EXPECT_EQ(login::IntPower(3, 4), 81);
    EXPECT_EQ(login::IntPower(-2, 3), -8);
    EXPECT_EQ(login::IntPower(2, 62), std::int64_t{1} << 62);
}

TEST(NibbleToLetter, SixteenLettersInOrder) {
    const char* nibbles[] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                             "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(login::NibbleToLetter(nibbles[i]), "ABCDEFGHIJKLMNOP"[i]) << nibbles[i];
}

TEST(ToLetterPairs, HighNibbleThenLowNibble) {
    EXPECT_EQ(login::ToLetterPairs(""), "");
    // These are the rotated bytes of "abc" in the order the encoding writes them, so the letters
    // match KnownPairs; ToLetterPairs takes the bytes as given, without reversing them.
    EXPECT_EQ(login::ToLetterPairs(Bytes({0x1B, 0x13, 0x0B})), "BLBDAL");
    EXPECT_EQ(login::ToLetterPairs(Bytes({0, 255, 0xA5})), "AAPPKF");
}

}  // namespace
