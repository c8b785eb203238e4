// The search by the beginning of a name, through the real window: the search
// box and its keys, the searches by name and by synonym, the two pick lists,
// the overlay panels' places and the cancel-button role after each ending.
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/form_cadcaps.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "search_registry.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/windows1252.h"

using apptest::LoggedIn;

namespace {

// The five record-panel buttons that the search enables and disables as one group: an open box or
// a pick list disables all of them, and each ending that returns to the record enables them again.
QList<QPushButton*> CommandButtons(app::TFormCadCaps& f) {
    return {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos};
}

// Gives true only when every button matches `enabled`, so a mix of states fails both AllEnabled(f,
// true) and AllEnabled(f, false).
bool AllEnabled(app::TFormCadCaps& f, bool enabled) {
    for (QPushButton* b : CommandButtons(f))
        if (b->isEnabled() != enabled) return false;
    return true;
}

// Clicks the search button as a user would, so the box opens through the window's own handler.
void OpenBox(LoggedIn& s) { QTest::mouseClick(s.form().BotPesqcomp, Qt::LeftButton); }

// Opens the box, replaces its text by `typed` and presses Enter.
void Search(LoggedIn& s, const QString& typed) {
    // The box keeps its text between searches (see textSurvivesBetweenSearches), so it is cleared
    // after opening and before typing, or the new text would be added to the old.
    OpenBox(s);
    s.form().search.NomeComponente->clear();
    // TypeKeys rather than keyClicks, so letters outside ASCII, such as the ô in "bryônia", reach
    // the box as typed text.
    apptest::TypeKeys(s.form().search.NomeComponente, typed);
    QTest::keyClick(s.form().search.NomeComponente, Qt::Key_Return);
}

// The expected message is built from the text as the box shows it after the search, e.g. "Xyz" for
// a typed "xyz"; search() converts it to Windows-1252 to compare it with the recorded messages.
QString NotFound(const char* text) {
    return QString::fromUtf8("Não foi encontrado nenhum componente com a descrição iniciada por \"%1\".")
        .arg(QString::fromUtf8(text));
}

}  // namespace

// Each case builds its own LoggedIn program over the one registry, so the window starts fresh
// every time; only aTextAsLongAsItsColumnFindsItsRow writes to the registry, and it removes its
// rows itself.
class SearchTest : public QObject {
    Q_OBJECT
private slots:
    // Searches only read: one registry serves every case.
    void initTestCase() { registry_ = apptest::MakeSearchRegistry(); }
    void cleanupTestCase() { registry_.reset(); }
    void searchButtonOpensTheBoxAsAnOverlay();
    void emptyBoxOrEscapeClosesWithoutSearching_data();
    void emptyBoxOrEscapeClosesWithoutSearching();
    void search_data();
    void search();
    void textSurvivesBetweenSearches();
    void aTextAsLongAsItsColumnFindsItsRow_data();
    void aTextAsLongAsItsColumnFindsItsRow();
    void pickLists_data();
    void pickLists();

private:
    // Created in initTestCase and null before it; every case dereferences it.
    std::unique_ptr<testsupport::Installation> registry_;
};

void SearchTest::searchButtonOpensTheBoxAsAnOverlay() {
    LoggedIn s(*registry_);
    app::TFormCadCaps& f = s.form();
    // Before the box opens, "&Fechar" holds the cancel role, so Escape would close the window;
    // opening the box takes that role away, as checked after the click.
    QVERIFY(widgets::IsCancel(f.BotFecharComp));
    QVERIFY(!f.search.Panel9->isVisible());
    QVERIFY(!f.search.NomeComponente->isEnabled());  // browse field state
    OpenBox(s);
    QVERIFY(f.search.Panel9->isVisible());
    // In the record panel's coordinates the box spans x 81 to 721 and y 73 to 170, so the point
    // (100, 125) used next lies inside it, and childAt answering the name box shows it covers the
    // controls beneath.
    QCOMPARE(f.search.Panel9->geometry(), QRect(81, 73, 641, 98));
    QCOMPARE(f.search.Panel9->parentWidget(), static_cast<QWidget*>(f.PainelComponentes));
    // In front of the record panel's other controls.
    QCOMPARE(f.PainelComponentes->childAt(QPoint(100, 125)), static_cast<QWidget*>(f.search.NomeComponente));
    QVERIFY(AllEnabled(f, false));
    QVERIFY(!widgets::IsCancel(f.BotFecharComp));
    QVERIFY(f.search.NomeComponente->isEnabled());
    // QTRY_COMPARE keeps processing events until the focus arrives, so focus moved by a handler
    // deferred to the event loop still passes.
    QTRY_COMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.search.NomeComponente));
}

