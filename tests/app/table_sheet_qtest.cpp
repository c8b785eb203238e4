// The table of components and the technical sheet, used as a pharmacist uses
// them: real clicks on the real buttons, keys typed into the real grid and
// memo, on a real embedded main database.
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "app/program.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/installation.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbmemo.h"
#include "widgets/dbnavigator.h"
#include "widgets/hooks.h"
#include "widgets/windows1252.h"

using testsupport::IniLine;
using testsupport::Installation;

namespace {

// Alphabetical names, so the description order and the code order 000001 to 000005 agree.
const char* const kNames[] = {"Aconitum napellus", "Belladonna", "Calendula", "Drosera", "Euphrasia"};

// Five components, in description order with codes 000001 to 000005; the
// second has a synonym and two CH lots; MARIA (password 1) may log in.
void FillRegistry(Installation& inst) {
    // Codes are built as "00000" plus one digit, which only holds for up to nine rows.
    for (int i = 0; i < 5; ++i)
        inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, 'HOM', 'gts')",
                     {"00000" + std::to_string(i + 1), std::string(kNames[i])});
    // Only component 000002 gets a synonym and CH lots. Moving in the table and deleting it both
    // check that these follow it.
    inst.execute("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Beladona', '000002', 'HOM')");
    inst.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE) values ('000002', 6, 'B6')");
    inst.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE) values ('000002', 30, 'B30')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
}

std::string Settings() { return IniLine("IP DO SERVIDOR CENTRAL.........................:", ""); }

// The registry's installation, filled before the program starts; extra: a
// statement run after the common rows.
struct FilledInstallation {
    // FilledInstallation is listed before IdentifiedProgram in Identified's bases, so these rows
    // are inserted before the program starts.
    explicit FilledInstallation(const std::string& extra) : inst(Settings()) {
        FillRegistry(inst);
        // Runs extra only when it is given; the large-table test passes its execute block here.
        if (!extra.empty()) inst.execute(extra);
    }
    Installation inst;
};

// Started and identified as MARIA, on the first component.
struct Identified : FilledInstallation, apptest::IdentifiedProgram {
    // f and c are bound after both bases exist, so program.form and program.dm are already built.
    explicit Identified(const std::string& extra = {})
        : FilledInstallation(extra), IdentifiedProgram(inst), f(program.form), c(program.dm->Componentes) {
        // Replaces the confirmation dialog. Each question is recorded, and the current value of
        // answer is returned when the question is asked, so a test may set answer just before the
        // key that asks.
        widgets::SetConfirm([this](const std::string& question) {
            questions.push_back(question);
            return answer;
        });
    }
    // Resets the hook so a later test never calls into this destroyed object.
    ~Identified() { widgets::SetConfirm(nullptr); }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // "&Tabela", until the table's grid has the focus.
    bool openTable() {
        click(f.botgradecomp);
        // Returns false if the grid never gets the focus within qWaitFor's timeout; callers wrap
        // the call in QVERIFY.
        return QTest::qWaitFor([this] { return f.table.GradeComponentes->hasFocus(); });
    }
    // "Fic&ha Técnica", until the sheet has the focus.
    bool openSheet() {
        click(f.BotFichaTec);
        // The memo DBFichaTec having the focus marks the sheet as ready for typing.
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == f.sheet.DBFichaTec; });
    }
    // The five buttons that tests expect to go off together while a panel is open.
    std::vector<QPushButton*> commandButtons() const {
        return {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos};
    }
    // True only if every button's enabled state equals enabled, so a single button in the wrong
    // state fails the check.
    bool commandButtonsEnabled(bool enabled) const {
        for (QPushButton* b : commandButtons())
            if (b->isEnabled() != enabled) return false;
        return true;
    }
    // The current Componentes field as a string, in the record set's bytes.
    std::string current(const char* field) { return c.fieldByName(field).asString(); }

    app::TFormCadCaps& f;
    data::RecordSet& c;
    // Questions asked through the confirm hook, in order.
    std::vector<std::string> questions;
    // What the hook answers, true (OK) by default.
    bool answer = true;
};

