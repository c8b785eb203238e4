// The "cadhomeo" launcher: without an installation a window tells how to
// make one; with one, the registry program runs on it.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "app/message_box.h"
#include "launcher/launcher.h"
#include "support/installation.h"
#include "support/open_files.h"
#include "support/tempdir.h"

using testsupport::ScopedEnv;
using testsupport::TempDir;

using testsupport::HasFileOpen;

namespace {

// Each file is a shell stub. The executable flag, 0755 or 0644, is what the rows of
// registryProgram vary.
void MakeFile(const std::string& path, bool executable) {
    testsupport::WriteFile(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

}  // namespace

class LauncherTest : public QObject {
    Q_OBJECT
private slots:
    void withoutAnInstallationAWindowTellsHowToMakeOne();
    void registryProgram_data();
    void registryProgram();
    void theRegistryRunsOnTheInstallationFound();
};

void LauncherTest::withoutAnInstallationAWindowTellsHowToMakeOne() {
    TempDir dir;
    ScopedEnv installation("MIRANTEX_INSTALLATION", "", true);
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg"));
    app::MessageBoxes boxes;
    platform::setMessages(&boxes);

    QString caption, text;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(20);
    // The poll runs while the launcher waits inside its modal box. The first QMessageBox is
    // recorded and its OK is clicked once; clicked stops any repeat.
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || clicked) return;
        caption = box->windowTitle();
        text = box->text();
        clicked = true;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    // The box closes by the click; a test that found none ends after 30 s.
    QTimer::singleShot(30000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });

    std::ostringstream err;
    char name[] = "cadhomeo";
    char* argv[] = {name, nullptr};
    // The only folder searched does not exist, so no installation is found and the launcher
    // returns 1.
    const int status = launcher::RunLauncher({dir.file("none")}, argv, err);
    platform::setMessages(nullptr);

    QCOMPARE(status, 1);
    QVERIFY2(clicked, "no message box was shown");
    QCOMPARE(caption, QStringLiteral("Cadastro de Homeopáticos"));
    QVERIFY2(text.contains(QStringLiteral("Nenhuma instalação do MIRANTEX foi encontrada")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("    cadhomeo-admin setup\n")), qPrintable(text));
    // The text names the mirantex folder under XDG_DATA_HOME, so it follows the variable the test
    // set.
    QVERIFY2(text.contains(QString::fromStdString(dir.file("xdg/mirantex"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("sudo cadhomeo-admin setup /srv/mirantex --group GRUPO")), qPrintable(text));
    // A terminal gets the same text, in UTF-8.
    QVERIFY2(err.str().find("Nenhuma instalação do MIRANTEX foi encontrada") != std::string::npos,
             err.str().c_str());
}

void LauncherTest::registryProgram_data() {
    // Files in a temporary folder: the launcher's, then the others present.
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QStringList>("executables");
    QTest::addColumn<QStringList>("plainFiles");
    QTest::addColumn<QString>("expected");  // empty: none
    // Each path is relative to the temporary folder. The launcher's folder, with a trailing slash,
    // and its own path are what RegistryProgram gets.
    QTest::newRow("package") << "usr/bin/cadhomeo" << QStringList{"usr/lib/cadhomeo/cadhomeo"} << QStringList{}
                             << "usr/lib/cadhomeo/cadhomeo";
    QTest::newRow("build tree") << "build/launcher/cadhomeo" << QStringList{"build/bin/cadhomeo"} << QStringList{}
                                << "build/bin/cadhomeo";
    QTest::newRow("package wins") << "x/bin/cadhomeo" << QStringList{"x/lib/cadhomeo/cadhomeo"} << QStringList{}
                                  << "x/lib/cadhomeo/cadhomeo";
    // Only the launcher itself exists, and it is executable and named cadhomeo, yet it is not
    // returned.
    QTest::newRow("never itself") << "usr/bin/cadhomeo" << QStringList{} << QStringList{} << "";
    // A program in the package place is not taken when its file is not executable.
    QTest::newRow("not executable") << "usr/bin/cadhomeo" << QStringList{} << QStringList{"usr/lib/cadhomeo/cadhomeo"}
                                    << "";
}

void LauncherTest::registryProgram() {
    QFETCH(QString, launcher);
    QFETCH(QStringList, executables);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, expected);
    TempDir dir;
    MakeFile(dir.file(launcher.toStdString()), true);
    for (const QString& file : executables) MakeFile(dir.file(file.toStdString()), true);
    for (const QString& file : plainFiles) MakeFile(dir.file(file.toStdString()), false);
    const std::string launcherFile = dir.file(launcher.toStdString());
    const auto program =
        launcher::RegistryProgram(std::filesystem::path(launcherFile).parent_path().string() + "/", launcherFile);
    if (expected.isEmpty())
        QVERIFY2(!program, program ? program->c_str() : "");
    else
        QCOMPARE(QString::fromStdString(program.value_or("(none)")), QString::fromStdString(dir.file(expected.toStdString())));
}

void LauncherTest::theRegistryRunsOnTheInstallationFound() {
    testsupport::Installation inst(testsupport::IniLine("IP DO SERVIDOR CENTRAL.........................:", ""));
    // The installation is found through the variable, as the user's
    // ~/.local/share/mirantex or /srv/mirantex would be.
    ScopedEnv installation("MIRANTEX_INSTALLATION", inst.programFolder());
    QProcess process;
    process.setProgram(QStringLiteral(CADHOMEO_LAUNCHER));
    process.start();
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    // The launcher became the registry program, working on the installation's database.
    QTRY_VERIFY_WITH_TIMEOUT(HasFileOpen(pid, inst.mainDatabase()), 30000);
    // The same pid now runs the registry program's executable, so the launcher replaced itself
    // rather than starting a child.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
             QFileInfo(QStringLiteral(CADHOMEO_PROGRAM)).canonicalFilePath());
    // kill ends the registry program so that it does not outlive the test.
    process.kill();
    process.waitForFinished(30000);
}

QTEST_MAIN(LauncherTest)
#include "launcher_qtest.moc"
