#pragma once
// The registry window: the record panel with the component's fields, the
// navigator, the command buttons and the four potency-lot grids, and the
// identification panel in front of it until the user is identified.
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/overlay_panel.h"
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

class TFormCadCaps : public QWidget, public data::RegistryView {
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
    // The focus is in one of the overlay panels (search, pick lists,
    // synonyms, DCB lookup, supplier list, table, technical sheet).
    bool OverlayHasFocus() const;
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

    // The record panel.
    QFrame* PainelComponentes;
    widgets::DBNavigator* DBNavigator1;
    QPushButton* BotFecharComp;
    QPushButton* botgradecomp;
    QPushButton* BotPesqcomp;
    QPushButton* botsinonimos;
    QPushButton* BotFichaTec;

    widgets::DBEdit* DBEdit1;
    QLabel* LabelAbrev;
    widgets::DBEdit* DBEdit3;
    QLabel* LabelFornecedor;
    widgets::DBEdit* DBEditFornecedor;
    QLabel* LabelCusto;
    widgets::DBEdit* DBEdit2;
    QLabel* LabelUnid;
    widgets::DBComboBox* DBCBUnid;
    QLabel* LabelUnidVenda;
    widgets::DBComboBox* DBComboBox1;
    QLabel* LabelLote;
    widgets::DBEdit* DBECValidade;
    QLabel* LabelValidade;
    widgets::DBEdit* DBEditValidadeProdManip;
    QLabel* Label8;
    QLabel* LabelPotCH;
    widgets::DBEdit* DBEdit25;
    QLabel* LabelPotD;
    widgets::DBEdit* DBEdit90;
    QLabel* LabelCategoria;
    widgets::DBComboBox* DBCBCateg;
    QLabel* LabelCaixa;
    widgets::DBEdit* DBEdit4;
    QLabel* LabelCodigo;
    widgets::DBEdit* DBEdit50;

    widgets::DBGrid* DBGridHDH;
    widgets::DBGrid* DBGridHCH;
    widgets::DBGrid* DBGridHLM;
    widgets::DBGrid* DBGridHFC;
    // The grid of a potency scale.
    widgets::DBGrid* PotencyGrid(data::Scale scale) const;

    // ---- Name and synonym search (search_panel.cpp) ----
    void BotPesqcompClick();
    bool NomeComponenteKeyPress(char key);
    void SearchComponentByName();
    void AceitaCompClick();
    bool GradeCompNomesKeyPress(char key);
    void AbandonaPesqCompClick();
    void BitBtn10Click();
    void BitBtn11Click();
    // Search box: its text survives between searches.
    QFrame* Panel9;
    QLabel* Label41;
    QLineEdit* NomeComponente;
    // Name pick list over CompNome.
    QFrame* PainelPesqComp;
    QLabel* Panel35;
    QLabel* Label173;
    widgets::DBGrid* GradeCompNomes;
    QPushButton* AceitaComp;
    QPushButton* AbandonaPesqComp;
    // Synonym pick list over SinoNome.
    QFrame* PainelPesqSino;
    QLabel* Panel11;
    QLabel* Label17;
    widgets::DBGrid* GradeSinoNomes;
    QPushButton* BitBtn10;
    QPushButton* BitBtn11;
    std::optional<OverlayPanel> searchBox_, nameList_, synonymList_;
    void buildSearchPanels();
    void wireSearchHandlers();
    // ---- end of the search ----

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

    // ---- Standard descriptions (DCB) and suppliers --------------------
    // The supplier list file and the potency grids' supplier pick lists
    // (activation), the supplier check on leaving DBEditFornecedor with its
    // list PanelPesqFornec, the automatic DCB fill on leaving DBEdit1 and the
    // lookup panel PainelDCB opened from Label2. Built and handled in
    // supplier_picker.cpp and dcb_panel.cpp.
    void BuildDcbLookup();  // the panel and the handlers' wiring
    void WriteSupplierListFile();
    void LoadSupplierPickLists();
    void DBEdit1Exit();
    void Label2DblClick();
    void EditDescrChange();
    bool EditDescrKeyPress(char key);
    bool DBGrid1KeyPress(char key);
    void DBGrid1Enter();
    void BitBtn4Click();
    void BitBtn1Click();
    void CloseDcbLookup();  // what "Usar Código &DCB" and "&Voltar" end with

    void BuildSupplierPicker();
    void DBEditFornecedorExit();
    bool DBGridPesqFornecKeyDown(int key);  // a Qt key code
    bool DBGridPesqFornecKeyPress(char key);
    void BitBtn3Click();
    void BitBtn9Click();

    QLabel* Label2;  // "Descrição" in front of DBEdit1
    QFrame* PainelDCB;
    QLineEdit* EditDescr;
    widgets::DBGrid* DBGrid1;
    QPushButton* BitBtn4;  // "Usar Código &DCB"
    QPushButton* BitBtn1;  // "&Voltar"
    QFrame* PanelPesqFornec;
    widgets::DBGrid* DBGridPesqFornec;
    QPushButton* BitBtn3;  // "Enter"
    QPushButton* BitBtn9;  // "Esc"
    std::optional<OverlayPanel> dcbLookup_, supplierList_;
    // ---- end of standard descriptions and suppliers ---------------------

    // ---- Table of components and technical sheet (component_table.cpp,
    // technical_sheet.cpp): two overlay panels on Componentes. ----
    void botgradecompClick();
    // The colours of a cell of the table: even record numbers tinted.
    void GradeComponentesDrawColumnCell(int recNo, bool selected, widgets::CellColours& colours) const;
    void BitBtn13Click();
    void BotFichaTecClick();
    void BotFecharFTClick();

    QFrame* pnlTabelaComp = nullptr;
    QLabel* LabelTabelaComp = nullptr;  // title bar
    widgets::DBGrid* GradeComponentes = nullptr;
    QPushButton* BitBtn13 = nullptr;

    QFrame* PainelFichaTecnica = nullptr;
    QLabel* LabelFichaTecnica = nullptr;  // title bar
    widgets::DBMemo* DBFichaTec = nullptr;
    QPushButton* BotFecharFT = nullptr;
    std::optional<OverlayPanel> componentTable_, technicalSheet_;
    // ---- end of the table of components and technical sheet ----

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using KeyHandler = std::function<bool(char)>;
    void onKey(QWidget* control, KeyHandler handler);
    void onExit(QWidget* control, std::function<void()> handler);
    void wireHandlers();
    void buildRecordPanel();
    void buildPotencyGrids();
    void buildLoginPanel();
    void buildComponentTable();   // component_table.cpp
    void buildTechnicalSheet();   // technical_sheet.cpp
    void bindTableAndSheet(data::TDM* dm);
    void bindTechnicalSheet(data::TDM* dm);
    void setTabOrder();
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
    std::map<QObject*, KeyHandler> keyHandlers_;
    std::map<QObject*, std::function<void()>> exitHandlers_;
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
    // The focus is leaving a field because Enter was pressed in it, not
    // because the user clicked or tabbed somewhere.
    bool movingWithEnter_ = false;
};

// The caption of the window and of message boxes.
extern const char* const kApplicationTitleUtf8;

}  // namespace app
