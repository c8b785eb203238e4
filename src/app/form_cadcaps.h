#pragma once
// The registry window: the record panel with the component's fields, the
// navigator, the command buttons and the four potency-lot grids, and the
// identification panel in front of it until the user is identified.
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/component_table.h"
#include "app/control_handlers.h"
#include "app/dcb_panel.h"
#include "app/overlay_panel.h"
#include "app/record_panel.h"
#include "app/search_panel.h"
#include "app/supplier_picker.h"
#include "app/technical_sheet.h"
#include "config/settings.h"
#include "data/registry_view.h"
#include "login/attempt_delay.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QTimer;

namespace data {
class RecordSet;
class TDM;
class TDM2;
enum class Scale;
}  // namespace data

namespace help {
class ContextHelp;
}

namespace widgets {
class DBEdit;
class DBComboBox;
class DBGrid;
class DBNavigator;
class DBMemo;
struct CellColours;
}  // namespace widgets

namespace app {

class TFormCadCaps : public QWidget, public RecordPanel, public data::RegistryView {
    Q_OBJECT
public:
    explicit TFormCadCaps(QWidget* parent = nullptr);
    ~TFormCadCaps() override;

    // Creation handler: size and place the window, read the settings. False
    // when MIRANTEX.INI is missing: the program must end before any window.
    bool FormCreate();
    // Binds the controls to the data modules' record sets.
    void SetDataModules(data::TDM* dm, data::TDM2* dm2);

    void FormActivate();
    // The activation failed or found the installation unusable: its message
    // has been shown and the window closed, which ends the program.
    bool startupFailed() const { return startupFailed_; }
    // The state before identification: record panel hidden, navigator,
    // description and command buttons disabled, "Cancela" the cancel button.
    void LockRegistry();
    void FormClose();
    void BotFecharCompClick();
    void DBNavigator1Enter();

    // Identification.
    void IdentifyUser();
    std::string ClaimWorkstation();
    // Key handlers see a typed character (13 Enter, 27 Escape) and return
    // true to discard it.
    bool EditNomeKeyPress(char key);
    void EditNomeExit();
    bool EditSenhaUKeyPress(char key);
    void BotOkSenhaClick();
    void BotCancSenhaClick();

    // Field entry on the record panel.
    bool DBEdit1KeyPress(char key);
    bool DBEdit4KeyPress(char key);
    // The key handler shared by the other entry controls: Enter moves on.
    bool EnterMovesNext(char key);
    void DBEdit1Enter();
    void DBEdit3Enter();
    void DBEdit2Exit(const std::string& typed);
    void DBCBUnidClick();
    void DBComboBox1Click();
    // The edit field state holds exactly when DBEdit2 can take the focus.
    bool EditFieldState() const;

    // Potency-lot grids, one rule for the four scales.
    bool PotencyGridKeyPress(widgets::DBGrid* grid, char key);
    void PotencyGridExit(widgets::DBGrid* grid);

    // Control-state routines.
    void DisableCommandButtons() override;
    void EnableCommandButtons() override;
    void SetBrowseFieldState() override;
    void SetEditFieldState() override;

    bool RecordPanelVisible() const override;
    bool DescriptionEnabledAndVisible() const override;
    bool ChangeAskedForHere() const override;
    void FocusDescription() override;
    void SetDescriptionReadOnly(bool readOnly) override;

    const config::Settings& settings() const { return settings_; }
    config::Settings& settings() { return settings_; }
    data::TDM* dm() const { return dm_; }
    data::TDM2* dm2() const { return dm2_; }

    // Current user name: the account name, then the identified name.
    std::string currentUserName;
    // First two characters of the claimed workstation.
    std::string workstationCode;

    // ---- Synonyms editor (synonyms_panel.cpp) ----
    void botsinonimosClick();
    bool GradeSinonimosKeyPress(char key);
    void CheckAndSaveSynonym();
    void BotFechSinonClick();
    QFrame* PainelSinonimos;
    QLabel* Panel22;
    QLabel* Label302;
    QLabel* Label303;
    QLabel* Label304;
    QLabel* Label305;
    widgets::DBGrid* GradeSinonimos;
    QPushButton* BotFechSinon;
    std::optional<OverlayPanel> synonymsEditor_;
    void buildSynonymsPanel();
    void wireSynonymsHandlers();
    // ---- end of the synonyms editor ----

    // The overlay panels on the record panel.
    SearchPanels search;
    DcbLookup dcb;
    SupplierPicker suppliers;
    ComponentTable table;
    TechnicalSheet sheet;

    // The identification panel.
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

    // ---- Context help (help_menus.cpp): the help subjects the controls
    // set, the "Ajuda" menu and the Manual window it opens. ----
    void PainelComponentesEnter();
    void PainelComponentesMouseMove();
    void DBNavigator1ContextPopup();
    void BotFecharCompContextPopup();
    void botgradecompContextPopup();
    void BotFichaTecContextPopup();
    void botsinonimosContextPopup();
    void BotPesqcompContextPopup();
    void DBEdit1ContextPopup();
    void DBEdit3ContextPopup();
    void DBEdit50ContextPopup();
    void DBEdit2ContextPopup();
    void DBEditFornecedorContextPopup();
    void DBEdit25ContextPopup();
    void DBEdit90ContextPopup();
    void DBCBUnidContextPopup();
    void DBFichaTecContextPopup();
    void NomeComponenteContextPopup();
    void GradeCompNomesMouseMove();  // both search result grids
    void EditNomeContextPopup();
    void EditSenhaUContextPopup();
    // "Ajuda": a new Manual window, modal, disposed of once closed.
    void ManualdeOperao1Click();

    QMenu* PopupMenu1;
    QAction* ManualdeOperao1;
    // ---- end of context help ----

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireHandlers();
    void buildLoginPanel();
    void applyScreenColour();
    void showValidityControls();
    void checkAdjustmentFactor();
    void fillUnitLists();
    void wireContextHelp();  // context help: setters and menus of the controls
    help::ContextHelp* contextHelp_ = nullptr;
    void runActivation();
    // Puts a text the program prepared into a field box (Latin-1).
    void showInBox(widgets::DBEdit* box, const std::string& text);
    // The select and the mark of the user's workstation row; a refusal of
    // the server raises.
    std::string claimStation(data::RecordSet& stations);

    config::Settings settings_;
    data::TDM* dm_ = nullptr;
    data::TDM2* dm2_ = nullptr;
    ControlHandlers* handlers_ = nullptr;
    bool activated_ = false;
    bool closing_ = false;
    bool startupFailed_ = false;
    login::AttemptDelay attemptDelay_;
    QTimer* attemptTimer_ = nullptr;
    // The panel as the wait stands now: the seconds left, OK disabled; when
    // the wait is over, the label hidden and OK enabled again.
    void showAttemptWait();
    // Ends the program after a start-up failure whose message was shown.
    void endFailedStart();
};

// The caption of the window and of message boxes.
extern const char* const kApplicationTitleUtf8;

}  // namespace app
