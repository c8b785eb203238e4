// Context help of the registry window on the offscreen platform, with real
// main and tutorial databases: which control sets which help subject on
// which event, where "Ajuda" is offered, and the Manual windows it opens.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "app/program.h"
#include "help/form2.h"
#include "help/help_subject.h"
#include "login/credential.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/context_menu.h"
#include "support/installation.h"
#include "support/tutorial.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbmemo.h"
#include "widgets/dbnavigator.h"
#include "widgets/windows1252.h"

using testsupport::RightClick;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Subject() { return widgets::FromWindows1252(help::HelpSubject()); }

const QString kAjuda = QStringLiteral("Ajuda");
// kEarlier is planted as the subject before each action. A subject still equal to kEarlier
// afterwards shows that the action set none.
const QString kEarlier = QStringLiteral("ASSUNTO ANTERIOR");
const QString kRecordPanel = Q("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS");
const QString kDescription = Q("MATÉRIAS PRIMAS HOMEOPÁTICAS - CAMPO DESCRIÇÃO");

void SetSubject(const QString& subject) { help::SetHelpSubject(widgets::ToWindows1252(subject)); }

// A registry with one component, the units, the adjustment factor and MARIA
// (password 1234) on workstation 01; validity in days, so its box is shown.
std::string Settings() {
    // Each IniLine adds one labelled line. The labels are padded with dots and must match the
    // program's own labels exactly.
    return testsupport::IniLine("IP DO SERVIDOR CENTRAL.........................:", "") +
           testsupport::IniLine("PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", "Do Componente em dias");
}

// Both components begin with "A", which nameSearchBoxAndResultGrid relies on for a two-row result
// grid. The two units give unitChosenWithoutAnyMenu an "ml" to pick that differs from the stored
// "gts".
void FillRegistry(testsupport::Installation& inst) {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, UNID_VENDA, CUSTOUNITR) values "
                 "('000001', 'Arnica montana', 'HOM', 'gts', 'gts', 2.5)");
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000002', 'Aconitum napellus', 'HOM', 'gts')");
    inst.execute("insert into UNIDADES (UNIDADE) values ('gts')");
    inst.execute("insert into UNIDADES (UNIDADE) values ('ml')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    // The user name and password are stored through EncodeCredential, so logging in with the plain
    // "MARIA" and "1234" must match these encoded values.
    inst.execute("insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, 'SPSS')",
                 {login::EncodeCredential("MARIA"), login::EncodeCredential("1234")});
    inst.execute("insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values ('01', 'MARIA', 'LOJA', 'N')");
}

}  // namespace

// QtTest runs the private slots in declaration order against the one program started in
// initTestCase, so state carries from slot to slot. The identification tests need the login panel
// still shown, focusEnteringTheRecordPanel logs in, and every later slot works on the record panel
// that login opened.
class ContextHelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void identificationBoxesSetTheirSubjectWithTheOrdinaryMenu_data();
    void identificationBoxesSetTheirSubjectWithTheOrdinaryMenu();
    void focusEnteringTheRecordPanel();
    void subjectTable_data();
    void subjectTable();
    void pressingANavigatorButtonSetsItsSubject();
    void mouseOverTheRecordPanel_data();
    void mouseOverTheRecordPanel();
    void unitChosenWithoutAnyMenu();
    void nameSearchBoxAndResultGrid();
    void ajudaOpensTheManualOnTheSubject();
    void ajudaOnAControlWithoutSetterUsesTheLastSubject();
    void twoSuccessiveManualWindows();

private:
    // control finds a widget by object name and returns null when none matches. subjectTable
    // checks for that with QVERIFY2 before using it.
    app::TFormCadCaps& form() { return started_->program.form; }
    QWidget* control(const QString& name) { return form().findChild<QWidget*>(name); }
    // Clicks the real navigator button so the form's own handlers run, including the one that sets
    // the help subject.
    void pressNavigator(widgets::DBNavigator::Button which) {
        QTest::mouseClick(form().DBNavigator1->button(which), Qt::LeftButton);
    }
    // The Manual window "Ajuda" opened, once its activation has run.
    help::TForm2* manual();

    // started_ is built on *inst_, so cleanupTestCase resets it first. It then resets the tutorial
    // and the installation, in reverse order of creation.
    std::unique_ptr<testsupport::Installation> inst_;
    std::unique_ptr<testsupport::TutorialDatabase> tutorial_;
    std::unique_ptr<apptest::RunningProgram> started_;
};

