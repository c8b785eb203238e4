// The field controls (edit box, combo box, memo) bound to a real record set:
// what they show, how typing starts an edit, and when the typed text
// reaches the field.
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/messages.h"
#include "widget_fixture.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbmemo.h"

using data::DataSetState;
using widgets::DBComboBox;
using widgets::DBEdit;
using widgets::DBMemo;

// Registers DataSetState with Qt's meta-type system so the type can be held in a QVariant.
Q_DECLARE_METATYPE(DataSetState)

namespace {

// A window with an edit box per field of the lots and a plain box to move
// the focus to.
struct Form {
    // Each field in the list gets its own DBEdit, in list order, so the position in edits matches
    // the order of the field names. Each box is named "DBEdit" plus its field, and
    // keysThatDoNotStartAnEdit finds boxes by that name. Every widget is a child of window, so
    // they are all destroyed with it.
    explicit Form(data::DataSource* source) {
        auto* layout = new QVBoxLayout(&window);
        for (const char* field : {"ID", "NAME", "COST", "DUE", "SUPPLIER"}) {
            auto* edit = new DBEdit(QString::fromLatin1("DBEdit%1").arg(field), &window);
            edit->setDataSource(source);
            edit->setDataField(field);
            layout->addWidget(edit);
            edits.push_back(edit);
        }
        combo = new DBComboBox(QStringLiteral("DBCBSupplier"), &window);
        combo->setDataSource(source);
        combo->setDataField("SUPPLIER");
        // The combo's list holds three suppliers; a value outside the list can still be typed, as
        // typingIntoTheComboWritesTheTypedText shows.
        combo->setItems({"ACME", "Boiron", "Weleda"});
        layout->addWidget(combo);
        memo = new DBMemo(QStringLiteral("DBMemoNotes"), &window);
        memo->setDataSource(source);
        memo->setDataField("NOTES");
        layout->addWidget(memo);
        // Not bound to any field. Tests give it the focus so that the bound control loses focus,
        // which is when typed text reaches the field.
        other = new QLineEdit(&window);
        layout->addWidget(other);
    }
    // Indexes edits directly by the column value, so it returns the right box only when each
    // LotColumn value equals the position of its field in the constructor's list.
    DBEdit* edit(wtest::LotColumn column) { return edits[column]; }

    QWidget window;
    // Raw pointers that do not own anything; the boxes belong to window.
    std::vector<DBEdit*> edits;
    DBComboBox* combo;
    DBMemo* memo;
    QLineEdit* other;
};

}  // namespace

// Each private slot is one Qt Test case. Every case builds its own Fixture, so the widgets and
// record set of one case are gone before the next case starts.
class FieldControlsTest : public QObject {
    Q_OBJECT

private:
    // The three lots every case reads. The first has every value, the second has no due date, and
    // the third has only ID and NAME. Its cost is Decimal 150000000 at scale 8, which is 1.5 and
    // shows as "1.50".
    wtest::SharedLots db_{{1, "first", fb::Decimal{150000000, 8}, wtest::Ymd(2024, 3, 15), "ACME"},
                          {2, "second", fb::Decimal{1234567, 8}, fb::Value{}, "Weleda"},
                          {3, "third"}};

