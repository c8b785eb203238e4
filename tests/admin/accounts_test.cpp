// add-user and add-station: the rows the program's identification reads.
#include <gtest/gtest.h>

#include "admin/accounts.h"
#include "admin_fixture.h"
#include "login/credential.h"
#include "platform/text.h"

namespace {

using admintest::CountRows;
using admintest::TextOf;

// Each test starts from freshly created databases, and each helper opens its own attachment to the
// main database for a single query.
class Accounts : public admintest::AdminInstallation {
protected:
    // The ASSERT stops the test when creation fails and shows what the command wrote to stderr.
    void SetUp() override { ASSERT_EQ(run({"create-databases"}), admin::kExitSuccess) << err_.str(); }

    // USUARIO holds the encoded name, so callers pass the encoded key; the value is bound as a
    // parameter.
    std::string userColumn(const std::string& column, const std::string& usuario) {
        fb::Attachment main = attachMain();
        return TextOf(main, "select " + column + " from USUARIOS where USUARIO = ?", {usuario});
    }
    int64_t rows(const std::string& table) {
        fb::Attachment main = attachMain();
        return CountRows(main, "select count(*) from " + table);
    }
};

TEST_F(Accounts, AddUserStoresTheEncodedNameAndPasswordInCapitals) {
    struct Case {
        std::string name, password;                // UTF-8, as typed on the command line
        std::string nameInCapitals, passwordInCapitals;  // Latin-1, as the program encodes them
    };
    // All cases run against one database, so the names must be distinct, and the final count
    // equals the number of cases.
    const std::vector<Case> cases = {
        {"MARIA", "1234", "MARIA", "1234"},
        {"jose", "abc", "JOSE", "ABC"},
        // Only a-z change case; accented letters stay as typed.
        {"joão", "pé", platform::Latin1("JOãO"), platform::Latin1("Pé")},
        // The limits count characters, not UTF-8 bytes.
        {"ããããããããããããããã", "çççççç", platform::Latin1("ããããããããããããããã"), platform::Latin1("çççççç")},
        // An empty password is matched by an empty password.
        {"ana", "", "ANA", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run({"add-user", c.name, c.password}), admin::kExitSuccess) << err_.str();
        // The row is looked up by encoding the expected capitals, so it is found only when
        // add-user folded the name the same way.
        const std::string usuario = login::EncodeCredential(c.nameInCapitals);
        EXPECT_EQ(userColumn("SENHA", usuario), login::EncodeCredential(c.passwordInCapitals));
        const std::string acesso = userColumn("ACESSO", usuario);
        // This guards the read of acesso[1] below.
        ASSERT_GE(acesso.size(), 2u);
        // The program lets the user in when the second mark lowered by 3 is
        // the first character of the name in capitals.
        EXPECT_EQ(static_cast<unsigned char>(acesso[1]) - 3, static_cast<unsigned char>(c.nameInCapitals[0]));
    }
    EXPECT_EQ(rows("USUARIOS"), static_cast<int64_t>(cases.size()));
}

TEST_F(Accounts, MariaGetsTheAccessMarkP) {
    ASSERT_EQ(run({"add-user", "MARIA", "1234"}), admin::kExitSuccess) << err_.str();
    // The first mark is 'S' and the second is 'P', which is 'M' raised by 3.
    EXPECT_EQ(userColumn("ACESSO", login::EncodeCredential("MARIA")).substr(0, 2), "SP");
}

TEST_F(Accounts, AddUserAgainReplacesTheRow) {
    ASSERT_EQ(run({"add-user", "MARIA", "1234"}), admin::kExitSuccess) << err_.str();
    // The lower-case name folds to the same key, so it replaces the first row and its password.
    ASSERT_EQ(run({"add-user", "maria", "9999"}), admin::kExitSuccess) << err_.str();
    EXPECT_EQ(rows("USUARIOS"), 1);
    EXPECT_EQ(userColumn("SENHA", login::EncodeCredential("MARIA")), login::EncodeCredential("9999"));
}

TEST_F(Accounts, NamesAndPasswordsThatCouldNeverLogInAreRefused) {
    struct Case {
        std::string name, password, reason;
    };
    // Fifteen "ã" passed above but sixteen 'M' fail here, and six "ç" passed but seven fail: the
    // limits count characters.
    const std::vector<Case> cases = {
        {"MARIAMARIAMARIAM", "1", "o nome do usuário \"MARIAMARIAMARIAM\" tem 16 caracteres"},
        {"ããããããããããããããããã", "1", "o nome do usuário \"ããããããããããããããããã\" tem 17 caracteres"},
        {"MARIA", "1234567", "a senha tem 7 caracteres"},
        {"MARIA", "ççççççç", "a senha tem 7 caracteres"},
        {"", "1", "o nome do usuário está vazio"},
        // No single-byte character lies 3 above this one.
        {"þorn", "1", "não há marca de acesso para um nome que começa com \"þ\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.password);
        // These refusals end with kExitFailure; values outside the code page end with kExitUsage
        // instead.
        EXPECT_EQ(run({"add-user", c.name, c.password}), admin::kExitFailure);
        EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    }
    // No refused case left a row behind.
    EXPECT_EQ(rows("USUARIOS"), 0);
}

TEST_F(Accounts, AddStationStoresAndReplacesTheWorkstation) {
    ASSERT_EQ(run({"add-station", "01", "MARIA", "DEMO"}), admin::kExitSuccess) << err_.str();
    {
        fb::Attachment main = attachMain();
        EXPECT_EQ(TextOf(main, "select USUARIO || '|' || DATBASNAM || '|' || EMUSO from ESTACOES where ESTACAO = '01'"),
                  "MARIA|DEMO|N");
        // The program claims it at identification.
        main.execute("update ESTACOES set EMUSO = 'S' where ESTACAO = '01'", {});
    }
    // The accented user name is stored in the code page, hence the Latin1 expectation below.
    ASSERT_EQ(run({"add-station", "01", "José", "OUTRA"}), admin::kExitSuccess) << err_.str();
    fb::Attachment main = attachMain();
    // Adding the same station key replaces the row instead of adding a second one.
    EXPECT_EQ(CountRows(main, "select count(*) from ESTACOES"), 1);
    EXPECT_EQ(TextOf(main, "select USUARIO || '|' || DATBASNAM || '|' || EMUSO from ESTACOES where ESTACAO = '01'"),
              platform::Latin1("José|OUTRA|N"));
}

TEST_F(Accounts, StationValuesWiderThanTheirColumnsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // The station column holds at most 3 characters; 61 characters are refused for both the user
    // and the database name, and an empty station is refused.
    const std::vector<Case> cases = {
        {{"add-station", "0001", "MARIA", "DEMO"}, "a estação \"0001\" tem 4 caracteres; cabem no máximo 3"},
        {{"add-station", "", "MARIA", "DEMO"}, "a estação está vazia"},
        {{"add-station", "01", std::string(61, 'M'), "DEMO"}, "o usuário \"" + std::string(61, 'M') + "\" tem 61"},
        {{"add-station", "01", "MARIA", std::string(61, 'D')}, "o nome do banco \"" + std::string(61, 'D') + "\" tem 61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(run(c.args), admin::kExitFailure);
        EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    }
    EXPECT_EQ(rows("ESTACOES"), 0);
}

TEST_F(Accounts, ValuesContainingQuotesAreStoredAsTyped) {
    // Quotes and comment markers are stored literally; the lookup binds the station as a
    // parameter, so it does not depend on quoting.
    ASSERT_EQ(run({"add-station", "0'1", "D'ARC", "X';--"}), admin::kExitSuccess) << err_.str();
    fb::Attachment main = attachMain();
    EXPECT_EQ(TextOf(main, "select USUARIO || '|' || DATBASNAM from ESTACOES where ESTACAO = ?", {std::string("0'1")}),
              "D'ARC|X';--");
}

TEST_F(Accounts, ValuesAreStoredInTheSuitesCodePageOrRefused) {
    ASSERT_EQ(run({"add-station", "01", "MARIA", "LOJA–€"}), admin::kExitSuccess) << err_.str();
    {
        fb::Attachment main = attachMain();
        // The en dash and the euro sign lie outside Latin-1 but inside Windows-1252, so each is
        // stored as its single code-page byte.
        EXPECT_EQ(TextOf(main, "select DATBASNAM from ESTACOES where ESTACAO = '01'"), "LOJA\x96\x80");
    }
    // A CJK character and an emoji lie outside the code page; the args.back() used below is the
    // value that is refused.
    const std::vector<std::vector<std::string>> refused = {{"add-user", "MARIA", "中"},
                                                           {"add-station", "02", "MARIA", "LOJA😀"}};
    for (const auto& args : refused) {
        EXPECT_EQ(run(args), admin::kExitUsage) << args.back();
        // The refused value is named, with the reason.
        EXPECT_NE(err_.str().find("\"" + args.back() + "\" tem caracteres que a página de código do MIRANTEX "
                                  "(Windows-1252) não comporta"),
                  std::string::npos)
            << err_.str();
    }
    // The refused user added no row, and only the first station remains.
    EXPECT_EQ(rows("USUARIOS"), 0);
    EXPECT_EQ(rows("ESTACOES"), 1);
}

// A wrong command line is told on one line that names the command and how
// it is written.
TEST(AdminCommandLine, WrongCommandLinesEndWithTheUsageStatus) {
    const struct {
        std::vector<std::string> args;
        std::string message;  // the whole of stderr
    } cases[] = {
        {{}, "cadhomeo-admin: nenhum comando foi dado (veja --help)\n"},
        {{"bogus"}, "cadhomeo-admin: comando desconhecido \"bogus\" (veja --help)\n"},
        {{"add-user", "MARIA"}, "cadhomeo-admin: uso: cadhomeo-admin add-user NOME SENHA\n"},
        {{"add-user", "MARIA", "1", "2"}, "cadhomeo-admin: uso: cadhomeo-admin add-user NOME SENHA\n"},
        {{"add-station", "01", "MARIA"}, "cadhomeo-admin: uso: cadhomeo-admin add-station ESTAÇÃO USUÁRIO NOME_DO_BANCO\n"},
        {{"create-databases", "--bogus"}, "cadhomeo-admin: uso: cadhomeo-admin create-databases [--demo]\n"},
        {{"backup", "--bogus"}, "cadhomeo-admin: uso: cadhomeo-admin backup [ARQUIVO]\n"},
        {{"restore", "x.fbk"},
         "cadhomeo-admin: uso: cadhomeo-admin restore ARQUIVO principal|tutorial|BANCO [--replace]\n"},
        {{"check", "principal"}, "cadhomeo-admin: uso: cadhomeo-admin check\n"},
    };
    // Each case gets fresh streams, so stderr must match exactly and stdout must stay empty.
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(admin::RunAdminCommand(c.args, {}, out, err), admin::kExitUsage) << err.str();
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(out.str(), "");
    }
    std::ostringstream out, err;
    // --help succeeds and prints each command on its own line, indented by two spaces after the
    // program name.
    EXPECT_EQ(admin::RunAdminCommand({"--help"}, {}, out, err), admin::kExitSuccess);
    // "restore ARQUIVO" is only a prefix, so the rest of that usage may follow it.
    for (const char* command : {"create-databases [--demo]", "add-user NOME SENHA",
                                "add-station ESTAÇÃO USUÁRIO NOME_DO_BANCO", "setup [PASTA]", "backup [ARQUIVO]",
                                "restore ARQUIVO", "expiring [--days N]", "export ARQUIVO.csv", "check", "--help"})
        EXPECT_NE(out.str().find(std::string("  cadhomeo-admin ") + command), std::string::npos) << command;
}

}  // namespace