// The tutorial pages are keyed by subject in Windows-1252, the form the help subject is held in.
// The description's accented body text is passed through platform::Latin1. Only these three
// subjects have pages, and they are the ones the Ajuda slots open.
void ContextHelpTest::initTestCase() {
    inst_ = std::make_unique<testsupport::Installation>(Settings());
    FillRegistry(*inst_);
    tutorial_ = std::make_unique<testsupport::TutorialDatabase>();
    tutorial_->addPage(widgets::ToWindows1252(kDescription), 1, platform::Latin1("Descrição do componente."));
    tutorial_->addPage(widgets::ToWindows1252(kRecordPanel), 1, "Tela de cadastro.");
    tutorial_->addPage("PESQUISAR", 1, "Pesquisa por nome.");
    started_ = std::make_unique<apptest::RunningProgram>(*inst_);
    // Waiting for the window to be active lets later clicks, key presses and focus checks reach
    // the form.
    QVERIFY(form().identification.PainelLogin->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void ContextHelpTest::cleanupTestCase() {
    started_.reset();
    tutorial_.reset();
    inst_.reset();
}

// Polls with qWaitFor's default timeout until a TForm2 child of the form is visible and the
// Tutorial dataset is active. It returns null on timeout, so the caller's QVERIFY fails. Each
// caller waits for the previous window to be deleted, so findChild then meets only the new one.
help::TForm2* ContextHelpTest::manual() {
    help::TForm2* window = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        window = form().findChild<help::TForm2*>();
        return window && window->isVisible() && started_->program.dm->Tutorial.active();
    });
    return opened ? window : nullptr;
}

void ContextHelpTest::identificationBoxesSetTheirSubjectWithTheOrdinaryMenu_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("name") << "EditNome";
    QTest::newRow("password") << "EditSenhaU";
}

// The callback runs while the menu is up, capturing the subject the right-click set. The menu must
// be the ordinary text menu, without "Ajuda". Both boxes expect the same identification subject.
void ContextHelpTest::identificationBoxesSetTheirSubjectWithTheOrdinaryMenu() {
    QFETCH(QString, box);
    SetSubject(kEarlier);
    QString subjectWhileShown;
    const testsupport::MenuSeen menu = RightClick(control(box), {}, {}, [&] { subjectWhileShown = Subject(); });
    QVERIFY(menu.shown);
    QVERIFY(!menu.entries.contains(kAjuda));
    QVERIFY(menu.entries.contains(QStringLiteral("Select All")));
    QCOMPARE(subjectWhileShown, Q("IDENTIFICAÇÃO DO USUÁRIO"));
    QVERIFY(started_->messages.shown.empty());
}

// This must follow the identification slots, since logging in hides their panel. Only entering the
// panel sets its subject. Clicking DBEdit4 afterwards keeps the focus inside the panel, so
// kEarlier survives.
void ContextHelpTest::focusEnteringTheRecordPanel() {
    SetSubject(kEarlier);
    started_->logIn("MARIA", "1234");
    QVERIFY(form().PainelComponentes->isVisible());
    // The focus went from the identification panel into the record panel.
    QVERIFY(form().PainelComponentes->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(Subject(), kRecordPanel);
    // Moving on inside the panel is no new entering.
    SetSubject(kEarlier);
    QTest::mouseClick(form().DBEdit4, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form().DBEdit4));
    QCOMPARE(Subject(), kEarlier);
    QVERIFY(started_->messages.shown.empty());
}

