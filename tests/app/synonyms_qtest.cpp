// The synonyms editor through the real window: opening it on a component
// with and without synonyms, Enter on a typed synonym (stored normalised,
// refused when it is a component's name, refused by the server when another
// component owns it), and the closing pass.
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "app/form_cadcaps.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "search_registry.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/windows1252.h"

using apptest::LoggedIn;

namespace {

using Nav = widgets::DBNavigator;

// Moves the registry with the navigator: to the last component (Zincum,
// 000008, two synonyms) or the one before it (Vitamina C, 000006, none).
void GoTo(LoggedIn& s, const std::string& code) {
    QTest::mouseClick(s.form().DBNavigator1->button(Nav::Last), Qt::LeftButton);
    if (code == "000006") QTest::mouseClick(s.form().DBNavigator1->button(Nav::Prior), Qt::LeftButton);
    QCOMPARE(s.currentCode(), code);
}

void OpenEditor(LoggedIn& s) { QTest::mouseClick(s.form().botsinonimos, Qt::LeftButton); }

// Types into the grid as a user does: the first key opens the cell editor,
// the others go to it; then Enter.
void TypeAndEnter(widgets::DBGrid* grid, const QString& text) {
    for (const QChar c : text) {
        QWidget* target = grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid);
        apptest::TypeKeys(target, QString(c));
    }
    QTest::keyClick(grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid), Qt::Key_Return);
}

// The stored synonyms of a component, "APELIDO/GRUPO", in synonym order.
QStringList Stored(testsupport::Installation& inst, const std::string& code) {
    QStringList rows;
    const int n = inst.count("select APELIDO from SINONIMO where CODIGO = ?", {code});
    for (int i = 0; i < n; ++i) {
        const std::string skip = std::to_string(i);
        rows << widgets::FromWindows1252(inst.scalar("select first 1 skip " + skip +
                                                    " APELIDO || '/' || coalesce(GRUPO, '') from SINONIMO "
                                                    "where CODIGO = ? order by APELIDO",
                                                {code}));
    }
    return rows;
}

QString Refused(const QString& synonym) {
    return "\"" + synonym + "\"" +
           QString::fromUtf8(" é um componente já cadastrado e não pode ser usado como sinônimo de outro componente");
}

}  // namespace

class SynonymsTest : public QObject {
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void enterChecksAndStores_data();
    void enterChecksAndStores();
    void closingPass_data();
    void closingPass();
    void noComponentNoEditor();
};

void SynonymsTest::opening_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("newRow");
    QTest::newRow("with synonyms: shown, no row added") << "000008" << 2 << false;
    QTest::newRow("without synonyms: one empty row") << "000006" << 1 << true;
}

