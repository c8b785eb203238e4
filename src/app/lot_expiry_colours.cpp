/*
 * Maps a lot's expiry state to a row text colour, and installs a grid hook that works out that
 * colour for each row as it is drawn, from the row's VALIDADE value.
 */
#include "app/lot_expiry_colours.h"

#include "config/expiry_warning.h"
#include "data/recordset/field_convert.h"
#include "data/tdm.h"
#include "platform/text.h"
#include "widgets/dbgrid.h"

namespace app {

std::optional<QColor> ExpiryTextColour(data::LotExpiry expiry) {
    switch (expiry) {
        case data::LotExpiry::Expired: return QColor(QRgb(data::kExpiredRgb));
        case data::LotExpiry::Near: return QColor(QRgb(data::kNearRgb));
        case data::LotExpiry::None: break;
    }
    return std::nullopt;
}

void ShowLotExpiry(widgets::DBGrid& grid, const config::Settings& settings) {
    grid.setRowTextColourHook([&grid, &settings](int recNo) -> std::optional<QColor> {
        const data::RecordSet* lots = grid.dataSet();
        // Looks for the VALIDADE column by name, ignoring ASCII case, each time a row is drawn. A
        // record set that is missing, closed or has no such field leaves the row in the grid's own
        // colour.
        if (!lots || !lots->active()) return std::nullopt;
        const auto& defs = lots->fieldDefs();
        for (size_t i = 0; i < defs.size(); ++i) {
            if (platform::EqualsIgnoreAsciiCase(defs[i].name, "VALIDADE"))
                return ExpiryTextColour(data::ExpiryOf(lots->valueAt(recNo, i), data::convert::Today(),
                                                       config::ExpiryWarningDays(settings)));
        }
        return std::nullopt;
    });
}

}  // namespace app