// Types text key by key, accented letters included (QTest::keyClicks takes
// plain ASCII only).
void Type(QWidget* w, const QString& text) {
    // The key code is the upper-case code point, which is right for letters. The text argument
    // carries the real character, accents included, and that is what the widget receives.
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), {});
}

// The background of a row of the table as drawn: a pixel of its empty
// "Validade" cell.
QColor RowBackground(widgets::DBGrid* grid, int row) {
    // Renders the viewport into an image so colours are read as drawn, not from the palette.
    const QImage image = grid->viewport()->grab().toImage();
    // Column 5, "Validade", is empty in these rows, so the sampled pixel shows the background and
    // no text.
    const QRect cell = grid->visualRect(grid->model()->index(row, 5));
    // Four pixels in from the cell's right edge, at mid height, away from the grid lines.
    return image.pixelColor(cell.right() - 4, cell.center().y());
}

}  // namespace

class TableAndSheetTest : public QObject {
    Q_OBJECT
private slots:
    void theTableOpensOverTheRecordPanel();
    void evenRowsAreTinted_data();
    void evenRowsAreTinted();
    void movingInTheTableMovesTheRegistry();
    void theTableRefusesEditing();
    void aTableOf50000DrawsOnlyTheRowsInView();
    void ctrlDeleteInTheTable_data();
    void ctrlDeleteInTheTable();
    void openingTheSheetEditsTheComponent();
    void escapeAtOncePostsTheComponentUnchanged();
    void aTypedSheetIsStored();
    void aLongPastedSheetIsStoredByteForByte();
    void anInsertStaysAnInsertAndSalvarPostsIt();
    void aRefusedPostClosesTheSheetWithoutAMessageOfItsOwn();
    void aChangeTheServerRefusesIsTold();
};

void TableAndSheetTest::theTableOpensOverTheRecordPanel() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    QVERIFY(!f.table.pnlTabelaComp->isVisible());
    s.click(f.botgradecomp);
    QVERIFY(f.table.pnlTabelaComp->isVisible());
    // The table is a child of the record panel, drawn over it, not a separate window.
    QCOMPARE(f.table.pnlTabelaComp->parentWidget(), static_cast<QWidget*>(f.PainelComponentes));
    QCOMPARE(f.table.pnlTabelaComp->geometry(), QRect(5, 79, 769, 483));
    QVERIFY(s.commandButtonsEnabled(false));
    QVERIFY(!f.DBNavigator1->isEnabled());
    // The cost field stays disabled, as it is in browse mode.
    QVERIFY(!f.DBEdit2->isEnabled());  // browse field state
    QCOMPARE(f.table.LabelTabelaComp->text(), QString::fromUtf8("Tabela de Matérias Primas Homeopáticas"));
    QCOMPARE(f.table.BitBtn13->text(), QString::fromUtf8("&Fechar Tabela de Componentes"));
    QAbstractItemModel* model = f.table.GradeComponentes->model();
    QStringList titles;
    for (int i = 0; i < model->columnCount(); ++i) titles << model->headerData(i, Qt::Horizontal).toString();
    // The first title starts with a space.
    QCOMPARE(titles, (QStringList{QString::fromUtf8(" Descrição"), QString::fromUtf8("Código"), "Custo Unit R$",
                                  "Unidade", "Fornecedor", "Validade"}));
    // Five rows; row index 2 is Calendula, code 000003.
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Calendula"));
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("000003"));
    QVERIFY(f.table.GradeComponentes->verticalHeader()->isVisible());  // the row indicator
    QCOMPARE(f.table.GradeComponentes->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QVERIFY(f.table.GradeComponentes->showGrid());
    // A click selects a whole row.
    QCOMPARE(f.table.GradeComponentes->selectionBehavior(), QAbstractItemView::SelectRows);
}

// Current on an even record (4) and on an odd one (3), so each colour rule is seen both on the
// current row and off it.
void TableAndSheetTest::evenRowsAreTinted_data() {
    QTest::addColumn<int>("current");  // record number of the current row
    QTest::newRow("fourth row current") << 4;
    QTest::newRow("third row current") << 3;
}

