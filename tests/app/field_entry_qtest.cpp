// Field entry on the record panel after identification: Enter order, the
// protected description, the abbreviation, the unit cost warning, the unit
// lists' help subjects, the potency grids' keys and the two ways of closing.
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

#include "app/program.h"
#include "running_program.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "help/help_subject.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/installation.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/windows1252.h"

using testsupport::IniLine;
using testsupport::Installation;

namespace {

// The second line chooses where the manipulated product's validity comes from; with 'Do Componente
// em dias' the field DBEditValidadeProdManip joins both the Enter and Tab orders, while 'Da Forma
// Farmaceutica' leaves it out.
std::string Settings(const std::string& validity) {
    return IniLine("IP DO SERVIDOR CENTRAL.........................:", "") +
           IniLine("PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", validity);
}

// Component 000001 ('Arnica montana', unit cost 1.5, validity 30) is the first record the panel
// shows; 000002 ('Belladonna') is the last; two units fill the unit lists.
void FillRegistry(Installation& inst) {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, CUSTOUNITR, VALIDADEPRODMANIP) values "
                 "('000001', 'Arnica montana', 'HOM', 'gts', 1.5, 30)");
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000002', 'Belladonna', 'HOM', 'gts')");
    inst.execute("insert into UNIDADES (UNIDADE) values ('gts')");
    inst.execute("insert into UNIDADES (UNIDADE) values ('mg')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
}

// Started and identified as MARIA.
struct Identified : apptest::IdentifiedProgram {
    using IdentifiedProgram::IdentifiedProgram;
    QWidget* focus() const { return QApplication::focusWidget(); }
    // Queued events run after the key, so a focus move that the program queued has taken place
    // before the test reads the focus.
    void enter(QWidget* w) {
        QTest::keyClick(w, Qt::Key_Return);
        apptest::RunQueuedEvents();
    }
};

// When no widget has the focus, '(none)' is returned instead of a null pointer, so a lost focus
// shows up as a readable mismatch in comparisons.
QString Name(QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

// A click on one of the navigator's buttons.
void Press(app::TFormCadCaps& f, widgets::DBNavigator::Button which) {
    QTest::mouseClick(f.DBNavigator1->button(which), Qt::LeftButton);
}

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// Answers the program's real question box the way a user does: a click on
// its OK button once the box is up.
struct ConfirmByClick {
    // Every 10 ms the timer looks at the active modal widget; a message box with an OK button has
    // its text recorded and OK clicked. The box's own event loop keeps the timer running while the
    // call that opened it is blocked. Any box shown while the object lives is answered.
    ConfirmByClick() {
        // The lambda holds this, so the object has to stay where it was built for as long as the
        // timer runs.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Modal widgets that are not message boxes, or boxes without OK, are left alone.
            if (!box || !box->button(QMessageBox::Ok)) return;
            questions << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        timer.start(10);
    }
    QTimer timer;
    // Texts of the boxes answered, in the order they appeared.
    QStringList questions;
};

}  // namespace

class FieldEntryTest : public QObject {
    Q_OBJECT
private slots:
    void enterVisitsTheFieldsInOrder_data();
    void enterVisitsTheFieldsInOrder();
    void enterInTheDescriptionOutsideEditingExplains();
    void unitCostWarning_data();
    void unitCostWarning();
    void abbreviationIsPrefilledAndLimited();
    void unitListsSetTheHelpSubject();
    void potencyGridKeys();
    void storedDescriptionIsShownNormalised();
    void lotWithoutPotencyStaysPendingOnLeavingTheGrid();
    void closeButtonPurgesLotsWithoutPotency_data();
    void closeButtonPurgesLotsWithoutPotency();
    void descriptionCanBeCorrectedAfterTheEditButton_data();
    void descriptionCanBeCorrectedAfterTheEditButton();
    void newDescriptionCanBeTypedAfterADeleteConfirmation();
    void prefilledAbbreviationIsStored_data();
    void prefilledAbbreviationIsStored();
    void enterInTheCodeGoesToTheFirstPotencyGrid();
    void keysLandInTheFieldClicked_data();
    void keysLandInTheFieldClicked();
    void lotTypedAfterTheStandardCodeFill();
    void escapeOnALotBeingTypedCancelsIt();
    void tabWalksTheRecordPanel();
};