void SearchTest::emptyBoxOrEscapeClosesWithoutSearching_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter on an empty box") << "" << int(Qt::Key_Return);
    QTest::newRow("Esc on an empty box") << "" << int(Qt::Key_Escape);
    // Escape discards typed text too: no search runs and the record does not move.
    QTest::newRow("Esc on a typed name") << "Bry" << int(Qt::Key_Escape);
}

void SearchTest::emptyBoxOrEscapeClosesWithoutSearching() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    LoggedIn s(*registry_);
    app::TFormCadCaps& f = s.form();
    OpenBox(s);
    QTest::keyClicks(f.search.NomeComponente, typed);
    QTest::keyClick(f.search.NomeComponente, Qt::Key(key));
    QVERIFY(!f.search.Panel9->isVisible());
    QVERIFY(!s.dm().CompNome.active());  // nothing was searched
    QVERIFY(!f.search.PainelPesqComp->isVisible());
    QVERIFY(AllEnabled(f, true));
    QVERIFY(widgets::IsCancel(f.BotFecharComp));
    QCOMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.BotPesqcomp));
    // The record stays on 000001, the first component in name order.
    QCOMPARE(s.currentCode(), std::string("000001"));
    QVERIFY(s.messages.shown.empty());
    QVERIFY(f.isVisible());  // the Escape did not reach "&Fechar"
    // With the role given back, Escape presses "&Fechar" again.
    QTest::keyClick(f.BotPesqcomp, Qt::Key_Escape);
    // QTRY_VERIFY because the window may close only once the event loop runs.
    QTRY_VERIFY(!f.isVisible());
}

// The rows column matters only for the two list outcomes; "moved" and "not found" rows carry 0.
void SearchTest::search_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");    // the box's text after the search
    QTest::addColumn<QString>("outcome");  // "moved", "names", "synonyms" or "not found"
    QTest::addColumn<QString>("code");     // where the registry is afterwards
    QTest::addColumn<int>("rows");         // rows of the list shown
    // One name: straight to it, whatever synonyms begin alike ("Bella").
    QTest::newRow("one name") << "bel" << "Bel" << "moved" << "000002" << 0;
    // The one name beginning "Bryonia d" is Bryonia dioica, 000004; the box shows the text
    // rewritten as "Bryonia d".
    QTest::newRow("one name, capitals typed") << "BRYONIA D" << "Bryonia d" << "moved" << "000004" << 0;
    // "bry" matches Bryonia alba and Bryonia dioica, so the name list opens with two rows and the
    // record stays on 000001.
    QTest::newRow("several names") << "bry" << "Bry" << "names" << "000001" << 2;
    QTest::newRow("no name, one synonym") << "leo" << "Leo" << "moved" << "000008" << 0;
    // No "HOM" name begins with "Ma"; the synonyms Mata-lobos (000003) and Mate (000004) do,
    // giving two rows.
    QTest::newRow("no name, several synonyms") << "ma" << "Ma" << "synonyms" << "000001" << 2;
    QTest::newRow("nothing") << "xyz" << "Xyz" << "not found" << "000001" << 0;
    // Only "HOM" rows: Zinco and the synonym Quina belong to another group.
    QTest::newRow("names of another group left out") << "zin" << "Zin" << "moved" << "000008" << 0;
    // Quina belongs to "ALO", so only Quinoa matches, moving to 000002.
    QTest::newRow("synonyms of another group left out") << "qui" << "Qui" << "moved" << "000002" << 0;
    QTest::newRow("only another group") << "calendula" << "Calendula" << "not found" << "000001" << 0;
    QTest::newRow("vitamin letter") << "vitamina c" << "Vitamina C" << "moved" << "000006" << 0;
    QTest::newRow("apostrophe") << "d'arn" << "D'arn" << "moved" << "000005" << 0;
    QTest::newRow("apostrophe, nothing") << "o'brien" << "O'brien" << "not found" << "000001" << 0;
    // The leading percent finds Bryonia dioica although its name does not begin with "dioica".
    QTest::newRow("leading percent: contains") << "%dioica" << "%dioica" << "moved" << "000004" << 0;
    QTest::newRow("percent inside") << "b%alba" << "B%alba" << "moved" << "000003" << 0;
    // The underscore stands for one letter: "z_ncum" matches Zincum, 000008.
    QTest::newRow("underscore: any one letter") << "z_ncum" << "Z_ncum" << "moved" << "000008" << 0;
    // The accent is dropped from the box's text, and the search lists the same two names as "bry".
    QTest::newRow("accents stripped") << "bryônia" << "Bryonia" << "names" << "000001" << 2;
}

