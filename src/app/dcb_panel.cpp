#include "app/dcb_panel.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/key_char.h"
#include "app/record_panel.h"
#include "data/dcb_lookup.h"
#include "data/registry_view.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/focus_settle.h"
#include "widgets/guard.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace app {
namespace {

// The label's double-click, which QLabel has no signal for.
class DoubleClickWatch : public QObject {
public:
    DoubleClickWatch(QWidget* watched, std::function<void()> handler)
        : QObject(watched), handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            widgets::Guard(handler_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

}  // namespace

DcbLookup::DcbLookup(RecordPanel& record, data::RegistryView& view) : RegistryPanel(record, view) {
    build();
    wire();
}

void DcbLookup::Bind(data::TDM& dm, data::TDM2& dm2) {
    dm_ = &dm;
    dm2_ = &dm2;
}

void DcbLookup::build() {
    record_.Label2->setToolTip(Text("Consultar Descrição Padrao e Código DCB"));
    PainelDCB = OverlayFrame(record_.PainelComponentes, "PainelDCB");
    QPalette tip = PainelDCB->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    PainelDCB->setPalette(tip);
    PanelTitle(PainelDCB, "PainelDCBTitulo", "Descrição Padrão e Código DCB", 760);

    EditDescr = Place(new QLineEdit(PainelDCB), "EditDescr", 12, 36, 480, 24);
    widgets::GuardTextEntry(EditDescr);

    DBGrid1 = Place(new widgets::DBGrid(PainelDCB), "DBGrid1", 12, 68, 736, 352);
    const auto left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->setColumns({{"DESCRICAO", platform::Latin1("Descrição"), left, {}, 260, true},
                         {"DCB", "DCB", left, {}, 70, true},
                         {"GRUPO", "Grupo", left, {}, 120},
                         {"UNIDADE", "Unidade", left, {}, 60},
                         {"DOSEMIN", platform::Latin1("Dose Mín."), right, {}, 70},
                         {"DOSEMAX", platform::Latin1("Dose Máx."), right, {}, 70},
                         {"FC", "Fat. Corr.", right, {}, 60}});

    BitBtn4 = Place(new QPushButton(Text("Usar Código &DCB"), PainelDCB), "BitBtn4", 500, 430, 140, 30);
    BitBtn1 = Place(new QPushButton(Text("&Voltar"), PainelDCB), "BitBtn1", 648, 430, 100, 30);
    // "&Voltar" is the panel's cancel button: Escape presses it.
    overlay_.emplace(view_, PainelDCB, QRect(12, 68, 760, 471), BitBtn1);
}

void DcbLookup::wire() {
    handlers_ = new ControlHandlers(PainelDCB);
    new DoubleClickWatch(record_.Label2, [this] { Label2DblClick(); });
    QObject::connect(EditDescr, &QLineEdit::textChanged, handlers_, [this] { widgets::Guard([this] { EditDescrChange(); }); });
    handlers_->onKey(EditDescr, [this](char k) { return EditDescrKeyPress(k); });
    handlers_->onGridKey(DBGrid1, [this](char k) { return DBGrid1KeyPress(k); });
    QObject::connect(DBGrid1, &widgets::DBGrid::entered, handlers_, [this] { DBGrid1Enter(); });
    handlers_->onClick(BitBtn4, [this] { BitBtn4Click(); });
    handlers_->onClick(BitBtn1, [this] { BitBtn1Click(); });
    QObject::connect(record_.DBEdit1, &widgets::DBEdit::exited, handlers_, [this] {
        // Once the focus has arrived where it was going, so that the rule can
        // give it back, and before the user can type there.
        widgets::WhenFocusSettles(handlers_, [this] { DBEdit1Exit(); });
    });
}

void DcbLookup::DBEdit1Exit() {
    if (record_.DBEdit50->text().isEmpty()) return;  // no component is shown
    // A panel the user opened has the keyboard now: giving it back to the
    // description, behind the panel, would send the panel's keys into the
    // name. The panel is left for the description at its close.
    if (record_.DBEdit1->text().isEmpty() && !OverlayPanel::HoldsFocus()) {
        platform::ShowMessage(platform::Latin1("Favor digitar a Descrição do Produto."));
        record_.DBEdit1->setFocus();
        // Entering the box made it read-only; the user must be able to type.
        record_.DBEdit1->setReadOnly(false);
        return;
    }
    if (record_.DBEdit1->text().isEmpty()) return;
    data::FillDcbFromStandardDescription(dm_->Componentes, dm2_->DCB);
}

void DcbLookup::Label2DblClick() {
    data::RecordSet& dcb = dm2_->DCB;
    if (DBGrid1->dataSource() != &dm2_->DS_DCB) DBGrid1->setDataSource(&dm2_->DS_DCB);
    if (!dcb.active()) dcb.open();
    overlay_->Show();
    // The search box takes the focus before the field controls are switched,
    // so that no disabled control hands the focus on.
    EditDescr->setText(QStringLiteral(" "));
    EditDescr->setFocus();
    view_.SetBrowseFieldState();
    view_.DisableCommandButtons();  // the overlay's own opening, in the order of these steps
    // Two changes, two searches: the grid ends on the description nearest to
    // the component's name even when the box already held that name.
    EditDescr->setText(record_.DBEdit1->text());
    BitBtn4->setEnabled(false);
}

void DcbLookup::EditDescrChange() {
    data::RecordSet& dcb = dm2_->DCB;
    if (!dcb.active()) return;
    data::PositionOnNearest(dcb, "DESCRICAO", widgets::ToWindows1252(EditDescr->text()));
}

bool DcbLookup::EditDescrKeyPress(char key) {
    if (key != kEnterChar) return false;
    DBGrid1->setFocus();
    return true;
}

bool DcbLookup::DBGrid1KeyPress(char key) {
    const auto c = static_cast<unsigned char>(key);
    if (DBGrid1->selectedIndex() != 0 || c < 32 || c > 122) return false;
    // Typing in the description column starts the search again.
    EditDescr->setText(widgets::FromWindows1252(std::string(1, key)));
    EditDescr->setFocus();
    EditDescr->setCursorPosition(1);
    return true;
}

void DcbLookup::DBGrid1Enter() { BitBtn4->setEnabled(true); }

void DcbLookup::BitBtn4Click() {
    data::RecordSet& component = dm_->Componentes;
    const std::string code = dm2_->DCB.fieldByName("DCB").asString();
    component.edit();
    component.fieldByName("DCB").setAsString(code);
    bool saved = false;
    try {
        component.post();
        // A post the validation cancelled, or a change the server refused
        // (the refresh shows the stored row), did not save the code.
        saved = component.state() == data::DataSetState::Browse && component.fieldByName("DCB").asString() == code;
    } catch (const std::exception&) {
    }
    if (!saved) platform::ShowMessage(platform::Latin1("Não foi possível salvar Código DCB no Cadastro de DM.Componentes."));
    closeLookup();
}

void DcbLookup::BitBtn1Click() { closeLookup(); }

void DcbLookup::closeLookup() {
    view_.SetEditFieldState();
    // The focus goes back to the description before the panel holding it
    // is hidden, rather than to whichever control Qt would pick.
    if (PainelDCB->isAncestorOf(QApplication::focusWidget()) && record_.DBEdit1->isEnabled()) record_.DBEdit1->setFocus();
    overlay_->Close();
    dm2_->DCB.close();
}

}  // namespace app