// Rows with editing true get the navigator's Edit pressed first, because those field boxes are
// disabled while browsing. An empty subject means the right-click must leave kEarlier in place.
void ContextHelpTest::subjectTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("editing");   // the record in editing: the field boxes are enabled
    QTest::addColumn<QString>("subject");  // empty: the earlier subject stays
    QTest::addColumn<bool>("ajuda");     // the menu offers "Ajuda"; otherwise the ordinary text menu
    QTest::newRow("navigator") << "DBNavigator1" << false << "NAVEGADOR" << true;
    QTest::newRow("close button") << "BotFecharComp" << false << Q("FECHAR - Cad. Matérias Primas") << true;
    QTest::newRow("table button") << "botgradecomp" << false << "TABELA" << true;
    QTest::newRow("sheet button") << "BotFichaTec" << false << Q("FICHA TÉCNICA") << true;
    QTest::newRow("synonyms button") << "botsinonimos" << false << Q("SINÔNIMOS") << true;
    QTest::newRow("search button") << "BotPesqcomp" << false << "PESQUISAR" << true;
    QTest::newRow("description") << "DBEdit1" << false << kDescription << true;
    QTest::newRow("abbreviation") << "DBEdit3" << false << Q("MAT. PRIMAS HOMEOP. - DESCRIÇÃO ABREV/FORMAT") << true;
    QTest::newRow("supplier") << "DBEditFornecedor" << false << "DIVISOR DE UNIDADE" << true;
    QTest::newRow("code") << "DBEdit50" << true << Q("CÓDIGO") << true;
    QTest::newRow("unit cost") << "DBEdit2" << true << Q("CUSTO UNITÁRIO R$") << true;
    QTest::newRow("minimum CH") << "DBEdit25" << true << Q("ESTOQUE MÍNIMO") << true;
    QTest::newRow("minimum D") << "DBEdit90" << true << Q("ESTOQUE MÁXIMO") << true;
    QTest::newRow("stock unit") << "DBCBUnid" << true << "UNIDADE" << true;
    // Menu without a setter of their own.
    QTest::newRow("sale unit") << "DBComboBox1" << true << "" << true;
    QTest::newRow("box") << "DBEdit4" << false << "" << true;
    QTest::newRow("category") << "DBCBCateg" << false << "" << true;
    QTest::newRow("validity") << "DBEditValidadeProdManip" << false << "" << true;
    // The record panel's menu.
    QTest::newRow("label") << "Label8" << false << "" << true;
    QTest::newRow("grid") << "DBGridHDH" << false << "" << true;
    QTest::newRow("disabled unit cost while browsing") << "DBEdit2" << false << "" << true;
    // A text box without the menu.
    QTest::newRow("batch") << "DBECValidade" << false << "" << false;
}

// Each row starts from browsing. It enters editing if asked, right-clicks, and cancels straight
// after, so the next row finds the same record state.
void ContextHelpTest::subjectTable() {
    QFETCH(QString, name);
    QFETCH(bool, editing);
    QFETCH(QString, subject);
    QFETCH(bool, ajuda);
    QWidget* target = control(name);
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    if (editing) pressNavigator(widgets::DBNavigator::Edit);
    // Only DBEdit2 depends on editing. With editing false it must be disabled, as in the "disabled
    // unit cost while browsing" row, which still gets the panel's menu. Every other control must
    // be enabled either way.
    QCOMPARE(target->isEnabled(), editing || name != QStringLiteral("DBEdit2"));
    SetSubject(kEarlier);
    QString subjectWhileShown;
    const testsupport::MenuSeen menu = RightClick(target, {}, {}, [&] { subjectWhileShown = Subject(); });
    if (editing) pressNavigator(widgets::DBNavigator::Cancel);
    QVERIFY(menu.shown);
    if (ajuda) {
        // The whole entry list is compared, so the help menu replaces the text menu rather than
        // adding to it.
        QCOMPARE(menu.entries, QStringList{kAjuda});
    } else {
        QVERIFY(!menu.entries.contains(kAjuda));
        QVERIFY(menu.entries.contains(QStringLiteral("Select All")));
    }
    // Set by the right-click itself, before the menu came up.
    QCOMPARE(subjectWhileShown, subject.isEmpty() ? kEarlier : subject);
    // Any message box shown during the row would fail here, with its text shown in the comparison.
    QCOMPARE(started_->messages.texts(), std::vector<std::string>{});
}

