// Standard descriptions in the registry window: leaving the description
// fills the DCB code from the standard description that equals it.
#include <QtTest>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/program.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/installation.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/windows1252.h"

using platform::Latin1;
using testsupport::IniLine;
using testsupport::Installation;

namespace {

std::string Settings() { return IniLine("IP DO SERVIDOR CENTRAL.........................:", ""); }

void FillRegistry(Installation& inst, bool withComponent = true) {
    if (withComponent)
        inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values "
                     "('000001', 'Arnica montana', 'HOM', 'gts')");
    inst.execute("insert into DCB (DCB, DESCRICAO) values ('00921', 'Arnica montana')");
    inst.execute("insert into DCB (DCB, DESCRICAO) values ('01126', 'Belladonna')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
}

// Started and identified as MARIA, the window active.
struct Identified : apptest::IdentifiedProgram {
    using IdentifiedProgram::IdentifiedProgram;
    app::TFormCadCaps& f() { return program.form; }
    void press(widgets::DBNavigator::Button which) {
        QTest::mouseClick(program.form.DBNavigator1->button(which), Qt::LeftButton);
    }
    // Clicks into the description, then leaves it with Tab.
    void leaveDescription() {
        QTest::mouseClick(program.form.DBEdit1, Qt::LeftButton);
        QTRY_VERIFY(program.form.DBEdit1->hasFocus());
        QTest::keyClick(program.form.DBEdit1, Qt::Key_Tab);
        // The exit rule runs once the focus has arrived.
        QCoreApplication::processEvents();
    }
};

QWidget* Focus() { return QApplication::focusWidget(); }

// Standard descriptions in server order: Aconitum, Arnica montana,
// Belladonna, Calendula officinalis, Chamomilla.
void FillStandards(Installation& inst) {
    inst.execute("insert into DCB (DCB, DESCRICAO, GRUPO) values ('00774', 'Aconitum napellus', 'Fito')");
    inst.execute("insert into DCB (DCB, DESCRICAO, GRUPO) values ('01384', 'Calendula officinalis', 'Fito')");
    inst.execute("insert into DCB (DCB, DESCRICAO, GRUPO) values ('02233', 'Chamomilla', 'Fito')");
}

std::string CurrentDescription(Identified& s) { return s.program.dm2->DCB.fieldByName("DESCRICAO").asString(); }

void OpenLookup(Identified& s) {
    QTest::mouseDClick(s.f().Label2, Qt::LeftButton);
    QTRY_VERIFY(s.f().dcb.PainelDCB->isVisible());
}

}  // namespace

class DcbTest : public QObject {
    Q_OBJECT
private slots:
    void leavingTheDescriptionFillsTheCode();
    void leavingTheDescriptionOfANewComponentPostsIt();
    void emptyDescriptionIsAskedFor();
    void nothingHappensWithoutAComponent();
    void openingPositionsOnTheNearestDescription_data();
    void openingPositionsOnTheNearestDescription();
    void typingInTheDescriptionColumnSearchesAgain();
    void useCodeWaitsForTheGridAndOverwritesTheCode();
    void refusedPostIsReportedAndThePanelCloses();
    void goingBackLeavesTheRecordUntouched_data();
    void goingBackLeavesTheRecordUntouched();
};

// The component's description 'Arnica montana' equals the standard description of code 00921, so
// leaving the box is enough to fill the code, store it and return the record to Browse, all
// without a message.
void DcbTest::leavingTheDescriptionFillsTheCode() {
    Installation inst(Settings());
    FillRegistry(inst);
    Identified s(inst);
    s.leaveDescription();
    QTRY_COMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string("00921"));
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Browse);
    QCOMPARE(s.program.dm->Componentes.fieldByName("DCB").asString(), std::string("00921"));
    QVERIFY(s.messages.shown.empty());
    // The standard descriptions stay open on the full list.
    QVERIFY(s.program.dm2->DCB.active());
    // Two records: only the standards from FillRegistry exist here, because FillStandards is not
    // called.
    QCOMPARE(s.program.dm2->DCB.recordCount(), 2);
}

// A new component typed as 'Belladonna' is filled with code 01126 and posted by the Tab alone,
// with no press on the navigator's post button.
void DcbTest::leavingTheDescriptionOfANewComponentPostsIt() {
    Installation inst(Settings());
    FillRegistry(inst);
    Identified s(inst);
    s.press(widgets::DBNavigator::Insert);
    QTRY_VERIFY(s.f().DBEdit1->hasFocus());
    // While inserting, the description takes typing straight away.
    QVERIFY(!s.f().DBEdit1->isReadOnly());
    QTest::keyClicks(s.f().DBEdit1, "Belladonna");
    QTest::keyClick(s.f().DBEdit1, Qt::Key_Tab);
    QTRY_COMPARE(inst.scalar("select DCB from COMPONEN where COMPONENTE = 'Belladonna'"), std::string("01126"));
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Browse);
    QVERIFY(s.messages.shown.empty());
}

