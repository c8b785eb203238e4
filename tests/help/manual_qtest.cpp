// The Manual window on the offscreen platform with a real tutorial database
// in a temporary drive C: the geometry file, the pages of a subject, moving,
// adding and deleting pages, the 1000-character warning and the layout.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <filesystem>
#include <limits>
#include <memory>

#include "config/tutorial_geometry.h"
#include "data/tdm.h"
#include "help/form2.h"
#include "help/help_subject.h"
#include "netproxy/tcp_proxy.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "support/context_menu.h"
#include "support/database.h"
#include "support/tempdir.h"
#include "support/tutorial.h"
#include "support/typing.h"
#include "widgets/dbedit.h"
#include "widgets/dbmemo.h"
#include "widgets/windows1252.h"

using Pages = std::vector<std::pair<int, std::string>>;
// Pages holds pairs of page number and stored text. Both macros register custom types so that
// QTest::addColumn and QFETCH can carry them as data-driven columns.
Q_DECLARE_METATYPE(Pages)
Q_DECLARE_METATYPE(config::TutorialGeometry)

namespace {

using config::TutorialGeometry;

// Q turns UTF-8 literals into QString for widget texts. L turns them into the Latin-1 std::string
// that the tutorial database holds and that stored pages are compared with.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string L(const char* utf8) { return platform::Latin1(utf8); }

// These captions are what RightClick looks for in the text's context menu, so they must match the
// menu's entries exactly; onePageThenAddedPageTwo also checks that the menu holds just these two,
// in this order.
const QString kAdd = Q("Incluir nova página");
const QString kDelete = Q("Excluir página corrente");

// Drive C in a temporary folder with the tutorial database, the data module
// whose tutorial connection reaches it, and the recorder of what the user is told.
struct Installation {
    // Members are built in declaration order and destroyed in reverse. The temporary folder
    // therefore outlives everything else here, and the drive C variable is set before tutorial and
    // dm exist and is restored only after they are gone.
    testsupport::TempDir dir;
    testsupport::ScopedEnv driveC{"MIRANTEX_DRIVE_C", dir.file("c")};
    testsupport::TutorialDatabase tutorial;
    platform::MessageRecorder messages;
    data::TDM dm;  // detaches before the database is dropped

    // Tests write the geometry file here before Open and read it back after close() to see what
    // the window stored.
    std::string geometryFile() const { return dir.file("c/mirantex/tutorial.ini"); }
};

// A Manual window opened on a subject as "Ajuda" opens it, once its
// activation has run.
std::unique_ptr<help::TForm2> Open(Installation& inst, const std::string& subject) {
    // The subject is set before the window is built, so its activation filters the pages on it.
    help::SetHelpSubject(subject);
    auto window = std::make_unique<help::TForm2>(&inst.dm);
    // With delete-on-close off, the unique_ptr alone owns the window, and tests can still query it
    // after close(), as isVisible() is queried after closing.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    // The results of both waits are not checked here; each test's own assertions on messages,
    // pages and geometry fail instead when the window did not come up.
    [[maybe_unused]] const bool up = QTest::qWaitForWindowActive(window.get());
    // Activation ends with the pages open, or with a message.
    [[maybe_unused]] const bool activated =
        QTest::qWaitFor([&] { return inst.dm.Tutorial.active() || !inst.messages.shown.empty(); });
    return window;
}

// Where the window shows a geometry: brought onto its screen (the test
// screen is 800 pixels wide, so the defaults' right edge at 813 moves in).
QRect OnScreen(const QWidget& w, const TutorialGeometry& read) {
    // The available area and the stored values go through the same FitTutorialGeometry, so the
    // expected rectangle is the fitted one rather than the raw file values.
    const QRect area = w.screen()->availableGeometry();
    const TutorialGeometry g =
        config::FitTutorialGeometry(read, {area.left(), area.top(), area.width(), area.height()});
    return QRect(g.left, g.top, g.width, g.height);
}

// PAGINA is the current row's page number; tests use it to see which page the buttons or the menu
// moved to.
int CurrentPage(Installation& inst) { return static_cast<int>(inst.dm.Tutorial.fieldByName("PAGINA").asInteger()); }

// Clicks into the page text, at its end, to type there.
void ClickIntoText(help::TForm2& w) {
    // The click at (5,5) gives the text box the focus, and Ctrl+End puts the cursor after the last
    // character, so typed text is appended to the page.
    QTest::mouseClick(w.DBRichEdit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(w.DBRichEdit1, Qt::Key_End, Qt::ControlModifier);
}

std::string PageText(help::TForm2& w) { return w.DBRichEdit1->text(); }

}  // namespace

class ManualWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The first group of tests covers the geometry file and the layout, the middle group moving,
    // adding and deleting pages, and the last group the length warning and failures at close.
    void noGeometryFileCreatesItWithTheDefaults();
    void heightLineAloneKeepsTheOtherDefaults();
    void valueThatIsNotAnIntegerStopsTheActivation();
    void layoutFollowsTheWidth_data();
    void layoutFollowsTheWidth();
    void geometryBeyondTheScreenIsBroughtOntoIt_data();
    void geometryBeyondTheScreenIsBroughtOntoIt();
    void subjectWithoutPagesStoresPageOneOnClose();
    void subjectWithApostrophe();
    void pageButtonsMoveAndStoreChangedPages();
    void onePageThenAddedPageTwo();
    void numberingAfterDeletion_data();
    void numberingAfterDeletion();
    void typingIntoNewPageThenAddingStoresBoth();
    void deletingTheLastPageThenDeletingAgain();
    void typingAfterTheLastPageWasDeletedKeepsTheText();
    void characterCountAndWarning_data();
    void characterCountAndWarning();
    void unwritableGeometryFileAtClose();
    void pageTheServerDoesNotTakeIsToldAtClose();
};

