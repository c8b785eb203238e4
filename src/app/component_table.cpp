// The table of components: every homeopathic component in a grid of
// alternately tinted rows over the record panel. Moving in the grid moves
// the registry; closing the table leaves the registry on the component last
// chosen.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "app/control_layout.h"
#include "app/form_cadcaps.h"
#include "data/tdm.h"
#include "platform/text.h"
#include "widgets/dbgrid.h"
#include "widgets/dbedit.h"
#include "widgets/dbnavigator.h"
#include "widgets/guard.h"

namespace app {

namespace {

// The current row of the table, when its record number is even.
const QColor kCurrentEvenRow(255, 255, 151);

}  // namespace

void TFormCadCaps::buildComponentTable() {
    pnlTabelaComp = OverlayFrame(PainelComponentes, "pnlTabelaComp");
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
    connect(BitBtn13, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BitBtn13Click(); }); });
    connect(botgradecomp, &QPushButton::clicked, this, [this] { widgets::Guard([this] { botgradecompClick(); }); });
    componentTable_.emplace(*this, pnlTabelaComp, QRect(5, 79, 769, 483));
}

void TFormCadCaps::bindTableAndSheet(data::TDM* dm) {
    GradeComponentes->setDataSource(&dm->DS_Componentes);
    bindTechnicalSheet(dm);
}

void TFormCadCaps::botgradecompClick() {
    DisableCommandButtons();
    SetBrowseFieldState();
    // The browse field state enables "Si&nônimos" again; while the table is
    // shown all five command buttons stay off, or a second overlay could
    // open over it.
    botsinonimos->setEnabled(false);
    componentTable_->Show();
    DBNavigator1->setEnabled(false);
    GradeComponentes->setFocus();
}

void TFormCadCaps::GradeComponentesDrawColumnCell(int recNo, bool selected, widgets::CellColours& colours) const {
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

void TFormCadCaps::BitBtn13Click() {
    EnableCommandButtons();
    SetBrowseFieldState();
    DBNavigator1->setEnabled(true);
    componentTable_->Hide();
    DBEdit1->setFocus();
}

}  // namespace app
