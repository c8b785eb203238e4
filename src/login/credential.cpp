/*
 * Builds the users table's encoding out of strings of binary digits. Each byte becomes eight
 * digits and the whole digit string is rotated. It is then cut back into bytes from its end, and
 * each byte is written as two letters. ByteToBinary8 builds the digit string, DigitsToInt turns
 * eight or four digits back into a number, and NibbleToLetter maps four digits to a letter.
 */
#include "login/credential.h"

namespace login {

namespace {

constexpr int kBitsPerByte = 8;
constexpr std::size_t kRotation = 3;

}  // namespace

std::string ByteToBinary(std::uint8_t value) {
    if (value == 0) return "00000000";
    std::string digits;
    // Each remainder is inserted at the front, so the most significant digit comes out first; 6
    // gives "110".
    for (unsigned v = value; v != 0; v /= 2) digits.insert(digits.begin(), static_cast<char>('0' + v % 2));
    return digits;
}

std::string ByteToBinary8(std::uint8_t value) {
    std::string digits = ByteToBinary(value);
    // Pads on the left: 5 gives "101", then "00000101".
    if (digits.size() < kBitsPerByte) digits.insert(0, kBitsPerByte - digits.size(), '0');
    return digits;
}

std::int64_t IntPower(std::int64_t base, int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

std::int64_t DigitsToInt(std::string_view digits) {
    // Digit i (1-based) of k digits weighs 2 to the power k - i.
    const int k = static_cast<int>(digits.size());
    std::int64_t value = 0;
    for (int i = 1; i <= k; ++i)
        if (digits[i - 1] == '1') value += IntPower(2, k - i);
    return value;
}

// Four digits give 0 to 15, so the letter is one of A to P.
char NibbleToLetter(std::string_view fourDigits) { return static_cast<char>('A' + DigitsToInt(fourDigits)); }

std::string ToLetterPairs(std::string_view bytes) {
    std::string letters;
    letters.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        const std::string digits = ByteToBinary8(static_cast<std::uint8_t>(byte));
        letters += NibbleToLetter(std::string_view(digits).substr(0, 4));
        letters += NibbleToLetter(std::string_view(digits).substr(4, 4));
    }
    return letters;
}

std::string EncodeCredential(std::string_view text) {
    std::string digits;
    digits.reserve(text.size() * kBitsPerByte);
    for (char c : text) digits += ByteToBinary8(static_cast<std::uint8_t>(c));

    // Left rotation by three: "abcdefgh" becomes "defghabc". An empty text stays empty.
    if (digits.size() >= kRotation) digits = digits.substr(kRotation) + digits.substr(0, kRotation);

    // Regroup into bytes from the end: the last eight digits make the first
    // byte, the first eight the last.
    std::string bytes;
    bytes.reserve(text.size());
    // The digit count is always a multiple of eight, so end reaches 0 exactly and the loop stops.
    // With 16 digits, the first byte is digits 8-15 and the second is digits 0-7.
    for (std::size_t end = digits.size(); end >= kBitsPerByte; end -= kBitsPerByte)
        bytes += static_cast<char>(DigitsToInt(std::string_view(digits).substr(end - kBitsPerByte, kBitsPerByte)));

    return ToLetterPairs(bytes);
}

}  // namespace login
