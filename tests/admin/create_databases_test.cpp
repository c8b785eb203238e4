// create-databases: both databases appear in the installation's drive C:,
// with the schema, and with every demonstration row when asked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "admin_fixture.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "support/tempdir.h"

namespace {

using admintest::CountRows;
using admintest::InsertsByTable;
using admintest::TextOf;

class CreateDatabases : public admintest::AdminInstallation {
protected:
    // Every table the script fills holds exactly the rows the script inserts.
    void expectScriptRows(fb::Attachment& attachment, const std::string& scriptName) {
        // Table names come upper-cased from InsertsByTable; the assertion stops a script whose
        // statements went unrecognised from passing with nothing compared.
        const auto inserts = InsertsByTable(scriptName);
        ASSERT_FALSE(inserts.empty()) << scriptName << " inserts nothing";
        for (const auto& [table, rows] : inserts)
            EXPECT_EQ(CountRows(attachment, "select count(*) from " + table), rows) << scriptName << ": " << table;
    }
};

TEST_F(CreateDatabases, DemoCreatesBothDatabasesWithEveryDemonstrationRow) {
    // --demo loads demo.sql into the main database and tutorial-demo.sql into the tutorial, as the
    // checks below compare.
    ASSERT_EQ(run({"create-databases", "--demo"}), admin::kExitSuccess) << err_.str();
    ASSERT_TRUE(std::filesystem::exists(mainDatabasePath()));
    ASSERT_TRUE(std::filesystem::exists(tutorialDatabasePath()));
    EXPECT_NE(out_.str().find("dados de demonstração carregados"), std::string::npos) << out_.str();

    fb::Attachment main = attachMain();
    expectScriptRows(main, "demo.sql");
    // The registry shows only the homeopathic group; others are there too.
    EXPECT_GT(CountRows(main, "select count(*) from COMPONEN where GRUPO = 'HOM'"), 0);
    EXPECT_GT(CountRows(main, "select count(*) from COMPONEN where GRUPO <> 'HOM'"), 0);
    // The accented default is the Latin-1 byte, not UTF-8.
    EXPECT_EQ(CountRows(main, "select count(*) from COMPONEN where CONTROLADA <> ?", {platform::Latin1("Não")}), 0);
    // Some potency lots are past their expiry date and some close to it, on
    // whatever day the demonstration is loaded.
    int64_t expired = 0, near = 0;
    // Dates are compared with CURRENT_DATE, so the counts hold on any day the test runs; both ends
    // of the between are included, and only the sums over the four tables must be above zero.
    for (const char* table : {"HCH", "HDH", "HLM", "HFC"}) {
        expired += CountRows(main, std::string("select count(*) from ") + table + " where VALIDADE < CURRENT_DATE");
        near += CountRows(main, std::string("select count(*) from ") + table +
                                    " where VALIDADE between CURRENT_DATE and CURRENT_DATE + 30");
    }
    EXPECT_GT(expired, 0);
    EXPECT_GT(near, 0);
    // Users and workstations are the administrator's to add.
    EXPECT_EQ(CountRows(main, "select count(*) from USUARIOS"), 0);
    EXPECT_EQ(CountRows(main, "select count(*) from ESTACOES"), 0);

    fb::Attachment tutorial = attachTutorial();
    expectScriptRows(tutorial, "tutorial-demo.sql");
    // Subjects are looked up by their Latin-1 texts.
    EXPECT_GT(CountRows(tutorial, "select count(*) from TUTORIAL where ASSUNTO = ?",
                        {platform::Latin1("MATÉRIAS PRIMAS HOMEOPÁTICAS - CAMPO DESCRIÇÃO")}),
              0);
}

TEST_F(CreateDatabases, CreatesTheInstallationsDataFolder) {
    // The program writes its supplier list there at every start.
    const std::string dados = dir_.file("dados");
    // The folder must be absent before the first run, or the "criada" line could not appear.
    ASSERT_FALSE(std::filesystem::exists(dados));
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    EXPECT_TRUE(std::filesystem::is_directory(dados));
    EXPECT_NE(out_.str().find("pasta de dados " + dados + ": criada\n"), std::string::npos) << out_.str();
    // run clears out_, so this search sees only the second run's output.
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    EXPECT_NE(out_.str().find("pasta de dados " + dados + ": já existe\n"), std::string::npos) << out_.str();
}

TEST_F(CreateDatabases, LaterRunsKeepExistingDataAndFillOnlyEmptyDatabases) {
    // Without --demo both databases get their schema and stay empty.
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    {
        fb::Attachment main = attachMain();
        EXPECT_EQ(CountRows(main, "select count(*) from COMPONEN"), 0);
        // A component of its own makes the main database non-empty, which the later --demo run
        // must leave alone.
        main.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, ?)",
                     {std::string("000777"), std::string("Propria"), std::string("HOM")});
        fb::Attachment tutorial = attachTutorial();
        EXPECT_EQ(CountRows(tutorial, "select count(*) from TUTORIAL"), 0);
    }

    // The main database holds a component of its own: no demonstration data
    // goes there; the empty tutorial database gets its pages.
    ASSERT_EQ(run({"create-databases", "--demo"}), admin::kExitSuccess) << err_.str();
    // The "): já existe" text shows an existing database was reported rather than created again.
    EXPECT_NE(out_.str().find("): já existe"), std::string::npos) << out_.str();
    {
        fb::Attachment main = attachMain();
        EXPECT_EQ(CountRows(main, "select count(*) from COMPONEN"), 1);
        fb::Attachment tutorial = attachTutorial();
        expectScriptRows(tutorial, "tutorial-demo.sql");
    }

    // A second --demo run loads nothing: the message is absent from this run's output, and the
    // tutorial still holds the rows of a single load.
    ASSERT_EQ(run({"create-databases", "--demo"}), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str().find("dados de demonstração carregados"), std::string::npos) << out_.str();
    fb::Attachment tutorial = attachTutorial();
    expectScriptRows(tutorial, "tutorial-demo.sql");
}

