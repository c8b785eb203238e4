#pragma once
// Values as they travel between the program and Firebird. Decimals stay
// exact as scaled 64-bit integers; dates and times keep Firebird's own
// resolution (days since 1858-11-17, 1/10000 s since midnight).
#include <cstdint>
#include <string>
#include <variant>

namespace fb {

struct Decimal {
    int64_t units = 0;  // value = units / 10^scale
    int scale = 0;      // digits after the point (NUMERIC(15,8) -> 8)
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// 10^exponent, for the exponents a decimal's scale takes (0 to 18).
constexpr int64_t PowerOfTen(int exponent) {
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

struct Date {
    int32_t days = 0;  // Firebird's ISC_DATE: days since 1858-11-17
    friend bool operator==(const Date&, const Date&) = default;
};

struct Timestamp {
    int32_t days = 0;   // as Date
    uint32_t time = 0;  // Firebird's ISC_TIME: 1/10000 s since midnight
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

struct BlobId {
    uint32_t high = 0, low = 0;  // ISC_QUAD
    bool empty() const { return high == 0 && low == 0; }
    friend bool operator==(const BlobId&, const BlobId&) = default;
};

// A column value or a parameter. Text is single-byte, as stored. A text
// bound to a BLOB parameter is written as a new text blob.
using Value = std::variant<std::monostate, std::string, int64_t, Decimal, double, Date, Timestamp, BlobId>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Calendar helpers (proleptic Gregorian).
Date DateFromYmd(int year, int month, int day);
void YmdFromDate(Date d, int& year, int& month, int& day);
uint32_t TimeFromHms(int hour, int minute, int second, int tenThousandths = 0);
void HmsFromTime(uint32_t time, int& hour, int& minute, int& second, int& tenThousandths);

}  // namespace fb
