#include "app/help_menus.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/identification.h"
#include "app/record_panel.h"
#include "app/search_panel.h"
#include "app/technical_sheet.h"
#include "help/context_help.h"
#include "help/form2.h"
#include "help/help_subject.h"
#include "platform/text.h"
#include "widgets/dbmemo.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/guard.h"

namespace app {

namespace {

// Subjects are written here in UTF-8 and stored as Latin-1, accents included.
void Subject(const char* utf8) { help::SetHelpSubject(platform::Latin1(utf8)); }

}  // namespace

void HelpMenus::PainelComponentesEnter() { Subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"); }
void HelpMenus::PainelComponentesMouseMove() { Subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"); }
void HelpMenus::DBNavigator1ContextPopup() { Subject("NAVEGADOR"); }
void HelpMenus::BotFecharCompContextPopup() { Subject("FECHAR - Cad. Matérias Primas"); }
void HelpMenus::botgradecompContextPopup() { Subject("TABELA"); }
void HelpMenus::BotFichaTecContextPopup() { Subject("FICHA TÉCNICA"); }
void HelpMenus::botsinonimosContextPopup() { Subject("SINÔNIMOS"); }
void HelpMenus::BotPesqcompContextPopup() { Subject("PESQUISAR"); }
void HelpMenus::DBEdit1ContextPopup() { Subject("MATÉRIAS PRIMAS HOMEOPÁTICAS - CAMPO DESCRIÇÃO"); }
void HelpMenus::DBEdit3ContextPopup() { Subject("MAT. PRIMAS HOMEOP. - DESCRIÇÃO ABREV/FORMAT"); }
void HelpMenus::DBEdit50ContextPopup() { Subject("CÓDIGO"); }
void HelpMenus::DBEdit2ContextPopup() { Subject("CUSTO UNITÁRIO R$"); }
void HelpMenus::DBEditFornecedorContextPopup() { Subject("DIVISOR DE UNIDADE"); }
void HelpMenus::DBEdit25ContextPopup() { Subject("ESTOQUE MÍNIMO"); }
void HelpMenus::DBEdit90ContextPopup() { Subject("ESTOQUE MÁXIMO"); }
void HelpMenus::DBCBUnidContextPopup() { Subject("UNIDADE"); }
void HelpMenus::DBFichaTecContextPopup() { Subject("FICHA TÉCNICA"); }
void HelpMenus::NomeComponenteContextPopup() { Subject("PESQUISAR DESCRIÇÃO"); }
void HelpMenus::GradeCompNomesMouseMove() { Subject("OPÇÕES MAIS PRÓXIMAS"); }
void HelpMenus::EditNomeContextPopup() { Subject("IDENTIFICAÇÃO DO USUÁRIO"); }
void HelpMenus::EditSenhaUContextPopup() { Subject("IDENTIFICAÇÃO DO USUÁRIO"); }

void HelpMenus::ManualdeOperao1Click() {
    // A new window every time; the window waits modally and is disposed of
    // once its closing has finished.
    auto* manual = new help::TForm2(dm_, window_);
    manual->setAttribute(Qt::WA_DeleteOnClose);
    manual->setWindowModality(Qt::ApplicationModal);
    manual->show();
}

HelpMenus::~HelpMenus() {
    delete contextHelp_;
    delete PopupMenu1;
}

HelpMenus::HelpMenus(QWidget* window, RecordPanel& record, SearchPanels& search, TechnicalSheet& sheet,
                     IdentificationPanel& identification)
    : window_(window) {
    PopupMenu1 = new QMenu(window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ManualdeOperao1 = PopupMenu1->addAction(QStringLiteral("Ajuda"));
    ManualdeOperao1->setObjectName(QStringLiteral("ManualdeOperao1"));
    QObject::connect(ManualdeOperao1, &QAction::triggered, PopupMenu1,
                     [this] { widgets::Guard([this] { ManualdeOperao1Click(); }); });

    auto* help = contextHelp_ = new help::ContextHelp(window);
    using Setter = void (HelpMenus::*)();
    const auto run = [this](Setter setter) { return [this, setter] { (this->*setter)(); }; };

    // Right-clicks that set a subject, before the menu shows. (Choosing a
    // unit and the navigator taking the focus are wired with the fields.)
    const std::pair<QWidget*, Setter> rightClicks[] = {
        {record.DBNavigator1, &HelpMenus::DBNavigator1ContextPopup},
        {record.BotFecharComp, &HelpMenus::BotFecharCompContextPopup},
        {record.botgradecomp, &HelpMenus::botgradecompContextPopup},
        {record.BotFichaTec, &HelpMenus::BotFichaTecContextPopup},
        {record.botsinonimos, &HelpMenus::botsinonimosContextPopup},
        {record.BotPesqcomp, &HelpMenus::BotPesqcompContextPopup},
        {record.DBEdit1, &HelpMenus::DBEdit1ContextPopup},
        {record.DBEdit3, &HelpMenus::DBEdit3ContextPopup},
        {record.DBEdit50, &HelpMenus::DBEdit50ContextPopup},
        {record.DBEdit2, &HelpMenus::DBEdit2ContextPopup},
        {record.DBEditFornecedor, &HelpMenus::DBEditFornecedorContextPopup},
        {record.DBEdit25, &HelpMenus::DBEdit25ContextPopup},
        {record.DBEdit90, &HelpMenus::DBEdit90ContextPopup},
        {record.DBCBUnid, &HelpMenus::DBCBUnidContextPopup},
        {search.NomeComponente, &HelpMenus::NomeComponenteContextPopup},
        // The technical sheet keeps the ordinary text menu.
        {sheet.DBFichaTec, &HelpMenus::DBFichaTecContextPopup},
        // The identification panel has no menu: its boxes keep the ordinary one.
        {identification.EditNome, &HelpMenus::EditNomeContextPopup},
        {identification.EditSenhaU, &HelpMenus::EditSenhaUContextPopup},
    };
    for (const auto& [control, setter] : rightClicks) help->onContextPopup(control, run(setter));

    // The controls that show "Ajuda" in place of their own menu. The other
    // text boxes of the record panel (DBECValidade, the grids' cell editors)
    // keep the ordinary text menu.
    for (QWidget* control : std::initializer_list<QWidget*>{
             record.DBComboBox1, record.DBEdit4, record.DBEdit3, record.DBEditValidadeProdManip,
             record.BotFecharComp, record.DBNavigator1, record.BotFichaTec, record.botsinonimos, record.DBEdit1,
             record.DBCBUnid, record.DBEdit90, record.BotPesqcomp, record.DBEdit2, record.DBEditFornecedor,
             record.botgradecomp, record.DBEdit25, record.DBEdit50, search.NomeComponente, record.DBCBCateg})
        help->attachMenu(control, PopupMenu1);
    // Labels, grids, overlay panels and their buttons show the record panel's menu.
    help->attachContainerMenu(record.PainelComponentes, PopupMenu1);

    help->onEnter(record.PainelComponentes, run(&HelpMenus::PainelComponentesEnter));
    help->onMouseMove(record.PainelComponentes, run(&HelpMenus::PainelComponentesMouseMove), /*ownSurfaceOnly=*/true);
    // The search result grids, anywhere over them (one handler for both).
    for (QWidget* grid : std::initializer_list<QWidget*>{search.GradeCompNomes, search.GradeSinoNomes})
        help->onMouseMove(grid, run(&HelpMenus::GradeCompNomesMouseMove), /*ownSurfaceOnly=*/false);
}

}  // namespace app