void SearchTest::search() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, outcome);
    QFETCH(QString, code);
    QFETCH(int, rows);
    LoggedIn s(*registry_);
    app::TFormCadCaps& f = s.form();
    Search(s, typed);
    QCOMPARE(f.search.NomeComponente->text(), shown);
    // currentCode is the stored field, hence the Windows-1252 conversion; DBEdit50 shows the code
    // as plain text.
    QCOMPARE(s.currentCode(), widgets::ToWindows1252(code));
    QCOMPARE(f.DBEdit50->text(), code);
    // Each pick list may be visible only for its own outcome; the branches below check that it is.
    QVERIFY(!f.search.PainelPesqComp->isVisible() || outcome == "names");
    QVERIFY(!f.search.PainelPesqSino->isVisible() || outcome == "synonyms");
    if (outcome == "moved") {
        QVERIFY(!f.search.Panel9->isVisible());
        QVERIFY(AllEnabled(f, true));
        QCOMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.BotPesqcomp));
        // The moved-to component's synonyms are loaded.
        data::RecordSet& own = s.dm().Sinonimos;
        // Every synonym row loaded must carry the current code; an empty Sinonimos set passes the
        // loop without a check.
        for (own.first(); !own.eof(); own.next()) QCOMPARE(own.fieldByName("CODIGO").asString(), s.currentCode());
        QVERIFY(s.messages.shown.empty());
    } else if (outcome == "names") {
        QVERIFY(f.search.PainelPesqComp->isVisible());
        QCOMPARE(f.search.PainelPesqComp->geometry(), QRect(13, 72, 548, 464));
        QVERIFY(!f.search.Panel9->isVisible());
        QCOMPARE(s.dm().CompNome.recordCount(), rows);
        QCOMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.search.GradeCompNomes));
        QVERIFY(AllEnabled(f, false));
        QVERIFY(!s.dm().SinoNome.active());  // names found: synonyms never asked
    } else if (outcome == "synonyms") {
        QVERIFY(f.search.PainelPesqSino->isVisible());
        QCOMPARE(f.search.PainelPesqSino->geometry(), QRect(107, 80, 366, 321));
        QVERIFY(!f.search.Panel9->isVisible());
        QCOMPARE(s.dm().SinoNome.recordCount(), rows);
        QCOMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.search.GradeSinoNomes));
        QVERIFY(AllEnabled(f, false));
    } else {
        // Exactly one message, its text built from the shown text, e.g. "Xyz".
        QCOMPARE(s.messages.texts(), std::vector<std::string>{widgets::ToWindows1252(NotFound(qPrintable(shown)))});
        QVERIFY(f.search.Panel9->isVisible());  // corrected and searched again, or left with Esc
        QVERIFY(AllEnabled(f, true));
        QVERIFY(!s.dm().CompNome.active());
        QVERIFY(!s.dm().SinoNome.active());
    }
    // Every ending but an empty Enter or Esc leaves the window without a
    // cancel button: Escape no longer presses "&Fechar".
    QVERIFY(!widgets::IsCancel(f.BotFecharComp));
    // After a move the role was not given back, so Escape on the search button leaves the window
    // open.
    if (outcome == "moved") {
        QTest::keyClick(f.BotPesqcomp, Qt::Key_Escape);
        QVERIFY(f.isVisible());
    }
}

void SearchTest::aTextAsLongAsItsColumnFindsItsRow_data() {
    QTest::addColumn<QString>("typed");  // in the form names are stored in
    QTest::addColumn<QString>("code");
    // COMPONEN.COMPONENTE is 70 wide, SINONIMO.APELIDO 40.
    QTest::newRow("70-character name") << QString("Kalium carbonicum " + QString(52, QLatin1Char('k'))) << "000010";
    QTest::newRow("40-character synonym") << QString("Lachesis " + QString(31, QLatin1Char('m'))) << "000002";
}