// An emptied description is refused with a message, and the focus goes back to the box so that it
// can be typed again; no code is stored.
void DcbTest::emptyDescriptionIsAskedFor() {
    Installation inst(Settings());
    FillRegistry(inst);
    Identified s(inst);
    QTest::mouseClick(s.f().DBEdit1, Qt::LeftButton);
    QTRY_VERIFY(s.f().DBEdit1->hasFocus());
    // Into editing while the description keeps the focus, so that it is
    // writable.
    s.program.dm->Componentes.edit();
    QVERIFY(!s.f().DBEdit1->isReadOnly());
    s.f().DBEdit1->selectAll();
    QTest::keyClick(s.f().DBEdit1, Qt::Key_Backspace);
    // The box is really empty before the Tab, so the message comes from the empty text and not
    // from a leftover character.
    QCOMPARE(s.f().DBEdit1->text(), QString());
    QTest::keyClick(s.f().DBEdit1, Qt::Key_Tab);
    QTRY_COMPARE(s.messages.texts(), std::vector<std::string>{Latin1("Favor digitar a Descrição do Produto.")});
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().DBEdit1));
    // Writable again, so that the user can type the description.
    QVERIFY(!s.f().DBEdit1->isReadOnly());
    QTest::keyClicks(s.f().DBEdit1, "Arnica");
    QCOMPARE(s.f().DBEdit1->text(), QStringLiteral("Arnica"));
    // The DCB column is still empty: an empty description never matches a standard.
    QCOMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string());
}

// With COMPONEN empty there is no record to work on, so leaving the description opens nothing,
// asks nothing and lets the focus go on.
void DcbTest::nothingHappensWithoutAComponent() {
    Installation inst(Settings());
    FillRegistry(inst, /*withComponent=*/false);
    Identified s(inst);
    // Nothing is shown before the test starts, which confirms that no component is loaded.
    QCOMPARE(s.f().DBEdit50->text(), QString());
    s.leaveDescription();
    QVERIFY(s.messages.shown.empty());
    // The standard descriptions were never opened.
    QVERIFY(!s.program.dm2->DCB.active());
    QVERIFY(Focus() != s.f().DBEdit1);
}

// The rows trace the positioning over the five standards in order: 'Belladonna' lands on itself;
// 'Bryonia alba' sorts after Belladonna and lands on the next one, 'Calendula officinalis';
// 'Zincum' sorts after all of them and lands on the last, 'Chamomilla'; an empty name lands on the
// first, 'Aconitum napellus'.
void DcbTest::openingPositionsOnTheNearestDescription_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("nearest");
    QTest::addColumn<QString>("code");  // the component's DCB code
    // 'X1' is a code that matches no standard; the empty code rows show the component without a
    // code at all.
    QTest::newRow("equal") << "Belladonna" << "Belladonna" << "X1";
    QTest::newRow("between two") << "Bryonia alba" << "Calendula officinalis" << "X1";
    // Leaving the name for the panel looks the code up; the list still ends
    // on the nearest description.
    QTest::newRow("between two, no code yet") << "Bryonia alba" << "Calendula officinalis" << "";
    QTest::newRow("after every one") << "Zincum" << "Chamomilla" << "X1";
    QTest::newRow("empty") << "" << "Aconitum napellus" << "X1";
    QTest::newRow("empty, no code yet") << "" << "Aconitum napellus" << "";
}

