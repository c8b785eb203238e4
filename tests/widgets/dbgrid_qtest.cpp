// The bound grid on a real record set: the highlighted row is the current
// row both ways, the keys that insert, append and delete, typing into cells
// (free text, pick list, masked date) and the program's hooks.
#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QVBoxLayout>

#include "widget_fixture.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbgrid.h"

using data::DataSetState;
using widgets::DBGrid;
using widgets::GridColumn;

namespace {

// Positions of the grid's columns. They differ from wtest::LotColumn because the grid leaves out
// COST. Grid indices use these names; record-set fields keep the wtest::k names.
enum GridColumnPosition { kIdColumn, kNameColumn, kDueColumn, kSupplierColumn };

// Each column gives its field, title, alignment and pick list; only SUPPLIER has a pick list. A
// test can copy this list, change a column such as readOnly, and pass it to setColumns.
std::vector<GridColumn> LotColumns() {
    return {{"ID", "Id", Qt::AlignCenter, {}},
            {"NAME", "Name", Qt::AlignLeft, {}},
            {"DUE", "Due", Qt::AlignLeft, {}},
            {"SUPPLIER", "Supplier", Qt::AlignLeft, {"ACME", "Boiron", "Weleda"}}};
}

struct Fixture {
    // Passing open = false leaves the set closed, so a test can change its command text first.
    // Otherwise the set opens here, before the window is shown.
    explicit Fixture(wtest::LotDatabase& db, bool open = true) : lots(db) {
        auto* layout = new QVBoxLayout(&window);
        grid = new DBGrid(QStringLiteral("DBGridLot"), &window);
        grid->setColumns(LotColumns());
        grid->setDataSource(&lots.source);
        layout->addWidget(grid);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        // Gives the grid room so its rows have visible cells, for visualRect and the mouse click.
        window.resize(500, 400);
        if (open) lots.rs.open();
    }
    // Returns false if the window cannot be made active or the grid never gets focus within
    // qWaitFor's timeout. Callers wrap it in QVERIFY.
    bool show() {
        if (!wtest::ShowActive(window)) return false;
        grid->setFocus();
        return QTest::qWaitFor([this] { return grid->hasFocus(); });
    }
    // The grid's row is zero-based, while recNo is one-based. The cases check shownRow() == recNo
    // - 1.
    int shownRow() const { return grid->currentIndex().row(); }
    int gridRows() const { return grid->model()->rowCount(); }
    QString shown(int row, int column) const {
        return grid->model()->index(row, column).data().toString();
    }
    // Once a cell editor is open, keys must reach the editor widget, not the grid.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = grid->cellEditor() ? grid->cellEditor() : grid;
        QTest::keyClick(target, k, mods);
    }
    // Sends one character at a time and picks the target again before each one. The first
    // character may open a cell editor, and the rest must go into it.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            QWidget* target = grid->cellEditor() ? grid->cellEditor() : grid;
            QTest::keyClicks(target, QString(QLatin1Char(*c)));
        }
    }

    // Members are destroyed in reverse order, so window, grid and editor go before lots. The grid
    // never outlives its data source.
    wtest::LotSet lots;
    wtest::Hooks hooks;
    QWidget window;
    DBGrid* grid;
    QLineEdit* other;
};

}  // namespace

