/*
 * Parses integers by hand. It skips blanks, reads an optional sign, then a run of decimal or "$"
 * hexadecimal digits. The digits are accumulated in 64 bits and checked against the allowed range
 * after each one, and the result is folded into 32 bits.
 */
#include "platform/convert.h"

#include <string>

#include "platform/errors.h"

namespace platform {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    const auto invalid = [&] { return EConvertError("'" + std::string(text) + "' is not a valid integer value"); };

    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // Only one sign is taken. A blank after the sign is not skipped and fails as a non-digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hexadecimal = i < text.size() && text[i] == '$';
    if (hexadecimal) ++i;
    // A text with no digits at all, such as "", "-" or "$", is invalid.
    if (i == text.size()) throw invalid();

    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexadecimal ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) throw invalid();
        magnitude = magnitude * (hexadecimal ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Hexadecimal may use the whole 32 bits; decimal must fit the signed
        // range, with one more for the most negative value.
        const std::uint64_t limit = hexadecimal ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
        // Checking after each digit keeps magnitude below 2^36, so it cannot overflow 64 bits.
        if (magnitude > limit) throw invalid();
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // The negation is done in unsigned arithmetic, so "-2147483648" gives the most negative value
    // without overflow, and "-$1" gives -1.
    const std::uint32_t value = negative ? static_cast<std::uint32_t>(0u - bits) : bits;
    return static_cast<std::int32_t>(value);
}

}  // namespace platform
