// Standard descriptions in the registry window: leaving the description
// fills the DCB code from the standard description that equals it.
#include <QtTest>
#include <QToolButton>

#include "app/program.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "login/credential.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/installation.h"
#include "widgets/dbedit.h"
#include "widgets/dbnavigator.h"

using platform::Latin1;
using testsupport::IniLine;
using testsupport::Installation;

namespace {

std::string Settings() { return IniLine("IP DO SERVIDOR CENTRAL.........................:", ""); }

void FillRegistry(Installation& inst, bool withComponent = true) {
    if (withComponent)
        inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values "
                     "('000001', 'Arnica montana', 'HOM', 'gts')");
    inst.execute("insert into DCB (DCB, DESCRICAO) values ('00921', 'Arnica montana')");
    inst.execute("insert into DCB (DCB, DESCRICAO) values ('01126', 'Belladonna')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    inst.execute("insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, 'SPSS')",
                 {login::EncodeCredential("MARIA"), login::EncodeCredential("1")});
    inst.execute("insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values ('01', 'MARIA', 'LOJA', 'N')");
}

// Started and identified as MARIA, the window active.
struct Identified : apptest::RunningProgram {
    explicit Identified(Installation& inst) : RunningProgram(inst) {
        logIn("MARIA", "1");
        QVERIFY(program.form.PainelComponentes->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.form));
    }
    app::TFormCadCaps& f() { return program.form; }
    void press(widgets::DBNavigator::Button which) {
        QTest::mouseClick(program.form.DBNavigator1->button(which), Qt::LeftButton);
    }
    // Clicks into the description, then leaves it with Tab.
    void leaveDescription() {
        QTest::mouseClick(program.form.DBEdit1, Qt::LeftButton);
        QTRY_VERIFY(program.form.DBEdit1->hasFocus());
        QTest::keyClick(program.form.DBEdit1, Qt::Key_Tab);
        // The exit rule runs once the focus has arrived.
        QCoreApplication::processEvents();
    }
};

QWidget* Focus() { return QApplication::focusWidget(); }

}  // namespace

class DcbTest : public QObject {
    Q_OBJECT
private slots:
    void leavingTheDescriptionFillsTheCode();
    void leavingTheDescriptionOfANewComponentPostsIt();
    void emptyDescriptionIsAskedFor();
    void nothingHappensWithoutAComponent();
};

void DcbTest::leavingTheDescriptionFillsTheCode() {
    Installation inst(Settings());
    FillRegistry(inst);
    Identified s(inst);
    s.leaveDescription();
    QTRY_COMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string("00921"));
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Browse);
    QCOMPARE(s.program.dm->Componentes.fieldByName("DCB").asString(), std::string("00921"));
    QVERIFY(s.messages.shown.empty());
    // The standard descriptions stay open on the full list.
    QVERIFY(s.program.dm2->DCB.active());
    QCOMPARE(s.program.dm2->DCB.recordCount(), 2);
}

void DcbTest::leavingTheDescriptionOfANewComponentPostsIt() {
    Installation inst(Settings());
    FillRegistry(inst);
    Identified s(inst);
    s.press(widgets::DBNavigator::Insert);
    QTRY_VERIFY(s.f().DBEdit1->hasFocus());
    QVERIFY(!s.f().DBEdit1->isReadOnly());
    QTest::keyClicks(s.f().DBEdit1, "Belladonna");
    QTest::keyClick(s.f().DBEdit1, Qt::Key_Tab);
    QTRY_COMPARE(inst.scalar("select DCB from COMPONEN where COMPONENTE = 'Belladonna'"), std::string("01126"));
    QCOMPARE(s.program.dm->Componentes.state(), data::DataSetState::Browse);
    QVERIFY(s.messages.shown.empty());
}

void DcbTest::emptyDescriptionIsAskedFor() {
    Installation inst(Settings());
    FillRegistry(inst);
    Identified s(inst);
    QTest::mouseClick(s.f().DBEdit1, Qt::LeftButton);
    QTRY_VERIFY(s.f().DBEdit1->hasFocus());
    // Into editing while the description keeps the focus, so that it is
    // writable.
    s.program.dm->Componentes.edit();
    QVERIFY(!s.f().DBEdit1->isReadOnly());
    s.f().DBEdit1->selectAll();
    QTest::keyClick(s.f().DBEdit1, Qt::Key_Backspace);
    QCOMPARE(s.f().DBEdit1->text(), QString());
    QTest::keyClick(s.f().DBEdit1, Qt::Key_Tab);
    QTRY_COMPARE(s.messages.texts(), std::vector<std::string>{Latin1("Favor digitar a Descrição do Produto.")});
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(s.f().DBEdit1));
    // Writable again, so that the user can type the description.
    QVERIFY(!s.f().DBEdit1->isReadOnly());
    QTest::keyClicks(s.f().DBEdit1, "Arnica");
    QCOMPARE(s.f().DBEdit1->text(), QStringLiteral("Arnica"));
    QCOMPARE(inst.scalar("select DCB from COMPONEN where CODIGO = '000001'"), std::string());
}

void DcbTest::nothingHappensWithoutAComponent() {
    Installation inst(Settings());
    FillRegistry(inst, /*withComponent=*/false);
    Identified s(inst);
    QCOMPARE(s.f().DBEdit50->text(), QString());
    s.leaveDescription();
    QVERIFY(s.messages.shown.empty());
    QVERIFY(!s.program.dm2->DCB.active());
    QVERIFY(Focus() != s.f().DBEdit1);
}

QTEST_MAIN(DcbTest)
#include "dcb_qtest.moc"
