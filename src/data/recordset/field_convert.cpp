/*
 * Converts between field values (scaled-integer decimals, doubles, dates and timestamps) and the
 * text users read or type, with the regional separators passed in by the caller. A numeric display
 * pattern is first reduced to a NumberPattern. The value is then brought to units of
 * 10^-maxDecimals: exactly by Rescale for decimals, and through a 15-significant-digit scientific
 * text and ParseDecimal for doubles. LayOutNumber then trims, pads and groups the digits. Parsing
 * runs the other way: text is trimmed, scanned into digits and a separator, and accumulated into
 * 64-bit magnitudes with overflow checks, reporting failure by returning false. Day and time
 * arithmetic is left to the fb helpers. The date-time number shifts fb day counts by
 * kDaysFrom1858To1899.
 */
#include "data/recordset/field_convert.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace data::convert {

namespace {

// The largest number of decimals handled. A pattern asking for more is capped here, and Rescale
// treats a drop of more digits than this as yielding 0, since 10^19 exceeds the int64 range.
constexpr int kMaxScale = 18;
constexpr uint32_t kTimeUnitsPerDay = 864000000;  // 1/10000 s
// Days from Firebird's day zero (1858-11-17) to the suite's (1899-12-30).
constexpr int32_t kDaysFrom1858To1899 = 15018;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Strips only spaces and tabs, from both ends. Other whitespace, such as a newline, stays and
// makes the parsers below fail.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Appends the last two decimal digits of a non-negative value, zero-padded: 7 gives "07" and 2026
// gives "26".
void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Units of a decimal with its digits above the scale cut away, rounding half
// away from zero (display formats, shrinking a scale).
int64_t DivideRoundHalfAway(int64_t units, int64_t divisor) {
    int64_t q = units / divisor;
    int64_t r = units % divisor;
    if (r < 0) r = -r;
    // r >= divisor - r means 2r >= divisor without risking overflow, so an exact half moves away
    // from zero: -25 / 10 gives q -2 and r 5, and 5 >= 5 turns q into -3.
    if (r >= divisor - r) q += units < 0 ? -1 : 1;
    return q;
}

// The digits of a value with no sign; 24 bytes hold the 20 digits of the largest uint64.
std::string UnsignedDigits(uint64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Digest of a numeric display pattern. Zeros before the point set the minimum integer width, zeros
// after it the decimals always shown, and zeros and '#' after it the most decimals shown. A comma
// before the point turns grouping on.
struct NumberPattern {
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

NumberPattern ParseNumberPattern(std::string_view pattern) {
    NumberPattern p;
    // Only the first ';'-separated section is read, so any later sections of a pattern have no
    // effect.
    const size_t section = pattern.find(';');
    if (section != std::string_view::npos) pattern = pattern.substr(0, section);
    bool afterPoint = false;
    for (char c : pattern) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            p.grouping = true;
        } else if (c == '0') {
            if (afterPoint) {
                ++p.minDecimals;
                ++p.maxDecimals;
            } else {
                ++p.minIntegerDigits;
            }
        } else if (c == '#' && afterPoint) {
            ++p.maxDecimals;
        }
    }
    // Caps both counts together so that 10^maxDecimals still fits an int64. For example,
    // "#,##0.00" gives minIntegerDigits 1, both decimal counts 2 and grouping on, while "0.##"
    // gives 1, 0 and 2.
    if (p.maxDecimals > kMaxScale) p.maxDecimals = p.minDecimals = kMaxScale;
    return p;
}

// Lays out units of 10^-maxDecimals as the pattern asks.
std::string LayOutNumber(int64_t units, const NumberPattern& p, char decimalSeparator) {
    const bool negative = units < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative int64 negates without a
    // signed overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    const uint64_t divisor = static_cast<uint64_t>(fb::PowerOfTen(p.maxDecimals));
    std::string whole = UnsignedDigits(magnitude / divisor);
    std::string fraction = UnsignedDigits(magnitude % divisor);
    fraction.insert(0, static_cast<size_t>(p.maxDecimals) - fraction.size(), '0');
    if (p.maxDecimals == 0) fraction.clear();
    while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0') fraction.pop_back();
    // A lone zero integer part is left out when the pattern has no '0' before the point and
    // decimals remain, so "#.##" shows units 25 as ".25".
    if (whole == "0" && p.minIntegerDigits == 0 && !fraction.empty()) whole.clear();
    if (static_cast<int>(whole.size()) < p.minIntegerDigits)
        whole.insert(0, static_cast<size_t>(p.minIntegerDigits) - whole.size(), '0');
    // The group separator is whichever of '.' and ',' the decimal separator is not. With '.' as
    // the separator, units 123456789 under "#,##0.00" show as "1,234,567.89".
    if (p.grouping && whole.size() > 3) {
        const char groupSeparator = decimalSeparator == ',' ? '.' : ',';
        std::string grouped;
        const size_t lead = whole.size() % 3;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (i != 0 && (i - lead) % 3 == 0) grouped += groupSeparator;
            grouped += whole[i];
        }
        whole = grouped;
    }
    std::string out;
    if (negative && magnitude != 0) out += '-';
    out += whole;
    if (!fraction.empty()) {
        out += decimalSeparator;
        out += fraction;
    }
    return out;
}

