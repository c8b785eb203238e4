// Suppliers in the registry window: the supplier list file written at
// activation and the potency grids' supplier pick lists loaded from it.
#include <QFrame>
#include <QtTest>
#include <filesystem>

#include "app/program.h"
#include "login/credential.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/installation.h"
#include "support/tempdir.h"
#include "widgets/dbgrid.h"

using platform::Latin1;
using testsupport::IniLine;
using testsupport::Installation;

namespace {

std::string Settings() { return IniLine("IP DO SERVIDOR CENTRAL.........................:", ""); }

void FillRegistry(Installation& inst) {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000001', 'Arnica montana', 'HOM', 'gts')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    inst.execute("insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, 'SPSS')",
                 {login::EncodeCredential("MARIA"), login::EncodeCredential("1")});
    inst.execute("insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values ('01', 'MARIA', 'LOJA', 'N')");
}

void Supplier(Installation& inst, const char* code, const fb::Value& name, const char* tradeName) {
    inst.execute("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                 {std::string(code), name, std::string(tradeName)});
}

std::string SupplierFile(const Installation& inst) { return inst.programFolder() + "dados/Fornec.txt"; }

}  // namespace

class SupplierTest : public QObject {
    Q_OBJECT
private slots:
    void activationWritesTheFileAndLoadsThePickLists_data();
    void activationWritesTheFileAndLoadsThePickLists();
    void missingDataFolderStopsTheActivationWithItsName();
};

void SupplierTest::activationWritesTheFileAndLoadsThePickLists_data() {
    QTest::addColumn<bool>("withSuppliers");
    QTest::newRow("suppliers") << true;
    QTest::newRow("no suppliers") << false;
}

void SupplierTest::activationWritesTheFileAndLoadsThePickLists() {
    QFETCH(bool, withSuppliers);
    Installation inst(Settings());
    FillRegistry(inst);
    if (withSuppliers) {
        Supplier(inst, "0001", std::string("Sul Homeopatica Comercio Ltda"), "Sul Homeopatica");
        Supplier(inst, "0002", Latin1("Ácido & Cia"), "Acido");
        Supplier(inst, "0003", std::string(""), "Sem nome");
        Supplier(inst, "0004", std::string("Dinamica Homeopatia Ltda"), "Dinamica");
    }
    testsupport::WriteFile(SupplierFile(inst), "left from an earlier run\r\n");
    apptest::RunningProgram s(inst);
    QTRY_VERIFY(s.program.form.PainelLogin->isVisible());
    const std::vector<std::string> names =
        withSuppliers ? std::vector<std::string>{"", "Dinamica Homeopatia Ltda", "Sul Homeopatica Comercio Ltda",
                                                 Latin1("Ácido & Cia")}
                      : std::vector<std::string>{};
    std::string bytes;
    for (const std::string& name : names) bytes += name + "\r\n";
    QCOMPARE(testsupport::ReadFile(SupplierFile(inst)), bytes);
    app::TFormCadCaps& f = s.program.form;
    for (widgets::DBGrid* grid : {f.DBGridHDH, f.DBGridHCH, f.DBGridHLM, f.DBGridHFC}) {
        QCOMPARE(grid->columns().at(3).fieldName, std::string("FORNECEDOR"));
        QCOMPARE(grid->columns().at(3).pickList, names);
    }
    QVERIFY(s.messages.shown.empty());
}

void SupplierTest::missingDataFolderStopsTheActivationWithItsName() {
    Installation inst(Settings());
    FillRegistry(inst);
    const std::string dados = inst.programFolder() + "dados";
    std::filesystem::remove_all(dados);
    apptest::RunningProgram s(inst);
    QTRY_COMPARE(s.messages.texts().size(), size_t(1));
    QCOMPARE(s.messages.texts()[0], Latin1("Não foi possível gravar a lista de fornecedores no arquivo \"" +
                                           SupplierFile(inst) + "\": a pasta \"" + dados + "\" não existe."));
    // The activation stopped there: no identification is offered.
    QVERIFY(!s.program.form.PainelLogin->isVisible());
    QVERIFY(!s.program.form.EditNome->hasFocus());
}

QTEST_MAIN(SupplierTest)
#include "supplier_qtest.moc"
