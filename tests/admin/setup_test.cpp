// cadhomeo-admin setup: the installation folder, its MIRANTEX.INI byte for
// byte, the databases, the first user, and workstations joining a database
// that already exists.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "admin/setup.h"
#include "admin_fixture.h"
#include "config/tutorial_geometry.h"
#include "data/recordset/connection.h"
#include "login/credential.h"
#include "platform/paths.h"
#include "support/database.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using admintest::CountRows;
using admintest::TextOf;
using testsupport::ScopedEnv;

// The file a new installation gets: the demo's lines and values, with the
// server address chosen at set-up; 48-character labels, one blank, the
// value, CR LF.
std::string ExpectedIni(const std::string& server) {
    return "IP DO SERVIDOR CENTRAL.........................: " + server + "\r\n" +
           "IP DA ESTACAO DO USUARIO.......................: 127.0.0.1\r\n"
           "COR DE FUNDO DAS TELAS.........................: 15787222\r\n"
           "LOG DE ATIVIDADES..............................: N\r\n"
           "USAR HOMEOPATIA E FLORAIS......................: S\r\n"
           "QDE GOTAS POR ML DO CONTA-GOTAS................: 20\r\n"
           "CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...: S\r\n"
           "PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....: Do Componente em dias\r\n"
           "UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.: g\r\n"
           "COR PADRAO DAS CAPSULAS........................: Incolor\r\n"
           "LABORATORIO PADRAO.............................: Dinamica Homeopatia Ltda\r\n";
}

class Setup : public admintest::AdminInstallation {
protected:
    // Drive C follows the installation, as it does for the launcher.
    Setup() : driveC_("MIRANTEX_DRIVE_C", "", true) {}

    int setup(const std::vector<std::string>& args, const std::string& answers = "", bool canAsk = true) {
        std::istringstream input(answers);
        admin::CommandContext context;
        context.fallbackScriptsFolder = CADHOMEO_DB_SCRIPTS;
        if (canAsk) context.input = &input;
        out_.str("");
        err_.str("");
        std::vector<std::string> all{"setup"};
        all.insert(all.end(), args.begin(), args.end());
        return admin::RunAdminCommand(all, context, out_, err_);
    }
    std::string folder(const std::string& name) const { return dir_.file(name); }
    fb::Attachment attachFile(const std::string& path) const {
        return fb::Attachment::attach(testsupport::SystemLibrary(), path);
    }
    std::string mainIn(const std::string& installation) const {
        return installation + "/drive_c/mirantex/dados/mirantex.bd";
    }

    ScopedEnv driveC_;
    ScopedEnv installation_{"MIRANTEX_INSTALLATION", "", true};
};

TEST_F(Setup, CreatesTheWholeInstallation) {
    const std::string inst = folder("pharmacy");
    ASSERT_EQ(setup({inst, "--server", "", "--user", "maria", "--password", "1234"}), admin::kExitSuccess)
        << err_.str();
    EXPECT_EQ(testsupport::ReadFile(inst + "/MIRANTEX.INI"), ExpectedIni(""));
    EXPECT_FALSE(fs::exists(inst + "/MIRANTEX.INI.new"));
    EXPECT_TRUE(fs::is_directory(inst + "/dados"));
    EXPECT_TRUE(fs::is_regular_file(inst + "/drive_c/mirantex/tutorial.bd"));

    fb::Attachment main = attachFile(mainIn(inst));
    EXPECT_EQ(TextOf(main, "select SENHA from USUARIOS where USUARIO = ?", {login::EncodeCredential("MARIA")}),
              login::EncodeCredential("1234"));
    EXPECT_EQ(TextOf(main, "select DATBASNAM from ESTACOES where ESTACAO = '01' and USUARIO = 'MARIA'"),
              admin::kSetupDatabaseName);
    EXPECT_EQ(CountRows(main, "select count(*) from COMPONEN"), 0);  // no demonstration data
    // Without a factor the registry would refuse to start.
    EXPECT_EQ(TextOf(main, "select cast(COTDOLAR as varchar(20)) from COTDOLAR"), "1.00");
    EXPECT_EQ(CountRows(main, "select count(*) from UNIDADES where UNIDADE in ('g', 'mg', 'ml', 'gts', 'UI')"), 5);
    // The command leaves the process as it found it.
    EXPECT_EQ(std::getenv("MIRANTEX_INSTALLATION"), nullptr);
    EXPECT_EQ(platform::ProgramFolder(), dir_.path() + "/");
}

