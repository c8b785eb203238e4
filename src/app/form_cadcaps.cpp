#include "app/form_cadcaps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/key_char.h"
#include "app/lot_expiry_colours.h"
#include "app/password_style.h"
#include "config/screen_colour.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "help/help_subject.h"
#include "platform/account.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/focus_settle.h"
#include "widgets/guard.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace app {

const char* const kApplicationTitleUtf8 = "Cadastro de Homeopáticos";

TFormCadCaps::TFormCadCaps(QWidget* parent)
    : QWidget(parent),
      RecordPanel(this),
      search(*this, *this),
      synonyms(*this, *this),
      dcb(*this, *this),
      suppliers(*this, *this),
      table(*this, *this),
      sheet(*this, *this),
      identification(this, *this, *this),
      help(this, *this, search, sheet, identification) {
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(Text("  Cadastro de Homeopáticos"));
    setAutoFillBackground(true);
    handlers_ = new ControlHandlers(this);
    wireHandlers();
    new widgets::CancelButtons(this);
    LockRegistry();
}

void TFormCadCaps::LockRegistry() {
    // Nothing of the record panel can be reached before the user is
    // identified, whatever stops the activation on the way.
    PainelComponentes->hide();
    DBNavigator1->setEnabled(false);
    DBEdit1->setEnabled(false);
    DisableCommandButtons();
    identification.TakeCancelRole();
}

TFormCadCaps::~TFormCadCaps() {
    // Before the controls are destroyed (the panels' handlers go with the
    // panels): no field rule may run on a control being torn down.
    delete handlers_;
}

void TFormCadCaps::wireHandlers() {
    handlers_->onClick(BotFecharComp, [this] { BotFecharCompClick(); });
    connect(DBNavigator1, &widgets::DBNavigator::entered, this, [this] { DBNavigator1Enter(); });


    handlers_->onKey(DBEdit1, [this](char k) { return DBEdit1KeyPress(k); });
    // After the box has shown its field for typing.
    connect(DBEdit1, &widgets::DBEdit::entered, this, [this] { widgets::Guard([this] { DBEdit1Enter(); }); });
    connect(DBEdit3, &widgets::DBEdit::entered, this, [this] { widgets::Guard([this] { DBEdit3Enter(); }); });
    handlers_->onExit(DBEdit2, [this] {
        // The warning waits until the focus has moved on, so that it can
        // give the focus back.
        const std::string typed = widgets::ToWindows1252(DBEdit2->text());
        widgets::WhenFocusSettles(this, [this, typed] { DBEdit2Exit(typed); });
    });
    handlers_->onKey(DBEdit4, [this](char k) { return DBEdit4KeyPress(k); });
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit3, DBEditFornecedor, DBEdit2, DBCBUnid, DBComboBox1,
                                                       DBECValidade, DBEditValidadeProdManip, DBEdit25, DBEdit90,
                                                       DBCBCateg, DBEdit50})
        handlers_->onKey(w, [this](char k) { return EnterMovesNext(k); });
    connect(DBCBUnid, &widgets::DBComboBox::clicked, this, [this] { DBCBUnidClick(); });
    connect(DBComboBox1, &widgets::DBComboBox::clicked, this, [this] { DBComboBox1Click(); });

    for (data::Scale scale : data::kPanelOrder) {
        widgets::DBGrid* grid = PotencyGrid(scale);
        handlers_->onGridKey(grid, [this, grid](char k) { return PotencyGridKeyPress(grid, k); });
        connect(grid, &widgets::DBGrid::exited, this, [this, grid] { widgets::Guard([&] { PotencyGridExit(grid); }); });
        ShowLotExpiry(*grid, settings_);
    }
}

bool TFormCadCaps::FormCreate() {
    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(400, 300));
    }
    return config::ReadConfigurationFile(settings_);
}

void TFormCadCaps::SetDataModules(data::TDM* dm, data::TDM2* dm2) {
    dm_ = dm;
    dm2_ = dm2;
    BindRecord(*dm);
    dm->SetView(this);
    search.Bind(*dm);
    dcb.Bind(*dm, *dm2);
    suppliers.Bind(*dm);
    table.Bind(*dm);
    sheet.Bind(*dm);
    synonyms.Bind(*dm);
    identification.Bind(*dm);
    help.Bind(*dm);
}

void TFormCadCaps::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // The activation sequence runs once, when the window is first shown and
    // the event loop runs; returning from a modal box is no new activation.
    // A step that fails has shown its message: a locked window would be of
    // no use, so the program ends.
    QTimer::singleShot(0, this, [this] {
        if (!widgets::Guard([this] { FormActivate(); })) endFailedStart();
    });
}

void TFormCadCaps::endFailedStart() {
    startupFailed_ = true;
    close();
}

void TFormCadCaps::applyScreenColour() {
    const config::Rgb rgb = config::ColourFromSetting(settings_.screenColour());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(rgb.r, rgb.g, rgb.b));
    setPalette(pal);
    PainelComponentes->setPalette(pal);
}