// Without a geometry file, opening writes one with the default values and no message. The window
// gets the default frame and only a close button.
void ManualWindowTest::noGeometryFileCreatesItWithTheDefaults() {
    Installation inst;
    QVERIFY(!std::filesystem::exists(inst.geometryFile()));
    auto w = Open(inst, "GERAL");
    QVERIFY(inst.messages.shown.empty());
    QCOMPARE(testsupport::ReadFile(inst.geometryFile()), config::TutorialGeometryText(TutorialGeometry{}));
    // QTRY_COMPARE keeps running the event loop until the frame matches, since the geometry may
    // settle only after the window is shown.
    QTRY_COMPARE(w->frameGeometry(), OnScreen(*w, TutorialGeometry{}));
    QCOMPARE(w->windowTitle(), Q("Manual do MIRANTEX"));
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void ManualWindowTest::heightLineAloneKeepsTheOtherDefaults() {
    Installation inst;
    testsupport::WriteFile(inst.geometryFile(), "ALTURA................: 400\r\n");
    auto w = Open(inst, "GERAL");
    QVERIFY(inst.messages.shown.empty());
    // Only the height is read from the file, so the others stay at the defaults. The fields are
    // ordered top, left, height, width, so this is top 200, left 300, height 400, width 513.
    QTRY_COMPARE(w->frameGeometry(), OnScreen(*w, TutorialGeometry{200, 300, 400, 513}));
    // The user moves the window; closing writes all six lines.
    w->move(40, 7);
    QTRY_COMPARE(w->frameGeometry().topLeft(), QPoint(40, 7));
    w->close();
    // After move(40, 7), x is 40 and y is 7, so the stored geometry begins with top 7, then left
    // 40; the height of 400 read from the file is kept.
    QCOMPARE(testsupport::ReadFile(inst.geometryFile()), config::TutorialGeometryText(TutorialGeometry{7, 40, 400, 513}));
}

// A page exists, so the empty text and subject below show that no page was loaded once the
// geometry value failed.
void ManualWindowTest::valueThatIsNotAnIntegerStopsTheActivation() {
    Installation inst;
    inst.tutorial.addPage("GERAL", 1, "Primeira");
    testsupport::WriteFile(inst.geometryFile(), "LARGURA...............: 6x0\r\nALTURA................: 300\r\n");
    auto w = Open(inst, "GERAL");
    // There is exactly one message: the conversion error, two CRs, then the key and the file that
    // held the bad value.
    QCOMPARE(inst.messages.texts(),
             std::vector<std::string>{"'6x0' is not a valid integer value\r\r" +
                                      L("Valor inválido em \"LARGURA\" do arquivo c:\\mirantex\\Tutorial.ini.")});
    // No page and no geometry applied: the window stays as it was shown.
    QVERIFY(!inst.dm.Tutorial.active());
    QVERIFY(w->DBRichEdit1->toPlainText().isEmpty());
    QVERIFY(w->DBEdit1->text().isEmpty());
    const QRect shown = w->frameGeometry();
    // The ALTURA line of 300 that follows the bad width was not applied either.
    QVERIFY(shown.height() != 300);
    // Closing rewrites the file with the window's own, valid values.
    w->close();
    // The stored values come from the frame the window actually had, in the order top, left,
    // height, width.
    QCOMPARE(testsupport::ReadFile(inst.geometryFile()),
             config::TutorialGeometryText(TutorialGeometry{shown.top(), shown.left(), shown.height(), shown.width()}));
}

// For each width, half sets the button widths and the left edge of the second button.
void ManualWindowTest::layoutFollowsTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("half");
    // Half of an odd width goes to the even neighbour.
    QTest::newRow("513 gives 256") << 513 << 272 << 256;
    QTest::newRow("515 gives 258") << 515 << 272 << 258;
    QTest::newRow("even 600") << 600 << 350 << 300;
}

