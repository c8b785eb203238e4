/*
 * Converts Firebird day numbers to calendar dates and back, and time-of-day counts to hours,
 * minutes, seconds and ten-thousandths and back. Dates pass through a 1970-based civil day count,
 * shifted by the 40587 days between the two epochs. Times are plain multiples of 1/10000 s. No
 * input is range-checked.
 */
#include "data/firebird/values.h"

namespace fb {

namespace {

// Firebird counts days from 1858-11-17 (the modified Julian day); the
// civil-date arithmetic below counts from 1970-01-01.
constexpr int32_t kDaysFrom1858To1970 = 40587;

// Ticks per second. A whole day is 864,000,000 ticks, which fits in `uint32_t`.
constexpr uint32_t kPerSecond = 10000;
constexpr uint32_t kPerMinute = 60 * kPerSecond;
constexpr uint32_t kPerHour = 60 * kPerMinute;

// Days since 1970-01-01 of a proleptic Gregorian date (eras of 400 years).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 11 and 12 of the previous year, so a leap day falls at
    // the end of a year.
    y -= m <= 2;
    // Rounds the era down for negative years. 146097 is the day count of 400 years: 400×365 plus
    // 97 leap days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1. For January (m=1) this is (153×10+2)/5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

}  // namespace

Date DateFromYmd(int year, int month, int day) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // 1970-01-01 gives 0 from `DaysFromCivil`, so its value is `Date{40587}`.
    return Date{static_cast<int32_t>(days + kDaysFrom1858To1970)};
}

void YmdFromDate(Date d, int& year, int& month, int& day) {
    CivilFromDays(static_cast<int64_t>(d.days) - kDaysFrom1858To1970, year, month, day);
}

// 13:45:30 plus 5000 ten-thousandths gives 468,000,000 + 27,000,000 + 300,000 + 5000 =
// 495,305,000.
uint32_t TimeFromHms(int hour, int minute, int second, int tenThousandths) {
    return static_cast<uint32_t>(hour) * kPerHour + static_cast<uint32_t>(minute) * kPerMinute +
           static_cast<uint32_t>(second) * kPerSecond + static_cast<uint32_t>(tenThousandths);
}

void HmsFromTime(uint32_t time, int& hour, int& minute, int& second, int& tenThousandths) {
    hour = static_cast<int>(time / kPerHour);
    // The remainder after the whole hours, divided per minute. 495,305,000 yields 13 h, 45 min, 30
    // s and 5000.
    minute = static_cast<int>(time % kPerHour / kPerMinute);
    second = static_cast<int>(time % kPerMinute / kPerSecond);
    tenThousandths = static_cast<int>(time % kPerSecond);
}

}  // namespace fb
