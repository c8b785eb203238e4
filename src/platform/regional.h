#pragma once
// The regional settings the program shows numbers, dates and times with.
// InitRegionalSettings() runs setlocale(LC_ALL, "") once at start.
#include <string_view>

namespace platform {

void InitRegionalSettings();
char DecimalSeparator();  // localeconv()->decimal_point, else '.'
char DateSeparator();     // first separator of nl_langinfo(D_FMT), else '/'
char TimeSeparator();     // first separator of nl_langinfo(T_FMT), else ':'

// The first character of a strftime format outside its conversions ("%d",
// "%-m") that is neither a letter, a digit nor part of a multi-byte character;
// fallback when there is none.
char FirstFormatSeparator(std::string_view format, char fallback);

}  // namespace platform
