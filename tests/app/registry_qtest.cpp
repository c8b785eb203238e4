// The registry window on the offscreen platform, with a real embedded main
// database: start-up, activation, identification and closing.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <chrono>

#include "app/program.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "running_program.h"
#include "login/credential.h"
#include "platform/account.h"
#include "platform/paths.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "support/installation.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/windows1252.h"

using testsupport::IniLine;
using testsupport::Installation;

namespace {

// The three setting keys keep their dotted padding exactly as written in the settings lines;
// Settings pairs each key with its value through IniLine, so a key one dot shorter would be a
// different key.
const std::string kServer = "IP DO SERVIDOR CENTRAL.........................:";
const std::string kColour = "COR DE FUNDO DAS TELAS.........................:";
const std::string kValidity = "PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:";

// The server address is always empty, so the registry stays on the installation's own database.
// Callers may change only the validity setting and the background colour. The defaults give
// validity in days and the colour checked in activationShowsOnlyTheIdentificationPanel.
std::string Settings(const std::string& validity = "Do Componente em dias", const std::string& colour = "8421376") {
    return IniLine(kServer, "") + IniLine(kColour, colour) + IniLine(kValidity, validity);
}

// A small registry: two components, a unit list, the adjustment factor and
// the user MARIA (password 1234) with workstation 01.
void FillRegistry(Installation& inst, const char* factor = "5.25") {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000001', 'Arnica montana', 'HOM', 'gts')");
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000002', 'Belladonna', 'HOM', 'gts')");
    inst.execute("insert into UNIDADES (UNIDADE) values ('mg')");
    inst.execute("insert into UNIDADES (UNIDADE) values ('gts')");
    // A null factor skips the COTDOLAR insert, leaving the table empty for
    // adjustmentFactorMissingClosesTheWindow. Any other text is pasted into the SQL as it stands,
    // so "0" stores a zero factor.
    if (factor) inst.execute(std::string("insert into COTDOLAR (COTDOLAR) values (") + factor + ")");
    // The user name and password are stored through EncodeCredential rather than as typed. ACESSO
    // "SPSS" is the access string that identification replaces row by row to test refusals.
    inst.execute("insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, ?)",
                 {login::EncodeCredential("MARIA"), login::EncodeCredential("1234"), std::string("SPSS")});
    // The workstation row names the user in small letters while USUARIOS holds MARIA, and EMUSO
    // starts at 'N'. Tests later check that it turns 'S' or stays 'N'.
    // emptyDatabaseNameClaimsThenCloses nulls DATBASNAM.
    inst.execute("insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values ('01', 'maria', 'LOJA', 'N')");
}

// Short helper so expected widget texts can be written with accents straight from the UTF-8
// source.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Wraps the widgets check of the cancel mark, so the tests below read as a question about one
// button.
bool IsCancel(QPushButton* b) { return widgets::IsCancel(b); }

// The state before identification (and after any failed activation).
void VerifyLocked(app::TFormCadCaps& f) {
    // The same locked state that activationShowsOnlyTheIdentificationPanel checks at start-up,
    // minus the login panel, because after a failed activation that panel is hidden as well.
    QVERIFY(!f.PainelComponentes->isVisible());
    QVERIFY(!f.DBNavigator1->isEnabled());
    QVERIFY(!f.DBEdit1->isEnabled());
    for (QPushButton* b : {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // While locked, the cancel mark sits on the identification panel's button and not on the
    // registry's close button. identifiedUserClaimsTheWorkstation checks the reverse once the user
    // is in.
    QVERIFY(IsCancel(f.identification.BotCancSenha));
    QVERIFY(!IsCancel(f.BotFecharComp));
}


}  // namespace

// QtTest runs each private slot as one test. A slot ending in _data only supplies rows, and the
// slot of the same name without the suffix runs once per row.
class RegistryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void missingConfigurationEndsBeforeAnyWindow();
    void activationShowsOnlyTheIdentificationPanel();
    void validityControlsFollowTheSetting_data();
    void validityControlsFollowTheSetting();
    void adjustmentFactorMissingClosesTheWindow();
    void adjustmentFactorZeroEndsTheProgram();
    void escapeDuringIdentificationPressesCancela();
    void identification_data();
    void identification();
    void wrongPasswordsMakeTheNextAttemptsWait();
    void identifiedUserClaimsTheWorkstation();
    void noWorkstationClosesTheWindow();
    void emptyDatabaseNameClaimsThenCloses();
    void enterMovesFromNameToPasswordAndIdentifies();
    void failedActivationEndsTheProgram_data();
    void failedActivationEndsTheProgram();
    void refusedClaimEndsAsAFailedClaim_data();
    void refusedClaimEndsAsAFailedClaim();
    void recordPanelUsesItsSpaceWithTheLongestValues();
};

namespace {

using Started = apptest::RunningProgram;

}  // namespace

// The program folder and drive C both point into an empty temporary folder, so no settings file
// can be found. Create must fail before the data module exists, with exactly one recorded message
// and no window shown.
void RegistryWindowTest::missingConfigurationEndsBeforeAnyWindow() {
    testsupport::TempDir dir;
    testsupport::ScopedEnv drive("MIRANTEX_DRIVE_C", dir.file("c"));
    platform::SetProgramFolderForTesting(dir.path() + "/");
    // The recorder is made before the program so that it catches the message Create shows.
    platform::MessageRecorder messages;
    app::Program program;
    QVERIFY(!program.Create());
    QVERIFY(!program.dm);  // nothing else was created
    QCOMPARE(messages.texts(),
             std::vector<std::string>{platform::Latin1(
                 "Arquivo MIRANTEX.INI não encontrado. Execute o programa Sarvelin.exe para criá-lo.")});
    QVERIFY(!program.form.isVisible());
}

void RegistryWindowTest::activationShowsOnlyTheIdentificationPanel() {
    Installation inst(Settings());
    FillRegistry(inst);
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    QVERIFY(s.messages.shown.empty());
    QCOMPARE(f.windowTitle(), Q("  Cadastro de Homeopáticos"));
    QCOMPARE(f.size(), QSize(800, 600));
    QVERIFY(f.identification.PainelLogin->isVisible());
    QVERIFY(!f.PainelComponentes->isVisible());
    QCOMPARE(f.identification.PainelLogin->geometry(), QRect(152, 109, 331, 130));
    QCOMPARE(f.palette().color(QPalette::Window), QColor(0x00, 0x80, 0x80));  // 8421376 = $808000: blue 128, green 128
    QVERIFY(!f.DBNavigator1->isEnabled());
    QVERIFY(!f.DBEdit1->isEnabled());
    for (QPushButton* b : {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(IsCancel(f.identification.BotCancSenha));
    QVERIFY(!IsCancel(f.BotFecharComp));
    // The name box starts with the platform account name cut to 60 characters. The comparison
    // converts the box text to Windows-1252, the encoding the account name is compared in.
    QCOMPARE(widgets::ToWindows1252(f.identification.EditNome->text()), platform::AccountName().substr(0, 60));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.identification.EditNome));
    // Browse field state.
    QVERIFY(!f.DBEdit2->isEnabled());
    QVERIFY(!f.DBCBUnid->isEnabled());
    // The unit lists hold the units in order, once each.
    QCOMPARE(f.DBCBUnid->count(), 2);
    QCOMPARE(f.DBCBUnid->itemText(0), Q("gts"));
    QCOMPARE(f.DBComboBox1->itemText(1), Q("mg"));
    // Components are open in description order.
    QVERIFY(s.program.dm->Componentes.active());
    QCOMPARE(s.program.dm->Componentes.recordCount(), 2);
    // Arnica comes before Belladonna by description, so the open record set starts on Arnica.
    QCOMPARE(s.program.dm->Componentes.fieldByName("COMPONENTE").asString(), std::string("Arnica montana"));
}

// Only the exact text "Da Forma Farmaceutica" hides the validity controls; the lower-case row
// shows the match is case-sensitive. Any setting but the days one, including an empty one, gives
// months. For example, "da forma farmaceutica" gives shown and "meses".
void RegistryWindowTest::validityControlsFollowTheSetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("unit");
    QTest::newRow("from the dosage form") << "Da Forma Farmaceutica" << false << "";
    QTest::newRow("days") << "Do Componente em dias" << true << "dias";
    QTest::newRow("other case") << "da forma farmaceutica" << true << "meses";
    QTest::newRow("empty") << "" << true << "meses";
    QTest::newRow("months") << "Do Componente em meses" << true << "meses";
}

