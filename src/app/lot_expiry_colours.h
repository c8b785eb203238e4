#pragma once
// The colours of the potency-lot grids' rows by the lot's expiry: red for a
// lot past its date, dark orange for one that expires within the next days
// (data::LotExpiry), the grid's own colour otherwise. The one place these
// colours are chosen.
#include <QColor>
#include <optional>

#include "data/lot_expiry.h"

namespace config {
class Settings;
}

namespace widgets {
class DBGrid;
}

namespace app {

std::optional<QColor> ExpiryTextColour(data::LotExpiry expiry);

// Draws each row of a lot grid in the colour of its own VALIDADE, as the
// rows are drawn: no statement, no move of the record set. The warning's
// days are the installation's (config::ExpiryWarningDays), read as rows are
// drawn since the settings are read after the window is built.
void ShowLotExpiry(widgets::DBGrid& grid, const config::Settings& settings);

}  // namespace app
