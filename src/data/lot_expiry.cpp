#include "data/lot_expiry.h"

namespace data {

LotExpiry ExpiryOf(const fb::Value& validade, fb::Date today) {
    int32_t days = 0;
    if (const auto* d = std::get_if<fb::Date>(&validade))
        days = d->days;
    else if (const auto* t = std::get_if<fb::Timestamp>(&validade))
        days = t->days;
    else
        return LotExpiry::None;
    if (days < today.days) return LotExpiry::Expired;
    if (days <= today.days + kNearExpiryDays) return LotExpiry::Near;
    return LotExpiry::None;
}

}  // namespace data