void SearchTest::aTextAsLongAsItsColumnFindsItsRow() {
    QFETCH(QString, typed);
    QFETCH(QString, code);
    // The same texts are built again as std::string for the inserts, and the size checks confirm
    // the 70 and 40.
    const std::string name = "Kalium carbonicum " + std::string(52, 'k');
    const std::string synonym = "Lachesis " + std::string(31, 'm');
    QCOMPARE(name.size(), size_t(70));
    QCOMPARE(synonym.size(), size_t(40));
    // The rows go in before LoggedIn starts, so the program's queries see them.
    registry_->execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000010', ?, 'HOM', 'gts')",
                       {name});
    registry_->execute("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000002', 'HOM')", {synonym});
    // The other cases share the registry: the rows go, whatever the outcome.
    struct Remove {
        testsupport::Installation& inst;
        std::string synonym;
        ~Remove() {
            inst.execute("delete from SINONIMO where APELIDO = ?", {synonym});
            inst.execute("delete from COMPONEN where CODIGO = '000010'");
        }
    } remove{*registry_, synonym};
    LoggedIn s(*registry_);
    Search(s, typed);
    // The box keeps the whole text, not cut to the column's width.
    QCOMPARE(s.form().search.NomeComponente->text(), typed);
    QCOMPARE(s.currentCode(), code.toStdString());
    QVERIFY(s.messages.shown.empty());
}

void SearchTest::textSurvivesBetweenSearches() {
    LoggedIn s(*registry_);
    app::TFormCadCaps& f = s.form();
    Search(s, "zincum");
    QVERIFY(!f.search.Panel9->isVisible());
    OpenBox(s);
    // The text is kept as the program rewrote it ("Zincum"), and Enter alone searches it again,
    // reaching 000008.
    QCOMPARE(f.search.NomeComponente->text(), QStringLiteral("Zincum"));
    // Searched again from the same text.
    QTest::keyClick(f.search.NomeComponente, Qt::Key_Return);
    QCOMPARE(s.currentCode(), std::string("000008"));
}

void SearchTest::pickLists_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");  // "button", "Enter", "Esc button", "Esc"
    QTest::addColumn<QString>("code");
    // "bry" opens the name list (Bryonia alba 000003, Bryonia dioica 000004); "mat" opens the
    // synonym list (Mata-lobos 000003, Mate 000004).
    for (const char* typed : {"bry", "mat"}) {
        const QString list = QString::fromLatin1(typed) == "bry" ? "name list" : "synonym list";
        // The second row of either list belongs to 000004.
        QTest::addRow("%s: accept with the button", qPrintable(list)) << typed << "button" << "000004";
        QTest::addRow("%s: accept with Enter", qPrintable(list)) << typed << "Enter" << "000004";
        // Abandoning leaves the record where it was before the search, 000001.
        QTest::addRow("%s: abandon with the button", qPrintable(list)) << typed << "Esc button" << "000001";
        QTest::addRow("%s: abandon with Esc", qPrintable(list)) << typed << "Esc" << "000001";
    }
}

void SearchTest::pickLists() {
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, code);
    LoggedIn s(*registry_);
    app::TFormCadCaps& f = s.form();
    Search(s, typed);
    const bool names = typed == "bry";
    QFrame* panel = names ? f.search.PainelPesqComp : f.search.PainelPesqSino;
    widgets::DBGrid* grid = names ? f.search.GradeCompNomes : f.search.GradeSinoNomes;
    QPushButton* accept = names ? f.search.AceitaComp : f.search.BitBtn10;
    QPushButton* abandon = names ? f.search.AbandonaPesqComp : f.search.BitBtn11;
    QVERIFY(panel->isVisible());
    // Down moves the grid from the first row to the second, confirmed by recNo, so accepting picks
    // 000004.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->dataSet()->recNo(), 2);
    if (how == "button")
        QTest::mouseClick(accept, Qt::LeftButton);
    else if (how == "Enter")
        QTest::keyClick(grid, Qt::Key_Return);
    else if (how == "Esc button")
        QTest::mouseClick(abandon, Qt::LeftButton);
    else
        QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(s.currentCode(), widgets::ToWindows1252(code));
    QCOMPARE(f.DBEdit50->text(), code);
    QVERIFY(!panel->isVisible());
    QVERIFY(!f.search.Panel9->isVisible());
    QVERIFY(AllEnabled(f, true));
    QCOMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.BotPesqcomp));
    // Closing the name list also closes its query.
    if (names) QVERIFY(!s.dm().CompNome.active());
    // A pick list's ending, like a move, does not give the cancel role back to "&Fechar".
    QVERIFY(!widgets::IsCancel(f.BotFecharComp));
    QVERIFY(f.isVisible());
    QVERIFY(s.messages.shown.empty());
}

// QTEST_MAIN creates the application and runs each private slot as a test, each _data slot feeding
// its rows to the slot of the same name.
QTEST_MAIN(SearchTest)
#include "search_qtest.moc"
