#pragma once
// Text to number the way the suite's files and fields have always been read.
#include <cstdint>
#include <string_view>

namespace platform {

// The standard integer conversion: leading blanks, an optional sign, then
// decimal digits, or "$" and hexadecimal digits ("$00FF8000"). Hexadecimal
// values fill all 32 bits, so "$80000005" is negative (a Windows system
// colour). Anything else, an empty text included, throws EConvertError with
// the text "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

}  // namespace platform
