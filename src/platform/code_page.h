#pragma once
// The suite's single-byte code page, Windows-1252: the files and the database
// the suite's programs share hold text in it, one byte a character. Its bytes
// 0xA0-0xFF and below 0x80 are the Latin-1 characters of the same number;
// 0x80-0x9F hold "€", the curly quotes, the dashes and the rest. The five
// bytes Windows leaves unassigned there (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the control characters of the same number, as Windows converts them,
// so every byte has a character and comes back unchanged.
#include <optional>

namespace platform {

// The character a byte of the code page stands for.
char32_t FromCodePage(unsigned char byte);

// The byte that holds a character, or none when the code page cannot hold it.
std::optional<unsigned char> ToCodePage(char32_t character);

inline bool InCodePage(char32_t character) { return ToCodePage(character).has_value(); }

}  // namespace platform
