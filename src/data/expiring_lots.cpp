/*
 * Reads the potency lot tables listed in kPotencyScales, all within one transaction, and keeps
 * every lot that ExpiryOf marks as expired or near. Each table gets its own statement selecting
 * lots dated up to the last counted day. Text columns are trimmed of trailing blanks, and each
 * date is measured against today. The result is then sorted, soonest first.
 */
#include "data/expiring_lots.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "data/potency_scales.h"

namespace data {

namespace {

// Drops trailing blanks only; leading blanks and other whitespace stay.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::vector<ExpiringLot> ExpiringLots(fb::Attachment& mainDatabase, fb::Date today, int nearDays) {
    // The last day that still counts: yesterday when no lot counts as near.
    const fb::Date lastDay{today.days + std::max(nearDays, -1)};
    std::vector<ExpiringLot> lots;
    fb::Transaction transaction(mainDatabase);
    for (const PotencyScale& scale : kPotencyScales) {
        fb::Statement statement(
            transaction, std::string("select L.CODIGO, coalesce(C.COMPONENTE, L.COMPONENTE), L.DINAMIZACAO, L.LOTE, "
                                     "L.VALIDADE, L.FORNECEDOR from ") +
                             scale.table +
                             " L left join COMPONEN C on C.CODIGO = L.CODIGO where L.VALIDADE <= ?");
        statement.bindAll({lastDay});
        statement.open();
        while (statement.fetch()) {
            ExpiringLot lot;
            lot.code = Trimmed(statement.text(0));
            if (!statement.isNull(1)) lot.component = Trimmed(statement.text(1));
            lot.scale = scale.title;
            lot.potency = statement.value(2);
            if (!statement.isNull(3)) lot.lot = Trimmed(statement.text(3));
            lot.expiry = statement.date(4);
            if (!statement.isNull(5)) lot.supplier = Trimmed(statement.text(5));
            // A lot that expired three days ago gives -3; one expiring today gives 0.
            lot.daysLeft = lot.expiry.days - today.days;
            lot.state = ExpiryOf(lot.expiry, today, nearDays);
            if (lot.state != LotExpiry::None) lots.push_back(std::move(lot));
        }
    }
    transaction.commit();
    // Lots whose potency is not an integer, such as a null DINAMIZACAO, sort before every numbered
    // potency of the same date, component and scale.
    auto potencyOf = [](const ExpiringLot& l) {
        const auto* n = std::get_if<int64_t>(&l.potency);
        return n ? *n : INT64_MIN;
    };
    // Stable, so fully tied lots keep the table order and the order the server returned them in.
    std::stable_sort(lots.begin(), lots.end(), [&](const ExpiringLot& a, const ExpiringLot& b) {
        return std::make_tuple(a.expiry.days, a.component, a.scale, potencyOf(a)) <
               std::make_tuple(b.expiry.days, b.component, b.scale, potencyOf(b));
    });
    return lots;
}

}  // namespace data
