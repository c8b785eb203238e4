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
      dcb(*this, *this),
      suppliers(*this, *this),
      table(*this, *this),
      sheet(*this, *this) {
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(Text("  Cadastro de Homeopáticos"));
    setAutoFillBackground(true);
    handlers_ = new ControlHandlers(this);
    buildSynonymsPanel();
    buildLoginPanel();
    QWidget::setTabOrder(EditNome, EditSenhaU);
    wireHandlers();
    wireContextHelp();
    wireSynonymsHandlers();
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
    widgets::SetCancel(BotCancSenha, true);
    widgets::SetCancel(BotFecharComp, false);
}

TFormCadCaps::~TFormCadCaps() = default;

void TFormCadCaps::buildLoginPanel() {
    PainelLogin = Place(new QFrame(this), "PainelLogin", 152, 109, 331, 130);
    PainelLogin->setFrameShape(QFrame::Panel);
    PainelLogin->setFrameShadow(QFrame::Raised);
    PainelLogin->setAutoFillBackground(true);
    Panel48 = Place(new QLabel(Text("Identificação do Usuário"), PainelLogin), "Panel48", 2, 2, 327, 24);
    Panel48->setAlignment(Qt::AlignCenter);
    Panel48->setStyleSheet(QStringLiteral("QLabel { background: navy; color: white; font-weight: bold; }"));
    Label216 = MakeLabel(PainelLogin, "Label216", "Nome", 16, 38, 50);
    EditNome = Place(new QLineEdit(PainelLogin), "EditNome", 70, 38, 240);
    Label217 = MakeLabel(PainelLogin, "Label217", "Senha", 16, 66, 50);
    EditSenhaU = Place(new QLineEdit(PainelLogin), "EditSenhaU", 70, 66, 120);
    EditSenhaU->setEchoMode(QLineEdit::Password);
    EditSenhaU->setStyle(PasswordStyle::hashes());
    widgets::GuardTextEntry(EditNome);
    widgets::GuardTextEntry(EditSenhaU);
    BotOkSenha = Place(new QPushButton(QStringLiteral("OK"), PainelLogin), "BotOkSenha", 150, 98, 80, 26);
    BotCancSenha = Place(new QPushButton(QStringLiteral("Cancela"), PainelLogin), "BotCancSenha", 236, 98, 80, 26);
    LabelEspera = Place(new QLabel(PainelLogin), "LabelEspera", 16, 98, 128, 26);
    LabelEspera->setStyleSheet(QStringLiteral("QLabel { color: maroon; font-weight: bold; }"));
    LabelEspera->hide();
    // A timer, not a pause: the window goes on answering while the user waits.
    attemptTimer_ = new QTimer(this);
    attemptTimer_->setInterval(200);
    connect(attemptTimer_, &QTimer::timeout, this, [this] { showAttemptWait(); });
    PainelLogin->hide();
}

void TFormCadCaps::wireHandlers() {
    handlers_->onClick(BotFecharComp, [this] { BotFecharCompClick(); });
    handlers_->onClick(BotOkSenha, [this] { BotOkSenhaClick(); });
    handlers_->onClick(BotCancSenha, [this] { BotCancSenhaClick(); });
    connect(DBNavigator1, &widgets::DBNavigator::entered, this, [this] { DBNavigator1Enter(); });

    handlers_->onKey(EditNome, [this](char k) { return EditNomeKeyPress(k); });
    handlers_->onExit(EditNome, [this] { EditNomeExit(); });
    handlers_->onKey(EditSenhaU, [this](char k) { return EditSenhaUKeyPress(k); });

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
    GradeSinonimos->setDataSource(&dm->DS_Sinonimos);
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
    currentUserName = platform::AccountName().substr(0, 60);
    EditNome->setText(widgets::FromWindows1252(currentUserName));
    PainelLogin->setGeometry(152, 109, 331, 130);
    PainelLogin->show();
    PainelLogin->raise();
    if (EditNome->isEnabled() && EditNome->isVisible()) EditNome->setFocus();
    widgets::SetCancel(BotCancSenha, true);
    widgets::SetCancel(BotFecharComp, false);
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
    const auto lots = data::LotRecordSets(*dm_, data::kCloseOrder);
    for (data::RecordSet* lot : lots) {
        try {
            lot->post();
        } catch (const std::exception&) {
            // Nothing may be pending: the close goes on without a word.
        }
    }
    // What a lost connection or a refusal left pending is sent once more, and
    // what still is not stored is told before the close drops it.
    for (data::Scale scale : data::kCloseOrder) {
        const data::PotencyScale& lots = data::ScaleOf(scale);
        data::StoreOrTellDropped(dm_->*lots.lots, std::string("dos lotes ") + lots.title, "DINAMIZACAO");
    }
    data::StoreOrTellDropped(dm_->Sinonimos, platform::Latin1("dos sinônimos"), "APELIDO");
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
