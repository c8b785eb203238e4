// Identification of the user by name and password against the suite's users
// table, and the claim of the user's workstation row.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <ctime>

#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/tdm.h"
#include "login/credential.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/regional.h"
#include "platform/text.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbedit.h"
#include "widgets/windows1252.h"
#include "widgets/dbnavigator.h"

namespace app {
namespace {

std::string NotAuthorised(const std::string& typedName) {
    return platform::Latin1("Usuário ") + typedName + platform::Latin1(" não autorizado");
}

std::string TwoDigits(int n) {
    const char digits[] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), 0};
    return digits;
}

// "Ultima atividade: dd/mm/yy hh:nn:ss" with the regional separators.
std::string ActivityStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const std::string ds(1, platform::DateSeparator()), ts(1, platform::TimeSeparator());
    return "Ultima atividade: " + TwoDigits(t.tm_mday) + ds + TwoDigits(t.tm_mon + 1) + ds +
           TwoDigits((t.tm_year + 1900) % 100) + " " + TwoDigits(t.tm_hour) + ts + TwoDigits(t.tm_min) + ts +
           TwoDigits(t.tm_sec);
}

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

void TFormCadCaps::startAttemptWait() {
    attemptDelay_.wrongPassword();
    showAttemptWait();
}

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
    // Enter in the password box while OK waits: refused like OK itself.
    if (attemptDelay_.remainingSeconds() > 0) {
        platform::Beep();
        return;
    }
    const std::string typed = widgets::ToWindows1252(EditNome->text());
    // A name of blanks names no one: told as an empty one.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        platform::ShowMessage(platform::Latin1("Não foi informado o Nome do Usuário."));
        EditNome->setFocus();
        return;
    }
    data::RecordSet& users = dm_->Usuarios;
    users.open();
    struct CloseUsers {
        data::RecordSet& rs;
        ~CloseUsers() {
            try {
                rs.close();
            } catch (...) {
            }
        }
    } closeUsers{users};

    const std::string name = platform::UpperAscii(typed).substr(0, 60);
    const char first = name.empty() ? '\0' : name[0];
    if (!users.locate("USUARIO", login::EncodeCredential(name))) {
        platform::ShowMessage(NotAuthorised(typed));
        EditNome->setFocus();
        return;
    }
    const std::string password = platform::UpperAscii(widgets::ToWindows1252(EditSenhaU->text()));
    if (login::EncodeCredential(password) != users.fieldByName("SENHA").asString()) {
        platform::ShowMessage("Senha incorreta. Tente novamente.");
        EditSenhaU->setFocus();
        startAttemptWait();
        return;
    }
    const std::string access = users.fieldByName("ACESSO").asString();
    users.close();
    // The second access mark, lowered by three, must be the name's first letter.
    if (access.size() < 2 || static_cast<char>(access[1] - 3) != first) {
        platform::ShowMessage(NotAuthorised(typed));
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
    currentUserName = name;

    if (ClaimWorkstation().empty()) {
        platform::ShowMessage(platform::Latin1("Não foi identificada uma área de trabalho para o usuáro ") +
                              platform::UpperAscii(widgets::ToWindows1252(EditNome->text())));
        close();
    }
}

std::string TFormCadCaps::ClaimWorkstation() {
    workstationCode.clear();
    EditNome->setText(widgets::FromWindows1252(currentUserName));
    data::RecordSet& stations = dm_->Estacoes;
    std::string result;
    try {
        result = claimStation(stations);
    } catch (const std::exception& e) {
        // The server refused the select or the mark: the workstation is not
        // ours, and the user learns why before the failed claim's message.
        workstationCode.clear();
        result.clear();
        platform::ShowErrorMessage(e.what());
        platform::ShowMessage(NoWorkstationMessage(currentUserName));
    }
    try {
        stations.close();  // a refused mark is dropped with the record set
    } catch (const std::exception&) {
    }
    return result;
}

std::string TFormCadCaps::claimStation(data::RecordSet& stations) {
    const std::string user = platform::UpperAscii(currentUserName);
    // The name travels as a parameter: a name with an apostrophe still works
    // and no typed text becomes part of the statement.
    stations.reopen("Select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, "
                    "CAMINHOECF, CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, "
                    "USUARIO from ESTACOES where upper(USUARIO) = ?",
                    {user});
    if (stations.recordCount() == 0 || platform::UpperAscii(stations.fieldByName("USUARIO").asString()) != user) {
        platform::ShowMessage(NoWorkstationMessage(currentUserName));
        return {};
    }
    const std::string code = stations.fieldByName("ESTACAO").asString().substr(0, 2);
    const std::string databaseName = stations.fieldByName("DATBASNAM").asString();
    stations.edit();
    stations.fieldByName("EMUSO").setAsString("S");
    stations.fieldByName("ATCAIXA").setAsString(ActivityStamp());
    stations.post();
    // A mark the server refused is no claim: the row is not in use by us.
    if (stations.applyUpdates(-1) > 0) {
        const std::vector<std::string>& errors = stations.applyErrors();
        throw platform::EDatabaseError(errors.empty() ? std::string() : errors.front());
    }
    workstationCode = code;
    // The caption names the workstation only once the mark is stored.
    setWindowTitle(widgets::FromWindows1252(platform::Latin1("  CAD. DE HOMEOPÁTICOS  -  Usuário: ") + "\"" +
                                       currentUserName + "\"" + platform::Latin1("   Estação: ") + workstationCode));
    return databaseName;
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