// Reads at most maxDigits digits from pos into value and advances pos past them; returns false
// when no digit is there. Any further digits are left for the caller, which then finds them as
// unexpected text.
bool ParseNumber(std::string_view text, int& pos, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    while (pos < static_cast<int>(text.size()) && IsDigit(text[pos]) && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

// Month length under the Gregorian leap rule. The month must already be 1 to 12, which
// ParseDateTime checks before calling.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) return 29;
    return days[month - 1];
}

}  // namespace

// Shows the value at its own scale, dropping trailing zeros of the fraction and keeping at least
// one integer digit: units 150000 at scale 5 give "1.5".
std::string FormatDecimal(fb::Decimal value, char decimalSeparator) {
    NumberPattern p;
    p.minIntegerDigits = 1;
    p.maxDecimals = value.scale < 0 ? 0 : value.scale;
    if (value.scale < 0) {
        int64_t units = 0;
        if (Rescale(value, 0, units)) return LayOutNumber(units, p, decimalSeparator);
    }
    return LayOutNumber(value.units, p, decimalSeparator);
}

std::string FormatFloat(double value, char decimalSeparator) {
    char buf[64];
    // General format with 15 significant digits picks fixed or exponent notation by magnitude. The
    // loop below only swaps the point for the regional separator and reshapes the exponent.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, res.ptr);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            out += decimalSeparator;
        } else if (c == 'e') {
            // The suite has always written exponents as "1E20", "1E-5".
            out += 'E';
            // Keeps a '-' in the exponent, drops a '+', and skips leading zeros while always
            // keeping the last digit: "1e+20" becomes "1E20" and "1e-05" becomes "1E-5".
            size_t j = i + 1;
            if (j < text.size() && text[j] == '-') out += text[j++];
            if (j < text.size() && text[j] == '+') ++j;
            while (j + 1 < text.size() && text[j] == '0') ++j;
            out.append(text, j, std::string::npos);
            break;
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormatDate(fb::Date date, char dateSeparator) {
    int y, m, d;
    fb::YmdFromDate(date, y, m, d);
    std::string out;
    AppendTwoDigits(out, d);
    out += dateSeparator;
    AppendTwoDigits(out, m);
    out += dateSeparator;
    std::string year = std::to_string(y);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    out += year;
    return out;
}

std::string FormatTimestamp(fb::Timestamp when, char dateSeparator, char timeSeparator) {
    // A timestamp whose time is exactly 0 shows as its date alone. Seconds are the finest unit
    // shown, and frac is ignored.
    std::string out = FormatDate(fb::Date{when.days}, dateSeparator);
    if (when.time != 0) {
        int h, n, s, frac;
        fb::HmsFromTime(when.time, h, n, s, frac);
        out += ' ';
        AppendTwoDigits(out, h);
        out += timeSeparator;
        AppendTwoDigits(out, n);
        out += timeSeparator;
        AppendTwoDigits(out, s);
    }
    return out;
}

// Works on the units directly. Units 25 at scale 1 give q 2 with remainder 5; twice the remainder
// equals 10 and q is even, so q stays 2. Units 35 give the odd q 3, which becomes 4.
int64_t RoundHalfEven(fb::Decimal value) {
    if (value.scale <= 0) return value.units;
    const int64_t p = fb::PowerOfTen(value.scale);
    int64_t q = value.units / p;
    const int64_t r = value.units % p;
    // Comparing twice the remainder with p avoids fractions. The remainder takes the sign of
    // units, hence the absolute value.
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > p || (twice == p && q % 2 != 0)) q += value.units < 0 ? -1 : 1;
    return q;
}

