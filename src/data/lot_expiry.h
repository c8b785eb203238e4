#pragma once
// How near a potency lot is to its expiry date, read from the date the lot
// row already carries: the grids colour a lot by it so that the pharmacist
// sees at a glance what is past its date or close to it.
#include "data/firebird/values.h"

namespace data {

enum class LotExpiry {
    None,     // no date, or more than kNearExpiryDays away
    Near,     // from today up to kNearExpiryDays days from today
    Expired,  // before today
};

inline constexpr int kNearExpiryDays = 30;

// validade: the lot's VALIDADE as the record set keeps it (a date, a date
// and time, or null); any other value counts as no date.
LotExpiry ExpiryOf(const fb::Value& validade, fb::Date today);

}  // namespace data