void TableAndSheetTest::evenRowsAreTinted() {
    QFETCH(int, current);
    Identified s;
    widgets::DBGrid* grid = s.f.table.GradeComponentes;
    QVERIFY(s.openTable());
    // Starts on record 1, so current - 1 presses of Down reach it; for 4 that is three presses.
    for (int i = 1; i < current; ++i) QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(s.c.recNo(), current);
    const QPalette& p = grid->palette();
    const QColor paleYellow(255, 255, 151);
    struct Row {
        int recNo;
        QColor background;
    };
    // Even rows in the tool-tip colour, the current even row pale yellow;
    // odd rows as the grid draws them, the current one selected.
    std::vector<Row> expected;
    for (int recNo = 1; recNo <= 5; ++recNo) {
        // With current = 4: record 4 is pale yellow, record 2 uses ToolTipBase, and records 1, 3
        // and 5 use Base. With current = 3, record 3 uses the active Highlight instead.
        const bool even = recNo % 2 == 0, isCurrent = recNo == current;
        const QColor colour = even ? (isCurrent ? paleYellow : p.color(QPalette::ToolTipBase))
                                   : (isCurrent ? p.color(QPalette::Active, QPalette::Highlight) : p.color(QPalette::Base));
        expected.push_back({recNo, colour});
    }
    for (const Row& row : expected)
        QCOMPARE(RowBackground(grid, row.recNo - 1), row.background);
    // The tint needs a colour of its own to be seen.
    QVERIFY(p.color(QPalette::ToolTipBase) != p.color(QPalette::Base));
}

void TableAndSheetTest::movingInTheTableMovesTheRegistry() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    data::TDM& dm = *s.program.dm;
    QVERIFY(s.openTable());
    // One row down from 000001 makes 000002, the component with lots, current in the whole
    // registry.
    QTest::keyClick(f.table.GradeComponentes, Qt::Key_Down);
    QCOMPARE(s.current("CODIGO"), std::string("000002"));
    // Its synonyms and lots came with it.
    QCOMPARE(dm.CDS_HCH.recordCount(), 2);
    QCOMPARE(dm.Sinonimos.recordCount(), 1);
    // The CH potency grid shows the two lots B6 and B30.
    QCOMPARE(f.PotencyGrid(data::Scale::CH)->model()->rowCount(), 2);
    // A click on the fourth row.
    const QRect fourth = f.table.GradeComponentes->visualRect(f.table.GradeComponentes->model()->index(3, 0));
    // A real click at the centre of row index 3 selects 000004, which has no lots, so CDS_HCH
    // empties.
    QTest::mouseClick(f.table.GradeComponentes->viewport(), Qt::LeftButton, {}, fourth.center());
    QCOMPARE(s.current("CODIGO"), std::string("000004"));
    QCOMPARE(dm.CDS_HCH.recordCount(), 0);
    QTest::keyClick(f.table.GradeComponentes, Qt::Key_Up);
    QCOMPARE(s.current("CODIGO"), std::string("000003"));
    // Closing leaves the registry on that component.
    s.click(f.table.BitBtn13);
    QVERIFY(!f.table.pnlTabelaComp->isVisible());
    QCOMPARE(s.current("CODIGO"), std::string("000003"));
    QCOMPARE(f.DBEdit1->text(), QStringLiteral("Calendula"));
    // The focus returns to the description field DBEdit1, and the buttons and navigator come back
    // on.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.DBEdit1));
    QVERIFY(s.commandButtonsEnabled(true));
    QVERIFY(f.DBNavigator1->isEnabled());
    QVERIFY(!f.DBEdit2->isEnabled());
    QCOMPARE(s.c.state(), data::DataSetState::Browse);
    QVERIFY(s.messages.shown.empty());
}

