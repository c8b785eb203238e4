// Suppliers in the registry window: the supplier list file written at
// activation and the potency grids' supplier pick lists loaded from it.
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "app/program.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/installation.h"
#include "support/tempdir.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/windows1252.h"

using platform::Latin1;
using testsupport::IniLine;
using testsupport::Installation;

namespace {

// Builds the single settings line each test installation here starts from: that central-server
// label with an empty value.
std::string Settings() { return IniLine("IP DO SERVIDOR CENTRAL.........................:", ""); }

// Common rows for every supplier test: component 000001 in group HOM, which has no FORNECEDOR yet,
// a dollar rate row, and the user MARIA through apptest::StoreMaria.
void FillRegistry(Installation& inst) {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000001', 'Arnica montana', 'HOM', 'gts')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
}

// Inserts one FORNECED row with bound parameters. The name is an fb::Value so callers can pass
// Latin1 bytes or an empty string; the code and trade name go in as plain std::string.
void Supplier(Installation& inst, const char* code, const fb::Value& name, const char* tradeName) {
    inst.execute("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                 {std::string(code), name, std::string(tradeName)});
}

// The supplier list file under the installation's program folder, in its "dados" subfolder. The
// leftover write, the content check and the expected error message all build the path here.
std::string SupplierFile(const Installation& inst) { return inst.programFolder() + "dados/Fornec.txt"; }

}  // namespace

namespace {

// Three suppliers whose trade names differ from their names; the component
// has no default supplier.
void FillSuppliers(Installation& inst) {
    // Names sort Botica < Dinamica < Sul, and each trade name is a prefix of its name. The
    // nearest-name rows depend on this order: "Zeta" sorts after all three, so it lands on the
    // last, Sul Homeopatica Comercio Ltda.
    Supplier(inst, "0001", std::string("Botica Central Ltda"), "Botica");
    Supplier(inst, "0002", std::string("Dinamica Homeopatia Ltda"), "Dinamica");
    Supplier(inst, "0003", std::string("Sul Homeopatica Comercio Ltda"), "Sul Homeopatica");
}

// Started and identified as MARIA, the window active.
struct Identified : apptest::IdentifiedProgram {
    using IdentifiedProgram::IdentifiedProgram;
    // Short accessors so the tests read f() and component() instead of reaching through program
    // each time.
    app::TFormCadCaps& f() { return program.form; }
    data::RecordSet& component() { return program.dm->Componentes; }
    // Into editing with the navigator, then types into the supplier field.
    void typeSupplier(const QString& text) {
        // The navigator's Edit button puts Componentes into Edit. The check comes before typing so
        // the keys reach an edited record and not one in Browse.
        QTest::mouseClick(program.form.DBNavigator1->button(widgets::DBNavigator::Edit), Qt::LeftButton);
        QCOMPARE(component().state(), data::DataSetState::Edit);
        QTest::mouseClick(f().DBEditFornecedor, Qt::LeftButton);
        // QTRY because the focus change after the click may arrive only once events are processed.
        QTRY_VERIFY(f().DBEditFornecedor->hasFocus());
        QTest::keyClicks(f().DBEditFornecedor, text);
        // Typing alone must neither post nor cancel the record; every later check assumes it is
        // still in Edit.
        QCOMPARE(component().state(), data::DataSetState::Edit);
    }
    // The supplier list panel being visible is the tests' sign that the typed text was not
    // accepted as it stands.
    bool listShown() { return f().suppliers.PanelPesqFornec->isVisible(); }
    // NOME of the Forneced row the list currently stands on, in the record set's own bytes
    // (Windows-1252), not a QString.
    std::string currentName() { return program.dm->Forneced.fieldByName("NOME").asString(); }
    // Posts through the navigator, as a user would, so the post runs the form's own handlers.
    void post() { QTest::mouseClick(program.form.DBNavigator1->button(widgets::DBNavigator::Post), Qt::LeftButton); }
};

// The application's focus widget, compared against the controls each step expects.
QWidget* Focus() { return QApplication::focusWidget(); }

}  // namespace

class SupplierTest : public QObject {
    Q_OBJECT
private slots:
    void activationWritesTheFileAndLoadsThePickLists_data();
    void activationWritesTheFileAndLoadsThePickLists();
    void missingDataFolderStopsTheActivationWithItsName();
    void emptyOrExactSupplierIsAccepted_data();
    void emptyOrExactSupplierIsAccepted();
    void otherTextOpensTheListAtTheNearestName_data();
    void otherTextOpensTheListAtTheNearestName();
    void confirmingTakesTheTradeName_data();
    void confirmingTakesTheTradeName();
    void escapeOnlyGoesBack();
    void confirmingOutsideEditingOnlyShowsTheTradeName();
};

// Runs the activation check once with four suppliers and once with an empty FORNECED table.
void SupplierTest::activationWritesTheFileAndLoadsThePickLists_data() {
    QTest::addColumn<bool>("withSuppliers");
    QTest::newRow("suppliers") << true;
    QTest::newRow("no suppliers") << false;
}

void SupplierTest::activationWritesTheFileAndLoadsThePickLists() {
    QFETCH(bool, withSuppliers);
    Installation inst(Settings());
    FillRegistry(inst);
    // Four suppliers: one with a Latin1 accented name and one with an empty NOME, so both odd
    // cases reach the file and the pick lists.
    if (withSuppliers) {
        Supplier(inst, "0001", std::string("Sul Homeopatica Comercio Ltda"), "Sul Homeopatica");
        Supplier(inst, "0002", Latin1("Ácido & Cia"), "Acido");
        Supplier(inst, "0003", std::string(""), "Sem nome");
        Supplier(inst, "0004", std::string("Dinamica Homeopatia Ltda"), "Dinamica");
    }
    // A stale file written first, so the content check proves activation rewrites it rather than
    // only creating it.
    testsupport::WriteFile(SupplierFile(inst), "left from an earlier run\r\n");
    apptest::RunningProgram s(inst);
    // The login panel showing means activation got past writing the file and loading the grids.
    QTRY_VERIFY(s.program.form.identification.PainelLogin->isVisible());
    // Expected order: the empty name first, then the names by their bytes. The Latin-1 "Ácido"
    // sorts after "Sul" because its first byte is above every ASCII letter.
    const std::vector<std::string> names =
        withSuppliers ? std::vector<std::string>{"", "Dinamica Homeopatia Ltda", "Sul Homeopatica Comercio Ltda",
                                                 Latin1("Ácido & Cia")}
                      : std::vector<std::string>{};
    std::string bytes;
    // Every name, the empty one included, ends in CR LF. With no suppliers the expected content is
    // the empty string, so the file must still exist.
    for (const std::string& name : names) bytes += name + "\r\n";
    QCOMPARE(testsupport::ReadFile(SupplierFile(inst)), bytes);
    app::TFormCadCaps& f = s.program.form;
    // Every potency scale's grid must carry the same list. Column 3 is checked to be FORNECEDOR
    // before its pick list is compared, in the same order as the file.
    for (const data::PotencyScale& scale : data::kPotencyScales) {
        widgets::DBGrid* grid = f.PotencyGrid(scale.scale);
        QCOMPARE(grid->columns().at(3).fieldName, std::string("FORNECEDOR"));
        QCOMPARE(grid->columns().at(3).pickList, names);
    }
    // Neither case may show a message.
    QVERIFY(s.messages.shown.empty());
}

void SupplierTest::missingDataFolderStopsTheActivationWithItsName() {
    Installation inst(Settings());
    FillRegistry(inst);
    const std::string dados = inst.programFolder() + "dados";
    // Removing the whole "dados" folder makes the supplier file impossible to create.
    std::filesystem::remove_all(dados);
    apptest::RunningProgram s(inst);
    // Exactly one message; QTRY waits because it comes during activation.
    QTRY_COMPARE(s.messages.texts().size(), size_t(1));
    // The text names both the file it tried to write and the folder that is missing, in Latin-1
    // bytes.
    QCOMPARE(s.messages.texts()[0], Latin1("Não foi possível gravar a lista de fornecedores no arquivo \"" +
                                           SupplierFile(inst) + "\": a pasta \"" + dados + "\" não existe."));
    // The activation stopped there: no identification is offered, and the
    // program ends instead of leaving an empty window.
    QVERIFY(!s.program.form.identification.PainelLogin->isVisible());
    QVERIFY(!s.program.form.identification.EditNome->hasFocus());
    // QTRY because the window closes only after the message has been dealt with.
    QTRY_VERIFY(!s.program.form.isVisible());
    // The program reports a failed start rather than a normal run.
    QVERIFY(s.program.StartFailed());
}

// Two texts that need no list: nothing at all, and a supplier's exact NOME.
void SupplierTest::emptyOrExactSupplierIsAccepted_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("exact name") << "Dinamica Homeopatia Ltda";
}

