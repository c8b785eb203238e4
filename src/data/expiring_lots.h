#pragma once
// The potency lots a pharmacist must act on: those past their expiry date
// and those that expire within the warning's days, soonest first, read
// from the four lot tables of the main database.
#include <string>
#include <vector>

#include "data/firebird/client.h"
#include "data/lot_expiry.h"

namespace data {

struct ExpiringLot {
    std::string code;       // CODIGO, Latin-1 as stored
    std::string component;  // the component's description (the lot's own copy when it has none)
    std::string scale;      // "CH", "D", "LM", "FC/K"
    fb::Value potency;      // DINAMIZACAO (null when the lot has none)
    std::string lot;        // LOTE
    fb::Date expiry;        // VALIDADE
    int daysLeft = 0;       // negative when past
    std::string supplier;   // FORNECEDOR
    LotExpiry state = LotExpiry::None;  // Expired or Near
};

// Every lot expired on `today` or expiring within nearDays (today
// included), ordered by expiry date, then component, scale and potency.
// Lots without a date are never listed.
std::vector<ExpiringLot> ExpiringLots(fb::Attachment& mainDatabase, fb::Date today, int nearDays);

}  // namespace data