// After DBEdit1, Enter visits head, then the validity field only when it is shown, then tail; the
// final DBEditFornecedor shows that Enter from DBEdit4 wraps back to DBEditFornecedor and skips
// DBEdit3.
void FieldEntryTest::enterVisitsTheFieldsInOrder_data() {
    QTest::addColumn<QString>("validity");
    QTest::addColumn<QStringList>("order");
    const QStringList head{"DBEdit3", "DBEditFornecedor", "DBEdit2", "DBCBUnid", "DBComboBox1", "DBECValidade"};
    const QStringList tail{"DBEdit25", "DBEdit90", "DBCBCateg", "DBEdit4", "DBEditFornecedor"};
    QTest::newRow("validity shown") << "Do Componente em dias" << head + QStringList{"DBEditValidadeProdManip"} + tail;
    QTest::newRow("validity hidden") << "Da Forma Farmaceutica" << head + tail;
}

// Each step presses Return in the widget that has the focus and records where the focus went next;
// there are as many presses as names in the order (12 or 11).
void FieldEntryTest::enterVisitsTheFieldsInOrder() {
    QFETCH(QString, validity);
    QFETCH(QStringList, order);
    Installation inst(Settings(widgets::ToWindows1252(validity)));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.program.dm->Componentes.edit();
    // The edit field state is on, so the fields that are disabled while browsing take part in the
    // walk.
    QVERIFY(f.EditFieldState());
    f.DBEdit1->setFocus();
    QTRY_VERIFY(f.DBEdit1->hasFocus());
    QStringList visited;
    QWidget* at = f.DBEdit1;
    for (int i = 0; i < order.size(); ++i) {
        s.enter(at);
        at = s.focus();
        visited << Name(at);
    }
    QCOMPARE(visited, order);
    QVERIFY(s.messages.shown.empty());
}

// While browsing, the description is read-only; Return in it explains how to start editing and
// leaves the focus in place.
void FieldEntryTest::enterInTheDescriptionOutsideEditingExplains() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    QVERIFY(!f.EditFieldState());
    f.DBEdit1->setFocus();
    QTRY_VERIFY(f.DBEdit1->hasFocus());
    QVERIFY(f.DBEdit1->isReadOnly());  // protected from typing on entry
    s.enter(f.DBEdit1);
    QCOMPARE(s.messages.texts(),
             std::vector<std::string>{platform::Latin1("Para alterar os dados deste registro, primeiro\r"
                                                       "dê um clique no sétimo botão do Navegador para\r"
                                                       "colocar o arquivo em modo de edição.")});
    QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit1));
    // The navigator's edit button makes the description writable again.
    Press(f, widgets::DBNavigator::Edit);
    QVERIFY(!f.DBEdit1->isReadOnly());
    QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit1));
}

// The limit is 0.0001: 0.00005 falls below it and warns, 0.0001 itself does not; an empty or
// non-numeric entry does not warn either.
void FieldEntryTest::unitCostWarning_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warns");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-2" << true;
    QTest::newRow("below minimum") << "0.00005" << true;
    QTest::newRow("minimum") << "0.0001" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("text") << "abc" << false;
}

void FieldEntryTest::unitCostWarning() {
    QFETCH(QString, typed);
    QFETCH(bool, warns);
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.program.dm->Componentes.edit();
    f.DBEdit2->setFocus();
    QTRY_VERIFY(f.DBEdit2->hasFocus());
    f.DBEdit2->selectAll();
    // The old value 1.5 is cleared first, so only the row's text is checked.
    QTest::keyClick(f.DBEdit2, Qt::Key_Delete);
    QTest::keyClicks(f.DBEdit2, typed);
    f.DBEdit25->setFocus();
    // The check of the cost runs once the focus has moved on.
    apptest::RunQueuedEvents();
    if (warns) {
        QCOMPARE(s.messages.texts(),
                 std::vector<std::string>{platform::Latin1(
                     "Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\rFavor Corrigir!")});
        // After a warning the focus is sent back to the cost so that it can be corrected.
        QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit2));
    } else {
        QVERIFY(s.messages.shown.empty());
        QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit25));
    }
}