class GridTest : public QObject {
    Q_OBJECT

private:
    // The second lot has no cost or date, and the third only ID and NAME.
    wtest::SharedLots db_{{1, "first", fb::Decimal{150000000, 8}, wtest::Ymd(2024, 3, 15), "ACME"},
                          {2, "second", {}, {}, "Weleda"},
                          {3, "third"}};

private slots:
    void showsEveryRowUnderItsTitlesWithTheCurrentRowHighlighted() {
        Fixture f(*db_);
        QCOMPARE(f.gridRows(), 3);
        QCOMPARE(f.grid->model()->columnCount(), 4);
        const QStringList titles = {"Id", "Name", "Due", "Supplier"};
        // The header titles come from the column list, in its order.
        for (int c = 0; c < 4; ++c) QCOMPARE(f.grid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(f.shown(0, kNameColumn), QStringLiteral("first"));
        QCOMPARE(f.shown(0, kDueColumn), QStringLiteral("15/03/24"));
        QCOMPARE(f.shown(2, kNameColumn), QStringLiteral("third"));
        // The ID column's alignment from LotColumns reaches the model as the text alignment role.
        QCOMPARE(f.grid->model()->index(0, kIdColumn).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(f.shownRow(), 0);

        // Moves made by the record set move the highlight.
        f.lots.rs.last();
        QCOMPARE(f.shownRow(), 2);
        f.lots.rs.prior();
        QCOMPARE(f.shownRow(), 1);
        // Closing the set leaves the grid with no rows.
        f.lots.rs.close();
        QCOMPARE(f.gridRows(), 0);
    }

    void gridMovesAreMovesOfTheRecordSet_data() {
        // A negative code stands for the same key with Ctrl held. recNo is the one-based row
        // expected afterwards. Page Down from row 1 stops at 3 because there are only three rows,
        // and Right, Left and Tab change only the column.
        QTest::addColumn<QList<int>>("keys");  // key codes; Ctrl+ as negative
        QTest::addColumn<int>("recNo");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 2;
        QTest::newRow("down down up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 2;
        QTest::newRow("up on the first row") << QList<int>{Qt::Key_Up} << 1;
        QTest::newRow("ctrl+end") << QList<int>{-Qt::Key_End} << 3;
        QTest::newRow("ctrl+end ctrl+home") << QList<int>{-Qt::Key_End, -Qt::Key_Home} << 1;
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 3;
        QTest::newRow("right and left stay on the row") << QList<int>{Qt::Key_Right, Qt::Key_Left} << 1;
        QTest::newRow("tab along the columns") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << 1;
    }
    void gridMovesAreMovesOfTheRecordSet() {
        QFETCH(QList<int>, keys);
        QFETCH(int, recNo);
        Fixture f(*db_);
        int scrolls = 0;
        // Counts scrolls. Any case that leaves row 1 must have scrolled at least once, since the
        // final check allows zero scrolls only when recNo is 1.
        f.lots.rs.AfterScroll = [&](data::RecordSet&) { ++scrolls; };
        QVERIFY(f.show());
        // A negative code becomes its positive key plus Ctrl.
        for (int k : keys) f.key(Qt::Key(k < 0 ? -k : k), k < 0 ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(f.lots.rs.recNo(), recNo);
        QCOMPARE(f.shownRow(), recNo - 1);
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QVERIFY(recNo == 1 || scrolls > 0);
    }

    void clickingARowMovesTheRecordSet() {
        Fixture f(*db_);
        QVERIFY(f.show());
        const QRect cell = f.grid->visualRect(f.grid->model()->index(2, kNameColumn));
        // Clicking the middle of grid row 2 makes lot 3 current and selects the clicked column.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.lots.rs.recNo(), 3);
        QCOMPARE(f.shownRow(), 2);
        QCOMPARE(f.grid->selectedIndex(), int(kNameColumn));
    }

    void downOnTheLastRowAppendsAndUpDropsTheUntouchedRow() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.lots.rs.last();
        // Down on the last row appends a new row, 4, which is current and marked "*" in the row
        // header.
        f.key(Qt::Key_Down);
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(f.lots.rs.recNo(), 4);
        QCOMPARE(f.gridRows(), 4);
        QCOMPARE(f.shownRow(), 3);
        QCOMPARE(f.grid->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("*"));

        // A second Down does nothing while the new row is untouched, so rows are not appended one
        // after another.
        f.key(Qt::Key_Down);  // an untouched new last row: nothing more
        QCOMPARE(f.gridRows(), 4);
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);

        // Up leaves the untouched row, which is dropped: back to 3 rows and Browse on lot 3.
        f.key(Qt::Key_Up);
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.gridRows(), 3);
        QCOMPARE(f.lots.rs.recNo(), 3);
        QCOMPARE(f.shownRow(), 2);
    }

    void downFromAFilledNewRowPostsItAndAppendsAnother() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.lots.rs.last();
        f.key(Qt::Key_Down);
        // ID must have a value to post, as aFailedMoveIsReportedAndTheRowStays shows, so it is the
        // field filled here.
        f.grid->setSelectedIndex(kIdColumn);
        f.type("9");
        // Down posts the filled row and appends another. recordCount is 4 because the new row does
        // not count until posted, but the grid already shows it as its fifth row.
        f.key(Qt::Key_Down);
        QCOMPARE(f.lots.rs.recordCount(), 4);
        QCOMPARE(f.lots.cell(4, wtest::kId), std::string("9"));
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(f.gridRows(), 5);
        QCOMPARE(f.shownRow(), 4);
    }

