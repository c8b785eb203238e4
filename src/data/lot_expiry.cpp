/*
 * Counts a lot's days to expiry with DaysLeft, and ExpiryOf classes that count; a timestamp counts
 * by its day alone.
 */
#include "data/lot_expiry.h"

namespace data {

std::optional<int> DaysLeft(const fb::Value& validade, fb::Date today) {
    if (const auto* d = std::get_if<fb::Date>(&validade)) return d->days - today.days;
    if (const auto* t = std::get_if<fb::Timestamp>(&validade)) return t->days - today.days;
    return std::nullopt;
}

LotExpiry ExpiryOf(const fb::Value& validade, fb::Date today, int nearDays) {
    const std::optional<int> days = DaysLeft(validade, today);
    if (!days) return LotExpiry::None;
    if (*days < 0) return LotExpiry::Expired;
    // With nearDays 30: a lot with 30 days left is Near, one with 31 is None.
    if (nearDays > 0 && *days <= nearDays) return LotExpiry::Near;
    return LotExpiry::None;
}

}  // namespace data
