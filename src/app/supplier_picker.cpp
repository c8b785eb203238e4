#include "app/supplier_picker.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/key_char.h"
#include "app/record_panel.h"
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

SupplierPicker::SupplierPicker(RecordPanel& record, data::RegistryView& view) : RegistryPanel(record, view) {
    build();
    wire();
}

void SupplierPicker::Bind(data::TDM& dm) { dm_ = &dm; }

void SupplierPicker::build() {
    PanelPesqFornec = OverlayFrame(record_.PainelComponentes, "PanelPesqFornec");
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
    overlay_.emplace(view_, PanelPesqFornec, QRect(64, 104, 505, 273));
}

void SupplierPicker::wire() {
    handlers_ = new ControlHandlers(PanelPesqFornec);
    QObject::connect(record_.DBEditFornecedor, &widgets::DBEdit::exited, handlers_,
                     [this] { widgets::Guard([this] { DBEditFornecedorExit(); }); });
    // Ahead of the grid's own keys, Escape included.
    handlers_->onKey(DBGridPesqFornec, [this](char key) {
        return key == kEscapeChar ? DBGridPesqFornecKeyDown(Qt::Key_Escape) : DBGridPesqFornecKeyPress(key);
    });
    handlers_->onClick(BitBtn3, [this] { BitBtn3Click(); });
    handlers_->onClick(BitBtn9, [this] { BitBtn9Click(); });
}

void SupplierPicker::WriteSupplierListFile() { data::WriteSupplierNames(dm_->Forneced, data::SupplierListPath()); }

void SupplierPicker::LoadSupplierPickLists() {
    const std::vector<std::string> names = data::ReadSupplierNames(data::SupplierListPath());
    for (data::Scale scale : data::kPickListOrder) {
        widgets::DBGrid* grid = record_.PotencyGrid(scale);
        grid->setPickList(grid->columnOf("FORNECEDOR"), names);
    }
}

QWidget* SupplierPicker::afterSupplier() const {
    for (QWidget* w : {static_cast<QWidget*>(record_.DBEdit2), static_cast<QWidget*>(record_.BotFecharComp)})
        if (w->isEnabled() && w->isVisible()) return w;
    return nullptr;
}

void SupplierPicker::DBEditFornecedorExit() {
    const std::string typed = widgets::ToWindows1252(record_.DBEditFornecedor->text());
    if (typed.empty()) return;
    data::RecordSet& suppliers = dm_->Forneced;
    if (DBGridPesqFornec->dataSource() != &dm_->DS_Forneced) DBGridPesqFornec->setDataSource(&dm_->DS_Forneced);
    if (!suppliers.active()) suppliers.open();
    if (suppliers.locate("NOME", typed)) {
        // Enter goes on to the cost; a click or Tab has put the focus where
        // the user wants it.
        if (!record_.movingWithEnter) return;
        if (QWidget* next = afterSupplier()) RedirectFocus(next);
        return;
    }
    BitBtn3->setDefault(true);
    overlay_->Show();
    data::PositionOnNearest(suppliers, "NOME", typed);
    RedirectFocus(DBGridPesqFornec);
}

bool SupplierPicker::DBGridPesqFornecKeyDown(int key) {
    if (key != Qt::Key_Escape) return false;
    BitBtn9Click();
    return true;
}

bool SupplierPicker::DBGridPesqFornecKeyPress(char) {
    BitBtn3Click();
    return true;
}

void SupplierPicker::BitBtn3Click() {
    data::RecordSet& component = dm_->Componentes;
    const std::string tradeName = dm_->Forneced.fieldByName("NOMEFANTASIA").asString();
    const data::DataSetState state = component.active() ? component.state() : data::DataSetState::Inactive;
    if (state == data::DataSetState::Edit || state == data::DataSetState::Insert)
        component.fieldByName("FORNECEDOR").setAsString(tradeName);  // stored with the post
    else
        record_.DBEditFornecedor->setText(widgets::FromWindows1252(tradeName));  // only shown
    // The focus moves on before the list holding it is hidden.
    if (QWidget* next = afterSupplier()) next->setFocus();
    overlay_->Hide();
    dm_->Forneced.close();
}

void SupplierPicker::BitBtn9Click() {
    record_.DBEditFornecedor->setFocus();
    overlay_->Hide();
}

}  // namespace app