// Starting on the first record gives Next a second component to move to. Returning to the first
// afterwards leaves later slots on the same record.
void ContextHelpTest::pressingANavigatorButtonSetsItsSubject() {
    data::RecordSet& components = started_->program.dm->Componentes;
    components.first();
    SetSubject(kEarlier);
    pressNavigator(widgets::DBNavigator::Next);
    QCOMPARE(Subject(), QStringLiteral("NAVEGADOR"));
    // The control being worked on keeps the focus.
    QVERIFY(form().PainelComponentes->isAncestorOf(QApplication::focusWidget()));
    components.first();
    QVERIFY(started_->messages.shown.empty());
}

// The points are in the target's own coordinates. (790, 44) is a spot on the panel's surface,
// which the Ajuda slot also uses.
void ContextHelpTest::mouseOverTheRecordPanel_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("subject");
    QTest::newRow("its own surface") << "PainelComponentes" << QPoint(790, 44) << kRecordPanel;
    QTest::newRow("a label on it") << "Label8" << QPoint(5, 5) << kEarlier;
    QTest::newRow("a button on it") << "BotFecharComp" << QPoint(10, 10) << kEarlier;
}

void ContextHelpTest::mouseOverTheRecordPanel() {
    QFETCH(QString, over);
    QFETCH(QPoint, at);
    QFETCH(QString, subject);
    QWidget* target = control(over);
    QVERIFY(target);
    // For the label and button rows, the point mapped into the panel must hit either no child or
    // the target itself, so the hover lands where intended. The panel row passes this check on its
    // first condition.
    QVERIFY(target == form().PainelComponentes || !form().PainelComponentes->childAt(target->mapTo(form().PainelComponentes, at)) ||
            form().PainelComponentes->childAt(target->mapTo(form().PainelComponentes, at)) == target);
    SetSubject(kEarlier);
    testsupport::MouseOver(target, at);
    // Only the panel's own surface sets its subject. Hovering a label or button on it leaves
    // kEarlier.
    QCOMPARE(Subject(), subject);
}

