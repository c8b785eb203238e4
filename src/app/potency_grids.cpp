// The four potency-lot grids follow one rule set: Enter walks the columns,
// nothing is typed into the supplier column (its value comes from the pick
// list), and leaving a grid stores its pending lot.
#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/tdm.h"
#include "widgets/dbgrid.h"

namespace app {

bool TFormCadCaps::PotencyGridKeyPress(widgets::DBGrid* grid, char key) {
    const int column = grid->selectedIndex();
    if (column == grid->columnOf("FORNECEDOR")) return true;
    if (key != kEnterChar) return false;
    // Potency -> lot -> expiry -> supplier.
    grid->setFocus();
    grid->setSelectedIndex(column + 1);
    return true;
}

void TFormCadCaps::PotencyGridExit(widgets::DBGrid* grid) {
    data::RecordSet* lot = grid->dataSource() ? grid->dataSource()->dataSet : nullptr;
    if (!lot) return;
    try {
        lot->post();
        lot->applyAndRefresh(0);
    } catch (const std::exception&) {
        // Nothing pending, or a lot without a potency: it stays pending
        // without a word until stored or dropped.
    }
}

}  // namespace app
