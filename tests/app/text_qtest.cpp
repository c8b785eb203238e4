// Text as the registry stores it, through the real window: the suite's code
// page (Windows-1252) both ways between the database, the supplier file and
// the controls; characters it cannot hold are kept out with a word; no text
// is cut to its column without the user being told.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "app/form_cadcaps.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/installation.h"
#include "support/tempdir.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbmemo.h"
#include "widgets/dbnavigator.h"

using platform::Latin1;
using testsupport::Installation;

namespace {

// The bytes 0x80-0x9F, as another program of the suite stores them, and the
// characters the window must show for them (the five unassigned bytes stand
// for the control characters of the same number).
std::string HighBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0x9F; ++b) bytes += static_cast<char>(b);
    return bytes;
}

QString HighCharacters() {
    return QString::fromUtf8("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
}

const char* const kWideCode = "12345678901234567890";  // 20 characters, as another program may write

void FillRegistry(Installation& inst) {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, FICHATECNICA) "
                 "values ('000001', 'Arnica montana', 'HOM', 'gts', ?)",
                 {HighBytes()});
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, 'Zincum', 'HOM', 'gts')",
                 {std::string(kWideCode)});
    inst.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE) values ('000001', 6, 'A6')");
    inst.execute("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', ?, 'Alto')", {HighBytes()});
    inst.execute("insert into UNIDADES (UNIDADE) values ('gts')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
}

std::string Settings() {
    return testsupport::IniLine("IP DO SERVIDOR CENTRAL.........................:", "") +
           testsupport::IniLine("PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", "");
}

// Key events carrying any character, those outside ASCII included.
void TypeCharacters(QWidget* control, const QString& text) {
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, one, Qt::NoModifier);
    }
}

struct Registry {
    Registry() : inst(Settings()) { FillRegistry(inst); }
    Installation inst;
};

// Started and identified as MARIA, on "Arnica montana".
struct Identified : Registry, apptest::IdentifiedProgram {
    Identified() : IdentifiedProgram(inst), f(program.form) {}
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void navigator(widgets::DBNavigator::Button b) { click(f.DBNavigator1->button(b)); }
    bool openSheet() {
        click(f.BotFichaTec);
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == f.sheet.DBFichaTec; });
    }
    // Clicks a cell of a grid and opens its editor.
    QWidget* cellEditor(widgets::DBGrid* grid, int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(grid, Qt::Key_F2);
        return grid->cellEditor();
    }
    app::TFormCadCaps& f;
};

QString NoRoomMessage(int pasted, const QString& fit) {
    return QString::fromUtf8("O texto colado tem %1 caracteres e só %2 neste campo; o restante foi deixado de fora.")
        .arg(pasted)
        .arg(fit);
}

}  // namespace

class TextTest : public QObject {
    Q_OBJECT
private slots:
    void theCodePageGoesThroughDatabaseFileAndWindow();
    void typedTextIsStoredAsTheSuiteStoresIt();
    void charactersOutsideTheCodePageAreKeptOut();
    void pastesAreCutToTheColumnWithAWord_data();
    void pastesAreCutToTheColumnWithAWord();
    void synonymsRefuseACodeWiderThanTheirColumn();
};

void TextTest::theCodePageGoesThroughDatabaseFileAndWindow() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    // Database to file: the supplier list holds the name byte for byte.
    QCOMPARE(testsupport::ReadFile(s.inst.programFolder() + "dados/Fornec.txt"), HighBytes() + "\r\n");
    // File to window: the lots' supplier list shows the characters.
    QWidget* editor = s.cellEditor(f.PotencyGrid(data::Scale::CH), 0, 3);
    auto* combo = qobject_cast<QComboBox*>(editor);
    QVERIFY(combo);
    const int item = combo->findText(HighCharacters());
    QVERIFY(item >= 0);
    // Window to database: the name chosen from the list is stored as it came.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QRect line = list->visualRect(list->model()->index(item, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTRY_VERIFY(!list->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(f.PotencyGrid(data::Scale::CH), Qt::Key_Up);  // leaves the row: the lot is posted and applied
    QTRY_COMPARE(s.inst.scalar("select FORNECEDOR from HCH where CODIGO = '000001'"), HighBytes());
    // Database to window and back through the technical sheet.
    QVERIFY(s.openSheet());
    QCOMPARE(f.sheet.DBFichaTec->toPlainText(), HighCharacters());
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.sheet.DBFichaTec, "x");
    s.click(f.sheet.BotFecharFT);
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000001'"), HighBytes() + "x");
    QVERIFY(s.messages.shown.empty());
}