// On entering the abbreviation during an edit, it is filled from the description; 'Arnica montana'
// is 6 + 1 + 7 = 14 characters, exactly the box's limit.
void FieldEntryTest::abbreviationIsPrefilledAndLimited() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.program.dm->Componentes.edit();
    f.DBEdit3->setFocus();
    QTRY_COMPARE(f.DBEdit3->text(), QStringLiteral("Arnica montana"));
    QCOMPARE(f.DBEdit3->maxLength(), 14);
}

void FieldEntryTest::unitListsSetTheHelpSubject() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.program.dm->Componentes.edit();
    // The clicked signal is emitted directly; each unit list sets its own help subject.
    emit f.DBCBUnid->clicked();
    QCOMPARE(help::HelpSubject(), std::string("UNIDADE"));
    emit f.DBComboBox1->clicked();
    QCOMPARE(help::HelpSubject(), std::string("UNIDADE VENDA"));
}

// On the CH grid, Return (13) moves the column 0→1→2→3. In column 3, the supplier column, 'x'
// returns true and Return leaves the column at 3; in column 1 the same 'x' returns false.
void FieldEntryTest::potencyGridKeys() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    widgets::DBGrid* grid = f.PotencyGrid(data::Scale::CH);
    grid->setFocus();
    grid->setSelectedIndex(0);
    QTRY_VERIFY(grid->hasFocus());
    QStringList columns;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(f.PotencyGridKeyPress(grid, 13));
        columns << QString::number(grid->selectedIndex());
    }
    QCOMPARE(columns, (QStringList{"1", "2", "3"}));
    // Nothing is typed into the supplier column.
    QVERIFY(f.PotencyGridKeyPress(grid, 'x'));
    QVERIFY(f.PotencyGridKeyPress(grid, 13));
    QCOMPARE(grid->selectedIndex(), 3);
    grid->setSelectedIndex(1);
    QVERIFY(!f.PotencyGridKeyPress(grid, 'x'));
    // Through the keyboard as well.
    grid->setSelectedIndex(0);
    // A real Return key goes through the same handling as the direct call, moving from column 0 to
    // 1.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->selectedIndex(), 1);
}

// A description written in capitals with an accent, 'BELLADONNA ÁTROPA', is stored and shown as
// 'Belladonna atropa': only the first letter stays upper case, and the accent is dropped.
void FieldEntryTest::storedDescriptionIsShownNormalised() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    data::RecordSet& c = s.program.dm->Componentes;
    c.last();  // Belladonna
    c.edit();
    // Latin1 turns the accented literal into the single-byte text the record set holds.
    c.fieldByName("COMPONENTE").setAsString(platform::Latin1("BELLADONNA ÁTROPA"));
    c.post();
    QCOMPARE(inst.scalar("select COMPONENTE from COMPONEN where CODIGO = '000002'"),
             std::string("Belladonna atropa"));
    QCOMPARE(c.fieldByName("COMPONENTE").asString(), std::string("Belladonna atropa"));
    QCOMPARE(f.DBEdit1->text(), QStringLiteral("Belladonna atropa"));
}

// A new D lot has no potency, so leaving the grid neither stores it nor warns; it stays in Insert
// until moving to another component drops it.
void FieldEntryTest::lotWithoutPotencyStaysPendingOnLeavingTheGrid() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    data::RecordSet& lots = s.program.dm->CDS_HDH;
    f.PotencyGrid(data::Scale::D)->setFocus();
    QTRY_VERIFY(f.PotencyGrid(data::Scale::D)->hasFocus());
    // Insert starts a new lot in the CDS_HDH set.
    QTest::keyClick(f.PotencyGrid(data::Scale::D), Qt::Key_Insert);  // a new lot with the component's defaults
    QCOMPARE(lots.state(), data::DataSetState::Insert);
    f.DBEdit3->setFocus();
    QTRY_VERIFY(f.DBEdit3->hasFocus());
    apptest::RunQueuedEvents();
    // Without a potency it cannot be stored: kept pending, without a word.
    QVERIFY(s.messages.shown.empty());
    QCOMPARE(lots.state(), data::DataSetState::Insert);
    // The HDH table is still empty.
    QCOMPARE(inst.count("select CODIGO from HDH"), 0);
    // Choosing another component drops it.
    s.program.dm->Componentes.next();
    QCOMPARE(lots.state(), data::DataSetState::Browse);
    QCOMPARE(lots.recordCount(), 0);
    QVERIFY(s.messages.shown.empty());
    QCOMPARE(inst.count("select CODIGO from HDH"), 0);
}