void TableAndSheetTest::theTableRefusesEditing() {
    Identified s;
    widgets::DBGrid* grid = s.f.table.GradeComponentes;
    QVERIFY(s.openTable());
    // Typing, F2, Enter, Insert and a double click are all tried; none may open a cell editor,
    // change state or add a row.
    QTest::keyClicks(grid, "zz");
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QVERIFY(!grid->cellEditor());
    QCOMPARE(s.c.state(), data::DataSetState::Browse);
    QCOMPARE(s.c.recordCount(), 5);
    QCOMPARE(s.current("COMPONENTE"), std::string("Aconitum napellus"));
}

void TableAndSheetTest::aTableOf50000DrawsOnlyTheRowsInView() {
    // The execute block adds records 6 to 50000 with codes padded to six digits and names "Z" plus
    // the code, so all of them sort after the five common rows.
    Identified s(
        "execute block as declare i integer = 6; begin "
        "while (i <= 50000) do begin "
        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (lpad(:i, 6, '0'), 'Z' || lpad(:i, 6, '0'), 'HOM', 'gts'); "
        "i = i + 1; end end");
    app::TFormCadCaps& f = s.f;
    widgets::DBGrid* grid = f.table.GradeComponentes;
    // Which rows are drawn, watched through the table's own drawing rule.
    std::vector<int> drawn;
    // Records each record number the grid draws, then forwards to the table's own drawing rule so
    // the colours stay as they would be.
    grid->setDrawColumnCellHook([&](int recNo, bool selected, widgets::CellColours& colours) {
        drawn.push_back(recNo);
        f.table.GradeComponentesDrawColumnCell(recNo, selected, colours);
    });
    QVERIFY(s.openTable());
    QCOMPARE(grid->model()->rowCount(), 50000);
    // Whole rows that fit in the viewport, plus one for a partly shown row. For example, a height
    // of 400 and rows of 20 give 21.
    const int inView = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
    const int columns = grid->model()->columnCount();
    // Ctrl+End jumps to the last record, 50000 (Z050000).
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(s.c.recNo(), 50000);
    QCOMPARE(s.current("COMPONENTE"), std::string("Z050000"));
    drawn.clear();
    // Clearing and then grabbing forces one paint, so drawn holds only that paint's calls.
    grid->viewport()->grab();
    QVERIFY(!drawn.empty());
    // Each call is one cell, so a paint of the visible rows makes at most inView × columns calls;
    // more would mean rows outside the view were drawn.
    QVERIFY2(int(drawn.size()) <= inView * columns, qPrintable(QString::number(drawn.size())));
    // Every drawn record lies in the last inView records and the last record is among them.
    QVERIFY(*std::min_element(drawn.begin(), drawn.end()) > 50000 - inView);
    QCOMPARE(*std::max_element(drawn.begin(), drawn.end()), 50000);
    // The last row is even: pale yellow as the current row.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect last = grid->visualRect(grid->model()->index(49999, 5));
    // 50000 is even and current, so its empty Validade cell is pale yellow.
    QCOMPARE(image.pixelColor(last.right() - 4, last.center().y()), QColor(255, 255, 151));
}

void TableAndSheetTest::ctrlDeleteInTheTable_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TableAndSheetTest::ctrlDeleteInTheTable() {
    QFETCH(bool, ok);
    Identified s;
    widgets::DBGrid* grid = s.f.table.GradeComponentes;
    QVERIFY(s.openTable());
    QTest::keyClick(grid, Qt::Key_Down);
    // Set before the key because the hook reads answer when the question comes.
    s.answer = ok;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Ctrl+Delete asks exactly once, with that text.
    QCOMPARE(s.questions, std::vector<std::string>{"Delete record?"});
    const int left = ok ? 4 : 5;
    QCOMPARE(s.inst.count("select CODIGO from COMPONEN"), left);
    // 000002, the second row, is the one deleted or kept.
    QCOMPARE(s.inst.count("select CODIGO from COMPONEN where CODIGO = '000002'"), ok ? 0 : 1);
    // The component rules ran: its synonyms went with it.
    QCOMPARE(s.inst.count("select APELIDO from SINONIMO"), ok ? 0 : 1);
    QCOMPARE(grid->model()->rowCount(), left);
    // After the delete the registry moves on to 000003; on Cancel it stays on 000002.
    QCOMPARE(s.current("CODIGO"), std::string(ok ? "000003" : "000002"));
    QVERIFY(s.messages.shown.empty());
}