void SupplierTest::emptyOrExactSupplierIsAccepted() {
    QFETCH(QString, typed);
    Installation inst(Settings());
    FillRegistry(inst);
    FillSuppliers(inst);
    Identified s(inst);
    // Editing: Enter moves on to the cost.
    s.typeSupplier(typed + "x");
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Backspace);
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Return);
    // Accepted text: Enter moves on to the cost field DBEdit2 and the list stays closed.
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().DBEdit2));
    QVERIFY(!s.listShown());
    s.post();
    // The stored value is compared as Windows-1252 bytes; the empty row stores an empty string.
    QTRY_COMPARE(inst.scalar("select FORNECEDOR from COMPONEN where CODIGO = '000001'"), widgets::ToWindows1252(typed));
    // Not editing: the cost field is disabled, so Enter gives "&Fechar" the
    // focus; an empty field goes on to the next control that is enabled.
    QVERIFY(!s.f().DBEdit2->isEnabled());
    QTest::mouseClick(s.f().DBEditFornecedor, Qt::LeftButton);
    QTRY_VERIFY(s.f().DBEditFornecedor->hasFocus());
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Return);
    // Outside editing the two rows part ways: empty text moves to DBECValidade, while the exact
    // name gives the focus to "&Fechar".
    QTRY_COMPARE(Focus(), typed.isEmpty() ? static_cast<QWidget*>(s.f().DBECValidade) : s.f().BotFecharComp);
    // Tab and a click put the focus where the user chose, accepted or not.
    QTest::mouseClick(s.f().DBEditFornecedor, Qt::LeftButton);
    QTRY_VERIFY(s.f().DBEditFornecedor->hasFocus());
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Tab);
    // Tab goes to DBECValidade for both rows, whatever Enter did.
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().DBECValidade));
    QTest::mouseClick(s.f().DBEditFornecedor, Qt::LeftButton);
    QTRY_VERIFY(s.f().DBEditFornecedor->hasFocus());
    // A click on an unrelated field DBEdit4 takes the focus even though it is not next in order.
    QTest::mouseClick(s.f().DBEdit4, Qt::LeftButton);
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().DBEdit4));
    QVERIFY(!s.listShown());
    QVERIFY(s.messages.shown.empty());
}