void ManualWindowTest::layoutFollowsTheWidth() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, half);
    Installation inst;
    // The file places the window at top 100 and left 100 with the row's size, so the window is not
    // moved or resized by the fit.
    testsupport::WriteFile(inst.geometryFile(), config::TutorialGeometryText(TutorialGeometry{100, 100, height, width}));
    auto w = Open(inst, "GERAL");
    QTRY_COMPARE(w->frameGeometry().size(), QSize(width, height));
    QCOMPARE(w->DBRichEdit1->size(), QSize(width - 24, height - 130));
    QCOMPARE(w->DBEdit1->width(), width - 24);
    QCOMPARE(w->BitBtn2->geometry().topLeft(), QPoint(2, height - 60));
    QCOMPARE(w->BitBtn2->width(), half - 11);
    QCOMPARE(w->BitBtn1->geometry().topLeft(), QPoint(half - 8, height - 60));
    QCOMPARE(w->BitBtn1->width(), half - 11);
    // The buttons carry an arrow and no caption.
    QVERIFY(w->BitBtn1->text().isEmpty());
    QVERIFY(!w->BitBtn1->icon().isNull());
}

// Each row is a geometry file no screen could show.
void ManualWindowTest::geometryBeyondTheScreenIsBroughtOntoIt_data() {
    QTest::addColumn<TutorialGeometry>("read");
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Each value is at an end of the int range: the left plus the width lies outside int in the
    // most positive row, and the size is negative in the most negative one.
    QTest::newRow("all most negative") << TutorialGeometry{kMin, kMin, kMin, kMin};
    QTest::newRow("all most positive") << TutorialGeometry{kMax, kMax, kMax, kMax};
    QTest::newRow("far edges, usual size") << TutorialGeometry{kMax, kMin, 272, 513};
    // A zero size must still end at least at kTutorialMinimumWidth by kTutorialMinimumHeight, and
    // a left of -5000 has to move right onto the screen.
    QTest::newRow("zero size off the left") << TutorialGeometry{100, -5000, 0, 0};
}

// Values of another screen or of a hand edit, down to the ends of the int
// range: the window opens whole on this screen, and the page shows.
void ManualWindowTest::geometryBeyondTheScreenIsBroughtOntoIt() {
    QFETCH(TutorialGeometry, read);
    Installation inst;
    inst.tutorial.addPage("GERAL", 1, "Primeira");
    testsupport::WriteFile(inst.geometryFile(), config::TutorialGeometryText(read));
    auto w = Open(inst, "GERAL");
    QVERIFY(inst.messages.shown.empty());
    QCOMPARE(PageText(*w), std::string("Primeira"));
    const QRect screen = w->screen()->availableGeometry();
    // On failure, the message prints the frame as left,top widthxheight.
    QTRY_VERIFY2(screen.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(w->frameGeometry().left())
                                                                     .arg(w->frameGeometry().top())
                                                                     .arg(w->frameGeometry().width())
                                                                     .arg(w->frameGeometry().height())));
    QVERIFY(w->frameGeometry().width() >= config::kTutorialMinimumWidth);
    QVERIFY(w->frameGeometry().height() >= config::kTutorialMinimumHeight);
    // The layout follows the fitted size: the page box is inside the window.
    QVERIFY(w->DBRichEdit1->width() > 0 && w->DBRichEdit1->height() > 0);
    // BitBtn1 lying inside the window's rect shows that the buttons were placed for the fitted
    // size.
    QVERIFY(w->rect().contains(w->BitBtn1->geometry()));
    // Closing stores where the window really was.
    const QRect shown = w->frameGeometry();
    w->close();
    QCOMPARE(testsupport::ReadFile(inst.geometryFile()),
             config::TutorialGeometryText(TutorialGeometry{shown.top(), shown.left(), shown.height(), shown.width()}));
}