void FieldEntryTest::closeButtonPurgesLotsWithoutPotency_data() {
    QTest::addColumn<bool>("viaButton");
    QTest::newRow("Fechar") << true;
    QTest::newRow("close box") << false;
}

// Component 000002 has one HLM lot without a potency and one with potency 50. Closing with the
// Fechar button deletes the one without a potency (1 left), while close() keeps both (2).
void FieldEntryTest::closeButtonPurgesLotsWithoutPotency() {
    QFETCH(bool, viaButton);
    Installation inst(Settings(""));
    FillRegistry(inst);
    inst.execute("insert into HLM (CODIGO, DINAMIZACAO) values ('000002', null)");
    inst.execute("insert into HLM (CODIGO, DINAMIZACAO) values ('000002', 50)");
    {
        Identified s(inst);
        if (viaButton)
            QTest::mouseClick(s.program.form.BotFecharComp, Qt::LeftButton);
        else
            s.program.form.close();
        QTRY_VERIFY(!s.program.form.isVisible());
    }
    QCOMPARE(inst.count("select CODIGO from HLM"), viaButton ? 1 : 2);
}

// Whichever of the three controls held the focus beforehand, pressing Edit moves the focus to the
// description and makes it writable.
void FieldEntryTest::descriptionCanBeCorrectedAfterTheEditButton_data() {
    QTest::addColumn<QString>("focusBefore");
    QTest::newRow("focus in the description") << "DBEdit1";
    QTest::newRow("focus in the abbreviation") << "DBEdit3";
    QTest::newRow("focus in a potency grid") << "DBGridHCH";
}

void FieldEntryTest::descriptionCanBeCorrectedAfterTheEditButton() {
    QFETCH(QString, focusBefore);
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    // The control is found by object name, so the row can name any widget on the form.
    QWidget* before = f.findChild<QWidget*>(focusBefore);
    Click(before);
    QTRY_COMPARE(s.focus(), before);
    Press(f, widgets::DBNavigator::Edit);
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Edit);
    QCOMPARE(Name(s.focus()), QStringLiteral("DBEdit1"));
    QVERIFY(!f.DBEdit1->isReadOnly());
    QTest::keyClick(s.focus(), Qt::Key_End);
    QTest::keyClicks(s.focus(), " alterada");
    QCOMPARE(f.DBEdit1->text(), QStringLiteral("Arnica montana alterada"));
    // A click back into the box while editing leaves it writable too.
    Click(f.DBEdit3);
    Click(f.DBEdit1);
    QVERIFY(!f.DBEdit1->isReadOnly());
    Press(f, widgets::DBNavigator::Post);
    QCOMPARE(inst.scalar("select COMPONENTE from COMPONEN where CODIGO = '000001'"),
             std::string("Arnica montana alterada"));
    // Browsing again: the next entry protects it.
    Click(f.DBEdit3);
    Click(f.DBEdit1);
    QVERIFY(f.DBEdit1->isReadOnly());
    QVERIFY(s.messages.shown.empty());
}

// The delete is confirmed through the real question box, which leaves one component; a new one is
// then inserted and its description typed.
void FieldEntryTest::newDescriptionCanBeTypedAfterADeleteConfirmation() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    Click(f.DBEdit1);
    ConfirmByClick box;
    Press(f, widgets::DBNavigator::Delete);
    // 'Delete record?' is the only box that appeared.
    QCOMPARE(box.questions, QStringList{"Delete record?"});
    QCOMPARE(inst.count("select CODIGO from COMPONEN"), 1);
    // The click on the insert button is what activates the window again
    // after the box: the focus given to the description during the insert
    // arrives only with the activation.
    Press(f, widgets::DBNavigator::Insert);
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Insert);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // QTRY waits for the focus, which arrives only once the window is active again.
    QTRY_COMPARE(Name(s.focus()), QStringLiteral("DBEdit1"));
    QVERIFY(!f.DBEdit1->isReadOnly());
    QTest::keyClicks(s.focus(), "Calendula");
    QCOMPARE(f.DBEdit1->text(), QStringLiteral("Calendula"));
    Press(f, widgets::DBNavigator::Post);
    QCOMPARE(inst.count("select CODIGO from COMPONEN where COMPONENTE = 'Calendula'"), 1);
    QVERIFY(s.messages.shown.empty());
}

