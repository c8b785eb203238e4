#pragma once
// Conversions between field values and the texts users read and type:
// decimals stay exact (scaled 64-bit integers) all the way, floats print with
// 15 significant digits, dates as day/month/year with the regional separator.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/firebird/values.h"

namespace data::convert {

// "1.5" for 1.50000000; no point when the value is whole.
std::string FormatDecimal(fb::Decimal value, char decimalSeparator);
// 15 significant digits, no exponent for ordinary magnitudes.
std::string FormatFloat(double value, char decimalSeparator);
std::string FormatDate(fb::Date date, char dateSeparator);  // dd/mm/yyyy
// dd/mm/yyyy, then " hh:nn:ss" when the time of day is not midnight.
std::string FormatTimestamp(fb::Timestamp when, char dateSeparator, char timeSeparator);

// Whole number nearest to the value; a half goes to the even neighbour.
int64_t RoundHalfEven(fb::Decimal value);
int64_t RoundHalfEven(double value);

// Leading blanks, an optional sign, then decimal digits only.
bool ParseWholeNumber(std::string_view text, int64_t& out);
// A decimal number with the given separator (an optional exponent too),
// into units of 10^-scale; digits beyond the scale round half away from
// zero. False when the text is no number or the value does not fit.
bool ParseDecimal(std::string_view text, int scale, char decimalSeparator, int64_t& units);
bool ParseFloat(std::string_view text, char decimalSeparator, double& out);

// A two-digit year is placed in the hundred years from fifty years before
// the current year to forty-nine after it: in 2026, "75" is 2075 and "76" is
// 1976. Expiry dates typed as dd/mm/yy thus land in the coming decades.
int ExpandTwoDigitYear(int twoDigits, int currentYear);
int CurrentYear();
// Today's date, from the system clock.
fb::Date Today();
// "dd/mm/yy" or "dd/mm/yyyy" (either "/" or the regional separator), then
// optionally a time "hh:nn" or "hh:nn:ss". False for anything else or an
// impossible day.
bool ParseDateTime(std::string_view text, char dateSeparator, int currentYear, fb::Timestamp& out,
                   bool& hasTime);
// Blanks, "_" and separators only: what an untouched date mask holds.
bool IsBlankMaskText(std::string_view text);

// Numeric display formats such as "0.00", "#,##0.00", "0.##": rounding of a
// half is away from zero. Decimals are rounded exactly; floats through their
// 15-digit decimal form, so 2.675 shows as 2.68 as a user expects.
std::string FormatNumberPattern(fb::Decimal value, std::string_view pattern, char decimalSeparator);
std::string FormatNumberPattern(double value, std::string_view pattern, char decimalSeparator);
// Date patterns: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss; "/" is the
// regional date separator, ":" the time separator; other characters stay.
std::string FormatDatePattern(fb::Timestamp when, std::string_view pattern, char dateSeparator,
                              char timeSeparator);

// Days since 1899-12-30 with the time of day as the fraction: how the suite
// has always exchanged a date and time as one floating-point number.
double ToDateTimeNumber(fb::Timestamp when);
fb::Timestamp FromDateTimeNumber(double value);

// Rescales exactly when the scale grows; rounds half away from zero when it
// shrinks. False when the result does not fit in 64 bits.
bool Rescale(fb::Decimal value, int scale, int64_t& units);

}  // namespace data::convert