void TableAndSheetTest::openingTheSheetEditsTheComponent() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
    s.click(f.BotFichaTec);
    QVERIFY(f.sheet.PainelFichaTecnica->isVisible());
    QCOMPARE(f.sheet.PainelFichaTecnica->parentWidget(), static_cast<QWidget*>(f.PainelComponentes));
    QCOMPARE(f.sheet.PainelFichaTecnica->geometry(), QRect(89, 117, 685, 418));
    QCOMPARE(f.sheet.LabelFichaTecnica->text(), QString::fromUtf8("Ficha Técnica"));
    QCOMPARE(f.sheet.BotFecharFT->text(), QStringLiteral("Salvar"));
    // Opening the sheet puts the current component into Edit and turns off the five command
    // buttons.
    QCOMPARE(s.c.state(), data::DataSetState::Edit);
    QVERIFY(s.commandButtonsEnabled(false));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.sheet.DBFichaTec));
}

void TableAndSheetTest::escapeAtOncePostsTheComponentUnchanged() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    QVERIFY(s.openSheet());
    // Another workstation changes the cost meanwhile: the post refreshes the
    // record set and shows it; a cancel would not.
    s.inst.execute("update COMPONEN set CUSTOUNITR = 7.5 where CODIGO = '000001'");
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_Escape);
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
    QCOMPARE(s.c.state(), data::DataSetState::Browse);
    // Seeing 7.5 proves Escape posted and refreshed rather than cancelled.
    QCOMPARE(s.c.fieldByName("CUSTOUNITR").asFloat(), 7.5);
    QVERIFY(s.commandButtonsEnabled(true));
    QCOMPARE(s.inst.scalar("select COMPONENTE from COMPONEN where CODIGO = '000001'"), std::string("Aconitum napellus"));
    // An empty sheet is stored as an empty string.
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000001'"), std::string());
    QVERIFY(s.messages.shown.empty());
}

void TableAndSheetTest::aTypedSheetIsStored() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    QVERIFY(s.openSheet());
    // Type instead of keyClicks because the text has accented letters.
    Type(f.sheet.DBFichaTec, QString::fromUtf8("Ação: febre"));
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_Return);  // a new line, not the next control
    Type(f.sheet.DBFichaTec, QString::fromUtf8("Dose única"));
    s.click(f.sheet.BotFecharFT);
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
    QCOMPARE(s.c.state(), data::DataSetState::Browse);
    // Stored in Latin-1 with the memo's line break as CR LF.
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000001'"),
             platform::Latin1("Ação: febre\r\nDose única"));
    QVERIFY(s.messages.shown.empty());
    // Shown again on the next visit.
    s.click(f.BotFichaTec);
    // The memo shows the stored text with a plain LF line break.
    QCOMPARE(f.sheet.DBFichaTec->toPlainText(), QString::fromUtf8("Ação: febre\nDose única"));
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_Escape);
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
}

void TableAndSheetTest::aLongPastedSheetIsStoredByteForByte() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    // 200,000 characters of accented lines, pasted as the clipboard has them.
    QString line = QString::fromUtf8("Matéria médica — ação, dinamização, pó, çãõ ÀÉÎÕÜ ");
    QString text;
    while (text.size() < 200000) text += line + QString::number(text.size()) + QLatin1Char('\n');
    text.truncate(200000);
    // Set before the sheet opens; Ctrl+V pastes it into the memo.
    QApplication::clipboard()->setText(text);
    QVERIFY(s.openSheet());
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_V, Qt::ControlModifier);
    // Escape posts the sheet, as shown above.
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_Escape);
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
    QString stored = text;
    // Expected bytes: each LF becomes CR LF, then Windows-1252.
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000001'"), widgets::ToWindows1252(stored));
}