void RegistryWindowTest::validityControlsFollowTheSetting() {
    QFETCH(QString, setting);
    QFETCH(bool, shown);
    QFETCH(QString, unit);
    // The setting is converted to Windows-1252 before it goes into the settings text, the encoding
    // the installation file is written in.
    Installation inst(Settings(widgets::ToWindows1252(setting)));
    FillRegistry(inst);
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    // isVisibleTo is asked relative to the components panel. That panel itself stays hidden until
    // identification, so plain isVisible would be false for every row.
    for (QWidget* w : std::initializer_list<QWidget*>{f.DBEditValidadeProdManip, f.LabelValidade, f.Label8})
        QCOMPARE(w->isVisibleTo(f.PainelComponentes), shown);
    // The unit label is compared only where the controls are shown; the hidden row carries an
    // empty unit.
    if (shown) QCOMPARE(f.Label8->text(), unit);
}

// With no COTDOLAR row the first message asks for the factor. The window never shows, the
// components are not opened, and StartFailed reports the failed start. Only the first message is
// compared here.
void RegistryWindowTest::adjustmentFactorMissingClosesTheWindow() {
    Installation inst(Settings());
    FillRegistry(inst, nullptr);
    Started s(inst);
    QCOMPARE(s.messages.texts().at(0),
             platform::Latin1("Favor informar o Fator de Ajuste no módulo \"Tabelas\" antes de prosseguir."));
    QVERIFY(!s.program.form.isVisible());
    QVERIFY(!s.program.dm->Componentes.active());
    QVERIFY(s.program.StartFailed());
}