// A subject with no pages opens in insert mode, with the subject shown read-only and the focus
// already in the text.
void ManualWindowTest::subjectWithoutPagesStoresPageOneOnClose() {
    Installation inst;
    const std::string subject = L("FICHA TÉCNICA");
    auto w = Open(inst, subject);
    QVERIFY(inst.messages.shown.empty());
    QCOMPARE(inst.dm.Tutorial.state(), data::DataSetState::Insert);
    // DBEdit1 shows the Latin-1 subject as QString; ToWindows1252 turns it back into bytes so that
    // it can be compared with the subject passed in.
    QCOMPARE(widgets::ToWindows1252(w->DBEdit1->text()), subject);
    QVERIFY(w->DBEdit1->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->DBRichEdit1));
    // With no stored page, both page buttons are disabled.
    QVERIFY(!w->BitBtn1->isEnabled());
    QVERIFY(!w->BitBtn2->isEnabled());
    QVERIFY(inst.tutorial.pages(subject).empty());  // not stored before it is posted
    w->close();
    // Closing posts the empty row as page 1 of the subject and closes the dataset.
    QCOMPARE(inst.tutorial.pages(subject), (Pages{{1, ""}}));
    QVERIFY(!inst.dm.Tutorial.active());
}

// The subject contains an apostrophe, and the table also holds another subject.
void ManualWindowTest::subjectWithApostrophe() {
    Installation inst;
    const std::string subject = L("ÁGUA D'ALHO");
    inst.tutorial.addPage(subject, 1, "Uma");
    inst.tutorial.addPage("OUTRO", 1, "Outra");
    auto w = Open(inst, subject);
    QVERIFY(inst.messages.shown.empty());
    // Only this subject's page is shown.
    QCOMPARE(PageText(*w), std::string("Uma"));
    testsupport::RightClick(w->DBRichEdit1, kAdd);
    QVERIFY(inst.messages.shown.empty());
    // Adding a page stores page 2 under this subject; the other subject's page is left alone.
    QCOMPARE(inst.tutorial.pages(subject), (Pages{{1, "Uma"}, {2, ""}}));
    w->close();
}

// BitBtn1 moves to the next page and BitBtn2 to the previous one, as the clicks below show.
void ManualWindowTest::pageButtonsMoveAndStoreChangedPages() {
    Installation inst;
    inst.tutorial.addPage("GERAL", 1, "Um");
    inst.tutorial.addPage("GERAL", 2, "Dois");
    auto w = Open(inst, "GERAL");
    QVERIFY(w->BitBtn1->isEnabled());
    QVERIFY(w->BitBtn2->isEnabled());
    QCOMPARE(PageText(*w), std::string("Um"));
    // An unchanged page is not written back: another workstation's change stays.
    inst.tutorial.addPage("GERAL", 3, "Tres");
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);  // at the first page: stays
    QCOMPARE(CurrentPage(inst), 1);
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    QCOMPARE(CurrentPage(inst), 2);
    QCOMPARE(PageText(*w), std::string("Dois"));
    ClickIntoText(*w);
    testsupport::Type(w->DBRichEdit1, Q(" e meio"));
    // The move stores page 2 with " e meio" appended, then shows page 1.
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);  // the changed page is stored before the move
    QCOMPARE(CurrentPage(inst), 1);
    QCOMPARE(PageText(*w), std::string("Um"));
    QCOMPARE(inst.tutorial.pages("GERAL"), (Pages{{1, "Um"}, {2, "Dois e meio"}, {3, "Tres"}}));
    QVERIFY(inst.messages.shown.empty());
    w->close();
}

