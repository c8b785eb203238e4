#pragma once
// The rows a new main database needs before the registry can be used: the
// registry refuses to start without an adjustment factor in COTDOLAR, and
// offers as units only those of UNIDADES. Elsewhere the suite's table module
// fills them; a pharmacy that starts with this program gets them from setup.
#include <iosfwd>
#include <string>
#include <string_view>

#include "data/recordset/connection.h"

namespace admin {

inline constexpr const char* kDefaultAdjustmentFactor = "1.00";

// "5,25", "5.25" or "5": a number above zero with at most two decimals (the
// column is DECIMAL(15,2)); anything else is refused with AdminError.
fb::Decimal ParseAdjustmentFactor(std::string_view text);

// Stores the factor when COTDOLAR has no row and the usual units when
// UNIDADES is empty; tables that have rows are left as they are. Reports
// what it did.
void StoreStartingRows(data::Connection& mainDatabase, const fb::Decimal& factor, std::ostream& out);

}  // namespace admin