TEST_F(CreateDatabases, UnreachableServerIsReportedWithWhatToDo) {
    // Nothing listens on port 1: the server address names 127.0.0.1 only.
    testsupport::WriteFile(dir_.file("MIRANTEX.INI"), admintest::IniWithServerAddress("127.0.0.1/1"));
    // The error shows the full location tried, the host/port prefix followed by the Windows path
    // of the main database, and points to databases.conf.
    EXPECT_EQ(run({"create-databases"}), admin::kExitFailure);
    EXPECT_NE(err_.str().find("127.0.0.1/1:C:\\mirantex\\dados\\mirantex.bd"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("databases.conf"), std::string::npos) << err_.str();
    // No tutorial file exists, so the failure on the main database ended the command before the
    // tutorial was made.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("drive_c/mirantex/tutorial.bd")));
}

TEST_F(CreateDatabases, MissingConfigurationFileEndsTheCommand) {
    std::filesystem::remove(dir_.file("MIRANTEX.INI"));
    // The recorder captures the messages the program shows; exactly one, in Latin-1, is expected.
    platform::MessageRecorder recorder;
    EXPECT_EQ(run({"create-databases", "--demo"}), admin::kExitFailure);
    EXPECT_NE(err_.str().find("MIRANTEX.INI"), std::string::npos) << err_.str();
    ASSERT_EQ(recorder.texts().size(), 1u);
    EXPECT_EQ(recorder.texts()[0],
              platform::Latin1("Arquivo MIRANTEX.INI não encontrado. Execute o programa Sarvelin.exe para criá-lo."));
    // No drive C: folder is made when the configuration cannot be read.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("drive_c")));
}

TEST_F(CreateDatabases, ScriptsBesideTheProgramComeFirst) {
    // An installation's own db/ folder wins over the source tree's.
    const std::string own = dir_.file("db");
    testsupport::WriteFile(own + "/schema.sql", "CREATE TABLE ONLY_HERE (X INTEGER);\n");
    testsupport::WriteFile(own + "/tutorial.sql", "CREATE TABLE TUTORIAL_HERE (X INTEGER);\n");
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    fb::Attachment main = attachMain();
    // A count of 0 shows ONLY_HERE exists, since a select from a missing table fails instead; the
    // absence of COMPONEN shows the source tree's schema did not also run.
    EXPECT_EQ(CountRows(main, "select count(*) from ONLY_HERE"), 0);
    EXPECT_EQ(CountRows(main, "select count(*) from rdb$relations where rdb$relation_name = 'COMPONEN'"), 0);
}

TEST_F(CreateDatabases, AnUnterminatedCommentStopsWithItsLine) {
    testsupport::WriteFile(dir_.file("db") + "/schema.sql",
                           "CREATE TABLE A (X INTEGER);\n-- a line comment\n/* opened here\nCREATE TABLE B (X INTEGER);\n");
    EXPECT_EQ(run({"create-databases"}), admin::kExitFailure);
    EXPECT_NE(err_.str().find("o script schema.sql falhou: o comentário aberto com /* na linha 3 nunca é fechado"),
              std::string::npos)
        << err_.str();
    // A failing script leaves no main database file.
    EXPECT_FALSE(std::filesystem::exists(mainDatabasePath()));
}

TEST_F(CreateDatabases, FailingSchemaLeavesNoDatabaseBehind) {
    const std::string own = dir_.file("db");
    // The second CREATE TABLE A fails because A already exists.
    testsupport::WriteFile(own + "/schema.sql", "CREATE TABLE A (X INTEGER);\nCREATE TABLE A (X INTEGER);\n");
    EXPECT_EQ(run({"create-databases"}), admin::kExitFailure);
    EXPECT_NE(err_.str().find("schema.sql"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(mainDatabasePath()));

    // With the scripts mended the next run creates it.
    testsupport::WriteFile(own + "/schema.sql", "CREATE TABLE A (X INTEGER);\n");
    testsupport::WriteFile(own + "/tutorial.sql", "CREATE TABLE T (X INTEGER);\n");
    EXPECT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    EXPECT_TRUE(std::filesystem::exists(mainDatabasePath()));
}

}  // namespace

namespace {

// Counts the catalogue rows with that index name, 0 or 1; the name is bound as a parameter.
int IndexCount(fb::Attachment& attachment, const std::string& name) {
    return static_cast<int>(CountRows(attachment, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = ?", {name}));
}

}  // namespace

// A database made before the schema had its lookup indexes gets them on the
// next run, its rows untouched; a run that finds them all adds nothing.
TEST_F(CreateDatabases, ExistingDatabaseGetsTheMissingIndexesAndKeepsItsRows) {
    // Both indexes are checked on a fresh database, then dropped, and a row is added to COMPONEN
    // and SINONIMO, standing for a database made before the indexes.
    const std::vector<std::string> indexes = {"IX_SINONIMO_CODIGO", "IX_COMPONEN_COMPONENTE"};
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    {
        fb::Attachment main = attachMain();
        for (const std::string& index : indexes) {
            ASSERT_EQ(IndexCount(main, index), 1) << index << " missing from a new database";
            // The block closes this attachment before the command runs again.
            main.executeImmediate("drop index " + index);
        }
        main.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000777', 'Propria', 'HOM')", {});
        main.execute("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Minha', '000777', 'HOM')", {});
    }
    // Each missing index is reported as created on this run.
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    for (const std::string& index : indexes)
        EXPECT_NE(out_.str().find("índice " + index + " criado"), std::string::npos) << out_.str();
    {
        fb::Attachment main = attachMain();
        for (const std::string& index : indexes) EXPECT_EQ(IndexCount(main, index), 1) << index;
        // The rows inserted before the indexes came back are unchanged, and no others appeared.
        EXPECT_EQ(CountRows(main, "select count(*) from COMPONEN where CODIGO = '000777' and COMPONENTE = 'Propria'"), 1);
        EXPECT_EQ(CountRows(main, "select count(*) from SINONIMO where CODIGO = '000777' and APELIDO = 'Minha'"), 1);
        EXPECT_EQ(CountRows(main, "select count(*) from COMPONEN"), 1);
    }
    // A third run finds every index and prints no index line at all.
    ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str().find("índice"), std::string::npos) << out_.str();
}
