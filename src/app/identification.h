#pragma once
// The identification panel, in front of the window until the user is
// identified: shows what the log-in check tells of the typed name and
// password, then claims the user's workstation row.
#include <string>

#include "app/registry_panel.h"
#include "login/attempt_delay.h"

class QTimer;

namespace app {

class IdentificationPanel : RegistryPanel {
public:
    IdentificationPanel(QWidget* window, RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm) { dm_ = &dm; }

    // The panel in front, the account's name typed in, the keyboard in it.
    void Show(const std::string& accountName);
    // "Cancela" is the cancel button while the panel is up.
    void TakeCancelRole();

    void IdentifyUser();
    // The claimed workstation's database name; empty when none was claimed
    // (the user has been told why).
    std::string ClaimWorkstation();
    // Key handlers see a typed character (13 Enter) and return true to
    // discard it.
    bool EditNomeKeyPress(char key);
    void EditNomeExit();
    bool EditSenhaUKeyPress(char key);
    void BotOkSenhaClick();
    void BotCancSenhaClick();

    // Current user name: the account name, then the identified name.
    std::string currentUserName;
    // First two characters of the claimed workstation.
    std::string workstationCode;

    QFrame* PainelLogin;
    QLabel* Panel48;
    QLabel* Label216;
    QLabel* Label217;
    QLineEdit* EditNome;
    QLineEdit* EditSenhaU;
    QPushButton* BotOkSenha;
    QPushButton* BotCancSenha;
    // The wait before the next attempt after repeated wrong passwords:
    // "Aguarde N s" while OK is disabled.
    QLabel* LabelEspera;
    // The wrong passwords of this run and the wait they impose.
    login::AttemptDelay& attemptDelay() { return attemptDelay_; }

private:
    void build();
    void wire();
    // The panel as the wait stands now: the seconds left, OK disabled; when
    // the wait is over, the label hidden and OK enabled again.
    void showAttemptWait();
    // The select and the mark of the user's workstation row; a refusal of
    // the server raises.
    std::string claimStation();

    QWidget* window_;
    login::AttemptDelay attemptDelay_;
    QTimer* attemptTimer_ = nullptr;
};

}  // namespace app
