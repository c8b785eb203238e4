#pragma once
// The keyless encoding in which the suite's users table keeps user names and
// passwords: the input's bits rotated left by three, the bytes written in
// reverse order, each byte as two letters from A (0) to P (15). Callers
// upper-case the typed text first; nothing here changes letter case.
#include <cstdint>
#include <string>
#include <string_view>

namespace login {

// The encoded form of a text of single bytes: two letters A-P per byte.
std::string EncodeCredential(std::string_view text);

// Base-two digits of a byte, most significant first, without leading zeros;
// 0 gives "00000000".
std::string ByteToBinary(std::uint8_t value);
// ByteToBinary filled on the left with "0" to exactly eight digits.
std::string ByteToBinary8(std::uint8_t value);
// The value of a string of base-two digits, first digit most significant
// (at most 63 digits).
std::int64_t DigitsToInt(std::string_view digits);
// base raised to a non-negative exponent; exponent 0 gives 1.
std::int64_t IntPower(std::int64_t base, int exponent);
// "0000" -> 'A', "0001" -> 'B', ... "1111" -> 'P'.
char NibbleToLetter(std::string_view fourDigits);
// For each byte, the letter of its high four bits, then of its low four bits.
std::string ToLetterPairs(std::string_view bytes);

}  // namespace login