// Each typed text matches no name exactly, so Enter opens the list; nearest is the NOME the list
// must open on.
void SupplierTest::otherTextOpensTheListAtTheNearestName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nearest");
    // Only the letter case differs, and that is still not an exact match, so the list opens on the
    // same name.
    QTest::newRow("other letter case") << "DINAMICA HOMEOPATIA LTDA" << "Dinamica Homeopatia Ltda";
    QTest::newRow("beginning of a name") << "Sul" << "Sul Homeopatica Comercio Ltda";
    QTest::newRow("a trade name") << "Botica" << "Botica Central Ltda";
    // "Zeta" sorts after every name and lands on the last one.
    QTest::newRow("after every name") << "Zeta" << "Sul Homeopatica Comercio Ltda";
    QTest::newRow("small letters") << "botica central ltda" << "Botica Central Ltda";
    // Lower case "homeolab" falls between Dinamica and Sul; the list opens on Sul, the later of
    // the two.
    QTest::newRow("small letters between two") << "homeolab distribuidora ltda" << "Sul Homeopatica Comercio Ltda";
}

void SupplierTest::otherTextOpensTheListAtTheNearestName() {
    QFETCH(QString, typed);
    QFETCH(QString, nearest);
    Installation inst(Settings());
    FillRegistry(inst);
    FillSuppliers(inst);
    Identified s(inst);
    s.typeSupplier(typed);
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Return);
    QTRY_VERIFY(s.listShown());
    // The focus moves into the list's grid, so arrow keys and Enter act on the list.
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().suppliers.DBGridPesqFornec));
    // nearest is converted to Windows-1252 to compare with the record set's bytes.
    QCOMPARE(s.currentName(), widgets::ToWindows1252(nearest));
    // The list panel has a fixed geometry on the form.
    QCOMPARE(s.f().suppliers.PanelPesqFornec->geometry(), QRect(64, 104, 505, 273));
    // Every column of the suppliers, titled by its name.
    QCOMPARE(s.f().suppliers.DBGridPesqFornec->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    // The grid shows 16 columns from the suppliers' record set.
    QCOMPARE(s.f().suppliers.DBGridPesqFornec->columnCount(), 16);
    // The cost field never took the focus on the way, so its check stayed silent.
    QVERIFY(s.messages.shown.empty());
}

