// Standard descriptions: leaving the description fills the component's DCB
// code from the standard description that equals it; double-clicking the
// label "Descrição" opens PainelDCB, where the user finds a standard
// description by typing and copies its code into the component.
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/control_layout.h"
#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/dcb_lookup.h"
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

void TFormCadCaps::BuildDcbLookup() {
    Label2->setToolTip(Text("Consultar Descrição Padrao e Código DCB"));
    new DoubleClickWatch(Label2, [this] { Label2DblClick(); });

    PainelDCB = OverlayFrame(PainelComponentes, "PainelDCB");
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
    dcbLookup_.emplace(*this, PainelDCB, QRect(12, 68, 760, 471), BitBtn1);

    connect(EditDescr, &QLineEdit::textChanged, this, [this] { widgets::Guard([this] { EditDescrChange(); }); });
    onKey(EditDescr, [this](char k) { return EditDescrKeyPress(k); });
    DBGrid1->setKeyPressHook([this](QKeyEvent& key) {
        const char c = KeyChar(key);
        bool discard = false;
        if (c) widgets::Guard([&] { discard = DBGrid1KeyPress(c); });
        return discard;
    });
    connect(DBGrid1, &widgets::DBGrid::entered, this, [this] { DBGrid1Enter(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BitBtn4Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BitBtn1Click(); }); });

    connect(DBEdit1, &widgets::DBEdit::exited, this, [this] {
        // Once the focus has arrived where it was going, so that the rule can
        // give it back, and before the user can type there.
        widgets::WhenFocusSettles(this, [this] { DBEdit1Exit(); });
    });
}

void TFormCadCaps::DBEdit1Exit() {
    if (DBEdit50->text().isEmpty()) return;  // no component is shown
    // A panel the user opened has the keyboard now: giving it back to the
    // description, behind the panel, would send the panel's keys into the
    // name. The panel is left for the description at its close.
    if (DBEdit1->text().isEmpty() && !OverlayHasFocus()) {
        platform::ShowMessage(platform::Latin1("Favor digitar a Descrição do Produto."));
        DBEdit1->setFocus();
        // Entering the box made it read-only; the user must be able to type.
        DBEdit1->setReadOnly(false);
        return;
    }
    if (DBEdit1->text().isEmpty()) return;
    data::FillDcbFromStandardDescription(dm()->Componentes, dm2()->DCB);
}

void TFormCadCaps::Label2DblClick() {
    data::RecordSet& dcb = dm2()->DCB;
    if (DBGrid1->dataSource() != &dm2()->DS_DCB) DBGrid1->setDataSource(&dm2()->DS_DCB);
    if (!dcb.active()) dcb.open();
    dcbLookup_->Show();
    // The search box takes the focus before the field controls are switched,
    // so that no disabled control hands the focus on.
    EditDescr->setText(QStringLiteral(" "));
    EditDescr->setFocus();
    SetBrowseFieldState();
    DisableCommandButtons();  // the overlay's own opening, in the order of these steps
    // Two changes, two searches: the grid ends on the description nearest to
    // the component's name even when the box already held that name.
    EditDescr->setText(DBEdit1->text());
    BitBtn4->setEnabled(false);
}

void TFormCadCaps::EditDescrChange() {
    data::RecordSet& dcb = dm2()->DCB;
    if (!dcb.active()) return;
    data::PositionOnNearest(dcb, "DESCRICAO", widgets::ToWindows1252(EditDescr->text()));
}

bool TFormCadCaps::EditDescrKeyPress(char key) {
    if (key != kEnterChar) return false;
    DBGrid1->setFocus();
    return true;
}

bool TFormCadCaps::DBGrid1KeyPress(char key) {
    const auto c = static_cast<unsigned char>(key);
    if (DBGrid1->selectedIndex() != 0 || c < 32 || c > 122) return false;
    // Typing in the description column starts the search again.
    EditDescr->setText(widgets::FromWindows1252(std::string(1, key)));
    EditDescr->setFocus();
    EditDescr->setCursorPosition(1);
    return true;
}

void TFormCadCaps::DBGrid1Enter() { BitBtn4->setEnabled(true); }

void TFormCadCaps::BitBtn4Click() {
    data::RecordSet& component = dm()->Componentes;
    const std::string code = dm2()->DCB.fieldByName("DCB").asString();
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
    CloseDcbLookup();
}

void TFormCadCaps::BitBtn1Click() { CloseDcbLookup(); }

void TFormCadCaps::CloseDcbLookup() {
    SetEditFieldState();
    // The focus goes back to the description before the panel holding it
    // is hidden, rather than to whichever control Qt would pick.
    if (PainelDCB->isAncestorOf(QApplication::focusWidget()) && DBEdit1->isEnabled()) DBEdit1->setFocus();
    dcbLookup_->Close();
    dm2()->DCB.close();
}

}  // namespace app