TEST_F(Setup, AsksWhatTheCommandLineLeavesOpen) {
    const std::string inst = folder("asked");
    ASSERT_EQ(setup({inst}, "servidor.farmacia/3051\r\nana\n12\n"), admin::kExitFailure);
    // The address was written before the server was tried (nothing listens there).
    EXPECT_EQ(testsupport::ReadFile(inst + "/MIRANTEX.INI"), ExpectedIni("servidor.farmacia/3051"));

    const std::string local = folder("local");
    ASSERT_EQ(setup({local}, "\nana\n12\n"), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(testsupport::ReadFile(local + "/MIRANTEX.INI"), ExpectedIni(""));
    fb::Attachment main = attachFile(mainIn(local));
    EXPECT_EQ(TextOf(main, "select SENHA from USUARIOS where USUARIO = ?", {login::EncodeCredential("ANA")}),
              login::EncodeCredential("12"));
}

TEST_F(Setup, TheDefaultFolderIsTheUsersInstallation) {
    ScopedEnv xdg("XDG_DATA_HOME", folder("xdg"));
    ASSERT_EQ(setup({"--server", "", "--user", "ana", "--password", "1"}), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(testsupport::ReadFile(folder("xdg/mirantex/MIRANTEX.INI")), ExpectedIni(""));
    EXPECT_TRUE(fs::exists(mainIn(folder("xdg/mirantex"))));
}

// Command lines and answers that are refused before anything is written.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;  // after "setup <folder>"
    const char* answers;
    bool canAsk;
    int status;
    const char* message;  // part of what stderr says
};

class SetupRefuses : public Setup, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SetupRefuses, WritesNothing) {
    const RefusedCase& c = GetParam();
    std::vector<std::string> args{folder("refused")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(setup(args, c.answers, c.canAsk), c.status) << out_.str();
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(folder("refused"))) << out_.str();
}

const std::string kLongAddress(61, 'a');