// Three ways to confirm the current row of the list: the Enter key, any letter key, or the list's
// Enter button BitBtn3.
void SupplierTest::confirmingTakesTheTradeName_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("a letter") << "letter";
    QTest::newRow("the Enter button") << "button";
}

void SupplierTest::confirmingTakesTheTradeName() {
    QFETCH(QString, how);
    Installation inst(Settings());
    FillRegistry(inst);
    FillSuppliers(inst);
    Identified s(inst);
    // Lower case text, so it is not an exact match and the list opens on Dinamica Homeopatia Ltda.
    s.typeSupplier("dinamica");
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Return);
    QTRY_VERIFY(s.listShown());
    // Typed in small letters, it lands on the name a reader expects.
    QCOMPARE(s.currentName(), std::string("Dinamica Homeopatia Ltda"));
    // All three ways must give the same outcome, checked below.
    if (how == "Enter")
        QTest::keyClick(s.f().suppliers.DBGridPesqFornec, Qt::Key_Return);
    else if (how == "letter")
        QTest::keyClick(s.f().suppliers.DBGridPesqFornec, Qt::Key_A);
    else
        QTest::mouseClick(s.f().suppliers.BitBtn3, Qt::LeftButton);
    QTRY_VERIFY(!s.listShown());
    // The field takes the trade name NOMEFANTASIA ("Dinamica"), not the NOME the list was
    // positioned on.
    QCOMPARE(s.f().DBEditFornecedor->text(), QStringLiteral("Dinamica"));
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().DBEdit2));
    // Confirming closes the Forneced record set.
    QVERIFY(!s.program.dm->Forneced.active());
    s.post();
    // The post stores the trade name in COMPONEN.FORNECEDOR.
    QTRY_COMPARE(inst.scalar("select FORNECEDOR from COMPONEN where CODIGO = '000001'"), std::string("Dinamica"));
    QVERIFY(s.messages.shown.empty());
}

