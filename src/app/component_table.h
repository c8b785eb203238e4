#pragma once
// The table of components: every homeopathic component in a grid of
// alternately tinted rows over the record panel, opened by "&Tabela".
// Moving in the grid moves the registry; closing the table leaves the
// registry on the component last chosen.
#include "app/registry_panel.h"

namespace app {

class ComponentTable : RegistryPanel {
public:
    ComponentTable(RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm);

    void botgradecompClick();
    // The colours of a cell of the table: even record numbers tinted.
    void GradeComponentesDrawColumnCell(int recNo, bool selected, widgets::CellColours& colours) const;
    void BitBtn13Click();

    QFrame* pnlTabelaComp;
    QLabel* LabelTabelaComp;  // title bar
    widgets::DBGrid* GradeComponentes;
    QPushButton* BitBtn13;

private:
    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
