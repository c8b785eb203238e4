#pragma once
// The regional settings the program shows numbers, dates and times with.
// InitRegionalSettings() runs setlocale(LC_ALL, "") once at start.

namespace platform {

void InitRegionalSettings();
char DecimalSeparator();  // localeconv()->decimal_point, else '.'
char DateSeparator();     // first separator of nl_langinfo(D_FMT), else '/'
char TimeSeparator();     // first separator of nl_langinfo(T_FMT), else ':'

}  // namespace platform
