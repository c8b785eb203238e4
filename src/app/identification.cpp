#include "app/identification.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/key_char.h"
#include "app/password_style.h"
#include "app/record_panel.h"
#include "data/registry_view.h"
#include "data/tdm.h"
#include "data/workstation_claim.h"
#include "login/verdict.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbedit.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"
#include "widgets/dbnavigator.h"

namespace app {
namespace {

std::string NoWorkstationMessage(const std::string& name) {
    const char cr = '\r';
    return platform::Latin1("Não foi possível selecionar uma área de trabalho para o usuário ") + "\"" + name +
           "\". " + cr + cr + platform::Latin1("Causas prováveis: ") + cr + cr + "  1) Na tabela \"Estacoes.db\"" +
           platform::Latin1(" não foi incluída uma estação para o usuário ") + "\"" + name + "\"." + cr +
           platform::Latin1("     Obs: Criar também a área de trabalho física (pasta C:\\Mirantex\\InterfacXX) "
                            "para este usuário.") +
           cr + platform::Latin1("  --> Favor contactar o suporte técnico da ZUB SISTEMAS <--");
}

}  // namespace

IdentificationPanel::IdentificationPanel(QWidget* window, RecordPanel& record, data::RegistryView& view)
    : RegistryPanel(record, view), window_(window) {
    build();
    wire();
}

void IdentificationPanel::build() {
    PainelLogin = Place(new QFrame(window_), "PainelLogin", 152, 109, 331, 130);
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
    QWidget::setTabOrder(EditNome, EditSenhaU);
    PainelLogin->hide();
}

void IdentificationPanel::wire() {
    handlers_ = new ControlHandlers(PainelLogin);
    // A timer, not a pause: the window goes on answering while the user waits.
    attemptTimer_ = new QTimer(PainelLogin);
    attemptTimer_->setInterval(200);
    QObject::connect(attemptTimer_, &QTimer::timeout, handlers_, [this] { showAttemptWait(); });
    handlers_->onClick(BotOkSenha, [this] { BotOkSenhaClick(); });
    handlers_->onClick(BotCancSenha, [this] { BotCancSenhaClick(); });
    handlers_->onKey(EditNome, [this](char k) { return EditNomeKeyPress(k); });
    handlers_->onExit(EditNome, [this] { EditNomeExit(); });
    handlers_->onKey(EditSenhaU, [this](char k) { return EditSenhaUKeyPress(k); });
}

void IdentificationPanel::Show(const std::string& accountName) {
    currentUserName = accountName.substr(0, 60);
    EditNome->setText(widgets::FromWindows1252(currentUserName));
    PainelLogin->setGeometry(152, 109, 331, 130);
    PainelLogin->show();
    PainelLogin->raise();
    if (EditNome->isEnabled() && EditNome->isVisible()) EditNome->setFocus();
    TakeCancelRole();
}

void IdentificationPanel::TakeCancelRole() {
    widgets::SetCancel(BotCancSenha, true);
    widgets::SetCancel(record_.BotFecharComp, false);
}

void IdentificationPanel::showAttemptWait() {
    const int seconds = attemptDelay_.remainingSeconds();
    if (seconds == 0) {
        attemptTimer_->stop();
        LabelEspera->hide();
        BotOkSenha->setEnabled(true);
        return;
    }
    LabelEspera->setText(QStringLiteral("Aguarde %1 s").arg(seconds));
    LabelEspera->show();
    BotOkSenha->setEnabled(false);
    if (!attemptTimer_->isActive()) attemptTimer_->start();
}

void IdentificationPanel::IdentifyUser() {
    const login::Verdict verdict =
        login::CheckLogIn(dm_->Usuarios, widgets::ToWindows1252(EditNome->text()),
                          widgets::ToWindows1252(EditSenhaU->text()), attemptDelay_);
    switch (verdict.outcome) {
    case login::Verdict::Outcome::LoggedIn:
        break;
    case login::Verdict::Outcome::Waiting:
        // Enter in the password box while OK waits: refused like OK itself.
        platform::Beep();
        return;
    case login::Verdict::Outcome::WrongPassword:
        platform::ShowMessage(verdict.message);
        EditSenhaU->setFocus();
        showAttemptWait();
        return;
    default:
        platform::ShowMessage(verdict.message);
        EditNome->setFocus();
        return;
    }

    record_.PainelComponentes->show();
    PainelLogin->hide();
    EditNome->clear();
    EditSenhaU->clear();
    widgets::SetCancel(record_.BotFecharComp, true);
    widgets::SetCancel(BotCancSenha, false);
    record_.DBNavigator1->setEnabled(true);
    record_.DBEdit1->setEnabled(true);
    if (record_.DBEdit1->isEnabled() && record_.DBEdit1->isVisible()) record_.DBEdit1->setFocus();
    view_.EnableCommandButtons();
    currentUserName = verdict.userName;

    if (ClaimWorkstation().empty()) {
        platform::ShowMessage(platform::Latin1("Não foi identificada uma área de trabalho para o usuáro ") +
                              platform::UpperAscii(widgets::ToWindows1252(EditNome->text())));
        window_->close();
    }
}

std::string IdentificationPanel::ClaimWorkstation() {
    workstationCode.clear();
    EditNome->setText(widgets::FromWindows1252(currentUserName));
    std::string result;
    try {
        result = claimStation();
    } catch (const std::exception& e) {
        // The server refused the select or the mark: the workstation is not
        // ours, and the user learns why before the failed claim's message.
        workstationCode.clear();
        result.clear();
        platform::ShowErrorMessage(e.what());
        platform::ShowMessage(NoWorkstationMessage(currentUserName));
    }
    return result;
}

std::string IdentificationPanel::claimStation() {
    const std::optional<data::ClaimedWorkstation> claimed =
        data::ClaimWorkstation(dm_->Estacoes, platform::UpperAscii(currentUserName));
    if (!claimed) {
        platform::ShowMessage(NoWorkstationMessage(currentUserName));
        return {};
    }
    workstationCode = claimed->code;
    // The caption names the workstation only once the mark is stored.
    window_->setWindowTitle(widgets::FromWindows1252(platform::Latin1("  CAD. DE HOMEOPÁTICOS  -  Usuário: ") + "\"" +
                                       currentUserName + "\"" + platform::Latin1("   Estação: ") + workstationCode));
    return claimed->databaseName;
}

bool IdentificationPanel::EditNomeKeyPress(char key) {
    if (key != kEnterChar) return false;
    EditSenhaU->setFocus(Qt::TabFocusReason);
    return true;
}

void IdentificationPanel::EditNomeExit() {
    EditNome->setText(widgets::FromWindows1252(platform::UpperAscii(widgets::ToWindows1252(EditNome->text()))));
}

bool IdentificationPanel::EditSenhaUKeyPress(char key) {
    if (key != kEnterChar) return false;
    IdentifyUser();
    return true;
}

void IdentificationPanel::BotOkSenhaClick() { IdentifyUser(); }

void IdentificationPanel::BotCancSenhaClick() {
    PainelLogin->hide();
    window_->close();
}

}  // namespace app