// With a single page both buttons are disabled; adding page 2 through the menu enables them and
// moves to the new, empty page.
void ManualWindowTest::onePageThenAddedPageTwo() {
    Installation inst;
    inst.tutorial.addPage("TABELA", 1, L("Só uma"));
    auto w = Open(inst, "TABELA");
    QVERIFY(!w->BitBtn1->isEnabled());
    QVERIFY(!w->BitBtn2->isEnabled());
    const testsupport::MenuSeen menu = testsupport::RightClick(w->DBRichEdit1, kAdd);
    QCOMPARE(menu.entries, QStringList({kAdd, kDelete}));
    QVERIFY(w->BitBtn1->isEnabled());
    QVERIFY(w->BitBtn2->isEnabled());
    QCOMPARE(CurrentPage(inst), 2);
    QVERIFY(w->DBRichEdit1->toPlainText().isEmpty());
    // Stored at once, before the window closes.
    QCOMPARE(inst.tutorial.pages("TABELA"), (Pages{{1, L("Só uma")}, {2, ""}}));
    QVERIFY(inst.messages.shown.empty());
    w->close();
}

// The rows delete a page and then add one. The new number is the highest stored page plus one, so
// a number that was deleted at the end is given again, while gaps stay.
void ManualWindowTest::numberingAfterDeletion_data() {
    QTest::addColumn<Pages>("stored");
    QTest::addColumn<int>("nextClicks");  // to the page deleted
    QTest::addColumn<Pages>("afterDelete");
    QTest::addColumn<Pages>("afterAdd");
    // Two clicks from page 1 reach page 3. After deleting it, the highest page is 2, so the added
    // page is 3.
    QTest::newRow("last of 1 2 3 deleted, its number given again")
        << Pages{{1, "a"}, {2, "b"}, {3, "c"}} << 2 << Pages{{1, "a"}, {2, "b"}}
        << Pages{{1, "a"}, {2, "b"}, {3, ""}};
    // One click reaches page 2. After deleting it, the highest page is 4, so the added page is 5
    // and pages 2 and 3 stay missing.
    QTest::newRow("2 of 1 2 4 deleted, the gaps stay")
        << Pages{{1, "a"}, {2, "b"}, {4, "d"}} << 1 << Pages{{1, "a"}, {4, "d"}}
        << Pages{{1, "a"}, {4, "d"}, {5, ""}};
}

void ManualWindowTest::numberingAfterDeletion() {
    QFETCH(Pages, stored);
    QFETCH(int, nextClicks);
    QFETCH(Pages, afterDelete);
    QFETCH(Pages, afterAdd);
    Installation inst;
    for (const auto& [page, text] : stored) inst.tutorial.addPage("NAVEGADOR", page, text);
    auto w = Open(inst, "NAVEGADOR");
    for (int i = 0; i < nextClicks; ++i) QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    // The deletion is checked right after the menu click, so it must take effect without any
    // dialog in between.
    testsupport::RightClick(w->DBRichEdit1, kDelete);  // no confirmation asked
    QCOMPARE(inst.tutorial.pages("NAVEGADOR"), afterDelete);
    testsupport::RightClick(w->DBRichEdit1, kAdd);
    QCOMPARE(inst.tutorial.pages("NAVEGADOR"), afterAdd);
    // The current page is the one just added, the last entry of afterAdd.
    QCOMPARE(CurrentPage(inst), afterAdd.back().first);
    QVERIFY(inst.messages.shown.empty());
    w->close();
}

// A subject with no pages: the text typed into the unsaved first page is posted as page 1 when
// adding creates page 2.
void ManualWindowTest::typingIntoNewPageThenAddingStoresBoth() {
    Installation inst;
    const std::string subject = L("SINÔNIMOS");
    auto w = Open(inst, subject);
    ClickIntoText(*w);
    testsupport::Type(w->DBRichEdit1, Q("Página nova\nação"));
    testsupport::RightClick(w->DBRichEdit1, kAdd);
    // The text as the user sees it, in Latin-1, the line break as CR LF.
    QCOMPARE(inst.tutorial.pages(subject), (Pages{{1, L("Página nova\r\nação")}, {2, ""}}));
    QCOMPARE(CurrentPage(inst), 2);
    // After the menu action the focus is back in the text, so typing can go on in the new page.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->DBRichEdit1));
    QVERIFY(w->BitBtn1->isEnabled());
    QVERIFY(inst.messages.shown.empty());
    w->close();
}

