// The record navigator on a real record set: its ten buttons in order, which
// of them are enabled in each state, what each does, and its errors.
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/messages.h"
#include "widget_fixture.h"
#include "widgets/dbedit.h"
#include "widgets/dbnavigator.h"

using data::DataSetState;
using widgets::DBNavigator;

namespace {

struct Fixture {
    explicit Fixture(wtest::LotDatabase& db) : lots(db) {
        auto* layout = new QVBoxLayout(&window);
        navigator = new DBNavigator(QStringLiteral("DBNavigator1"), &window);
        navigator->setDataSource(&lots.source);
        layout->addWidget(navigator);
        name = new widgets::DBEdit(QStringLiteral("DBEditName"), &window);
        name->setDataSource(&lots.source);
        name->setDataField("NAME");
        layout->addWidget(name);
        id = new widgets::DBEdit(QStringLiteral("DBEditId"), &window);
        id->setDataSource(&lots.source);
        id->setDataField("ID");
        layout->addWidget(id);
    }
    // The enabled buttons in order: a letter per button, "." when disabled.
    QString enabled() const {
        // One letter per button, in Button order: letters[i] stands for Button(i). For example,
        // "..NLIDE..R" means First, Prior, Post and Cancel are off and the other six are on.
        static const char letters[] = "FPNLIDEOCR";
        QString shown;
        for (int i = 0; i < DBNavigator::kButtonCount; ++i)
            shown += navigator->button(DBNavigator::Button(i))->isEnabled() ? QLatin1Char(letters[i]) : QLatin1Char('.');
        return shown;
    }
    // Sends a real mouse click, unlike press(). The cases that use it show the window active
    // first, so the click reaches the button.
    void click(DBNavigator::Button which) { QTest::mouseClick(navigator->button(which), Qt::LeftButton); }

    // Declared first, so it is destroyed last: the window, destroyed first with the navigator and
    // both edit boxes, goes before the record set those widgets are bound to.
    wtest::LotSet lots;
    // Constructing this installs the error and confirm hooks for the case, and destroying it
    // removes them, so each Fixture starts with empty errors and questions.
    wtest::Hooks hooks;
    QWidget window;
    DBNavigator* navigator;
    widgets::DBEdit* name;
    widgets::DBEdit* id;
};

const char* const kAllLots = "select ID, NAME, COST, DUE, SUPPLIER, NOTES from LOT order by ID";
// No row of the shared table has a negative ID, so this opens an empty record set with the same
// fields.
const char* const kNoLots = "select ID, NAME, COST, DUE, SUPPLIER, NOTES from LOT where ID < 0";

}  // namespace

// Registers the std::function type so it can be a column of the QTest data table below.
Q_DECLARE_METATYPE(std::function<void(data::RecordSet&)>)

