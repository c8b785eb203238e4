// Backups and restores through Firebird's backup service: what is restored
// holds the same rows in every table as what was backed up; an existing
// database is replaced only when asked and while nobody uses it; a failed
// restore leaves it as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "admin/admin_error.h"
#include "admin/backup.h"
#include "damaged_pages.h"
#include "database_rows.h"
#include "running_admin.h"
#include "support/database.h"

namespace {

namespace fs = std::filesystem;
using admintest::AllRows;
using admintest::Has;
using admintest::TablesWithRows;

// Every test here starts from an installation whose two databases hold the demonstration rows;
// when the base SetUp skipped the test, nothing is created.
class BackupRestore : public admintest::RunningAdmin {
protected:
    void SetUp() override {
        RunningAdmin::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(runAdmin("create-databases --demo"), 0) << stderrText();
    }
    // Attaches to a database file outside the installation, such as the restored copies these
    // tests name.
    fb::Attachment attachFile(const std::string& path) const {
        return fb::Attachment::attach(testsupport::SystemLibrary(), path);
    }
};

TEST_F(BackupRestore, BothDatabasesRoundTripIntoNewFiles) {
    const std::string backup = dir_.file("copia.fbk");
    // One backup command writes two files: the given name for the main database and, beside it,
    // the same name with -tutorial before the extension.
    ASSERT_EQ(runAdmin("backup " + backup), 0) << stderrText();
    // The service's own progress lines are shown.
    EXPECT_TRUE(Has(stdoutText(), "gbak:")) << stdoutText();
    ASSERT_TRUE(fs::is_regular_file(backup));
    ASSERT_TRUE(fs::is_regular_file(dir_.file("copia-tutorial.fbk")));

    ASSERT_EQ(runAdmin("restore " + backup + " " + dir_.file("novo.fdb")), 0) << stderrText();
    ASSERT_EQ(runAdmin("restore " + dir_.file("copia-tutorial.fbk") + " " + dir_.file("novo-tutorial.fdb")), 0)
        << stderrText();

    fb::Attachment main = attachMain(), restored = attachFile(dir_.file("novo.fdb"));
    const auto mainRows = AllRows(main);
    // At least five tables with rows keeps the equality below from passing on two empty databases.
    EXPECT_GE(TablesWithRows(mainRows), 5u);
    EXPECT_EQ(AllRows(restored), mainRows);
    fb::Attachment tutorial = attachTutorial(), restoredTutorial = attachFile(dir_.file("novo-tutorial.fdb"));
    const auto tutorialRows = AllRows(tutorial);
    EXPECT_GE(TablesWithRows(tutorialRows), 1u);
    EXPECT_EQ(AllRows(restoredTutorial), tutorialRows);
}

TEST_F(BackupRestore, AnExistingDatabaseIsReplacedOnlyWhenAskedAndOnlyBySoundBackup) {
    const std::string backup = dir_.file("copia.fbk");
    ASSERT_EQ(runAdmin("backup " + backup), 0) << stderrText();
    admintest::TableRows backedUp, changed;
    {
        fb::Attachment main = attachMain();
        backedUp = AllRows(main);
        main.execute("delete from HCH", {});
        changed = AllRows(main);
    }
    // The deletion must change the rows, or the later comparisons could not tell a restore from no
    // restore.
    ASSERT_NE(changed, backedUp);
    // Opens and closes its own attachment on each call, so reading the rows never leaves the
    // database in use during a later command.
    auto mainRowsNow = [&] {
        fb::Attachment main = attachMain();
        return AllRows(main);
    };

    // Without --replace an existing target is refused, and the message names the option.
    EXPECT_EQ(runAdmin("restore " + backup + " principal"), 1);
    EXPECT_TRUE(Has(stderrText(), "já existe")) << stderrText();
    EXPECT_TRUE(Has(stderrText(), "--replace")) << stderrText();
    EXPECT_EQ(mainRowsNow(), changed);

    // Not a backup: the message says so and the database stays as it was.
    EXPECT_EQ(runAdmin("restore MIRANTEX.INI principal --replace"), 1);
    EXPECT_TRUE(Has(stderrText(), "não é uma cópia de segurança do Firebird")) << stderrText();
    EXPECT_EQ(mainRowsNow(), changed);

    // Someone using it: refused, untouched.
    {
        // This attachment stays open through the restore; either wording of the refusal is
        // accepted.
        fb::Attachment user = attachMain();
        EXPECT_EQ(runAdmin("restore " + backup + " principal --replace"), 1);
        EXPECT_TRUE(Has(stderrText(), "em uso") || Has(stderrText(), "mantém aberto")) << stderrText();
    }
    EXPECT_EQ(mainRowsNow(), changed);

    ASSERT_EQ(runAdmin("restore " + backup + " principal --replace"), 0) << stderrText();
    EXPECT_EQ(mainRowsNow(), backedUp);
    // The successful replace leaves no file with the .restaurando suffix beside the database.
    EXPECT_FALSE(fs::exists(mainDatabasePath() + ".restaurando"));
}

// What a pharmacy does after check found the database damaged: a page that
// crashes the engine as it reads the file must not stop the restore.
TEST_F(BackupRestore, ADamagedDatabaseIsReplacedByItsBackup) {
    // The backup is taken before the damage, so it holds the rows read just below.
    const std::string backup = dir_.file("copia.fbk");
    ASSERT_EQ(runAdmin("backup " + backup), 0) << stderrText();
    admintest::TableRows backedUp;
    {
        fb::Attachment main = attachMain();
        backedUp = AllRows(main);
    }
    // FindPage yields 0 when no such page is found, which the assertion rejects; check exiting
    // with 1 confirms the damage took before the restore.
    const size_t page = admintest::FindPage(mainDatabasePath(), admintest::kIndexRootPage);
    ASSERT_GT(page, 0u);
    admintest::OverwritePage(mainDatabasePath(), page);
    ASSERT_EQ(runAdmin("check"), 1);

    ASSERT_EQ(runAdmin("restore " + backup + " principal --replace"), 0) << stderrText();
    EXPECT_EQ(runAdmin("check"), 0) << stdoutText();
    fb::Attachment main = attachMain();
    EXPECT_EQ(AllRows(main), backedUp);
}

TEST_F(BackupRestore, DefaultFolderFromTheSettingAndItsFailures) {
    struct Case {
        const char* name;
        std::string setting;     // CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA
        std::string folder;      // where the files must appear, "" for a failure
        std::string message;     // part of the failure's message
    };
    // Only the first case's folder is created; the third names one that stays missing.
    fs::create_directories(dir_.file("drive_c/mirantex/copias"));
    const Case cases[] = {
        {"setting on drive C:", "C:\\MIRANTEX\\COPIAS", dir_.file("drive_c/mirantex/copias"), ""},
        {"no setting: the installation's folder", "", dir_.path(), ""},
        {"missing folder", "C:\\MIRANTEX\\NAOEXISTE", "", "não existe"},
    };
    // The cases run in turn in the same installation, each successful backup going to a different
    // folder; directory_iterator does not descend, so files written by other cases are not
    // counted.
    for (const Case& c : cases) {
        writeSettings(testsupport::IniLine("CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:", c.setting));
        const int status = runAdmin("backup");
        if (c.folder.empty()) {
            EXPECT_EQ(status, 1) << c.name;
            EXPECT_TRUE(Has(stderrText(), c.message)) << c.name << ": " << stderrText();
            continue;
        }
        ASSERT_EQ(status, 0) << c.name << ": " << stderrText();
        int mainFiles = 0, tutorialFiles = 0;
        // A main backup is recognised by its prefix and by having the 30 characters of the pattern
        // in the comment below; the sample name supplies only that length.
        for (const auto& entry : fs::directory_iterator(c.folder)) {
            const std::string name = entry.path().filename().string();
            // mirantex-AAAA-MM-DD-HHMMSS.fbk
            if (name.size() == std::string("mirantex-2026-01-01-000000.fbk").size() && name.rfind("mirantex-", 0) == 0)
                ++mainFiles;
            if (name.rfind("tutorial-", 0) == 0 && name.ends_with(".fbk")) ++tutorialFiles;
        }
        EXPECT_EQ(mainFiles, 1) << c.name;
        EXPECT_EQ(tutorialFiles, 1) << c.name;
    }
}

// Through the server, in this process: the files are the server's.
class ServerBackupRestore : public ::testing::Test {
protected:
    // Needs a running server: createOrSkipReason returns null and fills reason when it cannot make
    // the database, and the test is then skipped with that reason.
    void SetUp() override {
        std::string reason;
        database_ = testsupport::ServerDatabase::createOrSkipReason(reason, {"schema.sql", "demo.sql"});
        if (!database_) GTEST_SKIP() << reason;
        // Backup and restored files are named in the database's own folder, since the server, not
        // this process, reads and writes them.
        folder_ = fs::path(database_->path()).parent_path().string();
    }
    admin::EngineDatabase serverDatabase(const std::string& file) const {
        // The location is the server's address, a colon and the file path, so every attach and
        // service call for it goes through 127.0.0.1.
        return admin::EngineDatabaseAt("banco", "127.0.0.1:" + file, "gds32.dll");
    }
    static admintest::TableRows RowsOf(const std::string& location) {
        fb::Attachment attachment = fb::Attachment::attach(testsupport::SystemLibrary(), location);
        return AllRows(attachment);
    }
    std::unique_ptr<testsupport::ServerDatabase> database_;
    std::string folder_;
};

TEST_F(ServerBackupRestore, RoundTripAndReplace) {
    const std::string backup = folder_ + "/copia.fbk";
    std::vector<std::string> progress;
    // The sink gets each progress line of the backup; at least one is expected.
    const admin::ProgressSink collect = [&](const std::string& line) { progress.push_back(line); };
    admin::BackupDatabase(serverDatabase(database_->path()), backup, collect);
    EXPECT_FALSE(progress.empty());

    const std::string restoredFile = folder_ + "/restaurado.fdb";
    const admin::EngineDatabase restored = serverDatabase(restoredFile);
    // The target file does not exist yet, so replace is false, and no progress sink is given.
    admin::RestoreDatabase(backup, restored, false, nullptr);
    const auto original = RowsOf(database_->location());
    EXPECT_GE(TablesWithRows(original), 5u);
    EXPECT_EQ(RowsOf(restored.attachTarget()), original);

    {
        // The block closes this attachment before the restores below, so only the attachment
        // opened on purpose makes the database in use.
        fb::Attachment attachment = fb::Attachment::attach(testsupport::SystemLibrary(), restored.attachTarget());
        attachment.execute("delete from HCH", {});
    }
    const auto changed = RowsOf(restored.attachTarget());
    // Returns the AdminError message, or a text no expectation matches when the action does not
    // throw; other exception types pass through and fail the test.
    auto failureOf = [&](auto action) -> std::string {
        try {
            action();
        } catch (const admin::AdminError& e) {
            return e.what();
        }
        return "(no failure)";
    };
    EXPECT_TRUE(Has(failureOf([&] { admin::RestoreDatabase(backup, restored, false, nullptr); }), "já existe"));
    // Text under a backup's extension must still be refused as not a Firebird backup.
    testsupport::WriteFile(folder_ + "/texto.fbk", "isto não é uma cópia\r\n");
    EXPECT_TRUE(Has(failureOf([&] { admin::RestoreDatabase(folder_ + "/texto.fbk", restored, true, nullptr); }),
                    "não é uma cópia de segurança do Firebird"));
    {
        fb::Attachment user = fb::Attachment::attach(testsupport::SystemLibrary(), restored.attachTarget());
        EXPECT_TRUE(Has(failureOf([&] { admin::RestoreDatabase(backup, restored, true, nullptr); }), "em uso"));
    }
    // None of the three refusals changed the restored database.
    EXPECT_EQ(RowsOf(restored.attachTarget()), changed);

    admin::RestoreDatabase(backup, restored, true, nullptr);
    EXPECT_EQ(RowsOf(restored.attachTarget()), original);
    fb::Attachment::attach(testsupport::SystemLibrary(), restored.attachTarget()).dropDatabase();
}

TEST(BackupThroughTheNetwork, AnUnreachableServerIsSaidSo) {
    // ClosedLoopbackPort supplies the port in the host/port:path form; the expected failure is the
    // message for a server that cannot be reached.
    const std::string location =
        "127.0.0.1/" + std::to_string(testsupport::ClosedLoopbackPort()) + ":/tmp/nenhum.fdb";
    try {
        admin::BackupDatabase(admin::EngineDatabaseAt("banco", location, "gds32.dll"), "/tmp/nenhum.fbk", nullptr);
        // Reached only if BackupDatabase returned; it ends the test as failed.
        FAIL() << "no failure";
    } catch (const admin::AdminError& e) {
        EXPECT_TRUE(Has(e.what(), "não foi possível comunicar com o servidor")) << e.what();
    }
}

}  // namespace