// A registry without its record set would be of no use: the program ends
// as it does without any factor.
void RegistryWindowTest::adjustmentFactorZeroEndsTheProgram() {
    Installation inst(Settings());
    // A factor of zero stored in COTDOLAR is handled like a missing one: the window stays hidden,
    // the components stay closed, and exactly one message is shown.
    FillRegistry(inst, "0");
    Started s(inst);
    QCOMPARE(s.messages.texts(),
             std::vector<std::string>{platform::Latin1(
                 "Favor informar o Fator de Ajustre no módulo \"Tabelas\" antes de prosseguir.")});
    QVERIFY(!s.program.form.isVisible());
    QVERIFY(!s.program.dm->Componentes.active());
    QVERIFY(s.program.StartFailed());
}

// Escape in the name box acts as the marked cancel button of the identification panel and closes
// the window. QTRY_VERIFY polls because the close need not have happened when keyClick returns.
void RegistryWindowTest::escapeDuringIdentificationPressesCancela() {
    Installation inst(Settings());
    FillRegistry(inst);
    Started s(inst);
    QTest::keyClick(s.program.form.identification.EditNome, Qt::Key_Escape);
    QTRY_VERIFY(!s.program.form.isVisible());
}

// Each row gives the typed name and password, the ACESSO value stored for the user, the one
// message expected, and the objectName of the widget that must hold the focus afterwards.
void RegistryWindowTest::identification_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty name") << "" << "1234" << "SPSS" << Q("Não foi informado o Nome do Usuário.") << "EditNome";
    // A name made only of blanks is refused as if it were empty.
    QTest::newRow("name of blanks") << "     " << "1234" << "SPSS" << Q("Não foi informado o Nome do Usuário.")
                                    << "EditNome";
    QTest::newRow("unknown name") << "JOSE" << "1234" << "SPSS" << Q("Usuário JOSE não autorizado") << "EditNome";
    // Only the wrong password sends the focus to the password box; every other refusal returns it
    // to the name box.
    QTest::newRow("wrong password") << "MARIA" << "9999" << "SPSS" << Q("Senha incorreta. Tente novamente.")
                                    << "EditSenhaU";
    // "SSSS" and "S" are refused while the default "SPSS" identifies, so the stored access string
    // decides the outcome even when name and password are right.
    QTest::newRow("access not met") << "MARIA" << "1234" << "SSSS" << Q("Usuário MARIA não autorizado")
                                    << "EditNome";
    // Clicking OK takes the focus from the name box, which puts it in capitals.
    QTest::newRow("short access") << "maria" << "1234" << "S" << Q("Usuário MARIA não autorizado") << "EditNome";
}