// Deleting the only page leaves the subject empty with no message. A second deletion then fails,
// and the data set's error is shown as the only message.
void ManualWindowTest::deletingTheLastPageThenDeletingAgain() {
    Installation inst;
    inst.tutorial.addPage("PESQUISAR", 1, "Uma");
    auto w = Open(inst, "PESQUISAR");
    testsupport::RightClick(w->DBRichEdit1, kDelete);
    QVERIFY(inst.tutorial.pages("PESQUISAR").empty());
    QVERIFY(inst.messages.shown.empty());
    QVERIFY(!w->BitBtn1->isEnabled());
    testsupport::RightClick(w->DBRichEdit1, kDelete);
    QCOMPARE(inst.messages.texts(), std::vector<std::string>{"Cannot perform this operation on an empty dataset"});
    w->close();
}

// The single page is numbered 3.
void ManualWindowTest::typingAfterTheLastPageWasDeletedKeepsTheText() {
    Installation inst;
    inst.tutorial.addPage("PESQUISAR", 3, "Uma");
    auto w = Open(inst, "PESQUISAR");
    testsupport::RightClick(w->DBRichEdit1, kDelete);
    QVERIFY(inst.tutorial.pages("PESQUISAR").empty());
    // What is typed now becomes a page of the subject, numbered from the
    // highest stored one, instead of a row without subject the close drops.
    ClickIntoText(*w);
    testsupport::Type(w->DBRichEdit1, Q("Texto novo"));
    QCOMPARE(widgets::ToWindows1252(w->DBEdit1->text()), std::string("PESQUISAR"));
    w->close();
    // No page was left to number from, so the typed text becomes page 1 rather than 4.
    QCOMPARE(inst.tutorial.pages("PESQUISAR"), (Pages{{1, "Texto novo"}}));
    QCOMPARE(inst.messages.texts(), std::vector<std::string>{});
}

// The tooltip shows the count of characters. The warning and a beep start at the 1001st character,
// and the page is stored cut to 1000 Latin-1 bytes.
void ManualWindowTest::characterCountAndWarning_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QByteArray>("stored");  // Latin-1
    const QString thousand(1000, QLatin1Char('x'));
    QTest::newRow("1000 characters, stored whole") << thousand << false << "1000" << QByteArray(1000, 'x');
    QTest::newRow("the 1001st character warns and is cut")
        << thousand + "y" << true << "1001" << QByteArray(1000, 'x');
    // Here 999 characters plus a line break counting two make 1001. Of the stored CR LF, only the
    // CR fits as the 1000th byte.
    QTest::newRow("a line break counts two")
        << QString(999, QLatin1Char('x')) + "\n" << true << "1001" << QByteArray(999, 'x') + "\r";
}

void ManualWindowTest::characterCountAndWarning() {
    QFETCH(QString, typed);
    QFETCH(bool, warned);
    QFETCH(QString, hint);
    QFETCH(QByteArray, stored);
    Installation inst;
    auto w = Open(inst, "CUSTO");
    ClickIntoText(*w);
    testsupport::Type(w->DBRichEdit1, typed);
    // The tooltip holds the character count as the user sees it.
    QCOMPARE(w->DBRichEdit1->toolTip(), hint);
    QCOMPARE(w->Aviso->isVisible(), warned);
    // A warning is given together with at least one recorded beep.
    QCOMPARE(inst.messages.beeps > 0, warned);
    if (warned) {
        QCOMPARE(w->Aviso->text().split(QLatin1Char('\n')),
                 QStringList({Q("PROBLEMA:"), Q("Foi ultrapassado o limite de"), Q("1000 caracteres por página."),
                              Q("O texto excedente não será"), Q("gravado no tutorial."), Q("SOLUÇAO:"),
                              Q("Crie uma nova página e "), Q("cole nela o texto excedente.")}));
        // Taking the last character back hides the warning again.
        QTest::keyClick(w->DBRichEdit1, Qt::Key_Backspace);
        QVERIFY(!w->Aviso->isVisible());
        // Backspace removes the whole line break, so the count drops by two from 1001 to 999, or
        // by one to 1000 after the y.
        QCOMPARE(w->DBRichEdit1->toolTip(), typed.endsWith(QLatin1Char('\n')) ? Q("999") : Q("1000"));
        // Typing the removed character again crosses the limit once more and shows the warning
        // again.
        testsupport::Type(w->DBRichEdit1, typed.right(1));
        QVERIFY(w->Aviso->isVisible());
    }
    w->close();
    const Pages pages = inst.tutorial.pages("CUSTO");
    // Closing stores the subject's single page, cut as the row says.
    QCOMPARE(pages.size(), size_t{1});
    QCOMPARE(QByteArray::fromStdString(pages[0].second), stored);
}

