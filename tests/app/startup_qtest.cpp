// The program as a process, started over an installation with one thing
// wrong: it tells what is wrong and ends with a failure status, leaving no
// window behind. Its messages go to the standard error (CADHOMEO_MESSAGES)
// since no one could answer a box here.
#include <QProcess>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <string>

#include "support/database.h"
#include "support/installation.h"
#include "support/tempdir.h"

using testsupport::IniLine;
using testsupport::Installation;

namespace {

const std::string kServer = "IP DO SERVIDOR CENTRAL.........................:";
const std::string kColour = "COR DE FUNDO DAS TELAS.........................:";

std::string Settings(const std::string& server = "", const std::string& colour = "8421376") {
    return IniLine(kServer, server) + IniLine(kColour, colour);
}

// What the start-up needs to reach the identification: the factor and a unit.
void FillRegistry(Installation& inst) {
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    inst.execute("insert into UNIDADES (UNIDADE) values ('gts')");
}

std::string DriveC(const Installation& inst) {
    // The installation's database lies at <drive C>/mirantex/dados/mirantex.bd.
    return std::filesystem::path(inst.mainDatabase()).parent_path().parent_path().parent_path().string();
}

// What a case does to the installation before the program starts.
using Breakage = std::function<void(Installation&)>;

struct Outcome {
    int status = -1;
    QString errors;  // the standard error, UTF-8
};

// Runs a copy of the program in the installation's folder to its end.
Outcome RunProgram(Installation& inst) {
    const std::string program = inst.programFolder() + "cadhomeo";
    std::filesystem::copy_file(CADHOMEO_PROGRAM, program, std::filesystem::copy_options::overwrite_existing);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CADHOMEO_MESSAGES"), QStringLiteral("stderr"));
    process.setProcessEnvironment(environment);
    process.setProgram(QString::fromStdString(program));
    process.start();
    Outcome outcome;
    if (!process.waitForStarted()) return outcome;
    // A program that goes on running (an empty window, or the wrong
    // database opened) is stopped after a minute and fails the case.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        outcome.errors = QStringLiteral("(still running after a minute) ") + QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }
    if (process.exitStatus() == QProcess::NormalExit) outcome.status = process.exitCode();
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

}  // namespace

Q_DECLARE_METATYPE(Breakage)
Q_DECLARE_METATYPE(std::string)

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void failedStartEndsTheProcess_data();
    void failedStartEndsTheProcess();
};

void StartupTest::failedStartEndsTheProcess_data() {
    QTest::addColumn<std::string>("settings");
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("told");  // a part of the message

    const Breakage nothing = [](Installation&) {};
    const std::string closed = "127.0.0.1/" + std::to_string(testsupport::ClosedLoopbackPort());

    QTest::newRow("MIRANTEX.INI missing")
        << Settings() << Breakage([](Installation& inst) { std::filesystem::remove(inst.programFolder() + "MIRANTEX.INI"); })
        << QStringLiteral("Arquivo MIRANTEX.INI não encontrado");
    QTest::newRow("MIRANTEX.INI a folder") << Settings() << Breakage([](Installation& inst) {
        const std::string file = inst.programFolder() + "MIRANTEX.INI";
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
    }) << QStringLiteral("Arquivo MIRANTEX.INI não encontrado");
    // The settings after it (the server address) would stay unread.
    QTest::newRow("screen colour not a number")
        << IniLine(kColour, "azul") + IniLine(kServer, closed) << nothing
        << QStringLiteral("\"COR DE FUNDO DAS TELAS\" do arquivo MIRANTEX.INI");
    QTest::newRow("location file a folder") << Settings() << Breakage([](Installation& inst) {
        std::filesystem::create_directories(DriveC(inst) + "/mirantex/caminhogds.txt");
    }) << QStringLiteral("caminhogds.txt");
    QTest::newRow("server unreachable") << Settings(closed) << nothing
                                        << QStringLiteral("Não foi possível fazer a conexão com o servidor");
    // The mark must not hide the server's line: the program tries that
    // server instead of opening the database left in its own folder.
    QTest::newRow("byte-order mark before the server address")
        << "\xEF\xBB\xBF" + Settings(closed) << nothing
        << QStringLiteral("Ip: %1\" informado").arg(QString::fromStdString(closed));
    QTest::newRow("dados folder missing") << Settings() << Breakage([](Installation& inst) {
        std::filesystem::remove_all(inst.programFolder() + "dados");
    }) << QStringLiteral("a pasta \"%1\" não existe");
    QTest::newRow("no adjustment factor")
        << Settings() << Breakage([](Installation& inst) { inst.execute("delete from COTDOLAR"); })
        << QStringLiteral("Favor informar o Fator de Ajuste");
    QTest::newRow("adjustment factor zero")
        << Settings() << Breakage([](Installation& inst) { inst.execute("update COTDOLAR set COTDOLAR = 0"); })
        << QStringLiteral("Favor informar o Fator de Ajustre");
}

void StartupTest::failedStartEndsTheProcess() {
    QFETCH(std::string, settings);
    QFETCH(Breakage, breakage);
    QFETCH(QString, told);
    Installation inst(settings);
    FillRegistry(inst);
    breakage(inst);
    if (told.contains(QStringLiteral("%1"))) told = told.arg(QString::fromStdString(inst.programFolder() + "dados"));
    const Outcome outcome = RunProgram(inst);
    QVERIFY2(outcome.errors.contains(told), qPrintable(outcome.errors));
    QCOMPARE(outcome.status, 1);
}

QTEST_MAIN(StartupTest)
#include "startup_qtest.moc"