void RegistryWindowTest::identification() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, access);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Installation inst(Settings());
    FillRegistry(inst);
    // Updates every USUARIOS row; FillRegistry makes just the one.
    inst.execute("update USUARIOS set ACESSO = ?", {widgets::ToWindows1252(access)});
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.logIn(name, password);
    QCOMPARE(s.messages.texts(), std::vector<std::string>{widgets::ToWindows1252(message)});
    // After any refusal the login panel stays up, the registry stays hidden, and exactly one
    // message has been recorded.
    QVERIFY(f.identification.PainelLogin->isVisible());
    QVERIFY(!f.PainelComponentes->isVisible());
    QCOMPARE(f.identification.EditNome->text(), name.toUpper());  // what was typed stays
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A refused identification leaves the user table closed.
    QVERIFY(!s.program.dm->Usuarios.active());
}

// Guessing at full speed is not possible: from the third wrong password on,
// each attempt waits a second more, told on the panel while OK is off.
void RegistryWindowTest::wrongPasswordsMakeTheNextAttemptsWait() {
    Installation inst(Settings());
    FillRegistry(inst);
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    // The test moves the clock; the panel follows it on its own timer.
    auto now = std::chrono::steady_clock::now();
    // The delay takes its time from the injected clock, so the test moves the clock by hand
    // instead of sleeping. The lambda captures now by reference, so each later change to now is
    // seen.
    f.identification.attemptDelay().setClock([&now] { return now; });
    const std::string wrong = "Senha incorreta. Tente novamente.";
    // Each attempt focuses the password box and selects its text, so the typed password replaces
    // the previous one, then clicks OK.
    const auto tryPassword = [&](const char* password) {
        f.identification.EditSenhaU->setFocus();
        f.identification.EditSenhaU->selectAll();
        QTest::keyClicks(f.identification.EditSenhaU, QString::fromLatin1(password));
        QTest::mouseClick(f.identification.BotOkSenha, Qt::LeftButton);
    };
    f.identification.EditNome->setText(QStringLiteral("MARIA"));
    // The first two wrong passwords are each told once and impose no wait: OK stays enabled and
    // the waiting label stays hidden.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        tryPassword("9");
        QCOMPARE(s.messages.texts().size(), size_t(attempt));
        QVERIFY(f.identification.BotOkSenha->isEnabled());
        QVERIFY(!f.identification.LabelEspera->isVisible());
    }
    // The third wrong password starts a one-second wait. OK is disabled and the label shows the
    // seconds left.
    tryPassword("9");  // the third
    QCOMPARE(s.messages.texts(), std::vector<std::string>(3, wrong));
    QVERIFY(!f.identification.BotOkSenha->isEnabled());
    QVERIFY(f.identification.LabelEspera->isVisible());
    QCOMPARE(f.identification.LabelEspera->text(), QStringLiteral("Aguarde 1 s"));
    // While it waits, the right password is refused by OK and by Enter, and
    // the window still answers: the box takes what is typed.
    tryPassword("1234");
    QCOMPARE(f.identification.EditSenhaU->text(), QStringLiteral("1234"));
    // Enter during the wait only beeps. The beep count rises by one and no fourth message appears,
    // so the right password was never checked.
    const int beeps = s.messages.beeps;
    QTest::keyClick(f.identification.EditSenhaU, Qt::Key_Return);
    QCOMPARE(s.messages.beeps, beeps + 1);
    QCOMPARE(s.messages.texts().size(), size_t(3));
    QVERIFY(f.identification.PainelLogin->isVisible());
    QVERIFY(!f.PainelComponentes->isVisible());
    // Moving the clock by exactly the wait lets the panel's own timer turn OK back on, which
    // QTRY_VERIFY polls for.
    now += std::chrono::seconds(1);
    QTRY_VERIFY(f.identification.BotOkSenha->isEnabled());
    QVERIFY(!f.identification.LabelEspera->isVisible());
    // The fourth wrong password waits 2 s. After one second the label counts down to 1 s with OK
    // still off; after the second, OK returns.
    tryPassword("8");  // the fourth: one second more
    QCOMPARE(s.messages.texts(), std::vector<std::string>(4, wrong));
    QCOMPARE(f.identification.LabelEspera->text(), QStringLiteral("Aguarde 2 s"));
    QVERIFY(!f.identification.BotOkSenha->isEnabled());
    now += std::chrono::seconds(1);
    QTRY_COMPARE(f.identification.LabelEspera->text(), QStringLiteral("Aguarde 1 s"));
    QVERIFY(!f.identification.BotOkSenha->isEnabled());
    now += std::chrono::seconds(1);
    QTRY_VERIFY(f.identification.BotOkSenha->isEnabled());
    // Once the wait is over the right password identifies the user.
    tryPassword("1234");
    QCOMPARE(s.messages.texts().size(), size_t(4));
    QVERIFY(f.PainelComponentes->isVisible());
}