// A page is typed and the geometry file is then made unwritable, all before close.
void ManualWindowTest::unwritableGeometryFileAtClose() {
    Installation inst;
    auto w = Open(inst, "GERAL");
    QVERIFY(std::filesystem::exists(inst.geometryFile()));
    ClickIntoText(*w);
    testsupport::Type(w->DBRichEdit1, Q("Texto"));
    // A folder now stands where the file was: it cannot be written.
    std::filesystem::remove(inst.geometryFile());
    std::filesystem::create_directories(inst.geometryFile());
    w->close();
    // The close still completes and hides the window, even though the geometry could not be
    // written.
    QVERIFY(!w->isVisible());
    // There is exactly one message, built for EISDIR. The next comparison pins its Latin-1
    // wording, with a single CR between its two sentences.
    QCOMPARE(inst.messages.texts(), std::vector<std::string>{config::GeometryNotWrittenMessage(EISDIR)});
    QCOMPARE(inst.messages.texts().front(),
             L("Não foi possível gravar o arquivo c:\\mirantex\\Tutorial.ini (existe uma pasta com esse nome).\r"
               "A posição e o tamanho do Manual não foram guardados."));
    // The page was stored all the same, and the pages are closed.
    QCOMPARE(inst.tutorial.pages("GERAL"), (Pages{{1, "Texto"}}));
    QVERIFY(!inst.dm.Tutorial.active());
}

// This test needs a server database and is skipped, with the reason given, when one cannot be
// created.
void ManualWindowTest::pageTheServerDoesNotTakeIsToldAtClose() {
    // The tutorial database on the server, reached through a network that
    // is pulled while a page is being written.
    std::string reason;
    auto server = testsupport::ServerDatabase::createOrSkipReason(reason, {"tutorial.sql"});
    if (!server) QSKIP(reason.c_str());
    // The server is seeded with page 1 of GERAL before the window opens on it.
    server->attach().execute("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values ('GERAL', 1, 'Uma')", {});
    netproxy::TcpProxy proxy;
    Installation inst;
    // The data module's connection goes through the proxy, so proxy.cut() cuts it off from the
    // server while the server keeps running.
    inst.dm.SQLConnection1.params().database = proxy.through(server->location());
    auto w = Open(inst, "GERAL");
    QVERIFY(inst.messages.shown.empty());
    ClickIntoText(*w);
    QTest::keyClicks(w->DBRichEdit1, " mais");
    // The network is cut after typing and before close, so the write of the changed page at close
    // is what fails.
    proxy.cut();
    w->close();
    QCOMPARE(inst.messages.shown.size(), size_t{1});
    const std::string told = inst.messages.shown.front().text;
    const std::string expected =
        L("Não foi possível gravar no servidor as alterações do assunto \"GERAL\" do Manual, páginas \"1\". "
          "Elas foram descartadas.\r\rErro: Não foi possível comunicar com o servidor");
    // Only the start of the message is fixed. rfind(expected, 0) == 0 accepts any text after it.
    QVERIFY2(told.rfind(expected, 0) == 0, told.c_str());
    QVERIFY(!inst.dm.Tutorial.active());
    // Nothing half-stored: the page is as it was.
    fb::Attachment other = server->attach();
    fb::Transaction tx(other);
    fb::Statement pages(tx, "select PAGINA, TEXTO from TUTORIAL");
    pages.open();
    QVERIFY(pages.fetch());
    QCOMPARE(pages.integer(0), int64_t{1});
    QCOMPARE(std::string(pages.text(1)), std::string("Uma"));
    QVERIFY(!pages.fetch());
    pages.closeCursor();
    // The commit ends the read-only transaction before the attachment goes out of scope.
    tx.commit();
}

// QTEST_MAIN creates the application object and runs the slots in the order they are declared; the
// .moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(ManualWindowTest)
#include "manual_qtest.moc"
