// The identification panel: shows what the log-in check (login/verdict.h)
// tells of the typed name and password, then claims the user's workstation
// row (data/workstation_claim.h).
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/tdm.h"
#include "data/workstation_claim.h"
#include "login/verdict.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbedit.h"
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

void TFormCadCaps::showAttemptWait() {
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

void TFormCadCaps::IdentifyUser() {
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

    PainelComponentes->show();
    PainelLogin->hide();
    EditNome->clear();
    EditSenhaU->clear();
    widgets::SetCancel(BotFecharComp, true);
    widgets::SetCancel(BotCancSenha, false);
    DBNavigator1->setEnabled(true);
    DBEdit1->setEnabled(true);
    if (DBEdit1->isEnabled() && DBEdit1->isVisible()) DBEdit1->setFocus();
    EnableCommandButtons();
    currentUserName = verdict.userName;

    if (ClaimWorkstation().empty()) {
        platform::ShowMessage(platform::Latin1("Não foi identificada uma área de trabalho para o usuáro ") +
                              platform::UpperAscii(widgets::ToWindows1252(EditNome->text())));
        close();
    }
}

std::string TFormCadCaps::ClaimWorkstation() {
    workstationCode.clear();
    EditNome->setText(widgets::FromWindows1252(currentUserName));
    std::string result;
    try {
        result = claimStation(dm_->Estacoes);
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

std::string TFormCadCaps::claimStation(data::RecordSet& stations) {
    const std::optional<data::ClaimedWorkstation> claimed =
        data::ClaimWorkstation(stations, platform::UpperAscii(currentUserName));
    if (!claimed) {
        platform::ShowMessage(NoWorkstationMessage(currentUserName));
        return {};
    }
    workstationCode = claimed->code;
    // The caption names the workstation only once the mark is stored.
    setWindowTitle(widgets::FromWindows1252(platform::Latin1("  CAD. DE HOMEOPÁTICOS  -  Usuário: ") + "\"" +
                                       currentUserName + "\"" + platform::Latin1("   Estação: ") + workstationCode));
    return claimed->databaseName;
}

bool TFormCadCaps::EditNomeKeyPress(char key) {
    if (key != kEnterChar) return false;
    focusNextChild();
    return true;
}

void TFormCadCaps::EditNomeExit() {
    EditNome->setText(widgets::FromWindows1252(platform::UpperAscii(widgets::ToWindows1252(EditNome->text()))));
}

bool TFormCadCaps::EditSenhaUKeyPress(char key) {
    if (key != kEnterChar) return false;
    IdentifyUser();
    return true;
}

void TFormCadCaps::BotOkSenhaClick() { IdentifyUser(); }

void TFormCadCaps::BotCancSenhaClick() {
    PainelLogin->hide();
    close();
}

}  // namespace app