void RegistryWindowTest::identifiedUserClaimsTheWorkstation() {
    Installation inst(Settings());
    FillRegistry(inst);
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.logIn("maria", "1234");  // small letters identify the same user
    QVERIFY(s.messages.shown.empty());
    QVERIFY(f.isVisible());
    QVERIFY(f.PainelComponentes->isVisible());
    QVERIFY(!f.identification.PainelLogin->isVisible());
    // After identification the title shows the user in capitals and the workstation code taken
    // from ESTACOES.
    QCOMPARE(f.windowTitle(), Q("  CAD. DE HOMEOPÁTICOS  -  Usuário: \"MARIA\"   Estação: 01"));
    QVERIFY(IsCancel(f.BotFecharComp));
    QVERIFY(!IsCancel(f.identification.BotCancSenha));
    QVERIFY(f.DBNavigator1->isEnabled());
    QVERIFY(f.DBEdit1->isEnabled());
    for (QPushButton* b : {f.BotFecharComp, f.botgradecomp, f.BotPesqcomp, f.BotFichaTec, f.botsinonimos})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(f.identification.currentUserName, std::string("MARIA"));
    QCOMPARE(f.identification.workstationCode, std::string("01"));
    // Claiming the workstation sets EMUSO to 'S' and writes ATCAIXA as a last-activity stamp. The
    // stamp is matched against a two-digit date and time pattern rather than a fixed moment.
    QCOMPARE(inst.scalar("select EMUSO from ESTACOES where ESTACAO = '01'"), std::string("S"));
    const std::string stamp = inst.scalar("select ATCAIXA from ESTACOES where ESTACAO = '01'");
    QVERIFY2(QRegularExpression("^Ultima atividade: \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                 .match(QString::fromLatin1(stamp.c_str()))
                 .hasMatch(),
             stamp.c_str());
    // Escape now presses "&Fechar", which ends the program.
    QTest::keyClick(f.DBEdit1, Qt::Key_Escape);
    // Escape now closes the window instead of cancelling identification, since the cancel mark has
    // moved to the close button.
    QTRY_VERIFY(!f.isVisible());
}

// With no ESTACOES rows the claim fails with two messages, the detailed causes first and then the
// short one, and the window closes.
void RegistryWindowTest::noWorkstationClosesTheWindow() {
    Installation inst(Settings());
    FillRegistry(inst);
    inst.execute("delete from ESTACOES");
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.logIn("MARIA", "1234");
    const std::vector<std::string> texts = s.messages.texts();
    QCOMPARE(texts.size(), size_t(2));
    QCOMPARE(texts[0],
             platform::Latin1(
                 "Não foi possível selecionar uma área de trabalho para o usuário \"MARIA\". \r\rCausas prováveis: "
                 "\r\r  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"MARIA\".\r     "
                 "Obs: Criar também a área de trabalho física (pasta C:\\Mirantex\\InterfacXX) para este usuário.\r"
                 "  --> Favor contactar o suporte técnico da ZUB SISTEMAS <--"));
    QCOMPARE(texts[1], platform::Latin1("Não foi identificada uma área de trabalho para o usuáro MARIA"));
    QVERIFY(!f.isVisible());
}

// A null DATBASNAM still lets the claim mark the workstation in use ('S'). The missing database
// name then closes the window with only the short message.
void RegistryWindowTest::emptyDatabaseNameClaimsThenCloses() {
    Installation inst(Settings());
    FillRegistry(inst);
    inst.execute("update ESTACOES set DATBASNAM = null");
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.logIn("MARIA", "1234");
    QCOMPARE(s.messages.texts(),
             std::vector<std::string>{platform::Latin1("Não foi identificada uma área de trabalho para o usuáro MARIA")});
    QCOMPARE(inst.scalar("select EMUSO from ESTACOES"), std::string("S"));
    QVERIFY(!f.isVisible());
}

void RegistryWindowTest::enterMovesFromNameToPasswordAndIdentifies() {
    Installation inst(Settings());
    FillRegistry(inst);
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    f.identification.EditNome->setFocus();
    f.identification.EditNome->setText("maria");
    QTest::keyClick(f.identification.EditNome, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.identification.EditSenhaU));
    QCOMPARE(f.identification.EditNome->text(), Q("MARIA"));  // put in capitals on leaving the box
    QTest::keyClicks(f.identification.EditSenhaU, "1234");
    // The password box masks each typed character with '#', so four digits show as four marks.
    QCOMPARE(f.identification.EditSenhaU->displayText(), Q("####"));
    QTest::keyClick(f.identification.EditSenhaU, Qt::Key_Return);
    // Enter in the password box identifies the user just as OK does, with no message shown.
    QVERIFY(s.messages.shown.empty());
    QVERIFY(f.PainelComponentes->isVisible());
}