    void insertKeyInsertsAtTheCurrentRow() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.lots.rs.next();
        // Insert puts a new row at the current position (recNo 2), so "second" moves down to grid
        // row 2.
        f.key(Qt::Key_Insert);
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(f.lots.rs.recNo(), 2);
        QCOMPARE(f.gridRows(), 4);
        QCOMPARE(f.shownRow(), 1);
        QCOMPARE(f.shown(2, kNameColumn), QStringLiteral("second"));
    }

    void ctrlDeleteAsksBeforeDeleting_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("secondRowAfter");
        QTest::newRow("OK deletes") << true << 2 << "third";
        QTest::newRow("Cancel keeps") << false << 3 << "second";
    }
    void ctrlDeleteAsksBeforeDeleting() {
        QFETCH(bool, answer);
        QFETCH(int, rowsAfter);
        QFETCH(QString, secondRowAfter);
        Fixture f(*db_);
        // answer sets the reply to the question.
        f.hooks.answer = answer;
        QVERIFY(f.show());
        f.lots.rs.next();
        // Only Ctrl+Delete asks. OK removes lot 2, so "third" becomes grid row 1; Cancel keeps all
        // three.
        f.key(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.hooks.questions, std::vector<std::string>{"Delete record?"});
        QCOMPARE(f.lots.rs.recordCount(), rowsAfter);
        QCOMPARE(f.gridRows(), rowsAfter);
        QCOMPARE(f.shown(1, kNameColumn), secondRowAfter);
        // Whatever row the set lands on, the highlight follows it.
        QCOMPARE(f.shownRow(), f.lots.rs.recNo() - 1);
        // Delete without Ctrl must neither ask nor delete.
        f.key(Qt::Key_Delete);  // Delete alone deletes nothing
        QCOMPARE(f.hooks.questions.size(), size_t{1});
    }

    void typingIntoACellStartsAnEditAndEnterWritesTheField() {
        Fixture f(*db_);
        int beforeEdit = 0;
        f.lots.rs.BeforeEdit = [&](data::RecordSet&) { ++beforeEdit; };
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kNameColumn);
        // The first letter opens a line editor whose text it replaces, and starts the edit with
        // one BeforeEdit.
        f.type("abc");
        QCOMPARE(beforeEdit, 1);
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        auto* editor = qobject_cast<QLineEdit*>(f.grid->cellEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("abc"));  // the first key replaced the text
        QCOMPARE(f.lots.text("NAME"), std::string("first"));
        // Return closes the editor and writes the field, but the row stays in Edit until a move.
        f.key(Qt::Key_Return);
        QVERIFY(!f.grid->cellEditor());
        QCOMPARE(f.lots.text("NAME"), std::string("abc"));
        QCOMPARE(f.shown(0, kNameColumn), QStringLiteral("abc"));
        // Moving to another row posts the edited one.
        f.key(Qt::Key_Down);  // the move posts the row
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.lots.rs.recNo(), 2);
        QCOMPARE(f.lots.cell(1, wtest::kName), std::string("abc"));
    }

    void theTypedTextReachesTheFieldWhenTheRecordSetPosts() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kNameColumn);
        f.type("posted");
        QVERIFY(f.grid->cellEditor());
        // A post while the editor is open must take the editor's text and close it.
        f.lots.rs.post();
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.lots.cell(1, wtest::kName), std::string("posted"));
        QVERIFY(!f.grid->cellEditor());
    }

    void typingIntoAnEmptyGridInserts() {
        // Passing false leaves the set closed, so the command text can change before opening.
        Fixture f(*db_, false);
        f.lots.rs.setCommandText("select ID, NAME, COST, DUE, SUPPLIER, NOTES from LOT where ID < 0");
        f.lots.rs.open();
        QVERIFY(f.show());
        QCOMPARE(f.gridRows(), 0);
        // In an empty grid the first key inserts a row, so one row appears. The text goes to the
        // first column, ID.
        f.type("7");
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(f.gridRows(), 1);
        f.key(Qt::Key_Return);
        QCOMPARE(f.lots.text("ID"), std::string("7"));
        f.lots.rs.post();
        QCOMPARE(f.lots.rs.recordCount(), 1);
    }

    void aPickListColumnOffersItsLinesAndWritesTheChoice() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kSupplierColumn);
        // F2 opens the pick-list editor on the cell without starting an edit. The combo lists the
        // column's three lines with the field's value current.
        f.key(Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(f.grid->cellEditor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QStringLiteral("Weleda"));
        QCOMPARE(combo->currentText(), QStringLiteral("ACME"));
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);  // opening the editor changes nothing
        // Alt+Down opens the popup list. Down and Return there choose Boiron, which starts the
        // edit and writes the field.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);  // opens the list
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        QCOMPARE(f.lots.text("SUPPLIER"), std::string("Boiron"));
        // A new pick list is used the next time the editor opens: Return closes this editor, and
        // F2 opens one with a single line.
        f.grid->setPickList(kSupplierColumn, {"Only"});
        f.key(Qt::Key_Return);
        f.key(Qt::Key_F2);
        combo = qobject_cast<QComboBox*>(f.grid->cellEditor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 1);
    }

    void theGridGoesWithItsPickListOpen() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kSupplierColumn);
        f.key(Qt::Key_F2);
        // The QPointer becomes null when the combo is destroyed, which is how the test sees that
        // the editor died with the grid.
        QPointer<QComboBox> combo = qobject_cast<QComboBox*>(f.grid->cellEditor());
        QVERIFY(combo);
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);  // opens the list
        QTRY_VERIFY(combo->view()->isVisible());
        // As when the window closes: the grid is destroyed with its editor
        // and the editor's list open. Nothing of it reaches the record set.
        delete f.grid;
        // Fixture must not keep a pointer to the deleted grid.
        f.grid = nullptr;
        QVERIFY(combo.isNull());
        // Destroying the grid writes nothing and reports no error: the field keeps ACME.
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.lots.text("SUPPLIER"), std::string("ACME"));
        QVERIFY(f.hooks.errors.empty());
    }

    void aDateColumnIsTypedThroughItsMask_data() {
        QTest::addColumn<QString>("typed");
        // Each row pairs typed digits with the text the grid shows afterwards.
        QTest::addColumn<QString>("stored");  // as the grid shows it afterwards; "" for no date
        QTest::newRow("a whole date") << "311224" << "31/12/24";
        // "80" must become 1980, because the check below allows only years after 1970 and before
        // 2080.
        QTest::newRow("the century from the two digits") << "010180" << "01/01/80";
    }
    void aDateColumnIsTypedThroughItsMask() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Fixture f(*db_);
        QVERIFY(f.show());
        // The second lot has no date, so the typed digits fill an empty mask.
        f.lots.rs.next();  // no date yet
        f.grid->setSelectedIndex(kDueColumn);
        f.type(typed.toLatin1().constData());
        auto* editor = qobject_cast<QLineEdit*>(f.grid->cellEditor());
        QVERIFY(editor);
        QCOMPARE(editor->inputMask(), QStringLiteral("99/99/00;_"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.shown(1, kDueColumn), stored);
        const fb::Value due = f.lots.rs.fieldByName("DUE").value();
        int y = 0, m = 0, d = 0;
        fb::YmdFromDate(std::get<fb::Date>(due), y, m, d);
        // Formats the stored date back as dd/mm/yy to check it matches the shown text. A wrong
        // century passes this check but fails the year range after it.
        QCOMPARE(QString::asprintf("%02d/%02d/%02d", d, m, y % 100), stored);
        QVERIFY(y > 1970 && y < 2080);
    }

    void anExistingDateIsEditedInItsMaskedForm() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kDueColumn);
        f.key(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(f.grid->cellEditor());
        QVERIFY(editor);
        QCOMPARE(editor->displayText(), QStringLiteral("15/03/24"));
        // Position 3 is the first month digit, just after "15/". Typing "04" overwrites "03",
        // giving "15/04/24".
        editor->setCursorPosition(3);
        f.type("04");
        QCOMPARE(editor->displayText(), QStringLiteral("15/04/24"));
        f.key(Qt::Key_Return);
        QCOMPARE(std::get<fb::Date>(f.lots.rs.fieldByName("DUE").value()), wtest::Ymd(2024, 4, 15));
    }

    void aReadOnlyColumnIsShownButNeverTypedInto() {
        Fixture f(*db_);
        std::vector<GridColumn> columns = LotColumns();
        // Marks NAME read-only after the fixture has already set its columns, so setColumns must
        // replace them.
        columns[kNameColumn].readOnly = true;
        f.grid->setColumns(columns);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kNameColumn);
        // Neither typing nor F2 opens the cell; the row stays as it is.
        f.type("x");
        f.key(Qt::Key_F2);
        QVERIFY(!f.grid->cellEditor());
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.shown(0, kNameColumn), QStringLiteral("first"));
        // A read-only column is also marked not editable in the model.
        QVERIFY(!(f.grid->model()->index(0, kNameColumn).flags() & Qt::ItemIsEditable));
        // The column beside it is typed into as ever.
        f.grid->setSelectedIndex(kDueColumn);
        QVERIFY(f.grid->model()->index(0, kDueColumn).flags() & Qt::ItemIsEditable);
        f.key(Qt::Key_F2);
        QVERIFY(f.grid->cellEditor());
        // Escape closes the editor just opened, so no edit is left behind.
        f.key(Qt::Key_Escape);
    }

    void theProgramsKeyHookRulesTheColumns() {
        // The potency-lot rule: nothing typed into the supplier column, Enter
        // moves on to the next column.
        Fixture f(*db_);
        std::vector<QString> seen;
        // The hook records each key's text. In the supplier column it discards everything.
        // Elsewhere it turns Return into a move to the next column, first taking the focus back to
        // the grid, which closes the editor and writes its text.
        f.grid->setKeyPressHook([&](QKeyEvent& key) {
            seen.push_back(key.text());
            const int column = f.grid->selectedIndex();
            if (column == kSupplierColumn) return true;
            if (key.key() != Qt::Key_Return) return false;
            f.grid->setFocus();
            f.grid->setSelectedIndex(column + 1);
            return true;
        });
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kNameColumn);
        f.type("ab");
        // Return from the editor writes "ab" to NAME, closes the editor, and moves from Name to
        // Due.
        f.key(Qt::Key_Return);  // in the editor
        QCOMPARE(f.grid->selectedIndex(), int(kDueColumn));
        QCOMPARE(f.lots.text("NAME"), std::string("ab"));
        QVERIFY(!f.grid->cellEditor());
        f.key(Qt::Key_Return);  // on the grid
        QCOMPARE(f.grid->selectedIndex(), int(kSupplierColumn));
        // In the supplier column the hook discards "x", so no editor opens and ACME stays.
        f.type("x");
        QVERIFY(!f.grid->cellEditor());
        QCOMPARE(f.lots.text("SUPPLIER"), std::string("ACME"));
        f.key(Qt::Key_Left);  // no character: the grid moves
        QCOMPARE(f.grid->selectedIndex(), int(kDueColumn));
        // Left carries no text and is not recorded. The two Return keys appear as "\r".
        QCOMPARE(seen, (std::vector<QString>{"a", "b", "\r", "\r", "x"}));
    }

    void readOnlyAndRowSelectGridsAreNotEdited_data() {
        QTest::addColumn<bool>("rowSelect");
        QTest::newRow("read-only") << false;
        QTest::newRow("whole-row select") << true;
    }
    void readOnlyAndRowSelectGridsAreNotEdited() {
        QFETCH(bool, rowSelect);
        Fixture f(*db_);
        // Either setting must block typing, F2, Insert and appending.
        if (rowSelect)
            f.grid->setRowSelect(true);
        else
            f.grid->setReadOnly(true);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kNameColumn);
        f.type("zz");
        f.key(Qt::Key_F2);
        f.key(Qt::Key_Insert);
        // Set before Ctrl+Delete, so that if a question is asked, the Cancel reply deletes
        // nothing.
        f.hooks.answer = false;  // Cancel
        f.key(Qt::Key_Delete, Qt::ControlModifier);
        f.lots.rs.last();
        // Down on the last row would append in an editable grid; here it must not.
        f.key(Qt::Key_Down);
        QVERIFY(!f.grid->cellEditor());
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.lots.rs.recordCount(), 3);
        // A whole-row grid still offers to delete its current row.
        const std::vector<std::string> asked =
            rowSelect ? std::vector<std::string>{"Delete record?"} : std::vector<std::string>{};
        QCOMPARE(f.hooks.questions, asked);
        f.key(Qt::Key_Up);  // moving still works
        QCOMPARE(f.lots.rs.recNo(), 2);
        // In a whole-row grid the current row is selected as a whole.
        if (rowSelect) QVERIFY(f.grid->selectionModel()->isRowSelected(1, {}));
    }

    void leavingTheGridWritesTheCellAndSignalsTheExit() {
        Fixture f(*db_);
        QVERIFY(f.show());
        // exited counts each time the focus leaves the grid as a whole.
        QSignalSpy exits(f.grid, &DBGrid::exited);
        f.grid->setSelectedIndex(kNameColumn);
        f.type("left");
        QVERIFY(f.grid->cellEditor());
        // Leaving the grid with an editor open writes its text but does not post: the set stays in
        // Edit.
        f.other->setFocus();
        QTRY_VERIFY(f.other->hasFocus());
        QCOMPARE(exits.count(), 1);
        QCOMPARE(f.lots.text("NAME"), std::string("left"));
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);  // the program's exit rule posts
        // Moving inside the grid, into its editor and back, is no exit.
        f.grid->setFocus();
        QTRY_VERIFY(f.grid->hasFocus());
        // Focus moving between the grid and its own editor must not count as an exit.
        f.type("x");
        f.key(Qt::Key_Return);
        QCOMPARE(exits.count(), 1);
    }

    void leavingTheGridDropsAnUntouchedAppendedRow() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.lots.rs.last();
        // Creates an untouched appended row, which the exit below must drop.
        f.key(Qt::Key_Down);
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        f.other->setFocus();
        QTRY_VERIFY(f.other->hasFocus());
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.gridRows(), 3);
    }

    void escapeDropsTheCellTextThenTheChange() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.grid->setSelectedIndex(kNameColumn);
        f.type("q");
        // Writes "q" and closes the editor, so the following "zz" is typed into a new editor.
        f.key(Qt::Key_Return);
        f.type("zz");
        // The first Escape closes the editor and drops only "zz"; the field keeps "q". The second
        // Escape cancels the whole edit, restoring "first".
        f.key(Qt::Key_Escape);  // drops "zz"
        QVERIFY(!f.grid->cellEditor());
        QCOMPARE(f.lots.rs.state(), DataSetState::Edit);
        QCOMPARE(f.lots.text("NAME"), std::string("q"));
        f.key(Qt::Key_Escape);  // cancels the edit
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.lots.text("NAME"), std::string("first"));
        QCOMPARE(f.shown(0, kNameColumn), QStringLiteral("first"));
    }

    // The window's cancel button ("&Fechar") must not end the program under a
    // row being typed: Escape there belongs to the grid.
    void escapeOnARowBeingTypedCancelsItNotTheWindow() {
        Fixture f(*db_);
        // SetCancel marks the button as the cancel button. CancelButtons on the window makes
        // Escape click it, as the last check shows when nothing is being typed.
        auto* close = new QPushButton(QStringLiteral("Close"), &f.window);
        widgets::SetCancel(close, true);
        new widgets::CancelButtons(&f.window);
        QSignalSpy closed(close, &QPushButton::clicked);
        QVERIFY(f.show());
        f.lots.rs.last();
        f.key(Qt::Key_Down);  // a new row
        f.type("77");          // typed into its cell
        // Escape on a new row with typed text drops the row at once. The button is not clicked.
        f.key(Qt::Key_Escape);  // the new row goes at once
        QVERIFY(!f.grid->cellEditor());
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.gridRows(), 3);
        QCOMPARE(closed.count(), 0);
        // Nothing being typed: Escape is the window's again.
        f.key(Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
    }

    void tabWalksTheColumnsThenLeavesTheGrid() {
        Fixture f(*db_);
        QVERIFY(f.show());
        for (int column = 1; column < 4; ++column) {
            // Tab steps through columns 1 to 3 on the same row.
            f.key(Qt::Key_Tab);
            QCOMPARE(f.grid->selectedIndex(), column);
        }
        // Tab from the last column leaves the grid for the next widget, without moving or editing
        // the record.
        f.key(Qt::Key_Tab);
        QTRY_VERIFY(f.other->hasFocus());
        QCOMPARE(f.lots.rs.recNo(), 1);
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        // Back again: Shift+Tab from the first column leaves backwards.
        f.grid->setFocus();
        QTRY_VERIFY(f.grid->hasFocus());
        f.grid->setSelectedIndex(0);
        // Sends Backtab with Shift, as a real Shift+Tab does. From the first column it leaves the
        // grid backwards.
        QTest::keyClick(f.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(!f.grid->hasFocus());
    }

    void aFailedMoveIsReportedAndTheRowStays() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.key(Qt::Key_Insert);
        f.grid->setSelectedIndex(kNameColumn);
        // Types a name but no ID, so the new row cannot be posted.
        f.type("no id");
        // The failed post on Down is reported. The row stays in Insert, and the highlight stays on
        // it.
        f.key(Qt::Key_Down);
        QCOMPARE(f.hooks.errors, std::vector<std::string>{"Field 'ID' must have a value"});
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(f.lots.rs.recNo(), 1);
        QCOMPARE(f.shownRow(), 0);
    }

    void theRowColourHookTintsRows() {
        Fixture f(*db_);
        // The hook receives the one-based recNo of each row and reads that row's supplier. It
        // tints Weleda yellow and leaves the other rows without a background.
        f.grid->setRowColourHook([&](int recNo) -> std::optional<QColor> {
            if (f.lots.rs.displayTextAt(recNo, wtest::kSupplier) == "Weleda") return QColor(Qt::yellow);
            return std::nullopt;
        });
        const QModelIndex second = f.grid->model()->index(1, kNameColumn);
        // Only the second lot's supplier is Weleda, so only its row has a background.
        QCOMPARE(second.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QVERIFY(!f.grid->model()->index(0, kNameColumn).data(Qt::BackgroundRole).isValid());
        QVERIFY(!f.grid->model()->index(2, kNameColumn).data(Qt::BackgroundRole).isValid());
    }

    void theGridFollowsRowsAddedRemovedAndRefreshed() {
        Fixture f(*db_);
        QVERIFY(f.show());
        f.lots.rs.moveTo(2);
        // Adds a fourth lot directly to the database. refresh() shows it, while keeping the
        // current row at 2.
        db_->add(4, "fourth");
        f.lots.rs.refresh();
        // Removing the lot after the refresh leaves the grid at 4 rows until the next refresh.
        db_->exec("DELETE FROM LOT WHERE ID = 4");
        QCOMPARE(f.gridRows(), 4);
        QCOMPARE(f.shown(3, kNameColumn), QStringLiteral("fourth"));
        QCOMPARE(f.shownRow(), 1);
        // remove() deletes the current lot 2, so "third" moves up to grid row 1.
        f.lots.rs.remove();
        QCOMPARE(f.gridRows(), 3);
        QCOMPARE(f.shown(1, kNameColumn), QStringLiteral("third"));
        QCOMPARE(f.shownRow(), f.lots.rs.recNo() - 1);
        // append() adds a row at the end, and cancel() removes it again, leaving the highlight on
        // the current row.
        f.lots.rs.append();
        QCOMPARE(f.gridRows(), 4);
        QCOMPARE(f.shownRow(), 3);
        f.lots.rs.cancel();
        QCOMPARE(f.gridRows(), 3);
        QCOMPARE(f.shownRow(), f.lots.rs.recNo() - 1);
    }
};

// Creates the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(GridTest)
#include "dbgrid_qtest.moc"