INSTANTIATE_TEST_SUITE_P(
    , SetupRefuses,
    testing::Values(
        RefusedCase{"BlankInAddress", {"--server", "my server"}, "", true, 1, "só pode ter letras, algarismos"},
        RefusedCase{"CommandInAddress", {"--server", "srv;rm -rf x"}, "", true, 1, "só pode ter letras, algarismos"},
        RefusedCase{"LineBreakInAnswer", {}, "srv\x01x\n", true, 1, "só pode ter letras, algarismos"},
        RefusedCase{"AddressTooLong", {"--server", kLongAddress}, "", true, 1, "no máximo 60"},
        RefusedCase{"DriveLetterAddress", {"--server", "c"}, "", true, 1, "letra de um drive"},
        RefusedCase{"NoAnswer", {}, "", true, 2, "informe --server SERVIDOR"},
        RefusedCase{"NothingCanBeAsked", {}, "", false, 2, "informe --server SERVIDOR"},
        RefusedCase{"UserNameTooLong", {"--server", "", "--user", "MARIAMARIAMARIAM"}, "", true, 1, "\"MARIAMARIAMARIAM\" tem 16 caracteres"},
        RefusedCase{"PasswordTooLong", {"--server", "", "--user", "ana", "--password", "1234567"}, "", true, 1,
                    "a senha tem 7 caracteres"},
        RefusedCase{"PasswordWithoutUser", {"--password", "1"}, "", true, 2, "--password precisa de --user\nuso: cadhomeo-admin setup"},
        RefusedCase{"TwoFolders", {"other"}, "", true, 2, "informe uma só pasta\nuso: cadhomeo-admin setup"},
        RefusedCase{"UnknownOption", {"--demo"}, "", true, 2, "opção desconhecida --demo\nuso: cadhomeo-admin setup"},
        RefusedCase{"OptionWithoutValue", {"--server"}, "", true, 2, "--server precisa de um valor\nuso: cadhomeo-admin setup"},
        RefusedCase{"ZeroFactor", {"--server", "", "--factor", "0,00"}, "", true, 1, "o fator de ajuste \"0,00\""},
        RefusedCase{"FactorWithThreeDecimals", {"--factor", "5.255"}, "", true, 1, "no máximo duas casas decimais"},
        RefusedCase{"NegativeFactor", {"--factor", "-5"}, "", true, 1, "maior que zero"},
        RefusedCase{"FactorWithoutDigits", {"--factor", "5,"}, "", true, 1, "maior que zero"},
        RefusedCase{"UnknownGroup", {"--server", "", "--group", "no-such-group-here"}, "", true, 1,
                    "não existe o grupo \"no-such-group-here\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A folder the system refuses is told in Portuguese with the folder and the
// reason, never with the system's English text.
TEST_F(Setup, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    testsupport::WriteFile(folder("plain-file"), "");
    const std::string inst = folder("plain-file/pharmacy");
    EXPECT_EQ(setup({inst, "--server", ""}), admin::kExitFailure);
    EXPECT_EQ(err_.str(), "cadhomeo-admin: Não foi possível criar a pasta \"" + inst +
                              "\": uma parte do caminho não é uma pasta.\n");
}

TEST_F(Setup, AnExistingConfigurationIsKept) {
    const std::string inst = folder("kept");
    const std::string own = ExpectedIni("") + "LOG DE ATIVIDADES..............................: S\r\n";
    testsupport::WriteFile(inst + "/MIRANTEX.INI", own);
    // Another server for the same folder is refused, not silently ignored.
    EXPECT_EQ(setup({inst, "--server", "192.168.0.10"}), admin::kExitFailure);
    EXPECT_NE(err_.str().find(inst + "/MIRANTEX.INI já existe com o endereço de servidor \"\", não \"192.168.0.10\""), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(mainIn(inst)));

    ASSERT_EQ(setup({inst, "--user", "ana", "--password", "1"}), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(testsupport::ReadFile(inst + "/MIRANTEX.INI"), own);
    EXPECT_TRUE(fs::exists(mainIn(inst)));
}

// An installation several accounts use: every folder and file belongs to
// the group and the group may write; the files the program truncates and
// rewrites exist already with those rights.
TEST_F(Setup, AGroupSharesTheInstallation) {
    // Root can give the files to another group; anyone to his own.
    const struct group* chosen = geteuid() == 0 ? getgrnam("users") : nullptr;
    if (!chosen) chosen = getgrgid(getegid());
    ASSERT_NE(chosen, nullptr);
    const gid_t gid = chosen->gr_gid;
    const std::string inst = folder("shared");
    ASSERT_EQ(setup({inst, "--server", "", "--user", "ana", "--password", "1", "--group", chosen->gr_name}),
              admin::kExitSuccess)
        << err_.str();
    EXPECT_EQ(testsupport::ReadFile(inst + "/drive_c/mirantex/tutorial.ini"), config::TutorialGeometryText({}));
    EXPECT_TRUE(fs::is_regular_file(inst + "/dados/Fornec.txt"));
    int checked = 0;
    std::vector<fs::path> paths{inst};
    for (const auto& entry : fs::recursive_directory_iterator(inst)) paths.push_back(entry.path());
    for (const fs::path& path : paths) {
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        EXPECT_EQ(status.st_gid, gid) << path;
        if (S_ISDIR(status.st_mode))
            EXPECT_EQ(status.st_mode & (S_IRWXG | S_ISGID), static_cast<mode_t>(S_IRWXG | S_ISGID)) << path;
        else
            EXPECT_EQ(status.st_mode & (S_IRGRP | S_IWGRP), static_cast<mode_t>(S_IRGRP | S_IWGRP)) << path;
        ++checked;
    }
    EXPECT_GE(checked, 9);  // the folder, INI, dados, Fornec.txt, drive_c, mirantex, dados, two databases, ini
}

// Two workstations whose installations reach the same main database (here
// one drive C for both, as the server's alias is one file for all): the
// second finds the database and its users and adds nothing, a named new
// user gets the next station, a named existing user keeps his password.
TEST_F(Setup, WorkstationsJoinTheDatabaseThatExists) {
    ScopedEnv sharedDriveC("MIRANTEX_DRIVE_C", folder("shared_c"));
    ASSERT_EQ(setup({folder("first"), "--server", "", "--user", "maria", "--password", "1234", "--factor", "5,25"}),
              admin::kExitSuccess)
        << err_.str();
    EXPECT_NE(out_.str().find("banco principal :C:\\mirantex\\dados\\mirantex.bd"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("): criado\n"), std::string::npos) << out_.str();

    // No question is asked: the answers would be refused if they were read.
    ASSERT_EQ(setup({folder("second"), "--server", ""}, "", false), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str().find("criado\n", out_.str().find("banco principal")), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("o banco principal já tem 1;"), std::string::npos) << out_.str();
    EXPECT_EQ(testsupport::ReadFile(folder("second/MIRANTEX.INI")), ExpectedIni(""));

    ASSERT_EQ(setup({folder("third"), "--server", "", "--user", "joao", "--password", "4321"}), admin::kExitSuccess)
        << err_.str();
    ASSERT_EQ(setup({folder("fourth"), "--server", "", "--user", "Maria", "--password", "9999", "--factor", "7"}),
              admin::kExitSuccess)
        << err_.str();
    EXPECT_NE(out_.str().find("usuário MARIA: já gravado, mantido"), std::string::npos) << out_.str();

    fb::Attachment main = attachFile(folder("shared_c/mirantex/dados/mirantex.bd"));
    EXPECT_EQ(CountRows(main, "select count(*) from USUARIOS"), 2);
    EXPECT_EQ(TextOf(main, "select SENHA from USUARIOS where USUARIO = ?", {login::EncodeCredential("MARIA")}),
              login::EncodeCredential("1234"));
    EXPECT_EQ(TextOf(main, "select USUARIO from ESTACOES where ESTACAO = '02'"), "JOAO");
    // The factor the first workstation stored stays; the units are there once.
    EXPECT_EQ(TextOf(main, "select cast(COTDOLAR as varchar(20)) from COTDOLAR"), "5.25");
    EXPECT_EQ(CountRows(main, "select count(*) from UNIDADES where UNIDADE = 'mg'"), 1);
}

// Through the real server and its alias: only where the alias's database
// does not exist yet, so that a pharmacy's or a developer's data is never
// touched; the database made here is dropped again.
TEST_F(Setup, TwoWorkstationsThroughTheServer) {
    if (!testsupport::ServerAvailable()) GTEST_SKIP() << "no Firebird server on 127.0.0.1:3050";
    data::ConnectionParams params;
    params.database = "127.0.0.1:C:\\mirantex\\dados\\mirantex.bd";
    params.vendorLib = "libfbclient.so.2";
    {
        data::Connection probe("probe", params, true);
        try {
            probe.open();
            GTEST_SKIP() << "the server's database " << params.database << " exists; it is left alone";
        } catch (const std::exception&) {
        }
    }
    const int first = setup({folder("ws1"), "--server", "127.0.0.1", "--user", "maria", "--password", "1234"});
    const std::string firstOut = out_.str(), firstErr = err_.str();
    const int second = setup({folder("ws2"), "--server", "127.0.0.1"}, "", false);
    const std::string secondOut = out_.str(), secondErr = err_.str();
    int64_t users = -1;
    std::string station;
    {
        data::Connection main("check", params, true);
        try {
            main.use([&](fb::Attachment& attachment) {
                users = CountRows(attachment, "select count(*) from USUARIOS");
                station = TextOf(attachment, "select USUARIO from ESTACOES where ESTACAO = '01'");
                attachment.dropDatabase();
            });
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the server's database: " << e.what();
        }
    }
    ASSERT_EQ(first, admin::kExitSuccess) << firstErr;
    ASSERT_EQ(second, admin::kExitSuccess) << secondErr;
    EXPECT_NE(firstOut.find("(127.0.0.1:C:\\mirantex\\dados\\mirantex.bd): criado"), std::string::npos) << firstOut;
    EXPECT_NE(secondOut.find("(127.0.0.1:C:\\mirantex\\dados\\mirantex.bd): já existe"), std::string::npos)
        << secondOut;
    EXPECT_EQ(users, 1);
    EXPECT_EQ(station, "MARIA");
    // Each workstation keeps its own tutorial database and its own file.
    EXPECT_TRUE(fs::exists(folder("ws1/drive_c/mirantex/tutorial.bd")));
    EXPECT_TRUE(fs::exists(folder("ws2/drive_c/mirantex/tutorial.bd")));
    EXPECT_EQ(testsupport::ReadFile(folder("ws2/MIRANTEX.INI")), ExpectedIni("127.0.0.1"));
}

}  // namespace
