#pragma once
// How near a potency lot is to its expiry date, read from the date the lot
// row already carries: the grids colour a lot by it so that the pharmacist
// sees at a glance what is past its date or close to it.
#include <optional>

#include "data/firebird/values.h"

namespace data {

enum class LotExpiry {
    None,     // no date, or more than the warning's days away
    Near,     // from today up to the warning's days from today
    Expired,  // before today
};

// The warning's days when the installation sets none.
inline constexpr int kNearExpiryDays = 30;

// The colours of expired and near lots as 0xRRGGBB, the same on the screen
// and on paper: red, and dark orange.
inline constexpr unsigned kExpiredRgb = 0xFF0000;
inline constexpr unsigned kNearRgb = 0xFF8C00;

// validade: the lot's VALIDADE as the record set keeps it (a date, a date
// and time, or null); any other value counts as no date. nearDays: how many
// days ahead a lot counts as near (today included); 0 or less: none does,
// an expired lot stays expired.
LotExpiry ExpiryOf(const fb::Value& validade, fb::Date today, int nearDays = kNearExpiryDays);

// Days from today to the date (negative when past); the date as in ExpiryOf.
// Empty for no date.
std::optional<int> DaysLeft(const fb::Value& validade, fb::Date today);

}  // namespace data