int64_t RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const double r = std::nearbyint(value);
    // Results at or beyond ±9.2e18 saturate to the int64 limits, because converting an
    // out-of-range double to int64 is undefined behaviour. NaN and the infinities already returned
    // 0 above.
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// Only spaces, not tabs, are skipped before the sign. Nothing may follow the digits, not even a
// blank.
bool ParseWholeNumber(std::string_view text, int64_t& out) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    uint64_t magnitude = 0;
    // The negative bound is one larger, so "-9223372036854775808" parses while the same digits
    // with no sign fail.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Checks before multiplying that magnitude * 10 + digit stays within limit.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ParseDecimal(std::string_view text, int scale, char decimalSeparator, int64_t& units) {
    text = TrimBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    int fractionDigits = 0;
    bool seenSeparator = false;
    // Collects every digit, before and after the single allowed separator, into one string, with
    // fractionDigits counting those after it. The scan stops at the first other character, which
    // must either start an exponent or be the end of the text.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits += c;
            if (seenSeparator) ++fractionDigits;
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return false;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        int value = 0;
        int pos = static_cast<int>(i);
        // The exponent takes at most four digits. A fifth digit is left over and fails the end
        // check below.
        if (!ParseNumber(text, pos, 4, value)) return false;
        i = static_cast<size_t>(pos);
        exponent = expNegative ? -value : value;
    }
    if (i != text.size()) return false;

    // value = digits * 10^(exponent - fractionDigits); units = value * 10^scale.
    const int shift = exponent - fractionDigits + scale;
    // Worked example: "12,345" with ',' and scale 2 gives digits "12345", fractionDigits 3 and
    // shift -1. One digit is dropped, keep is 4, and the dropped '5' rounds 1234 up to 1235 units
    // (12.35).
    size_t keep = digits.size();
    bool roundUp = false;
    if (shift < 0) {
        const size_t drop = static_cast<size_t>(-shift);
        // With more digits to drop than there are, the value is below a tenth of a unit and
        // becomes 0 without rounding.
        if (drop > digits.size()) {
            keep = 0;
        } else {
            keep = digits.size() - drop;
            // Only the first dropped digit decides the rounding. Because the sign is applied
            // afterwards, a half rounds away from zero.
            roundUp = digits[keep] >= '5';
        }
    }
    uint64_t magnitude = 0;
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    auto push = [&](uint64_t digit) {
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
        return true;
    };
    // The kept digits and then the shift zeros are pushed in turn. Any push that would pass the
    // int64 maximum makes the whole parse fail.
    for (size_t k = 0; k < keep; ++k)
        if (!push(static_cast<uint64_t>(digits[k] - '0'))) return false;
    for (int k = 0; k < shift; ++k)
        if (!push(0)) return false;
    if (roundUp) {
        // Rounding up at exactly the limit would overflow.
        if (magnitude == limit) return false;
        ++magnitude;
    }
    units = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ParseFloat(std::string_view text, char decimalSeparator, double& out) {
    text = TrimBlanks(text);
    std::string normal;
    // Only decimalSeparator counts as a point. With '.' as the separator, "1,234.5" fails rather
    // than being read with a thousands separator.
    for (char c : text) {
        if (c == decimalSeparator) {
            normal += '.';
        } else if (c == '.' || c == ',') {
            return false;  // only the regional separator is a decimal point
        } else {
            normal += c;
        }
    }
    std::string_view body = normal;
    // from_chars accepts no leading '+', so one is removed here and a second is refused.
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    if (body.empty() || body.front() == '+') return false;
    double value = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
    // from_chars also reads "inf" and "nan", which are refused here. A value outside the double
    // range has already failed through its error code.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

// Worked example with current year 2026: windowStart is 1976, so "05" first gives 1905, which lies
// below the window and becomes 2005.
int ExpandTwoDigitYear(int twoDigits, int currentYear) {
    const int windowStart = currentYear - 50;
    int year = windowStart / 100 * 100 + twoDigits;
    if (year < windowStart) year += 100;
    return year;
}

namespace {

// localtime_r is the POSIX reentrant form; it fills the caller's tm instead of a shared static
// one.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

int CurrentYear() { return LocalNow().tm_year + 1900; }

fb::Date Today() {
    const std::tm local = LocalNow();
    return fb::DateFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool ParseDateTime(std::string_view text, char dateSeparator, int currentYear, fb::Timestamp& out,
                   bool& hasTime) {
    text = TrimBlanks(text);
    // '/' is always accepted as a date separator, besides the regional one.
    auto isDateSeparator = [&](char c) { return c == '/' || c == dateSeparator; };
    int pos = 0;
    const int size = static_cast<int>(text.size());
    int day, month, year;
    // Day and month take one or two digits each, so "1/2/26" and "01/02/2026" both parse.
    if (!ParseNumber(text, pos, 2, day) || pos >= size || !isDateSeparator(text[pos++])) return false;
    if (!ParseNumber(text, pos, 2, month) || pos >= size || !isDateSeparator(text[pos++])) return false;
    const int yearStart = pos;
    if (!ParseNumber(text, pos, 4, year)) return false;
    const int yearDigits = pos - yearStart;
    // One- or two-digit years go through the window, and three digits fail. A fifth digit is left
    // unread and fails at the space check below.
    if (yearDigits <= 2) {
        year = ExpandTwoDigitYear(year, currentYear);
    } else if (yearDigits != 4) {
        return false;
    }
    // Checked only once the year is known, so 29/02 follows that year's leap rule.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    int hour = 0, minute = 0, second = 0;
    // hasTime is written only after the date has parsed, and out only on full success.
    hasTime = false;
    if (pos < size) {
        // The time must be set off by at least one space. Hours and minutes are required; seconds
        // are optional.
        if (text[pos] != ' ') return false;
        while (pos < size && text[pos] == ' ') ++pos;
        if (!ParseNumber(text, pos, 2, hour) || pos >= size || text[pos++] != ':') return false;
        if (!ParseNumber(text, pos, 2, minute)) return false;
        if (pos < size) {
            if (text[pos++] != ':' || !ParseNumber(text, pos, 2, second)) return false;
        }
        // Anything left after the time, or a field out of range, fails; hours run from 0 to 23.
        if (pos != size || hour > 23 || minute > 59 || second > 59) return false;
        hasTime = true;
    }
    out.days = fb::DateFromYmd(year, month, day).days;
    out.time = fb::TimeFromHms(hour, minute, second);
    return true;
}

// Any character that is not an ASCII letter or digit counts as blank, so an empty text is blank
// too.
bool IsBlankMaskText(std::string_view text) {
    for (char c : text) {
        const bool alphanumeric = IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alphanumeric) return false;
    }
    return true;
}

std::string FormatNumberPattern(fb::Decimal value, std::string_view pattern, char decimalSeparator) {
    const NumberPattern p = ParseNumberPattern(pattern);
    int64_t units = 0;
    // When the value cannot be brought to maxDecimals within 64 bits, the plain decimal form is
    // shown instead of the pattern.
    if (!Rescale(value, p.maxDecimals, units)) return FormatDecimal(value, decimalSeparator);
    return LayOutNumber(units, p, decimalSeparator);
}

std::string FormatNumberPattern(double value, std::string_view pattern, char decimalSeparator) {
    const NumberPattern p = ParseNumberPattern(pattern);
    if (!std::isfinite(value)) return FormatFloat(value, decimalSeparator);
    char buf[64];
    // Scientific notation with 14 digits after the point gives 15 significant digits, which
    // ParseDecimal then rounds to maxDecimals. 2.675 prints as "2.67500000000000e+00", giving
    // shift -12 and keep 3, and the dropped '5' makes 268, shown as "2.68".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    int64_t units = 0;
    if (!ParseDecimal(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), p.maxDecimals, '.', units))
        return FormatFloat(value, decimalSeparator);
    return LayOutNumber(units, p, decimalSeparator);
}

std::string FormatDatePattern(fb::Timestamp when, std::string_view pattern, char dateSeparator,
                              char timeSeparator) {
    int y, m, d, h, n, s, frac;
    fb::YmdFromDate(fb::Date{when.days}, y, m, d);
    fb::HmsFromTime(when.time, h, n, s, frac);
    std::string out;
    size_t i = 0;
    // Consumes a run of one letter in either case (OR-ing 0x20 lowers ASCII capitals) and returns
    // the length of the run.
    auto runOf = [&](char lower) {
        size_t count = 0;
        while (i < pattern.size() && (pattern[i] | 0x20) == lower) {
            ++i;
            ++count;
        }
        return count;
    };
    // A run of two or more letters pads the number to two digits, while a single letter prints it
    // unpadded: "d" shows 5 and "dd" shows "05".
    auto number = [&](int value, size_t width) {
        if (width >= 2) {
            AppendTwoDigits(out, value);
        } else {
            out += std::to_string(value);
        }
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char lower = static_cast<char>(c | 0x20);
        if (lower == 'd') {
            number(d, runOf('d'));
        } else if (lower == 'm') {
            number(m, runOf('m'));
        } else if (lower == 'y') {
            // One or two y's give the last two digits of the year; three or more give the full
            // year, unpadded.
            if (runOf('y') <= 2) {
                AppendTwoDigits(out, y % 100);
            } else {
                out += std::to_string(y);
            }
        } else if (lower == 'h') {
            number(h, runOf('h'));
        } else if (lower == 'n') {
            number(n, runOf('n'));
        } else if (lower == 's') {
            number(s, runOf('s'));
        } else if (c == '/') {
            out += dateSeparator;
            ++i;
        } else if (c == ':') {
            out += timeSeparator;
            ++i;
        } else if (c == '"' || c == '\'') {
            // Quoted text is copied without its quotes. An unclosed quote copies the rest of the
            // pattern.
            const size_t close = pattern.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end == pattern.size() ? end : end + 1;
        } else {
            // Any other character, including letters with no meaning here, is copied unchanged.
            out += c;
            ++i;
        }
    }
    return out;
}

// Days equal to kDaysFrom1858To1899 with time 432000000 (noon) give 0.5.
double ToDateTimeNumber(fb::Timestamp when) {
    return static_cast<double>(when.days - kDaysFrom1858To1899) +
           static_cast<double>(when.time) / static_cast<double>(kTimeUnitsPerDay);
}

fb::Timestamp FromDateTimeNumber(double value) {
    // floor keeps the fraction in [0, 1) even for negative values, so -0.25 becomes day -1 at
    // 18:00.
    const double whole = std::floor(value);
    double fraction = value - whole;
    auto time = static_cast<int64_t>(std::llround(fraction * kTimeUnitsPerDay));
    int32_t days = static_cast<int32_t>(whole) + kDaysFrom1858To1899;
    // Rounding the fraction to time units can reach a whole day when the fraction is just below 1;
    // that overflow carries into the next day.
    if (time >= kTimeUnitsPerDay) {
        time -= kTimeUnitsPerDay;
        ++days;
    }
    return fb::Timestamp{days, static_cast<uint32_t>(time)};
}

bool Rescale(fb::Decimal value, int scale, int64_t& units) {
    if (scale == value.scale) {
        units = value.units;
        return true;
    }
    if (scale > value.scale) {
        int64_t result = value.units;
        // Growing the scale multiplies by 10 once per step, failing on overflow through the
        // GCC/Clang builtin.
        for (int k = value.scale; k < scale; ++k)
            if (__builtin_mul_overflow(result, int64_t{10}, &result)) return false;
        units = result;
        return true;
    }
    const int drop = value.scale - scale;
    // 10^19 and above do not fit an int64, so the division is skipped.
    if (drop > kMaxScale) {
        units = 0;
        return true;
    }
    // Units 12345 at scale 3 brought to scale 1 give drop 2; 12345 / 100 leaves remainder 45,
    // which is below half, so the result is 123.
    units = DivideRoundHalfAway(value.units, fb::PowerOfTen(drop));
    return true;
}

}  // namespace data::convert
