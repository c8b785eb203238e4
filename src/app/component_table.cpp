#include "app/component_table.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/record_panel.h"
#include "data/registry_view.h"
#include "data/tdm.h"
#include "platform/text.h"
#include "widgets/dbgrid.h"
#include "widgets/dbedit.h"
#include "widgets/dbnavigator.h"

namespace app {

namespace {

// The current row of the table, when its record number is even.
const QColor kCurrentEvenRow(255, 255, 151);

}  // namespace

ComponentTable::ComponentTable(RecordPanel& record, data::RegistryView& view) : RegistryPanel(record, view) {
    pnlTabelaComp = OverlayFrame(record_.PainelComponentes, "pnlTabelaComp");
    LabelTabelaComp = PanelTitle(pnlTabelaComp, "LabelTabelaComp", "Tabela de Matérias Primas Homeopáticas", 769);

    GradeComponentes = Place(new widgets::DBGrid(pnlTabelaComp), "GradeComponentes", 8, 32, 753, 404);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    GradeComponentes->setColumns({{"COMPONENTE", platform::Latin1(" Descrição"), left, {}, 250},
                                  {"CODIGO", platform::Latin1("Código"), left, {}, 70},
                                  {"CUSTOUNITR", "Custo Unit R$", Qt::AlignRight | Qt::AlignVCenter, {}, 95},
                                  {"UNID", "Unidade", left, {}, 60},
                                  {"FORNECEDOR", "Fornecedor", left, {}, 150},
                                  {"VALIDADE", "Validade", left, {}, 80}});
    // Titles, a row indicator, resizable columns, lines, whole rows, and no
    // typing into the cells.
    GradeComponentes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    GradeComponentes->setShowGrid(true);
    GradeComponentes->setRowSelect(true);
    GradeComponentes->setDrawColumnCellHook(
        [this](int recNo, bool selected, widgets::CellColours& colours) {
            GradeComponentesDrawColumnCell(recNo, selected, colours);
        });

    BitBtn13 = Place(new QPushButton(Text("&Fechar Tabela de Componentes"), pnlTabelaComp), "BitBtn13", 264, 444, 240, 30);
    overlay_.emplace(view_, pnlTabelaComp, QRect(5, 79, 769, 483));
    handlers_ = new ControlHandlers(pnlTabelaComp);
    handlers_->onClick(BitBtn13, [this] { BitBtn13Click(); });
    handlers_->onClick(record_.botgradecomp, [this] { botgradecompClick(); });
}

void ComponentTable::Bind(data::TDM& dm) { GradeComponentes->setDataSource(&dm.DS_Componentes); }

void ComponentTable::botgradecompClick() {
    view_.DisableCommandButtons();
    view_.SetBrowseFieldState();
    // The browse field state enables "Si&nônimos" again; while the table is
    // shown all five command buttons stay off, or a second overlay could
    // open over it.
    record_.botsinonimos->setEnabled(false);
    overlay_->Show();
    record_.DBNavigator1->setEnabled(false);
    GradeComponentes->setFocus();
}

void ComponentTable::GradeComponentesDrawColumnCell(int recNo, bool selected, widgets::CellColours& colours) const {
    // The record number comes with the row drawn: no walk over the rows.
    if (recNo % 2 != 0) return;  // odd rows keep the standard colours
    const QPalette& p = GradeComponentes->palette();
    if (selected) {
        colours.background = kCurrentEvenRow;
        colours.text = p.color(QPalette::ToolTipText);
    } else {
        colours.background = p.color(QPalette::ToolTipBase);
        colours.text = p.color(QPalette::Text);
    }
}

void ComponentTable::BitBtn13Click() {
    view_.EnableCommandButtons();
    view_.SetBrowseFieldState();
    record_.DBNavigator1->setEnabled(true);
    overlay_->Hide();
    record_.DBEdit1->setFocus();
}

}  // namespace app