void TextTest::typedTextIsStoredAsTheSuiteStoresIt() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    const QString typed = QString::fromUtf8("Tintura – “mãe” 5‰ • €10");
    QVERIFY(s.openSheet());
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_A, Qt::ControlModifier);
    TypeCharacters(f.sheet.DBFichaTec, typed);
    s.click(f.sheet.BotFecharFT);
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000001'"),
             std::string("Tintura \x96 \x93m\xE3" "e\x94 5\x89 \x95 \x80" "10"));
    QVERIFY(s.openSheet());
    QCOMPARE(f.sheet.DBFichaTec->toPlainText(), typed);
    QVERIFY(s.messages.shown.empty());
}

void TextTest::charactersOutsideTheCodePageAreKeptOut() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    // Typed: the keys do nothing, not even a message.
    s.navigator(widgets::DBNavigator::Edit);
    s.click(f.DBEdit4);
    QTRY_VERIFY(f.DBEdit4->hasFocus());
    TypeCharacters(f.DBEdit4, QString::fromUtf8("a中😀b"));
    QCOMPARE(f.DBEdit4->text(), QStringLiteral("ab"));
    s.navigator(widgets::DBNavigator::Post);
    QCOMPARE(s.inst.scalar("select CLASSE from COMPONEN where CODIGO = '000001'"), std::string("ab"));
    QVERIFY(s.messages.shown.empty());
    // Pasted: the rest is taken, and the user is told what was left out.
    QApplication::clipboard()->setText(QString::fromUtf8("chá 中 😀 € ok"));
    QVERIFY(s.openSheet());
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.sheet.DBFichaTec, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.messages.texts(),
             std::vector<std::string>{Latin1(
                 "Caracteres que não podem ser gravados foram deixados de fora do texto: U+4E2D, U+1F600.")});
    s.click(f.sheet.BotFecharFT);
    QCOMPARE(s.inst.scalar("select FICHATECNICA from COMPONEN where CODIGO = '000001'"), Latin1("chá   € ok"));
    QCOMPARE(s.inst.count("select 1 from COMPONEN where FICHATECNICA containing '?' or CLASSE containing '?'"), 0);
}

void TextTest::pastesAreCutToTheColumnWithAWord_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fit");  // as the message says it
    QTest::newRow("class, CLASSE 20") << "DBEdit4" << 20 << QString::fromUtf8("couberam 20");
    QTest::newRow("first lot, LOTE 30") << "DBECValidade" << 30 << QString::fromUtf8("couberam 30");
    QTest::newRow("stock unit, UNID 4") << "DBCBUnid" << 4 << QString::fromUtf8("couberam 4");
    QTest::newRow("sales unit, UNID_VENDA 4") << "DBComboBox1" << 4 << QString::fromUtf8("couberam 4");
    QTest::newRow("category, GRUPOF 1") << "DBCBCateg" << 1 << QString::fromUtf8("coube 1");
    QTest::newRow("CH lot, HCH.LOTE 30") << "DBGridHCH" << 30 << QString::fromUtf8("couberam 30");
}

void TextTest::pastesAreCutToTheColumnWithAWord() {
    QFETCH(QString, control);
    QFETCH(int, width);
    QFETCH(QString, fit);
    Identified s;
    app::TFormCadCaps& f = s.f;
    auto* target = f.findChild<QWidget*>(control);
    QVERIFY(target);
    QWidget* box = target;
    if (auto* grid = qobject_cast<widgets::DBGrid*>(target)) {
        box = s.cellEditor(grid, 0, 1);
        QVERIFY(box);
    } else {
        s.navigator(widgets::DBNavigator::Edit);
        s.click(target);
        QTRY_VERIFY(target->hasFocus());
    }
    const auto shown = [&] {
        if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
        return qobject_cast<QLineEdit*>(box)->text();
    };
    QApplication::clipboard()->setText(QString(100, QLatin1Char('K')));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shown(), QString(width, QLatin1Char('K')));
    QCOMPARE(s.messages.texts(), std::vector<std::string>{Latin1(NoRoomMessage(100, fit).toUtf8().toStdString())});
    // Typing stops at the width too.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "z");
    QCOMPARE(shown(), QString(width, QLatin1Char('K')));
}

void TextTest::synonymsRefuseACodeWiderThanTheirColumn() {
    Identified s;
    app::TFormCadCaps& f = s.f;
    s.navigator(widgets::DBNavigator::Last);
    QCOMPARE(s.program.dm->Componentes.fieldByName("CODIGO").asString(), std::string(kWideCode));
    s.click(f.botsinonimos);
    QCOMPARE(s.messages.texts(),
             std::vector<std::string>{Latin1("O código \"" + std::string(kWideCode) +
                                             "\" deste componente tem 20 caracteres, e o cadastro de sinônimos só "
                                             "guarda códigos de até 13 caracteres: não é possível cadastrar "
                                             "sinônimos para este componente.")});
    QVERIFY(!f.synonyms.PainelSinonimos->isVisible());
    QVERIFY(f.botsinonimos->isEnabled());
    QCOMPARE(s.inst.count("select 1 from SINONIMO"), 0);
}

QTEST_MAIN(TextTest)
#include "text_qtest.moc"