void SynonymsTest::opening() {
    QFETCH(QString, code);
    QFETCH(int, rows);
    QFETCH(bool, newRow);
    auto inst = apptest::MakeSearchRegistry();
    LoggedIn s(*inst);
    app::TFormCadCaps& f = s.form();
    GoTo(s, widgets::ToWindows1252(code));
    OpenEditor(s);
    QVERIFY(f.synonyms.PainelSinonimos->isVisible());
    QCOMPARE(f.synonyms.PainelSinonimos->geometry(), QRect(55, 130, 439, 235));
    for (QPushButton* b : {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QTRY_COMPARE(LoggedIn::focus(), static_cast<QWidget*>(f.synonyms.GradeSinonimos));
    data::RecordSet& synonyms = s.dm().Sinonimos;
    QCOMPARE(synonyms.displayRowCount(), rows);
    QCOMPARE(synonyms.state() == data::DataSetState::Insert, newRow);
    // A new row already belongs to the component.
    QCOMPARE(synonyms.fieldByName("CODIGO").asString(), widgets::ToWindows1252(code));
    QVERIFY(s.messages.shown.empty());
}

void SynonymsTest::enterChecksAndStores_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");  // the component's synonyms afterwards
    QTest::addColumn<QString>("message");
    QTest::newRow("stored normalised") << "arnica silvestre" << QStringList{"Arnica silvestre/HOM"} << "";
    QTest::newRow("accents stripped") << "cálcio ÚNICO" << QStringList{"Calcio unico/HOM"} << "";
    QTest::newRow("apostrophe") << "d'água" << QStringList{"D'agua/HOM"} << "";
    QTest::newRow("name of a homeopathic component") << "belladonna" << QStringList{} << Refused("Belladonna");
    QTest::newRow("name of another group") << "calendula" << QStringList{} << Refused("Calendula");
    QTest::newRow("empty row") << "" << QStringList{} << Refused("");
    QTest::newRow("synonym of another component")
        << "mate" << QStringList{} << QString::fromUtf8("Não foi possível cadastrar <Mate> como sinônimo de Vitamina C");
}

void SynonymsTest::enterChecksAndStores() {
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QFETCH(QString, message);
    auto inst = apptest::MakeSearchRegistry();
    LoggedIn s(*inst);
    app::TFormCadCaps& f = s.form();
    GoTo(s, "000006");
    OpenEditor(s);
    TypeAndEnter(f.synonyms.GradeSinonimos, typed);
    QCOMPARE(Stored(*inst, "000006"), stored);
    if (message.isEmpty())
        QVERIFY(s.messages.shown.empty());
    else
        QCOMPARE(s.messages.texts(), std::vector<std::string>{widgets::ToWindows1252(message)});
    data::RecordSet& synonyms = s.dm().Sinonimos;
    QCOMPARE(synonyms.changeCount(), 0);  // nothing left to send again
    QCOMPARE(synonyms.recordCount(), int(stored.size()));
    // Ready for the next entry: the stored row being edited, or a new row
    // when none remains.
    QCOMPARE(synonyms.state(), stored.isEmpty() ? data::DataSetState::Insert : data::DataSetState::Edit);
    QCOMPARE(synonyms.fieldByName("CODIGO").asString(), std::string("000006"));
    // The refused synonym still belongs to its owner.
    QCOMPARE(inst->scalar("select CODIGO from SINONIMO where APELIDO = 'Mate'"), std::string("000004"));
    QVERIFY(f.synonyms.PainelSinonimos->isVisible());
}

void SynonymsTest::closingPass_data() {
    QTest::addColumn<bool>("onEmptyRow");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("messages");
    // The pass normalises each row, deletes those that begin with a blank and
    // refuses component names.
    QTest::newRow("current row filled: the pass runs")
        << false << QStringList{"Bella/HOM", "Leopard bane/HOM", "Zinco branco/HOM"} << 1;
    QTest::newRow("current row empty: no pass")
        << true << QStringList{" Espaco/HOM", "Bella/HOM", "Leopard bane/HOM", "Zinco/HOM", "zinco branco/HOM"} << 0;
}

void SynonymsTest::closingPass() {
    QFETCH(bool, onEmptyRow);
    QFETCH(QStringList, stored);
    QFETCH(int, messages);
    auto inst = apptest::MakeSearchRegistry();
    // Rows as other programs or the grid's own posting may leave them.
    for (const char* synonym : {"zinco branco", " Espaco", "Zinco"})
        inst->execute("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000008', 'HOM')",
                      {std::string(synonym)});
    LoggedIn s(*inst);
    app::TFormCadCaps& f = s.form();
    GoTo(s, "000008");
    OpenEditor(s);
    data::RecordSet& synonyms = s.dm().Sinonimos;
    QCOMPARE(synonyms.recordCount(), 5);
    if (onEmptyRow) {
        // Down past the last row starts an empty one.
        for (int i = 0; i < 5; ++i) QTest::keyClick(f.synonyms.GradeSinonimos, Qt::Key_Down);
        QCOMPARE(synonyms.state(), data::DataSetState::Insert);
    }
    QTest::mouseClick(f.synonyms.BotFechSinon, Qt::LeftButton);
    QCOMPARE(Stored(*inst, "000008"), stored);
    QCOMPARE(int(s.messages.shown.size()), messages);
    if (messages) QCOMPARE(s.messages.texts().front(), widgets::ToWindows1252(Refused("Zinco")));
    QVERIFY(!f.synonyms.PainelSinonimos->isVisible());
    QVERIFY(!synonyms.active());
    for (QPushButton* b : {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
}

// With no component shown there is nobody to own a synonym: the editor
// stays closed rather than list, and rewrite, every component's synonyms.
void SynonymsTest::noComponentNoEditor() {
    auto inst = apptest::MakeSearchRegistry();
    inst->execute("delete from COMPONEN where GRUPO = 'HOM'");
    LoggedIn s(*inst);
    app::TFormCadCaps& f = s.form();
    QCOMPARE(s.dm().Componentes.recordCount(), 0);
    OpenEditor(s);
    QVERIFY(!f.synonyms.PainelSinonimos->isVisible());
    QVERIFY(f.botsinonimos->isEnabled());
    QCOMPARE(inst->count("select APELIDO from SINONIMO"), 7);
    QVERIFY(s.messages.shown.empty());
}

QTEST_MAIN(SynonymsTest)
#include "synonyms_qtest.moc"