void DcbTest::openingPositionsOnTheNearestDescription() {
    QFETCH(QString, description);
    QFETCH(QString, nearest);
    QFETCH(QString, code);
    Installation inst(Settings());
    // false leaves COMPONEN empty, so the single component inserted below can carry the row's own
    // description and code.
    FillRegistry(inst, false);
    FillStandards(inst);
    // Both values pass through ToWindows1252 so that they are stored in the same encoding the
    // program compares against.
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values ('000001', ?, 'HOM', ?)",
                 {widgets::ToWindows1252(description), widgets::ToWindows1252(code)});
    Identified s(inst);
    QCOMPARE(s.f().Label2->toolTip(), QString::fromUtf8("Consultar Descrição Padrao e Código DCB"));
    // The panel is opened, checked and closed twice, so that a second opening, with the box
    // already filled, gives the same position, focus and button states.
    for (int opening = 1; opening <= 2; ++opening) {
        // The second time the box already holds the name.
        OpenLookup(s);
        // Queued events run first, so the focus and position set after opening are in place before
        // they are read.
        apptest::RunQueuedEvents();
        QCOMPARE(s.f().dcb.PainelDCB->geometry(), QRect(12, 68, 760, 471));
        QCOMPARE(s.f().dcb.EditDescr->text(), description);
        QCOMPARE(Focus(), static_cast<QWidget*>(s.f().dcb.EditDescr));
        QCOMPARE(CurrentDescription(s), widgets::ToWindows1252(nearest));
        // The grid row (counted from 0) plus one equals the dataset's recNo (counted from 1), so
        // the grid shows the same record the dataset is positioned on.
        QCOMPARE(s.f().dcb.DBGrid1->currentIndex().row() + 1, s.program.dm2->DCB.recNo());
        // The button that uses the code stays disabled until the grid has had the focus.
        QVERIFY(!s.f().dcb.BitBtn4->isEnabled());
        // While the panel is open, the record panel's close button and fields are disabled.
        QVERIFY(!s.f().BotFecharComp->isEnabled());
        QVERIFY(!s.f().DBEdit2->isEnabled());  // the browse field state
        QTest::mouseClick(s.f().dcb.BitBtn1, Qt::LeftButton);
        QTRY_VERIFY(!s.f().dcb.PainelDCB->isVisible());
    }
    QVERIFY(s.messages.shown.empty());
}

// Typing a letter into the grid's description column moves it into the search box and searches
// again from there; keys in any other column stay in the grid.
void DcbTest::typingInTheDescriptionColumnSearchesAgain() {
    Installation inst(Settings());
    FillRegistry(inst);
    FillStandards(inst);
    Identified s(inst);
    OpenLookup(s);
    QTest::keyClick(s.f().dcb.EditDescr, Qt::Key_Return);
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().dcb.DBGrid1));
    // Column 0 is the description column, the one that hands keys over to the search box.
    QCOMPARE(s.f().dcb.DBGrid1->selectedIndex(), 0);
    // 'C' finds 'Calendula officinalis', the first description starting with C; the cursor is left
    // after the letter, so further typing appends to it.
    QTest::keyClicks(s.f().dcb.DBGrid1, "C");
    QCOMPARE(s.f().dcb.EditDescr->text(), QStringLiteral("C"));
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().dcb.EditDescr));
    QCOMPARE(s.f().dcb.EditDescr->cursorPosition(), 1);
    QCOMPARE(CurrentDescription(s), std::string("Calendula officinalis"));
    // Typing on goes on searching.
    QTest::keyClicks(s.f().dcb.EditDescr, "h");
    // 'Ch' skips Calendula and finds 'Chamomilla'.
    QCOMPARE(CurrentDescription(s), std::string("Chamomilla"));
    // In another column the grid takes the key: the search text stays.
    QTest::keyClick(s.f().dcb.EditDescr, Qt::Key_Return);
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().dcb.DBGrid1));
    QTest::keyClick(s.f().dcb.DBGrid1, Qt::Key_Tab);
    QTest::keyClick(s.f().dcb.DBGrid1, Qt::Key_Tab);
    // Two Tabs move to column 2, which is not the description column.
    QCOMPARE(s.f().dcb.DBGrid1->selectedIndex(), 2);
    QTest::keyClicks(s.f().dcb.DBGrid1, "C");
    // The search text is still 'Ch': the 'C' went into the cell editor instead.
    QCOMPARE(s.f().dcb.EditDescr->text(), QStringLiteral("Ch"));
    QVERIFY(s.f().dcb.DBGrid1->cellEditor());
    // Such a change stays in the cache: never stored.
    QTest::keyClick(s.f().dcb.DBGrid1->cellEditor(), Qt::Key_Return);
    QTest::mouseClick(s.f().dcb.BitBtn1, Qt::LeftButton);
    QTRY_VERIFY(!s.f().dcb.PainelDCB->isVisible());
    // GRUPO is still 'Fito' after the edit made in the cell and the panel closed with BitBtn1.
    QCOMPARE(inst.scalar("select GRUPO from DCB where DCB = '02233'"), std::string("Fito"));
}