    // A fresh record set on the three stored lots, opened, in a shown window.
    struct Fixture {
        // lots is declared before form, so it is built first and form can bind to lots.source. The
        // record set is left closed, so each case can set hooks or command text before it calls
        // open().
        explicit Fixture(wtest::LotDatabase& db) : lots(db), form(&lots.source) {}
        wtest::LotSet lots;
        Form form;
        // The cases read the errors and questions collected here, and set answer to choose how a
        // question is answered.
        wtest::Hooks hooks;
    };

private slots:
    // Outside editing, a box shows the field's display text ("1.50", "15/03/24"). While it has
    // focus, it shows the edit text instead, which is f.lots.text("COST") and differs from "1.50".
    void showsDisplayTextOutsideEditingAndEditTextInside() {
        Fixture f(*db_);
        f.lots.rs.open();
        // The window must be shown and active, otherwise setFocus would not give real keyboard
        // focus.
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* cost = f.form.edit(wtest::kCost);
        DBEdit* due = f.form.edit(wtest::kDue);
        QCOMPARE(cost->text(), QStringLiteral("1.50"));
        QCOMPARE(due->text(), QStringLiteral("15/03/24"));
        QCOMPARE(f.form.edit(wtest::kName)->text(), QStringLiteral("first"));
        QCOMPARE(f.form.combo->currentText(), QStringLiteral("ACME"));

        cost->setFocus();
        // A focus change is delivered through the event loop, so the check waits with QTRY_VERIFY
        // instead of testing at once.
        QTRY_VERIFY(cost->hasFocus());
        QCOMPARE(cost->text().toStdString(), f.lots.text("COST"));
        QVERIFY(cost->text() != QStringLiteral("1.50"));
        // When the focus leaves, the box returns to the display text.
        f.form.other->setFocus();
        QTRY_VERIFY(!cost->hasFocus());
        QCOMPARE(cost->text(), QStringLiteral("1.50"));
    }

    void followsEveryMoveOfTheRecordSet() {
        Fixture f(*db_);
        f.lots.rs.open();
        DBEdit* name = f.form.edit(wtest::kName);
        // Each step moves the record set and names the NAME text expected afterwards. moveTo(3)
        // goes to the third lot by record number. close() must leave the box empty.
        const std::vector<std::pair<std::function<void(data::RecordSet&)>, QString>> moves = {
            {[](data::RecordSet& rs) { rs.next(); }, QStringLiteral("second")},
            {[](data::RecordSet& rs) { rs.last(); }, QStringLiteral("third")},
            {[](data::RecordSet& rs) { rs.prior(); }, QStringLiteral("second")},
            {[](data::RecordSet& rs) { rs.first(); }, QStringLiteral("first")},
            {[](data::RecordSet& rs) { rs.moveTo(3); }, QStringLiteral("third")},
            {[](data::RecordSet& rs) { rs.close(); }, QString()},
        };
        for (const auto& [move, expected] : moves) {
            move(f.lots.rs);
            QCOMPARE(name->text(), expected);
            // Once the record set is closed, active() is false and the combo must show an empty
            // text. While the set is open, the combo must show the SUPPLIER field's text.
            QCOMPARE(f.form.combo->currentText(), QString::fromStdString(f.lots.rs.active() ? f.lots.text("SUPPLIER") : ""));
        }
    }

    void typingStartsEditAndTheTextIsWrittenOnFocusLoss() {
        Fixture f(*db_);
        int beforeEdit = 0;
        // Counts the calls and checks the value while the edit starts. At that point the field
        // must still hold its stored value, because the typed key has not been written yet.
        f.lots.rs.BeforeEdit = [&](data::RecordSet& rs) {
            ++beforeEdit;
            // The field still holds its stored value when the edit starts.
            QCOMPARE(rs.fieldByName("NAME").asString(), std::string("first"));
        };
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        // Puts the cursor at the end without selecting anything. Focusing the box may select its
        // text, and without this step "X" would replace "first" instead of making "firstX".
        name->end(false);
        QTest::keyClicks(name, "X");
        // The first key puts the record set into Edit and calls BeforeEdit exactly once.
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        QCOMPARE(beforeEdit, 1);
        QCOMPARE(name->text(), QStringLiteral("firstX"));
        QCOMPARE(f.lots.text("NAME"), std::string("first"));  // not yet
        QVERIFY(name->isModified());

        // Losing focus writes the typed text into the field and clears isModified. The record set
        // stays modified until post().
        f.form.other->setFocus();
        QTRY_VERIFY(!name->hasFocus());
        QCOMPARE(f.lots.text("NAME"), std::string("firstX"));
        QVERIFY(f.lots.rs.modified());
        QVERIFY(!name->isModified());
        f.lots.rs.post();
        // After post() the stored first row holds the new name.
        QCOMPARE(f.lots.cell(1, wtest::kName), std::string("firstX"));
    }