class NavigatorTest : public QObject {
    Q_OBJECT

private:
    // Built with the test object, so every case sees these three rows. A case that adds rows takes
    // them out again.
    wtest::SharedLots db_{{1, "first"}, {2, "second"}, {3, "third"}};

private slots:
    // findChildren order must match the Button order. setHints with two texts replaces only the
    // first two tooltips; Next keeps its default.
    void tenButtonsInOrderWithTheirHints() {
        Fixture f(*db_);
        const QStringList hints = {"First record", "Prior record", "Next record", "Last record", "Insert record",
                                   "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data"};
        const auto buttons = f.navigator->findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), qsizetype{10});
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(buttons[i], f.navigator->button(DBNavigator::Button(i)));
            QCOMPARE(buttons[i]->toolTip(), hints[i]);
            QCOMPARE(buttons[i]->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(f.navigator->focusPolicy(), Qt::NoFocus);
        f.navigator->setHints({"Primeiro", "Anterior"});
        QCOMPARE(f.navigator->button(DBNavigator::Prior)->toolTip(), QStringLiteral("Anterior"));
        QCOMPARE(f.navigator->button(DBNavigator::Next)->toolTip(), QStringLiteral("Next record"));
    }

    // Each row opens or moves the record set directly, may then call the navigator's own press(),
    // and gives the expected letters.
    void buttonsAreEnabledAsTheRecordSetAllows_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<std::function<void(data::RecordSet&)>>("steps");
        QTest::addColumn<int>("thenPress");  // a button pressed after the steps, -1 for none
        QTest::addColumn<QString>("enabled");
        using Steps = std::function<void(data::RecordSet&)>;
        // A closed record set leaves every button off, Refresh included.
        QTest::newRow("closed") << kAllLots << Steps([](data::RecordSet&) {}) << -1 << "..........";
        QTest::newRow("on the first row") << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); })
                                          << -1 << "..NLIDE..R";
        // On row 2 of 3, both directions are open; Post and Cancel stay off while browsing.
        QTest::newRow("on a middle row") << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); rs.next(); })
                                         << -1 << "FPNLIDE..R";
        // Next on the last row moves nothing; the navigator's own press shows it.
        QTest::newRow("next pressed on the last row")
            << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); rs.last(); }) << int(DBNavigator::Next)
            << "FP..IDE..R";
        // On the last record there is nowhere further to go.
        QTest::newRow("last pressed") << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); })
                                      << int(DBNavigator::Last) << "FP..IDE..R";
        // After returning to row 1, Prior there leaves First and Prior off, just as on opening.
        QTest::newRow("prior pressed on the first row")
            << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); rs.next(); rs.first(); })
            << int(DBNavigator::Prior) << "..NLIDE..R";
        // While editing, Edit is off and Post and Cancel come on; moving stays allowed.
        QTest::newRow("editing") << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); rs.next(); rs.edit(); })
                                 << -1 << "FPNLID.OCR";
        QTest::newRow("inserting") << kAllLots << Steps([](data::RecordSet& rs) { rs.open(); rs.insert(); })
                                   << -1 << "FPNLID.OCR";
        QTest::newRow("back to browsing") << kAllLots
                                          << Steps([](data::RecordSet& rs) { rs.open(); rs.next(); rs.edit(); rs.cancel(); })
                                          << -1 << "FPNLIDE..R";
        // With no rows, only Insert, Edit and Refresh are on; Delete and every move are off.
        QTest::newRow("empty") << kNoLots << Steps([](data::RecordSet& rs) { rs.open(); }) << -1 << "....I.E..R";
    }
    void buttonsAreEnabledAsTheRecordSetAllows() {
        QFETCH(QString, select);
        QFETCH(std::function<void(data::RecordSet&)>, steps);
        QFETCH(int, thenPress);
        QFETCH(QString, enabled);
        Fixture f(*db_);
        // The text is set before the steps open the set, so "empty" opens kNoLots and the other
        // rows open kAllLots.
        f.lots.rs.setCommandText(select.toStdString());
        steps(f.lots.rs);
        // press() works without the window being shown or active.
        if (thenPress >= 0) f.navigator->press(DBNavigator::Button(thenPress));
        QCOMPARE(f.enabled(), enabled);
    }

    // Disabling the navigator turns off all ten buttons and makes press() do nothing (the set
    // stays on row 1). Enabling it again brings back the letters for the current record-set state.
    void aDisabledNavigatorOffersNothing() {
        Fixture f(*db_);
        f.lots.rs.open();
        f.navigator->setEnabled(false);
        for (int i = 0; i < DBNavigator::kButtonCount; ++i)
            QVERIFY(!f.navigator->button(DBNavigator::Button(i))->isEnabled());
        f.navigator->press(DBNavigator::Next);
        QCOMPARE(f.lots.rs.recNo(), 1);
        f.navigator->setEnabled(true);
        QCOMPARE(f.enabled(), QStringLiteral("..NLIDE..R"));
    }

    // Each row gives the buttons clicked in order, and the row number, state and record count
    // expected afterwards.
    void eachButtonActsOnTheRecordSet_data() {
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<DataSetState>("state");
        QTest::addColumn<int>("rows");
        QTest::newRow("next") << QList<int>{DBNavigator::Next} << 2 << DataSetState::Browse << 3;
        QTest::newRow("last") << QList<int>{DBNavigator::Last} << 3 << DataSetState::Browse << 3;
        QTest::newRow("last prior") << QList<int>{DBNavigator::Last, DBNavigator::Prior} << 2 << DataSetState::Browse << 3;
        QTest::newRow("last first") << QList<int>{DBNavigator::Last, DBNavigator::First} << 1 << DataSetState::Browse << 3;
        // While inserting after Next, the row number stays 2 and the count stays 3; the new row is
        // not counted yet.
        QTest::newRow("insert") << QList<int>{DBNavigator::Next, DBNavigator::Insert} << 2 << DataSetState::Insert << 3;
        QTest::newRow("insert cancel") << QList<int>{DBNavigator::Insert, DBNavigator::Cancel} << 1
                                       << DataSetState::Browse << 3;
        QTest::newRow("edit") << QList<int>{DBNavigator::Edit} << 1 << DataSetState::Edit << 3;
        // Deleting row 2 of 3 leaves two rows, with the set still on row 2.
        QTest::newRow("delete") << QList<int>{DBNavigator::Next, DBNavigator::Delete} << 2 << DataSetState::Browse << 2;
        // Refresh keeps the position on row 3.
        QTest::newRow("refresh") << QList<int>{DBNavigator::Last, DBNavigator::Refresh} << 3 << DataSetState::Browse
                                 << 3;
    }
    void eachButtonActsOnTheRecordSet() {
        QFETCH(QList<int>, buttons);
        QFETCH(int, recNo);
        QFETCH(DataSetState, state);
        QFETCH(int, rows);
        Fixture f(*db_);
        // Counts clicked() signals; the first argument of each carries the Button.
        QSignalSpy clicks(f.navigator, &DBNavigator::clicked);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.window));
        for (int b : buttons) f.click(DBNavigator::Button(b));
        QCOMPARE(f.lots.rs.recNo(), recNo);
        QCOMPARE(f.lots.rs.state(), state);
        QCOMPARE(f.lots.rs.recordCount(), rows);
        // One signal per click, and no error was reported on the way.
        QCOMPARE(clicks.count(), buttons.size());
        QCOMPARE(clicks.last().at(0).value<DBNavigator::Button>(), DBNavigator::Button(buttons.last()));
        QVERIFY(f.hooks.errors.empty());
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("OK") << true << 2;
        QTest::newRow("Cancel") << false << 3;
    }
    // The first Delete asks once. Answering OK takes 3 rows to 2; Cancel keeps 3. With
    // confirmation off, the second Delete asks nothing (still one question) and removes one more
    // row.
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(int, rows);
        Fixture f(*db_);
        f.hooks.answer = answer;
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.window));
        f.click(DBNavigator::Delete);
        QCOMPARE(f.hooks.questions, std::vector<std::string>{"Delete record?"});
        QCOMPARE(f.lots.rs.recordCount(), rows);
        f.navigator->setConfirmDelete(false);
        f.click(DBNavigator::Delete);
        QCOMPARE(f.hooks.questions.size(), size_t{1});
        QCOMPARE(f.lots.rs.recordCount(), rows - 1);
    }

    // The typed text reaches the record while the box still has the focus. selectAll makes the
    // keys replace "first" with "typed". After Post, typing "more" and pressing Cancel restores
    // "typed" in both the box and row 1.
    void postAndCancelTakeTheTextOfTheFocusedBox() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.window));
        f.name->setFocus();
        // The focus arrives through the event loop, so the check is retried until it holds.
        QTRY_VERIFY(f.name->hasFocus());
        f.name->selectAll();
        QTest::keyClicks(f.name, "typed");
        f.click(DBNavigator::Post);
        QVERIFY(f.name->hasFocus());  // the buttons never take the focus
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.lots.cell(1, wtest::kName), std::string("typed"));

        QTest::keyClicks(f.name, "more");
        f.click(DBNavigator::Cancel);
        QCOMPARE(f.lots.rs.state(), DataSetState::Browse);
        QCOMPARE(f.name->text(), QStringLiteral("typed"));
        QCOMPARE(f.lots.cell(1, wtest::kName), std::string("typed"));
    }

    // Row 4 is added through the database's own attachment after the set was opened, so only
    // Refresh can bring it in.
    void refreshShowsRowsOfOtherWorkstations() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.window));
        db_->add(4, "fourth");
        f.click(DBNavigator::Refresh);
        // The row is taken out of the table at once so later cases see three rows. The set, not
        // refreshed again, still counts four.
        db_->exec("DELETE FROM LOT WHERE ID = 4");
        QCOMPARE(f.lots.rs.recordCount(), 4);
    }

    // Post on an inserted row without an ID fails through the error hook. The set stays inserting,
    // and the buttons stay as in the "inserting" row.
    void errorsOfTheRecordSetAreReported() {
        Fixture f(*db_);
        f.lots.rs.open();
        QVERIFY(wtest::ShowActive(f.window));
        f.click(DBNavigator::Insert);
        f.click(DBNavigator::Post);  // no ID
        QCOMPARE(f.hooks.errors, std::vector<std::string>{"Field 'ID' must have a value"});
        QCOMPARE(f.lots.rs.state(), DataSetState::Insert);
        QCOMPARE(f.enabled(), QStringLiteral("FPNLID.OCR"));

        // With the reporter cleared, the case expects the same message to go to the platform
        // message recorder instead.
        widgets::SetErrorReporter(nullptr);
        platform::MessageRecorder recorder;
        f.click(DBNavigator::Post);
        QCOMPARE(recorder.texts(), std::vector<std::string>{"Field 'ID' must have a value"});
    }

    // Tab from the name box does not reach the navigator, whose focus policy is NoFocus, so
    // entered is not emitted. Only an explicit setFocus emits it, once.
    void theEnteredSignalTellsTheFocusArrived() {
        Fixture f(*db_);
        QVERIFY(wtest::ShowActive(f.window));
        QSignalSpy entered(f.navigator, &DBNavigator::entered);
        f.name->setFocus();
        QTRY_VERIFY(f.name->hasFocus());
        QTest::keyClick(f.name, Qt::Key_Tab);
        QVERIFY(!f.navigator->hasFocus());
        QCOMPARE(entered.count(), 0);
        f.navigator->setFocus();
        QTRY_COMPARE(entered.count(), 1);
    }
};

// Creates the application and the test object; db_ lives, and its database with it, until the last
// case is done.
QTEST_MAIN(NavigatorTest)
#include "dbnavigator_qtest.moc"