void TableAndSheetTest::anInsertStaysAnInsertAndSalvarPostsIt() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    // The navigator's Insert starts a new component with the focus in the description.
    s.click(f.DBNavigator1->button(widgets::DBNavigator::Insert));
    QCOMPARE(s.c.state(), data::DataSetState::Insert);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.DBEdit1));
    QTest::keyClicks(f.DBEdit1, "ferrum metallicum");
    // The command buttons are off while inserting; the sheet's handler keeps
    // an insert when it is reached all the same.
    f.BotFichaTec->setEnabled(true);
    s.click(f.BotFichaTec);
    QCOMPARE(s.c.state(), data::DataSetState::Insert);
    // The new record already has code 000006, the next after the five.
    QCOMPARE(s.current("CODIGO"), std::string("000006"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.sheet.DBFichaTec));
    QTest::keyClicks(f.sheet.DBFichaTec, "Ferro");
    s.click(f.sheet.BotFecharFT);
    QCOMPARE(s.c.state(), data::DataSetState::Browse);
    // Typed in lower case, stored with a capital first letter.
    QCOMPARE(s.inst.scalar("select COMPONENTE from COMPONEN where CODIGO = '000006'"), std::string("Ferrum metallicum"));
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000006'"), std::string("Ferro"));
    QVERIFY(s.messages.shown.empty());
}

void TableAndSheetTest::aRefusedPostClosesTheSheetWithoutAMessageOfItsOwn() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    // A new component without a description: the rules refuse it.
    s.click(f.DBNavigator1->button(widgets::DBNavigator::Insert));
    // Same path as above: an insert with no description typed.
    f.BotFichaTec->setEnabled(true);
    QVERIFY(s.openSheet());
    QTest::keyClicks(f.sheet.DBFichaTec, "sem nome");
    // Salvar first asks for the description, then reports the cancelled record, in that order.
    s.click(f.sheet.BotFecharFT);
    // Leaving the empty description for the button asked for it first.
    QCOMPARE(s.messages.texts(),
             (std::vector<std::string>{platform::Latin1("Favor digitar a Descrição do Produto."),
                                       platform::Latin1("Descrição e/ou Código em branco. Cadastro será Cancelado.")}));
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
    QVERIFY(s.commandButtonsEnabled(true));
    // As the refused post left it: the new row cancelled, nothing stored.
    QCOMPARE(s.c.state(), data::DataSetState::Browse);
    // The insert was cancelled: five records in the set and in the database.
    QCOMPARE(s.c.recordCount(), 5);
    QCOMPARE(s.inst.count("select CODIGO from COMPONEN"), 5);
}

void TableAndSheetTest::aChangeTheServerRefusesIsTold() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    QVERIFY(s.openSheet());
    QTest::keyClicks(f.sheet.DBFichaTec, "nota");
    // Another workstation deletes the component meanwhile.
    s.inst.execute("delete from COMPONEN where CODIGO = '000001'");
    s.click(f.sheet.BotFecharFT);
    QVERIFY(!f.sheet.PainelFichaTecnica->isVisible());
    QVERIFY(s.commandButtonsEnabled(true));
    QCOMPARE(s.messages.shown.size(), size_t{1});
    // One error message only.
    QCOMPARE(s.messages.shown[0].kind, platform::MessageKind::Error);
    // The refusal with the server's reason, not silence; the change is
    // dropped and the component, gone from the server, from the registry.
    QVERIFY2(s.messages.shown[0].text.find("Record not found or changed by another user") != std::string::npos,
             s.messages.shown[0].text.c_str());
    // The message also says the changes were discarded.
    QVERIFY2(s.messages.shown[0].text.find(platform::Latin1(". Elas foram descartadas.")) != std::string::npos,
             s.messages.shown[0].text.c_str());
    // No changes pending, and 000001 is no longer found in the registry.
    QCOMPARE(s.c.changeCount(), 0);
    QVERIFY(!s.c.locate("CODIGO", "000001"));
}

QTEST_MAIN(TableAndSheetTest)
#include "table_sheet_qtest.moc"
