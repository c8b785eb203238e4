// The program as a process: once it works on its database, SIGTERM and
// SIGINT end it, as they end any other process.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <filesystem>

#include "support/installation.h"
#include "support/open_files.h"

using testsupport::IniLine;
using testsupport::Installation;

using testsupport::HasFileOpen;

namespace {

// The process catches the signal (bit signal - 1 of SigCgt in its status).
bool Catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

}  // namespace

class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
};

void TerminationTest::signalEndsTheProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TerminationTest::signalEndsTheProgram() {
    QFETCH(int, signal);
    Installation inst(IniLine("IP DO SERVIDOR CENTRAL.........................:", ""));
    // An installation is the program's folder: the program beside its
    // MIRANTEX.INI.
    const std::string program = inst.programFolder() + "cadhomeo";
    std::filesystem::copy_file(CADHOMEO_PROGRAM, program);
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.start();
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    // Working: its database attached, and past the moment the client
    // library takes the signals for itself.
    QTRY_VERIFY_WITH_TIMEOUT(HasFileOpen(pid, inst.mainDatabase()) && !Catches(pid, signal), 30000);
    ::kill(static_cast<pid_t>(pid), signal);
    const bool ended = process.waitForFinished(30000);
    if (!ended) process.kill();  // do not leave it behind
    QVERIFY2(ended, "the program went on running after the signal");
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);  // ended by the signal
}

QTEST_MAIN(TerminationTest)
#include "termination_qtest.moc"