// Each row breaks the schema with one statement and names a word the resulting error must contain:
// a dropped COMPONEN column, or a dropped COTDOLAR or UNIDADES table.
void RegistryWindowTest::failedActivationEndsTheProgram_data() {
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("error");
    QTest::newRow("components unreadable") << "alter table COMPONEN drop DOSAGEMMIN" << "DOSAGEMMIN";
    QTest::newRow("no COTDOLAR table") << "drop table COTDOLAR" << "COTDOLAR";
    QTest::newRow("no UNIDADES table") << "drop table UNIDADES" << "UNIDADES";
}

void RegistryWindowTest::failedActivationEndsTheProgram() {
    QFETCH(QString, breakage);
    QFETCH(QString, error);
    Installation inst(Settings());
    FillRegistry(inst);
    inst.execute(widgets::ToWindows1252(breakage));
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    // QTRY_COMPARE waits for the single message, which must be of the Error kind and name the
    // broken object.
    QTRY_COMPARE(s.messages.shown.size(), size_t(1));
    QCOMPARE(s.messages.shown[0].kind, platform::MessageKind::Error);
    QVERIFY2(QString::fromLatin1(s.messages.shown[0].text.c_str()).contains(error), s.messages.shown[0].text.c_str());
    // Nothing of the registry was offered, and the window is gone: the
    // program ends with a failure, leaving no window nobody can use.
    VerifyLocked(f);
    QVERIFY(!f.identification.PainelLogin->isVisible());
    // The window closes after the message, hence the poll. The message count is then checked again
    // to show no second message followed.
    QTRY_VERIFY(!f.isVisible());
    QVERIFY(s.program.StartFailed());
    QCOMPARE(s.messages.shown.size(), size_t(1));
    // The failed activation changed no data: both COMPONEN rows are still there.
    QCOMPARE(inst.count("select CODIGO from COMPONEN"), 2);
}

// Each row gives the SQL that makes the server refuse the claim and a text the server's error must
// contain.
void RegistryWindowTest::refusedClaimEndsAsAFailedClaim_data() {
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("reason");
    // A trigger that raises refuses the mark with the exception's message.
    QTest::newRow("trigger exception") << "create trigger ESTACOES_RECUSA for ESTACOES before update as begin "
                                          "exception ESTACAO_BLOQUEADA; end"
                                       << "Estacao bloqueada pelo suporte";
    // New values that break a rule of the table: the server names it.
    QTest::newRow("check constraint") << "alter table ESTACOES add constraint CK_EMUSO check (EMUSO <> 'S')"
                                      << "CK_EMUSO";
    // The select itself fails.
    QTest::newRow("unreadable table") << "alter table ESTACOES drop CAMINHOOM" << "CAMINHOOM";
}

void RegistryWindowTest::refusedClaimEndsAsAFailedClaim() {
    QFETCH(QString, refusal);
    QFETCH(QString, reason);
    Installation inst(Settings());
    FillRegistry(inst);
    // The exception is created for every row, though only the trigger row raises it.
    inst.execute("create exception ESTACAO_BLOQUEADA 'Estacao bloqueada pelo suporte'");
    inst.execute(widgets::ToWindows1252(refusal));
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.logIn("MARIA", "1234");
    QTRY_VERIFY(!f.isVisible());
    const std::vector<platform::MessageRecorder::Entry>& shown = s.messages.shown;
    QCOMPARE(shown.size(), size_t(3));
    // The server's reason first, then the failed claim's two messages.
    QCOMPARE(shown[0].kind, platform::MessageKind::Error);
    QVERIFY2(QString::fromLatin1(shown[0].text.c_str()).contains(reason), shown[0].text.c_str());
    QVERIFY(shown[1].text.starts_with(
        platform::Latin1("Não foi possível selecionar uma área de trabalho para o usuário \"MARIA\". ")));
    QCOMPARE(shown[2].text, platform::Latin1("Não foi identificada uma área de trabalho para o usuáro MARIA"));
    // After the refused claim the title names no workstation, workstationCode stays empty, and
    // EMUSO remains 'N'.
    QVERIFY(!f.windowTitle().contains(Q("Estação")));
    QVERIFY(f.identification.workstationCode.empty());
    QCOMPARE(inst.scalar("select EMUSO from ESTACOES"), std::string("N"));
}

