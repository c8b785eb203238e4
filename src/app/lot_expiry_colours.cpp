#include "app/lot_expiry_colours.h"

#include "data/tdm.h"
#include "platform/text.h"
#include "widgets/dbgrid.h"

namespace app {

std::optional<QColor> ExpiryTextColour(data::LotExpiry expiry) {
    switch (expiry) {
        case data::LotExpiry::Expired: return QColor(255, 0, 0);
        case data::LotExpiry::Near: return QColor(255, 140, 0);  // dark orange
        case data::LotExpiry::None: break;
    }
    return std::nullopt;
}

void ShowLotExpiry(widgets::DBGrid& grid) {
    grid.setRowTextColourHook([&grid](int recNo) -> std::optional<QColor> {
        const data::RecordSet* lots = grid.dataSet();
        if (!lots || !lots->active()) return std::nullopt;
        const auto& defs = lots->fieldDefs();
        for (size_t i = 0; i < defs.size(); ++i) {
            if (platform::EqualsIgnoreAsciiCase(defs[i].name, "VALIDADE"))
                return ExpiryTextColour(data::ExpiryOf(lots->valueAt(recNo, i), data::Today()));
        }
        return std::nullopt;
    });
}

}  // namespace app