// The abbreviation prefilled from the description is stored in EXCIPIENTE4, both for a new
// component and for an edited one.
void FieldEntryTest::prefilledAbbreviationIsStored_data() {
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("description");
    QTest::newRow("new component") << true << "Calendula";
    QTest::newRow("edited component") << false << "Arnica montana";
}

void FieldEntryTest::prefilledAbbreviationIsStored() {
    QFETCH(bool, inserting);
    QFETCH(QString, description);
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    data::RecordSet& c = s.program.dm->Componentes;
    Click(f.DBEdit1);
    Press(f, inserting ? widgets::DBNavigator::Insert : widgets::DBNavigator::Edit);
    if (inserting) QTest::keyClicks(s.focus(), description);
    // The code is read before the post so that the stored row can be found, including the new
    // component's code.
    const std::string code = c.fieldByName("CODIGO").asString();
    s.enter(f.DBEdit1);
    QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit3));
    QCOMPARE(f.DBEdit3->text(), description);
    // Leaving the box with Return keeps the prefilled text rather than clearing it.
    s.enter(f.DBEdit3);  // leaving the box keeps the prefill
    QCOMPARE(f.DBEdit3->text(), description);
    QCOMPARE(c.fieldByName("EXCIPIENTE4").asString(), widgets::ToWindows1252(description));
    Press(f, widgets::DBNavigator::Post);
    QCOMPARE(inst.scalar("select EXCIPIENTE4 from COMPONEN where CODIGO = ?", {code}),
             widgets::ToWindows1252(description));
    QVERIFY(s.messages.shown.empty());
}

// During an edit, Enter in DBEdit50 jumps to DBGridHDH, the D potency grid.
void FieldEntryTest::enterInTheCodeGoesToTheFirstPotencyGrid() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    Click(f.DBEdit1);
    Press(f, widgets::DBNavigator::Edit);
    Click(f.DBEdit50);
    QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit50));
    s.enter(f.DBEdit50);
    QCOMPARE(Name(s.focus()), QStringLiteral("DBGridHDH"));
}

// Typing into a field that is always enabled starts an edit of the
// component; the keys that follow stay in that field and the description is
// left as it was.
void FieldEntryTest::keysLandInTheFieldClicked_data() {
    // Each row names a control and the COMPONEN expression that holds its value; the validity is
    // cast to integer so that it compares as '42'.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("column");
    QTest::newRow("Caixa/Gaveta") << "DBEdit4" << "CLASSE";
    QTest::newRow("Lote inicial") << "DBECValidade" << "LOTE";
    QTest::newRow("Valid. após manip.") << "DBEditValidadeProdManip" << "cast(VALIDADEPRODMANIP as integer)";
}

void FieldEntryTest::keysLandInTheFieldClicked() {
    QFETCH(QString, control);
    QFETCH(QString, column);
    Installation inst(Settings("Do Componente em dias"));
    FillRegistry(inst);
    // The validity is cleared to null so that typing '42' produces 42 and does not add to the old
    // 30.
    inst.execute("update COMPONEN set VALIDADEPRODMANIP = null where CODIGO = '000001'");
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    // At start the focus is in the description.
    QCOMPARE(s.focus(), static_cast<QWidget*>(f.DBEdit1));
    auto* field = f.findChild<QWidget*>(control);
    QVERIFY(field);
    Click(field);
    QTRY_COMPARE(s.focus(), field);
    // The keys go to whatever has the focus, as a user's typing would.
    apptest::TypeAtFocus("42");
    apptest::RunQueuedEvents();
    // The focus is still in the clicked field after the edit began.
    QCOMPARE(s.focus(), field);
    Press(f, widgets::DBNavigator::Post);
    QCOMPARE(inst.scalar("select " + column.toStdString() + " from COMPONEN where CODIGO = '000001'"),
             std::string("42"));
    // The description is unchanged, so the typed keys did not land in it.
    QCOMPARE(inst.scalar("select COMPONENTE from COMPONEN where CODIGO = '000001'"), std::string("Arnica montana"));
}

