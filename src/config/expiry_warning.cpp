/*
 * Reads the expiry-warning setting as a number of days, using the default for any text that is
 * empty, holds a non-digit or grows too large.
 */
#include "config/expiry_warning.h"

#include <cctype>

namespace config {

int ExpiryWarningDaysFrom(std::string_view value) {
    const std::string trimmed = TrimBlanks(value);
    if (trimmed.empty()) return kDefaultExpiryWarningDays;
    long days = 0;
    for (char c : trimmed) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return kDefaultExpiryWarningDays;
        days = days * 10 + (c - '0');
        // Checked after every digit, so a long run of digits cannot overflow.
        if (days > kLongestExpiryWarningDays) return kDefaultExpiryWarningDays;
    }
    return static_cast<int>(days);
}

int ExpiryWarningDays(const Settings& settings) {
    return ExpiryWarningDaysFrom(settings.text(kExpiryWarningSetting));
}

}  // namespace config
