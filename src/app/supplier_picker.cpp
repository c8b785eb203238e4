// Suppliers: the supplier list file written at activation and loaded into the
// potency grids' supplier pick lists; the check of the default supplier on
// leaving its field, with the list PanelPesqFornec when no name matches.
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/control_layout.h"
#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/dcb_lookup.h"
#include "data/potency_scales.h"
#include "data/supplier_list.h"
#include "data/tdm.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/guard.h"
#include "widgets/windows1252.h"

namespace app {
namespace {

// Swallows the focus-out of a control for as long as it lives.
class FocusOutSwallow : public QObject {
public:
    explicit FocusOutSwallow(QWidget* control) : control_(control) {
        if (control_) control_->installEventFilter(this);
    }
    ~FocusOutSwallow() override {
        if (control_) control_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FocusOut; }

private:
    QWidget* control_;
};

// Gives the focus to `to` while it is on its way from the supplier field to
// another control. That control has not received it yet and never will, so
// it must not hear that it lost it either: its exit rule would run.
void RedirectFocus(QWidget* to) {
    QWidget* going = QApplication::focusWidget();
    if (going == to) return;
    FocusOutSwallow swallow(going);
    to->setFocus();
}

}  // namespace

void TFormCadCaps::BuildSupplierPicker() {
    PanelPesqFornec = OverlayFrame(PainelComponentes, "PanelPesqFornec");
    PanelTitle(PanelPesqFornec, "PanelPesqFornecTitulo", "Opções de fornecedores", 505);

    // Every column of the supplier record set, titled by its name; a list to
    // choose from, never edited.
    DBGridPesqFornec = Place(new widgets::DBGrid(PanelPesqFornec), "DBGridPesqFornec", 8, 32, 489, 196);
    DBGridPesqFornec->setReadOnly(true);

    // "Tecle" [Enter] "para confirmar ou Tecle" [Esc] "para sair."
    MakeLabel(PanelPesqFornec, "LabelTecle", "Tecle", 60, 238, 40);
    BitBtn3 = Place(new QPushButton(QStringLiteral("Enter"), PanelPesqFornec), "BitBtn3", 100, 238, 60, 28);
    MakeLabel(PanelPesqFornec, "LabelConfirmar", "para confirmar ou Tecle", 166, 238, 150);
    BitBtn9 = Place(new QPushButton(QStringLiteral("Esc"), PanelPesqFornec), "BitBtn9", 318, 238, 60, 28);
    MakeLabel(PanelPesqFornec, "LabelSair", "para sair.", 384, 238, 80);
    // No cancel button of its own, and the command buttons stay as they are.
    supplierList_.emplace(*this, PanelPesqFornec, QRect(64, 104, 505, 273));

    connect(DBEditFornecedor, &widgets::DBEdit::exited, this,
            [this] { widgets::Guard([this] { DBEditFornecedorExit(); }); });
    // Ahead of the grid's own keys, Escape included.
    onKey(DBGridPesqFornec, [this](char key) {
        return key == kEscapeChar ? DBGridPesqFornecKeyDown(Qt::Key_Escape) : DBGridPesqFornecKeyPress(key);
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BitBtn3Click(); }); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BitBtn9Click(); }); });
}

void TFormCadCaps::WriteSupplierListFile() { data::WriteSupplierNames(dm()->Forneced, data::SupplierListPath()); }

void TFormCadCaps::LoadSupplierPickLists() {
    const std::vector<std::string> names = data::ReadSupplierNames(data::SupplierListPath());
    for (data::Scale scale : data::kPickListOrder) {
        widgets::DBGrid* grid = PotencyGrid(scale);
        grid->setPickList(grid->columnOf("FORNECEDOR"), names);
    }
}

namespace {

// The cost field, or "&Fechar" when the cost field cannot take the focus
// (the component is not being edited); when neither can, the focus stays.
QWidget* AfterSupplier(TFormCadCaps& form) {
    for (QWidget* w : {static_cast<QWidget*>(form.DBEdit2), static_cast<QWidget*>(form.BotFecharComp)})
        if (w->isEnabled() && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

void TFormCadCaps::DBEditFornecedorExit() {
    const std::string typed = widgets::ToWindows1252(DBEditFornecedor->text());
    if (typed.empty()) return;
    data::RecordSet& suppliers = dm()->Forneced;
    if (DBGridPesqFornec->dataSource() != &dm()->DS_Forneced) DBGridPesqFornec->setDataSource(&dm()->DS_Forneced);
    if (!suppliers.active()) suppliers.open();
    if (suppliers.locate("NOME", typed)) {
        // Enter goes on to the cost; a click or Tab has put the focus where
        // the user wants it.
        if (!movingWithEnter_) return;
        if (QWidget* next = AfterSupplier(*this)) RedirectFocus(next);
        return;
    }
    BitBtn3->setDefault(true);
    supplierList_->Show();
    data::PositionOnNearest(suppliers, "NOME", typed);
    RedirectFocus(DBGridPesqFornec);
}

bool TFormCadCaps::DBGridPesqFornecKeyDown(int key) {
    if (key != Qt::Key_Escape) return false;
    BitBtn9Click();
    return true;
}

bool TFormCadCaps::DBGridPesqFornecKeyPress(char) {
    BitBtn3Click();
    return true;
}

void TFormCadCaps::BitBtn3Click() {
    data::RecordSet& component = dm()->Componentes;
    const std::string tradeName = dm()->Forneced.fieldByName("NOMEFANTASIA").asString();
    const data::DataSetState state = component.active() ? component.state() : data::DataSetState::Inactive;
    if (state == data::DataSetState::Edit || state == data::DataSetState::Insert)
        component.fieldByName("FORNECEDOR").setAsString(tradeName);  // stored with the post
    else
        DBEditFornecedor->setText(widgets::FromWindows1252(tradeName));  // only shown
    // The focus moves on before the list holding it is hidden.
    if (QWidget* next = AfterSupplier(*this)) next->setFocus();
    supplierList_->Hide();
    dm()->Forneced.close();
}

void TFormCadCaps::BitBtn9Click() {
    DBEditFornecedor->setFocus();
    supplierList_->Hide();
}

}  // namespace app