    // Builds 2 locales × 2 typed forms = 4 rows. The expected text always uses the locale's own
    // separator: "0.05" under C and "0,05" under pt_BR, whichever separator was typed.
    void eitherDecimalSeparatorIsTheRegionalOne_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        for (const char* locale : {"C", "pt_BR.UTF-8"}) {
            const QString regional = std::string_view(locale) == "C" ? QStringLiteral("0.05") : QStringLiteral("0,05");
            for (const char* typed : {"0,05", "0.05"})
                QTest::addRow("%s, typed %s", locale, typed) << QByteArray(locale) << QString::fromLatin1(typed) << regional;
        }
    }

    void eitherDecimalSeparatorIsTheRegionalOne() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // setlocale with a null pointer returns the current locale's name. It is copied into a
        // std::string because the next setlocale call may overwrite the string it points to.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        // A missing locale makes the case fail instead of being skipped.
        QVERIFY2(std::setlocale(LC_ALL, locale.constData()), "locale missing: scripts/install-deps generates it");
        // The destructor puts the saved locale back however the function returns. That includes
        // the early return a failing QCOMPARE makes, so later cases run under the old locale.
        struct Restore {
            std::string locale;
            ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
        } restore{previous};
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* cost = f.form.edit(wtest::kCost);
        cost->setFocus();
        QTRY_VERIFY(cost->hasFocus());
        // Selects the current text so the typed characters replace it.
        cost->selectAll();
        QTest::keyClicks(cost, typed);
        // The separator is converted while typing. For example, "0,05" typed under C already shows
        // "0.05".
        QCOMPARE(cost->text(), shown);
        QCOMPARE(f.hooks.errors.size(), size_t(0));
        f.form.other->setFocus();
        QTRY_VERIFY(!cost->hasFocus());
        // QCOMPARE on doubles uses a fuzzy comparison, so 0.05 matches despite binary rounding.
        QCOMPARE(f.lots.rs.fieldByName("COST").asFloat(), 0.05);
        // Shown again with the regional separator.
        QCOMPARE(cost->text(), shown);
    }

    // post() itself must take the text of the box that still has focus. Without that, the "2.5"
    // typed here would be lost.
    void thePostWritesTheTextOfTheFocusedControl() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* cost = f.form.edit(wtest::kCost);
        cost->setFocus();
        QTRY_VERIFY(cost->hasFocus());
        cost->selectAll();
        QTest::keyClicks(cost, "2.5");
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        f.lots.rs.post();  // the focus never left the box
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        // "2.5" is stored with the field's two decimals, as "2.50".
        QCOMPARE(f.lots.cell(1, wtest::kCost), std::string("2.50"));
        QVERIFY(cost->hasFocus());
    }

    void typingIntoAnEmptyRecordSetInserts() {
        Fixture f(*db_);
        // The condition ID < 0 matches none of the stored lots (IDs 1 to 3), so the set opens
        // empty.
        f.lots.rs.setCommandText("select ID, NAME, COST, DUE, SUPPLIER, NOTES from LOT where ID < 0");
        int beforeInsert = 0;
        f.lots.rs.BeforeInsert = [&](data::RecordSet&) { ++beforeInsert; };
        f.lots.rs.open();
        QCOMPARE(f.lots.rs.recordCount(), 0);
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* id = f.form.edit(wtest::kId);
        id->setFocus();
        QTRY_VERIFY(id->hasFocus());
        // With no current row there is nothing to edit, so the first key inserts a new row
        // instead.
        QTest::keyClicks(id, "42");
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(beforeInsert, 1);
        f.lots.rs.post();
        QCOMPARE(f.lots.rs.recordCount(), 1);
        QCOMPARE(f.lots.text("ID"), std::string("42"));
    }

    void aRefusedEditDropsTheKeyAndReportsTheError() {
        Fixture f(*db_);
        // Refuses every edit by throwing.
        f.lots.rs.BeforeEdit = [](data::RecordSet&) { throw platform::EDatabaseError("Record locked"); };
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        // The refused key is dropped: the text stays "first", the set stays in Browse, and the
        // exception's message is reported once through the hooks.
        QTest::keyClick(name, Qt::Key_Z);
        QCOMPARE(name->text(), QStringLiteral("first"));
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.hooks.errors, std::vector<std::string>{"Record locked"});
    }

    void theDefaultErrorReportIsTheErrorMessageBox() {
        Fixture f(*db_);
        // With no reporter set, the error must appear as a message box, which the MessageRecorder
        // captures.
        widgets::SetErrorReporter(nullptr);
        // The recorder is created before the key is sent, so it captures the one Error message
        // that carries the exception's text.
        platform::MessageRecorder recorder;
        f.lots.rs.BeforeEdit = [](data::RecordSet&) { throw platform::EDatabaseError("Record locked"); };
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClick(name, Qt::Key_Z);
        QCOMPARE(recorder.shown.size(), size_t{1});
        QCOMPARE(recorder.shown[0].kind, platform::MessageKind::Error);
        QCOMPARE(recorder.shown[0].text, std::string("Record locked"));
    }

    // Five cases where a key leaves the set in Browse with the text unchanged. Only a letter
    // refused by a whole-number or decimal field beeps; a read-only box and the navigation keys
    // stay silent.
    void keysThatDoNotStartAnEdit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("beeps");
        QTest::newRow("read-only box") << "NAME" << true << int(Qt::Key_A) << 0;
        QTest::newRow("letter in a whole-number field") << "ID" << false << int(Qt::Key_A) << 1;
        QTest::newRow("letter in a decimal field") << "COST" << false << int(Qt::Key_E) << 1;
        QTest::newRow("arrow key") << "NAME" << false << int(Qt::Key_Left) << 0;
        QTest::newRow("home key") << "NAME" << false << int(Qt::Key_Home) << 0;
    }
    void keysThatDoNotStartAnEdit() {
        QFETCH(QString, field);
        QFETCH(bool, readOnly);
        QFETCH(int, key);
        QFETCH(int, beeps);
        Fixture f(*db_);
        platform::MessageRecorder recorder;
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        // The name is built the same way Form names its boxes.
        DBEdit* edit = f.form.window.findChild<DBEdit*>(QStringLiteral("DBEdit") + field);
        QVERIFY(edit);
        edit->setReadOnly(readOnly);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const QString before = edit->text();
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(edit->text(), before);
        // beeps counts the beeps the recorder captured, expected as 1 or 0 per case.
        QCOMPARE(recorder.beeps, beeps);
    }

    // Typing is cut at the field's size: the NAME field holds 20, so 26 letters keep "a" to "t".
    // setMaxLength(3) then overrides that limit.
    void typingIsLimitedToTheMaximumLength() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        // Selects everything so the new letters replace the old text, and the limit applies to
        // them alone.
        name->selectAll();
        QTest::keyClicks(name, "abcdefghijklmnopqrstuvwxyz");
        QCOMPARE(name->text(), QStringLiteral("abcdefghijklmnopqrst"));  // the field holds 20

        name->setMaxLength(3);
        name->selectAll();
        QTest::keyClicks(name, "12345");
        QCOMPARE(name->text(), QStringLiteral("123"));

        // A longer text set by the program stays whole; it can only shrink.
        name->setText(QStringLiteral("abcdef"));
        // With the cursor at the end of a 6-character text over a limit of 3, "G" is refused but
        // Backspace still removes one character.
        name->end(false);
        QTest::keyClick(name, Qt::Key_G);
        QCOMPARE(name->text(), QStringLiteral("abcdef"));
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("abcde"));
    }

    // Covers text typed but not yet written while a field changes underneath it. A change to
    // another field leaves the typed text in place. A change to the box's own field replaces it.
    void unsavedTextSurvivesAChangeOfAnotherField() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        DBEdit* supplier = f.form.edit(wtest::kSupplier);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        QTest::keyClicks(name, "renamed");
        // A rule of the program writes another field meanwhile.
        f.lots.rs.fieldByName("COST").setAsString("7");
        QCOMPARE(name->text(), QStringLiteral("renamed"));
        // Writing "7" to COST refreshes the COST box at once, shown with two decimals.
        QCOMPARE(f.form.edit(wtest::kCost)->text(), QStringLiteral("7.00"));
        // A change of this very field replaces what was typed.
        supplier->setFocus();
        // Moving the focus away from the name box writes "renamed" to NAME, which is why the post
        // below stores it.
        QTRY_VERIFY(supplier->hasFocus());
        QTest::keyClicks(supplier, "Z");
        f.lots.rs.fieldByName("SUPPLIER").setAsString("Boiron");
        QCOMPARE(supplier->text().toStdString(), std::string("Boiron"));
        f.lots.rs.post();
        QCOMPARE(f.lots.cell(1, wtest::kName), std::string("renamed"));
        QCOMPARE(f.lots.cell(1, wtest::kSupplier), std::string("Boiron"));
        QCOMPARE(f.lots.cell(1, wtest::kCost), std::string("7.00"));
    }

    // Escape puts the field's value back and clears isModified, so the later loss of focus writes
    // nothing.
    void escapeDropsTheTypedText() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, "junk");
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(name->text(), QStringLiteral("first"));
        QVERIFY(!name->isModified());
        f.form.other->setFocus();
        QTRY_VERIFY(!name->hasFocus());
        QCOMPARE(f.lots.text("NAME"), std::string("first"));
    }

    void aDateIsTypedThroughTheFieldsMask() {
        Fixture f(*db_);
        f.lots.rs.open();
        // The second lot has no date, so the box starts blank and the typed digits fill it.
        f.lots.rs.next();  // the second lot has no date
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* due = f.form.edit(wtest::kDue);
        due->setFocus();
        QTRY_VERIFY(due->hasFocus());
        // The mask exists only while the box has focus. Under Qt's mask rules, '9' is a required
        // digit, '0' is an optional digit, and ";_" shows blanks as '_'.
        QCOMPARE(due->inputMask(), QStringLiteral("99/99/00;_"));
        // Puts the cursor at the start, so "010725" fills day, month and year in order and shows
        // "01/07/25".
        due->home(false);
        QTest::keyClicks(due, "010725");
        QCOMPARE(due->displayText(), QStringLiteral("01/07/25"));
        f.form.other->setFocus();
        QTRY_VERIFY(!due->hasFocus());
        // The two-digit year 25 is stored as 2025, giving 1 July 2025. After the focus leaves, the
        // mask is removed.
        QCOMPARE(std::get<fb::Date>(f.lots.rs.fieldByName("DUE").value()), wtest::Ymd(2025, 7, 1));
        QCOMPARE(due->text(), QStringLiteral("01/07/25"));
        QVERIFY(due->inputMask().isEmpty());
    }

    void aBadValueIsReportedAndTheFocusComesBack() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* cost = f.form.edit(wtest::kCost);
        cost->setFocus();
        QTRY_VERIFY(cost->hasFocus());
        cost->selectAll();
        // "1.2.3" has two separators and is not a valid number.
        QTest::keyClicks(cost, "1.2.3");
        f.form.other->setFocus();
        // The error is already counted right after setFocus, before any waiting. So the failed
        // write and its report happen during the focus change itself.
        QCOMPARE(f.hooks.errors.size(), size_t{1});
        // The focus comes back to the cost box, which keeps the bad text and stays modified so it
        // can be corrected.
        QTRY_VERIFY(cost->hasFocus());
        QCOMPARE(cost->text(), QStringLiteral("1.2.3"));
        QVERIFY(cost->isModified());
    }

    void choosingAComboItemWritesItAndSignalsTheChoice() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        // The spy must exist before the key is sent to count the clicked signal.
        QSignalSpy clicks(f.form.combo, &DBComboBox::clicked);
        DBComboBox* combo = f.form.combo;
        QCOMPARE(combo->items(), (std::vector<std::string>{"ACME", "Boiron", "Weleda"}));
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        // Down moves from ACME to Boiron. That counts as one choice: clicked fires once, the set
        // enters Edit, and the value is written without losing focus.
        QTest::keyClick(combo, Qt::Key_Down);  // the next line of the list
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        QCOMPARE(combo->currentText(), QStringLiteral("Boiron"));
        f.lots.rs.post();
        QCOMPARE(f.lots.cell(1, wtest::kSupplier), std::string("Boiron"));
    }

    void typingIntoTheComboWritesTheTypedText() {
        Fixture f(*db_);
        f.lots.rs.open();
        // The third lot has no supplier, so the combo starts empty.
        f.lots.rs.last();  // no supplier yet
        QVERIFY(wtest::ShowActive(f.form.window));
        QSignalSpy clicks(f.form.combo, &DBComboBox::clicked);
        DBComboBox* combo = f.form.combo;
        QCOMPARE(combo->currentText(), QString());
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        // "Local" is not in the list. It is written only when the focus leaves, and clicked never
        // fires because nothing was chosen from the list.
        QTest::keyClicks(combo, "Local");
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        f.form.other->setFocus();
        QTRY_VERIFY(!combo->hasFocus());
        QCOMPARE(f.lots.text("SUPPLIER"), std::string("Local"));
        QCOMPARE(clicks.count(), 0);
        // Filling the list again leaves the shown value alone.
        combo->setItems({"Other"});
        QCOMPARE(combo->currentText(), QStringLiteral("Local"));
    }

    // Lines are separated by "\n" in the memo but by "\r\n" in the field.
    void theMemoWritesItsLinesWithCarriageReturns() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBMemo* memo = f.form.memo;
        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClicks(memo, "one");
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "two");
        f.form.other->setFocus();
        QTRY_VERIFY(!memo->hasFocus());
        QCOMPARE(f.lots.text("NOTES"), std::string("one\r\ntwo"));
        f.lots.rs.post();
        // Moving to the second lot, which has no notes, empties the memo. Coming back to the first
        // lot reads "one\r\ntwo" and shows it as "one\ntwo".
        f.lots.rs.next();
        QCOMPARE(memo->toPlainText(), QString());
        f.lots.rs.first();
        QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntwo"));
    }

    void pastedLinesKeepTheirBreaks() {
        // Text copied from the suite's other programs ends its lines with CR LF;
        // a lone CR or LF is a line break as well, each one only one.
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBMemo* memo = f.form.memo;
        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());
        // Overwrites the application clipboard, so the paste below has a known text to work with.
        QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\rthree\nfour"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        // Each of the three breaks, CR LF, CR and LF, becomes one "\n", giving four lines.
        QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
        f.form.other->setFocus();
        QTRY_VERIFY(!memo->hasFocus());
        QCOMPARE(f.lots.text("NOTES"), std::string("one\r\ntwo\r\nthree\r\nfour"));
    }

    void theProgramsKeyHookSeesCharactersFirst() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.form.window));
        DBEdit* name = f.form.edit(wtest::kName);
        std::vector<int> seen;
        // The hook receives character keys before the box does. Returning true discards the key,
        // and here Return and Q are discarded.
        name->setKeyPressHook([&](QKeyEvent& key) {
            seen.push_back(key.key());
            return key.key() == Qt::Key_Return || key.key() == Qt::Key_Q;  // discarded
        });
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        // Starts from the end of "first". Q is discarded, Left moves the cursor before "t", Return
        // is discarded, and W is inserted there, giving "firswt".
        name->end(false);
        QTest::keyClick(name, Qt::Key_Q);
        QTest::keyClick(name, Qt::Key_Left);  // no character: not seen
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_W);
        QCOMPARE(seen, (std::vector<int>{Qt::Key_Q, Qt::Key_Return, Qt::Key_W}));
        QCOMPARE(name->text(), QStringLiteral("firswt"));
    }
};

// Creates the application object that widgets need and runs every slot as a test case. The moc
// include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(FieldControlsTest)
#include "dbedit_qtest.moc"
