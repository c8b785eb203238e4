// The registry window's context help: which control sets which help subject
// on which event, where the "Ajuda" menu shows, and the Manual window it
// opens. The subjects are the keys of the manual pages, exactly as stored.
#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/form_cadcaps.h"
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

void TFormCadCaps::PainelComponentesEnter() { Subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"); }
void TFormCadCaps::PainelComponentesMouseMove() { Subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"); }
void TFormCadCaps::DBNavigator1ContextPopup() { Subject("NAVEGADOR"); }
void TFormCadCaps::BotFecharCompContextPopup() { Subject("FECHAR - Cad. Matérias Primas"); }
void TFormCadCaps::botgradecompContextPopup() { Subject("TABELA"); }
void TFormCadCaps::BotFichaTecContextPopup() { Subject("FICHA TÉCNICA"); }
void TFormCadCaps::botsinonimosContextPopup() { Subject("SINÔNIMOS"); }
void TFormCadCaps::BotPesqcompContextPopup() { Subject("PESQUISAR"); }
void TFormCadCaps::DBEdit1ContextPopup() { Subject("MATÉRIAS PRIMAS HOMEOPÁTICAS - CAMPO DESCRIÇÃO"); }
void TFormCadCaps::DBEdit3ContextPopup() { Subject("MAT. PRIMAS HOMEOP. - DESCRIÇÃO ABREV/FORMAT"); }
void TFormCadCaps::DBEdit50ContextPopup() { Subject("CÓDIGO"); }
void TFormCadCaps::DBEdit2ContextPopup() { Subject("CUSTO UNITÁRIO R$"); }
void TFormCadCaps::DBEditFornecedorContextPopup() { Subject("DIVISOR DE UNIDADE"); }
void TFormCadCaps::DBEdit25ContextPopup() { Subject("ESTOQUE MÍNIMO"); }
void TFormCadCaps::DBEdit90ContextPopup() { Subject("ESTOQUE MÁXIMO"); }
void TFormCadCaps::DBCBUnidContextPopup() { Subject("UNIDADE"); }
void TFormCadCaps::DBFichaTecContextPopup() { Subject("FICHA TÉCNICA"); }
void TFormCadCaps::NomeComponenteContextPopup() { Subject("PESQUISAR DESCRIÇÃO"); }
void TFormCadCaps::GradeCompNomesMouseMove() { Subject("OPÇÕES MAIS PRÓXIMAS"); }
void TFormCadCaps::EditNomeContextPopup() { Subject("IDENTIFICAÇÃO DO USUÁRIO"); }
void TFormCadCaps::EditSenhaUContextPopup() { Subject("IDENTIFICAÇÃO DO USUÁRIO"); }

void TFormCadCaps::ManualdeOperao1Click() {
    // A new window every time; the window waits modally and is disposed of
    // once its closing has finished.
    auto* manual = new help::TForm2(dm_, this);
    manual->setAttribute(Qt::WA_DeleteOnClose);
    manual->setWindowModality(Qt::ApplicationModal);
    manual->show();
}

void TFormCadCaps::wireContextHelp() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ManualdeOperao1 = PopupMenu1->addAction(QStringLiteral("Ajuda"));
    ManualdeOperao1->setObjectName(QStringLiteral("ManualdeOperao1"));
    connect(ManualdeOperao1, &QAction::triggered, this, [this] { widgets::Guard([this] { ManualdeOperao1Click(); }); });

    auto* help = contextHelp_ = new help::ContextHelp(this);
    using Setter = void (TFormCadCaps::*)();
    const auto run = [this](Setter setter) { return [this, setter] { (this->*setter)(); }; };

    // Right-clicks that set a subject, before the menu shows. (Choosing a
    // unit and the navigator taking the focus are wired with the fields.)
    const std::pair<QWidget*, Setter> rightClicks[] = {
        {DBNavigator1, &TFormCadCaps::DBNavigator1ContextPopup},
        {BotFecharComp, &TFormCadCaps::BotFecharCompContextPopup},
        {botgradecomp, &TFormCadCaps::botgradecompContextPopup},
        {BotFichaTec, &TFormCadCaps::BotFichaTecContextPopup},
        {botsinonimos, &TFormCadCaps::botsinonimosContextPopup},
        {BotPesqcomp, &TFormCadCaps::BotPesqcompContextPopup},
        {DBEdit1, &TFormCadCaps::DBEdit1ContextPopup},
        {DBEdit3, &TFormCadCaps::DBEdit3ContextPopup},
        {DBEdit50, &TFormCadCaps::DBEdit50ContextPopup},
        {DBEdit2, &TFormCadCaps::DBEdit2ContextPopup},
        {DBEditFornecedor, &TFormCadCaps::DBEditFornecedorContextPopup},
        {DBEdit25, &TFormCadCaps::DBEdit25ContextPopup},
        {DBEdit90, &TFormCadCaps::DBEdit90ContextPopup},
        {DBCBUnid, &TFormCadCaps::DBCBUnidContextPopup},
        {search.NomeComponente, &TFormCadCaps::NomeComponenteContextPopup},
        // The technical sheet keeps the ordinary text menu.
        {sheet.DBFichaTec, &TFormCadCaps::DBFichaTecContextPopup},
        // The identification panel has no menu: its boxes keep the ordinary one.
        {EditNome, &TFormCadCaps::EditNomeContextPopup},
        {EditSenhaU, &TFormCadCaps::EditSenhaUContextPopup},
    };
    for (const auto& [control, setter] : rightClicks) help->onContextPopup(control, run(setter));

    // The controls that show "Ajuda" in place of their own menu. The other
    // text boxes of the record panel (DBECValidade, the grids' cell editors)
    // keep the ordinary text menu.
    for (QWidget* control : std::initializer_list<QWidget*>{
             DBComboBox1, DBEdit4, DBEdit3, DBEditValidadeProdManip, BotFecharComp, DBNavigator1, BotFichaTec,
             botsinonimos, DBEdit1, DBCBUnid, DBEdit90, BotPesqcomp, DBEdit2, DBEditFornecedor, botgradecomp,
             DBEdit25, DBEdit50, search.NomeComponente, DBCBCateg})
        help->attachMenu(control, PopupMenu1);
    // Labels, grids, overlay panels and their buttons show the record panel's menu.
    help->attachContainerMenu(PainelComponentes, PopupMenu1);

    help->onEnter(PainelComponentes, run(&TFormCadCaps::PainelComponentesEnter));
    help->onMouseMove(PainelComponentes, run(&TFormCadCaps::PainelComponentesMouseMove), /*ownSurfaceOnly=*/true);
    // The search result grids, anywhere over them (one handler for both).
    for (QWidget* grid : std::initializer_list<QWidget*>{search.GradeCompNomes, search.GradeSinoNomes})
        help->onMouseMove(grid, run(&TFormCadCaps::GradeCompNomesMouseMove), /*ownSurfaceOnly=*/false);
}

}  // namespace app
