#pragma once
// The registry window's context help: which control sets which help subject
// on which event, where the "Ajuda" menu shows, and the Manual window it
// opens. The subjects are the keys of the manual pages, exactly as stored.
class QAction;
class QMenu;
class QWidget;

namespace data {
class TDM;
}

namespace help {
class ContextHelp;
}

namespace app {

class IdentificationPanel;
class RecordPanel;
class SearchPanels;
class TechnicalSheet;

class HelpMenus {
public:
    HelpMenus(QWidget* window, RecordPanel& record, SearchPanels& search, TechnicalSheet& sheet,
              IdentificationPanel& identification);
    // Takes the help off the controls before they are destroyed.
    ~HelpMenus();
    HelpMenus(const HelpMenus&) = delete;
    HelpMenus& operator=(const HelpMenus&) = delete;
    void Bind(data::TDM& dm) { dm_ = &dm; }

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

private:
    QWidget* window_;
    help::ContextHelp* contextHelp_ = nullptr;
    data::TDM* dm_ = nullptr;
};

}  // namespace app
