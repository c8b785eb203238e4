// The log-in check against a real users table, on both engines: who gets in,
// what everyone else is told, and the pause after wrong passwords.
#include "login/verdict.h"

#include <gtest/gtest.h>

#include "data/tdm.h"
#include "login/credential.h"
#include "platform/text.h"
#include "support/engine.h"

namespace {

using namespace std::chrono_literals;
using login::Verdict;
using Outcome = Verdict::Outcome;
using platform::Latin1;

// A users row as the suite writes it: name and password encoded in
// capitals, the access marks of the name's first letter unless given.
struct User {
    // Name and password are plain text here; SetUp encodes them before inserting.
    const char* name;
    const char* password;
    std::optional<std::string> access;  // nullopt: the right marks
};

// Five 'S' with the second replaced by the name's first letter plus three: "MARIA" gets "SPSSS",
// and "SZSSS" fits a name starting with 'W'.
std::string RightAccess(const std::string& name) {
    std::string marks = "SSSSS";
    marks[1] = static_cast<char>(name[0] + 3);
    return marks;
}

class LogInVerdict : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // When makeDatabase reports failure, SetUp stops before touching the database.
        if (!makeDatabase({"schema.sql"})) return;
        fb::Attachment attachment = db_->attach();
        const User users[] = {{"MARIA", "1234", std::nullopt},
                              {"JOAO", "senha", std::nullopt},
                              {"PEDRO", "1", std::string("SZSSS")},  // the marks of a name starting with W
                              {"ANA", "1", std::string("S")}};       // too few marks
        for (const User& user : users) {
            const fb::Value access = user.access ? *user.access : RightAccess(user.name);
            attachment.execute("insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, ?)",
                               {login::EncodeCredential(user.name),
                                login::EncodeCredential(platform::UpperAscii(user.password)), access});
        }
        // Points the connection behind dm_.Usuarios at the database just filled; the
        // unreachable-table test changes this to a path that does not exist.
        dm_.sqlcon1.params().database = db_->location();
    }

    Verdict check(const std::string& name, const std::string& password) {
        return login::CheckLogIn(dm_.Usuarios, name, password, delay_);
    }

    data::TDM dm_;
    // The clock of delay_ reads this field, so a test moves time by adding to it instead of
    // sleeping. It is declared before delay_, so it is built first.
    std::chrono::steady_clock::time_point now_{};
    login::AttemptDelay delay_{[this] { return now_; }};
};

TEST_P(LogInVerdict, TellsWhoGetsInAndWhatOthersAreTold) {
    const std::string notAuthorised = Latin1(" não autorizado");
    const struct {
        const char* label;
        std::string name, password;
        Outcome outcome;
        std::string message;
        std::string userName;
    } cases[] = {
        {"right name and password", "MARIA", "1234", Outcome::LoggedIn, "", "MARIA"},
        {"name and password in small letters", "joao", "senha", Outcome::LoggedIn, "", "JOAO"},
        {"password stored from small letters, typed in capitals", "Joao", "SENHA", Outcome::LoggedIn, "", "JOAO"},
        {"empty name", "", "1234", Outcome::BlankName, Latin1("Não foi informado o Nome do Usuário."), ""},
        {"name of blanks", "   ", "1234", Outcome::BlankName, Latin1("Não foi informado o Nome do Usuário."), ""},
        {"unknown name, told as typed", "carlos", "1234", Outcome::UnknownName,
         Latin1("Usuário ") + "carlos" + notAuthorised, ""},
        {"known name after blanks is another name", " MARIA", "1234", Outcome::UnknownName,
         Latin1("Usuário ") + " MARIA" + notAuthorised, ""},
        {"wrong password", "MARIA", "4321", Outcome::WrongPassword, "Senha incorreta. Tente novamente.", ""},
        {"empty password", "maria", "", Outcome::WrongPassword, "Senha incorreta. Tente novamente.", ""},
        {"access marks of another letter", "pedro", "1", Outcome::NoAccess, Latin1("Usuário ") + "pedro" + notAuthorised,
         ""},
        {"too few access marks", "ANA", "1", Outcome::NoAccess, Latin1("Usuário ") + "ANA" + notAuthorised, ""},
        {"access marks are checked after the password", "ANA", "2", Outcome::WrongPassword,
         "Senha incorreta. Tente novamente.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh delay per case keeps wrong passwords from earlier cases from starting a pause,
        // and its count shows that only a wrong password is counted.
        login::AttemptDelay fresh;
        const Verdict verdict = login::CheckLogIn(dm_.Usuarios, c.name, c.password, fresh);
        EXPECT_EQ(verdict.outcome, c.outcome);
        EXPECT_EQ(verdict.message, c.message);
        EXPECT_EQ(verdict.userName, c.userName);
        EXPECT_EQ(fresh.wrongPasswords(), c.outcome == Outcome::WrongPassword ? 1 : 0);
        // Every check, whatever its outcome, must leave the table closed.
        EXPECT_FALSE(dm_.Usuarios.active()) << "the users table stays open";
    }
}

TEST_P(LogInVerdict, AttemptsDuringThePauseAfterWrongPasswordsAreRefusedUnheard) {
    // now_ never moves here, so all three wrong passwords fall at the same instant.
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(check("MARIA", "0000").outcome, Outcome::WrongPassword) << "wrong password " << i;
    // The third one started a pause of a second: even the right password,
    // or no name at all, is refused without a word.
    for (const auto& [name, password] : {std::pair{"MARIA", "1234"}, {"", ""}}) {
        const Verdict verdict = check(name, password);
        EXPECT_EQ(verdict.outcome, Outcome::Waiting) << name;
        EXPECT_EQ(verdict.message, "");
        EXPECT_EQ(verdict.userName, "");
    }
    // Refused attempts are never checked, so they add nothing to the count.
    EXPECT_EQ(delay_.wrongPasswords(), 3) << "a refused attempt is no wrong password";
    // Moving the clock by exactly the pause ends it, and the right password typed in small letters
    // then logs in.
    now_ += 1s;
    const Verdict verdict = check("maria", "1234");
    EXPECT_EQ(verdict.outcome, Outcome::LoggedIn);
    EXPECT_EQ(verdict.userName, "MARIA");
}

TEST_P(LogInVerdict, AnUnreachableUsersTableRaisesAndLeavesNothingCounted) {
    dm_.sqlcon1.params().database = db_->location() + ".missing";
    // Opening the table fails, and the exception passes out through CheckLogIn.
    EXPECT_ANY_THROW(check("MARIA", "1234"));
    EXPECT_EQ(delay_.wrongPasswords(), 0);
    EXPECT_FALSE(dm_.Usuarios.active());
}

// Each test runs once per engine given by testsupport::BothEngines, named by EngineParamName.
INSTANTIATE_TEST_SUITE_P(, LogInVerdict, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
