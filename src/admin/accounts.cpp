#include "admin/accounts.h"

#include "admin/admin_error.h"
#include "login/credential.h"
#include "platform/text.h"

namespace admin {

namespace {

// Characters as the terminal shows them, for messages.
std::string Shown(std::string_view latin1) { return "\"" + platform::Utf8(latin1) + "\""; }

void RefuseWiderThan(std::string_view value, std::size_t width, const char* what) {
    if (value.size() > width)
        throw AdminError(std::string(what) + " " + Shown(value) + " has " + std::to_string(value.size()) +
                         " characters; at most " + std::to_string(width) + " fit");
}

}  // namespace

std::string AccessMarksFor(char firstCharacter) {
    const int mark = static_cast<unsigned char>(firstCharacter) + 3;
    if (mark > 255)
        throw AdminError("no access mark exists for a name starting with " +
                         Shown(std::string_view(&firstCharacter, 1)));
    std::string marks(kAccessMarksLength, 'S');
    marks[1] = static_cast<char>(mark);
    return marks;
}

UserRow MakeUserRow(std::string_view name, std::string_view password) {
    if (name.empty()) throw AdminError("the user name is empty");
    if (name.size() > kMaxUserNameLength)
        throw AdminError("the user name " + Shown(name) + " has " + std::to_string(name.size()) +
                         " characters; names of more than " + std::to_string(kMaxUserNameLength) +
                         " characters can never log in (USUARIOS.USUARIO holds 30 encoded letters)");
    if (password.size() > kMaxPasswordLength)
        throw AdminError("the password has " + std::to_string(password.size()) +
                         " characters; passwords of more than " + std::to_string(kMaxPasswordLength) +
                         " characters can never log in (USUARIOS.SENHA holds 12 encoded letters)");
    const std::string nameInCapitals = platform::UpperAscii(name);
    UserRow row;
    row.usuario = login::EncodeCredential(nameInCapitals);
    row.senha = login::EncodeCredential(platform::UpperAscii(password));
    row.acesso = AccessMarksFor(nameInCapitals[0]);
    return row;
}

void AddUser(data::Connection& mainDatabase, std::string_view name, std::string_view password) {
    const UserRow row = MakeUserRow(name, password);
    mainDatabase.executeDirect(
        "update or insert into USUARIOS (USUARIO, SENHA, ACESSO, LOGADO, CONSIST_INICIAL, DEFVIDEOZUB) "
        "values (?, ?, ?, 'N', 'N', 0) matching (USUARIO)",
        {row.usuario, row.senha, row.acesso});
}

void AddStation(data::Connection& mainDatabase, std::string_view station, std::string_view user,
                std::string_view databaseName) {
    if (station.empty()) throw AdminError("the station is empty");
    RefuseWiderThan(station, kStationWidth, "the station");
    RefuseWiderThan(user, kStationUserWidth, "the user");
    RefuseWiderThan(databaseName, kDatabaseNameWidth, "the database name");
    mainDatabase.executeDirect(
        "update or insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values (?, ?, ?, 'N') "
        "matching (ESTACAO)",
        {std::string(station), std::string(user), std::string(databaseName)});
}

}  // namespace admin
