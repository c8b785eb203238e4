#include "login/verdict.h"

#include "login/credential.h"
#include "platform/text.h"

namespace login {
namespace {

constexpr std::size_t kLongestName = 60;

Verdict Refused(Verdict::Outcome outcome, std::string message) { return {outcome, std::move(message), {}}; }

Verdict NotAuthorised(Verdict::Outcome outcome, std::string_view typedName) {
    return Refused(outcome,
                   platform::Latin1("Usuário ") + std::string(typedName) + platform::Latin1(" não autorizado"));
}

// The users table is read only for the check: closed on every way out.
struct OpenedForTheCheck {
    explicit OpenedForTheCheck(data::RecordSet& rs) : users(rs) { users.open(); }
    ~OpenedForTheCheck() {
        try {
            users.close();
        } catch (...) {
        }
    }
    data::RecordSet& users;
};

}  // namespace

Verdict CheckLogIn(data::RecordSet& users, std::string_view typedName, std::string_view typedPassword,
                   AttemptDelay& delay) {
    if (delay.remainingSeconds() > 0) return Refused(Verdict::Outcome::Waiting, {});
    // A name of blanks names no one: told as an empty one.
    if (typedName.find_first_not_of(' ') == std::string_view::npos)
        return Refused(Verdict::Outcome::BlankName, platform::Latin1("Não foi informado o Nome do Usuário."));

    OpenedForTheCheck opened(users);
    const std::string name = platform::UpperAscii(typedName).substr(0, kLongestName);
    if (!users.locate("USUARIO", EncodeCredential(name))) return NotAuthorised(Verdict::Outcome::UnknownName, typedName);
    if (EncodeCredential(platform::UpperAscii(typedPassword)) != users.fieldByName("SENHA").asString()) {
        delay.wrongPassword();
        return Refused(Verdict::Outcome::WrongPassword, "Senha incorreta. Tente novamente.");
    }
    const std::string access = users.fieldByName("ACESSO").asString();
    users.close();
    // The second access mark, lowered by three, must be the name's first letter.
    if (access.size() < 2 || static_cast<char>(access[1] - 3) != name[0])
        return NotAuthorised(Verdict::Outcome::NoAccess, typedName);
    return {Verdict::Outcome::LoggedIn, {}, name};
}

}  // namespace login