// Leaving the description of a component without a DCB code fills the code
// from the standard description; the click that left it put the focus in a
// potency grid, and the potency typed next goes there.
void FieldEntryTest::lotTypedAfterTheStandardCodeFill() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    inst.execute("insert into DCB (DCB, DESCRICAO) values ('00921', 'Arnica montana')");
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    Click(f.DBEdit1);
    // Clicking the D grid is what leaves the description, and that is what fills the code 00921.
    QTest::mouseClick(f.PotencyGrid(data::Scale::D)->viewport(), Qt::LeftButton);
    apptest::RunQueuedEvents();
    QCOMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string("00921"));
    QCOMPARE(Name(s.focus()), QStringLiteral("DBGridHDH"));
    // Insert starts a lot in the grid that now has the focus, and '77' is typed as its potency.
    apptest::KeyAtFocus(Qt::Key_Insert);
    apptest::TypeAtFocus("77");
    apptest::RunQueuedEvents();
    Click(f.DBEdit4);  // leaving the grid stores the lot
    // QTRY waits for the lot to be stored after the grid loses the focus.
    QTRY_COMPARE(inst.scalar("select count(*) from HDH where CODIGO = '000001' and DINAMIZACAO = '77'"),
                 std::string("1"));
    QCOMPARE(inst.scalar("select COMPONENTE from COMPONEN where CODIGO = '000001'"), std::string("Arnica montana"));
}

// "&Fechar" is Escape's button on the record panel, but not under a lot
// being typed: Escape drops the lot and the program goes on.
void FieldEntryTest::escapeOnALotBeingTypedCancelsIt() {
    Installation inst(Settings(""));
    FillRegistry(inst);
    Identified s(inst);
    app::TFormCadCaps& f = s.program.form;
    // A lot is started in the CH grid and 12 typed into it; Escape then cancels the lot and the
    // window stays open.
    QTest::mouseClick(f.PotencyGrid(data::Scale::CH)->viewport(), Qt::LeftButton);
    QTRY_COMPARE(Name(s.focus()), QStringLiteral("DBGridHCH"));
    apptest::KeyAtFocus(Qt::Key_Insert);
    apptest::TypeAtFocus("12");
    apptest::KeyAtFocus(Qt::Key_Escape);
    apptest::RunQueuedEvents();
    QVERIFY(f.isVisible());
    // The CH set is back in Browse with no lots.
    QCOMPARE(s.program.dm->CDS_HCH.state(), data::DataSetState::Browse);
    QCOMPARE(s.program.dm->CDS_HCH.recordCount(), 0);
    Click(f.DBEdit4);
    // Leaving the grid stores nothing.
    QCOMPARE(inst.scalar("select count(*) from HCH"), std::string("0"));
    // With nothing being typed, Escape presses "&Fechar" as before.
    QTest::mouseClick(f.PotencyGrid(data::Scale::CH)->viewport(), Qt::LeftButton);
    // With no lot being typed, Escape closes the window.
    apptest::KeyAtFocus(Qt::Key_Escape);
    QTRY_VERIFY(!f.isVisible());
}

// Tab goes through every enabled control of the record panel in the order
// they are seen, the four potency grids included, and around again.
void FieldEntryTest::tabWalksTheRecordPanel() {
    // With the validity shown, Tab in browse mode passes through the enabled controls in this
    // order, starting from the description where the focus begins and ending on it again.
    Installation inst(Settings("Do Componente em dias"));
    FillRegistry(inst);
    Identified s(inst);
    // Fields enabled only while editing, such as DBEdit2 and DBCBUnid, are absent here.
    const QStringList browse{"DBEdit3",  "DBEditFornecedor", "DBECValidade", "DBEditValidadeProdManip",
                             "DBCBCateg", "DBEdit4",         "DBGridHDH",    "DBGridHCH",
                             "DBGridHLM", "DBGridHFC",       "DBEdit1"};
    QStringList visited;
    for (int i = 0; i < browse.size(); ++i) {
        QWidget* at = s.focus();
        // A grid walks its columns first.
        if (auto* grid = qobject_cast<widgets::DBGrid*>(at)) grid->setSelectedIndex(grid->columnCount() - 1);
        apptest::KeyAtFocus(Qt::Key_Tab);
        apptest::RunQueuedEvents();
        visited << Name(s.focus());
    }
    QCOMPARE(visited, browse);
    QVERIFY(s.messages.shown.empty());
}

// QTEST_MAIN builds the QApplication that the widget tests need and runs every private slot.
QTEST_MAIN(FieldEntryTest)
#include "field_entry_qtest.moc"