void SupplierTest::escapeOnlyGoesBack() {
    Installation inst(Settings());
    FillRegistry(inst);
    FillSuppliers(inst);
    Identified s(inst);
    s.typeSupplier("dinamica");
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Return);
    QTRY_VERIFY(s.listShown());
    // Escape in the list grid leaves it without choosing.
    QTest::keyClick(s.f().suppliers.DBGridPesqFornec, Qt::Key_Escape);
    QTRY_VERIFY(!s.listShown());
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().DBEditFornecedor));
    // The typed text stays as typed, and the record stays in Edit.
    QCOMPARE(s.f().DBEditFornecedor->text(), QStringLiteral("dinamica"));
    QCOMPARE(s.component().state(), data::DataSetState::Edit);
    // Unlike confirming, Escape leaves Forneced open.
    QVERIFY(s.program.dm->Forneced.active());
    QVERIFY(s.f().isVisible());
    // Leaving the field with that text opens the list again; "Esc" goes back too.
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Return);
    QTRY_VERIFY(s.listShown());
    // The list's own Esc button BitBtn9 must behave like the Escape key.
    QTest::mouseClick(s.f().suppliers.BitBtn9, Qt::LeftButton);
    QTRY_VERIFY(!s.listShown());
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().DBEditFornecedor));
    // Nothing was ever posted, so the stored supplier stays empty.
    QCOMPARE(inst.scalar("select FORNECEDOR from COMPONEN where CODIGO = '000001'"), std::string());
}

void SupplierTest::confirmingOutsideEditingOnlyShowsTheTradeName() {
    Installation inst(Settings());
    FillRegistry(inst);
    FillSuppliers(inst);
    // A trade name stored earlier matches no name.
    inst.execute("update COMPONEN set FORNECEDOR = 'Sul Homeopatica' where CODIGO = '000001'");
    Identified s(inst);
    QTest::mouseClick(s.f().DBEditFornecedor, Qt::LeftButton);
    QTRY_VERIFY(s.f().DBEditFornecedor->hasFocus());
    // Tab here, with no editing started.
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Tab);
    QTRY_VERIFY(s.listShown());
    // Escape goes back to the field here too, although "&Fechar" is enabled:
    // the list says Esc leaves it, not the program.
    QVERIFY(s.f().BotFecharComp->isEnabled());
    QTest::keyClick(s.f().suppliers.DBGridPesqFornec, Qt::Key_Escape);
    QTRY_VERIFY(!s.listShown());
    QVERIFY(s.f().isVisible());
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().DBEditFornecedor));
    QTest::keyClick(s.f().DBEditFornecedor, Qt::Key_Tab);
    QTRY_VERIFY(s.listShown());
    // The list opens on the name nearest to the stored text, Sul Homeopatica Comercio Ltda.
    QCOMPARE(s.currentName(), std::string("Sul Homeopatica Comercio Ltda"));
    // Up moves to Dinamica Homeopatia Ltda, the name before it in the list's order.
    QTest::keyClick(s.f().suppliers.DBGridPesqFornec, Qt::Key_Up);
    QTest::keyClick(s.f().suppliers.DBGridPesqFornec, Qt::Key_Return);
    QTRY_VERIFY(!s.listShown());
    // The field shows the chosen trade name, and the focus goes to "&Fechar" because the cost
    // field is disabled in Browse.
    QCOMPARE(s.f().DBEditFornecedor->text(), QStringLiteral("Dinamica"));
    QCOMPARE(Focus(), static_cast<QWidget*>(s.f().BotFecharComp));
    // Outside editing the record stays in Browse and the database keeps the old trade name; the
    // choice is only shown.
    QCOMPARE(s.component().state(), data::DataSetState::Browse);
    QCOMPARE(inst.scalar("select FORNECEDOR from COMPONEN where CODIGO = '000001'"), std::string("Sul Homeopatica"));
}

QTEST_MAIN(SupplierTest)
#include "supplier_qtest.moc"