// F4 opens the list and a mouse click picks "ml", with no right-click at all. Choosing alone must
// set "UNIDADE VENDA" and leave no popup open. Cancel then discards the choice, so the record
// stays on "gts".
void ContextHelpTest::unitChosenWithoutAnyMenu() {
    pressNavigator(widgets::DBNavigator::Edit);
    SetSubject(kEarlier);
    widgets::DBComboBox* units = form().DBComboBox1;
    QTest::mouseClick(units->lineEdit(), Qt::LeftButton);
    QTest::keyClick(units, Qt::Key_F4);  // opens the list
    QAbstractItemView* list = units->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex ml = list->model()->index(units->findText(QStringLiteral("ml")), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(ml).center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(units->currentText(), QStringLiteral("ml"));
    QCOMPARE(Subject(), QStringLiteral("UNIDADE VENDA"));
    QVERIFY(!QApplication::activePopupWidget());
    pressNavigator(widgets::DBNavigator::Cancel);
    QCOMPARE(started_->messages.texts(), std::vector<std::string>{});
}

// The search button shows the name box, whose menu offers only "Ajuda". Typing "A" and Return
// matches both components, so the grid of nearest options appears. Hovering its viewport centre
// then sets that grid's subject. AbandonaPesqComp hides the grid again for later slots.
void ContextHelpTest::nameSearchBoxAndResultGrid() {
    app::TFormCadCaps& f = form();
    QTest::mouseClick(f.BotPesqcomp, Qt::LeftButton);
    QVERIFY(f.search.NomeComponente->isVisible());
    SetSubject(kEarlier);
    QString subjectWhileShown;
    const testsupport::MenuSeen menu = RightClick(f.search.NomeComponente, {}, {}, [&] { subjectWhileShown = Subject(); });
    QCOMPARE(menu.entries, QStringList{kAjuda});
    QCOMPARE(subjectWhileShown, Q("PESQUISAR DESCRIÇÃO"));
    // Two names begin with "A": the list of the nearest options.
    QTest::keyClicks(f.search.NomeComponente, QStringLiteral("A"));
    QTest::keyClick(f.search.NomeComponente, Qt::Key_Return);
    QVERIFY(f.search.GradeCompNomes->isVisible());
    SetSubject(kEarlier);
    testsupport::MouseOver(f.search.GradeCompNomes->viewport(), f.search.GradeCompNomes->viewport()->rect().center());
    QCOMPARE(Subject(), Q("OPÇÕES MAIS PRÓXIMAS"));
    QTest::mouseClick(f.search.AbandonaPesqComp, Qt::LeftButton);
    QVERIFY(!f.search.GradeCompNomes->isVisible());
    QCOMPARE(started_->messages.texts(), std::vector<std::string>{});
}

// Passing kAjuda makes RightClick choose that entry. The window must show the DBEdit1 subject and
// the page body stored for it in initTestCase. Once closed, the window is deleted, which nulls the
// QPointer, and the Tutorial dataset is closed again.
void ContextHelpTest::ajudaOpensTheManualOnTheSubject() {
    QPointer<help::TForm2> window;
    RightClick(form().DBEdit1, kAjuda);
    window = manual();
    QVERIFY(window);
    QCOMPARE(window->DBEdit1->text(), kDescription);
    QCOMPARE(window->DBRichEdit1->toPlainText(), Q("Descrição do componente."));
    // Modal: the registry window waits until the Manual window closes.
    QCOMPARE(window->windowModality(), Qt::ApplicationModal);
    QTRY_VERIFY(window->isActiveWindow());
    // The start-up instance stays hidden all along.
    QVERIFY(!started_->program.form2->isVisible());
    window->close();
    QTRY_VERIFY(!window);  // disposed of once closed
    QVERIFY(!started_->program.dm->Tutorial.active());
    QCOMPARE(started_->messages.texts(), std::vector<std::string>{});
}

// DBEdit4 sets no subject of its own. Hovering the panel's surface first makes kRecordPanel the
// last subject, so "Ajuda" opens that page rather than kEarlier, which has none.
void ContextHelpTest::ajudaOnAControlWithoutSetterUsesTheLastSubject() {
    SetSubject(kEarlier);
    testsupport::MouseOver(form().PainelComponentes, QPoint(790, 44));
    RightClick(form().DBEdit4, kAjuda);
    QPointer<help::TForm2> window = manual();
    QVERIFY(window);
    QCOMPARE(window->DBEdit1->text(), kRecordPanel);
    QCOMPARE(window->DBRichEdit1->toPlainText(), QStringLiteral("Tela de cadastro."));
    window->close();
    QTRY_VERIFY(!window);
}

// The first window must be deleted before the second right-click, so manual() finds the new window
// rather than the closed one. The second subject is compared in its stored std::string form.
void ContextHelpTest::twoSuccessiveManualWindows() {
    RightClick(form().DBEdit1, kAjuda);
    QPointer<help::TForm2> first = manual();
    QVERIFY(first);
    QCOMPARE(first->DBEdit1->text(), kDescription);
    first->close();
    QTRY_VERIFY(!first);
    RightClick(form().BotPesqcomp, kAjuda);
    QPointer<help::TForm2> second = manual();
    QVERIFY(second);
    QCOMPARE(second->subject(), std::string("PESQUISAR"));
    QCOMPARE(second->DBRichEdit1->toPlainText(), QStringLiteral("Pesquisa por nome."));
    second->close();
    QTRY_VERIFY(!second);
    QCOMPARE(started_->messages.texts(), std::vector<std::string>{});
}

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ContextHelpTest)
#include "help_qtest.moc"