void RegistryWindowTest::recordPanelUsesItsSpaceWithTheLongestValues() {
    Installation inst(Settings());
    FillRegistry(inst);
    // The widest values the columns hold: a 70-character description and a
    // 40-character supplier, on the component and on one of its lots.
    const std::string supplier = "Dinamica Homeopatia Industria e Comercio";
    // Pins the supplier at 40 characters, so the layout checks keep using the widest value the
    // column holds.
    QCOMPARE(supplier.size(), size_t{40});
    inst.execute("update COMPONEN set COMPONENTE = ?, FORNECEDOR = ?, EXCIPIENTE4 = ? where CODIGO = '000001'",
                 {std::string(70, 'A'), supplier, std::string(40, 'W')});  // first by description
    inst.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE, FORNECEDOR) values ('000001', 6, 'L1', ?)", {supplier});
    Started s(inst);
    app::TFormCadCaps& f = s.program.form;
    s.logIn("maria", "1234");
    QTRY_VERIFY(f.PainelComponentes->isVisible());
    QCOMPARE(f.size(), QSize(800, 600));
    // Only the inserted CH lot exists and the CDS_HDH lots are empty, giving a filled grid and an
    // empty one to compare.
    QCOMPARE(s.program.dm->CDS_HCH.recordCount(), 1);
    QCOMPARE(s.program.dm->CDS_HDH.recordCount(), 0);

    // No caption touches the box it names, and none is cut.
    const std::pair<QLabel*, QWidget*> captions[] = {
        {f.Label2, f.DBEdit1},       {f.LabelAbrev, f.DBEdit3},       {f.LabelFornecedor, f.DBEditFornecedor},
        {f.LabelCusto, f.DBEdit2},   {f.LabelUnid, f.DBCBUnid},       {f.LabelUnidVenda, f.DBComboBox1},
        {f.LabelLote, f.DBECValidade}, {f.LabelValidade, f.DBEditValidadeProdManip}, {f.LabelPotCH, f.DBEdit25},
        {f.LabelPotD, f.DBEdit90},   {f.LabelCategoria, f.DBCBCateg}, {f.LabelCaixa, f.DBEdit4},
        {f.LabelCodigo, f.DBEdit50}};
    // For each caption, the label must be at least as wide as its text, its text must end at least
    // 4 pixels before its box, and the box's right edge must fall inside the 800-pixel window.
    for (const auto& [label, box] : captions) {
        const int text = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(label->width() >= text, qPrintable(label->objectName()));
        QVERIFY2(label->x() + text + 4 <= box->x(), qPrintable(label->objectName()));
        QVERIFY2(box->geometry().right() < 800, qPrintable(box->objectName()));
    }

    // The potency grids: the supplier column fills what the others leave,
    // and an empty grid shows the columns and row marker of a filled one.
    widgets::DBGrid* filled = f.PotencyGrid(data::Scale::CH);
    // Every potency grid has four columns with FORNECEDOR last at index 3, and that column's right
    // edge meets the viewport width exactly. Even an empty grid must match the CH grid's row
    // header width and first column position, and every grid must fit inside 800 by 600.
    for (const data::PotencyScale& scale : data::kPotencyScales) {
        widgets::DBGrid* grid = f.PotencyGrid(scale.scale);
        QCOMPARE(grid->model()->columnCount(), 4);
        const int last = grid->columnOf("FORNECEDOR");
        QCOMPARE(last, 3);
        QCOMPARE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());
        QCOMPARE(grid->verticalHeader()->width(), filled->verticalHeader()->width());
        QCOMPARE(grid->columnViewportPosition(0), filled->columnViewportPosition(0));
        QVERIFY(grid->geometry().right() < 800 && grid->geometry().bottom() < 600);
    }
}

// QTEST_MAIN supplies main, which runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(RegistryWindowTest)
#include "registry_qtest.moc"