void TFormCadCaps::showValidityControls() {
    const std::string& source = settings_.validitySource();
    if (source == "Da Forma Farmaceutica") return;
    DBEditValidadeProdManip->show();
    LabelValidade->show();
    Label8->setText(source == "Do Componente em dias" ? QStringLiteral("dias") : QStringLiteral("meses"));
    Label8->show();
}

void TFormCadCaps::checkAdjustmentFactor() {
    data::RecordSet& cot = dm2_->CotDolar;
    cot.open();
    if (cot.recordCount() == 0) {
        platform::ShowMessage(
            platform::Latin1("Favor informar o Fator de Ajuste no módulo \"Tabelas\" antes de prosseguir."));
        dm_->Componentes.close();
        cot.close();
        // The program ends once the activation returns to the event loop.
        endFailedStart();
    } else if (cot.fieldByName("COTDOLAR").asFloat() == 0.0) {
        platform::ShowMessage(
            platform::Latin1("Favor informar o Fator de Ajustre no módulo \"Tabelas\" antes de prosseguir."));
        dm_->Componentes.close();
        cot.close();
        // Without its record set the registry is of no use: the program
        // ends the same way.
        endFailedStart();
    }
    cot.close();
}

void TFormCadCaps::fillUnitLists() {
    DBCBUnid->setItems({});
    DBComboBox1->setItems({});
    data::RecordSet& units = dm_->Unidades;
    units.open();
    units.first();
    while (!units.eof()) {
        const std::string unit = units.fieldByName("UNIDADE").asString();
        DBCBUnid->appendItem(unit);
        DBComboBox1->appendItem(unit);
        units.next();
    }
    units.close();
}

void TFormCadCaps::FormActivate() {
    try {
        runActivation();
    } catch (...) {
        // The sequence stops at the failing step; the registry stays locked
        // (step 2 has shown the record panel by then).
        LockRegistry();
        throw;
    }
}

void TFormCadCaps::runActivation() {
    dm_->Componentes.open();
    applyScreenColour();
    PainelComponentes->show();
    SetBrowseFieldState();
    showValidityControls();
    checkAdjustmentFactor();
    fillUnitLists();
    suppliers.WriteSupplierListFile();
    suppliers.LoadSupplierPickLists();
    DisableCommandButtons();
    identification.Show(platform::AccountName());
    DBNavigator1->setEnabled(false);
    DBEdit1->setEnabled(false);
    PainelComponentes->hide();
}

void TFormCadCaps::closeEvent(QCloseEvent* event) {
    // Closing always ends the program; the close handler runs once.
    if (!closing_) {
        closing_ = true;
        widgets::Guard([this] { FormClose(); });
    }
    event->accept();
}

void TFormCadCaps::FormClose() {
    if (!dm_) return;
    dm_->Componentes.close();
    dm2_->DCB.close();
    dm2_->CotDolar.close();
    const auto lots = dm_->potencyLots.inOrder(data::kCloseOrder);
    for (data::RecordSet* lot : lots) {
        try {
            lot->post();
        } catch (const std::exception&) {
            // Nothing may be pending: the close goes on without a word.
        }
    }
    // What a lost connection or a refusal left pending is sent once more, and
    // what still is not stored is told before the close drops it.
    for (data::Scale scale : data::kCloseOrder)
        dm_->potencyLots[scale].records.storeOrTellDropped(std::string("dos lotes ") + data::ScaleOf(scale).title,
                                                           "DINAMIZACAO");
    dm_->Sinonimos.storeOrTellDropped(platform::Latin1("dos sinônimos"), "APELIDO");
    for (data::RecordSet* lot : lots) lot->close();
}

void TFormCadCaps::BotFecharCompClick() {
    // A failing statement leaves the window open; the error is shown.
    dm_->PurgeEmptyPotencyRows();
    close();
}

void TFormCadCaps::DBNavigator1Enter() { help::SetHelpSubject("NAVEGADOR"); }

void TFormCadCaps::DisableCommandButtons() { SetCommandButtonsEnabled(false); }

void TFormCadCaps::EnableCommandButtons() { SetCommandButtonsEnabled(true); }

void TFormCadCaps::SetBrowseFieldState() {
    DBEdit1->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, DBEdit25, DBEdit90, DBEdit50, DBCBUnid, DBComboBox1,
                                                       search.NomeComponente})
        w->setEnabled(false);
    botsinonimos->setEnabled(true);
}

void TFormCadCaps::SetEditFieldState() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, DBEdit2, DBEdit25, DBEdit90, DBEdit50, DBCBUnid,
                                                       DBComboBox1, search.NomeComponente})
        w->setEnabled(true);
    DisableButton(botsinonimos);
}

bool TFormCadCaps::RecordPanelVisible() const { return PainelComponentes->isVisible(); }

bool TFormCadCaps::DescriptionEnabledAndVisible() const { return DBEdit1->isEnabled() && DBEdit1->isVisible(); }

bool TFormCadCaps::ChangeAskedForHere() const { return DBNavigator1->running() || DBEdit1->hasFocus(); }

void TFormCadCaps::FocusDescription() { DBEdit1->setFocus(); }

void TFormCadCaps::SetDescriptionReadOnly(bool readOnly) { DBEdit1->setReadOnly(readOnly); }

}  // namespace app