// The existing code 'OLD' is replaced by the chosen standard's code, but only once the grid has
// had the focus.
void DcbTest::useCodeWaitsForTheGridAndOverwritesTheCode() {
    Installation inst(Settings());
    FillRegistry(inst);
    FillStandards(inst);
    inst.execute("update COMPONEN set DCB = 'OLD' where CODIGO = '000001'");
    Identified s(inst);
    OpenLookup(s);
    // The panel opens on the component's own description.
    QCOMPARE(CurrentDescription(s), std::string("Arnica montana"));
    // Not before the grid has had the focus.
    QTest::mouseClick(s.f().dcb.BitBtn4, Qt::LeftButton);
    // The click has no effect: the panel stays open because the grid has not yet had the focus.
    QVERIFY(s.f().dcb.PainelDCB->isVisible());
    QTest::keyClick(s.f().dcb.EditDescr, Qt::Key_Return);
    QTRY_VERIFY(s.f().dcb.BitBtn4->isEnabled());
    // Down moves one standard further, from 'Arnica montana' to 'Belladonna'.
    QTest::keyClick(s.f().dcb.DBGrid1, Qt::Key_Down);
    QCOMPARE(CurrentDescription(s), std::string("Belladonna"));
    QTest::mouseClick(s.f().dcb.BitBtn4, Qt::LeftButton);
    QTRY_VERIFY(!s.f().dcb.PainelDCB->isVisible());
    // 'OLD' is overwritten by 01126, the code of 'Belladonna'.
    QCOMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string("01126"));
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Browse);
    // Using a code closes the standard descriptions again.
    QVERIFY(!s.program.dm2->DCB.active());
    // The edit field state and the command buttons, whatever the record's state.
    QVERIFY(s.f().DBEdit2->isEnabled());
    QVERIFY(s.f().BotFecharComp->isEnabled());
    QVERIFY(s.messages.shown.empty());
    // Opened again, the button waits for the grid again.
    OpenLookup(s);
    QVERIFY(!s.f().dcb.BitBtn4->isEnabled());
    // A mouse click inside the grid's rows gives it the focus just as Return does.
    QTest::mouseClick(s.f().dcb.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 40));
    QTRY_VERIFY(s.f().dcb.BitBtn4->isEnabled());
}

// The component is inserted with a blank description, which the post rejects; two messages are
// shown in order, nothing is stored, and the record panel is usable again.
void DcbTest::refusedPostIsReportedAndThePanelCloses() {
    Installation inst(Settings());
    FillRegistry(inst, false);
    FillStandards(inst);
    // A blank description is refused by the component's own check on post.
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', '', 'HOM')");
    Identified s(inst);
    OpenLookup(s);
    // Return moves the focus to the grid, which enables BitBtn4.
    QTest::keyClick(s.f().dcb.EditDescr, Qt::Key_Return);
    QTRY_VERIFY(s.f().dcb.BitBtn4->isEnabled());
    QTest::mouseClick(s.f().dcb.BitBtn4, Qt::LeftButton);
    QTRY_VERIFY(!s.f().dcb.PainelDCB->isVisible());
    QCOMPARE(s.messages.texts(),
             (std::vector<std::string>{Latin1("Descrição e/ou Código em branco. Cadastro será Cancelado."),
                                       Latin1("Não foi possível salvar Código DCB no Cadastro de DM.Componentes.")}));
    // The DCB column stays empty because the post failed.
    QCOMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string());
    QVERIFY(s.f().DBEdit2->isEnabled());
    QVERIFY(s.f().BotFecharComp->isEnabled());
}

// Each row closes the panel a different way: with the Voltar button, BitBtn1, or with Escape in
// the grid.
void DcbTest::goingBackLeavesTheRecordUntouched_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Voltar") << false;
    QTest::newRow("Escape") << true;
}

void DcbTest::goingBackLeavesTheRecordUntouched() {
    QFETCH(bool, escape);
    Installation inst(Settings());
    FillRegistry(inst);
    FillStandards(inst);
    // No standard description equals the name: leaving it for the panel
    // fills nothing by itself.
    inst.execute("update COMPONEN set COMPONENTE = 'Arnica' where CODIGO = '000001'");
    Identified s(inst);
    OpenLookup(s);
    QTest::keyClick(s.f().dcb.EditDescr, Qt::Key_Return);
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().dcb.DBGrid1));
    // Down moves to a different standard, which must not end up in the record.
    QTest::keyClick(s.f().dcb.DBGrid1, Qt::Key_Down);
    if (escape)
        QTest::keyClick(s.f().dcb.DBGrid1, Qt::Key_Escape);
    else
        QTest::mouseClick(s.f().dcb.BitBtn1, Qt::LeftButton);
    QTRY_VERIFY(!s.f().dcb.PainelDCB->isVisible());
    // Escape closes only the panel, not the window.
    QVERIFY(s.f().isVisible());
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Browse);
    // The record in memory and the stored row both still have no code.
    QCOMPARE(s.program.dm->Componentes.fieldByName("DCB").asString(), std::string());
    QCOMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string());
    QVERIFY(!s.program.dm2->DCB.active());
    QVERIFY(s.f().DBEdit2->isEnabled());
    QVERIFY(s.f().BotFecharComp->isEnabled());
    QVERIFY(s.messages.shown.empty());
}

// QTEST_MAIN builds the QApplication that the widget tests need and runs every private slot.
QTEST_MAIN(DcbTest)
#include "dcb_qtest.moc"
