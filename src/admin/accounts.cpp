/*
 * Turns a typed user name and password into the USUARIOS row that the program's identification
 * reads, and writes users and workstations into the main database. MakeUserRow checks each length
 * against its column, puts both texts in capitals before encoding them, and takes the access marks
 * from the first capital through AccessMarksFor. AddUser and AddStation each upsert one row
 * matched on its key column, so running either again for the same name or station replaces that
 * row instead of adding a second one. Every refusal is an AdminError whose quoted texts are shown
 * converted from Latin-1 to UTF-8.
 */
#include "admin/accounts.h"

#include "admin/admin_error.h"
#include "login/credential.h"
#include "platform/text.h"

namespace admin {

namespace {

// Characters as the terminal shows them, for messages.
std::string Shown(std::string_view latin1) { return "\"" + platform::Utf8(latin1) + "\""; }

// Sizes are counted in bytes, which is one per Latin-1 character: a 4-character station against
// width 3 is refused, and the message gives both numbers.
void RefuseWiderThan(std::string_view value, std::size_t width, const char* what) {
    if (value.size() > width)
        throw AdminError(std::string(what) + " " + Shown(value) + " tem " + std::to_string(value.size()) +
                         " caracteres; cabem no máximo " + std::to_string(width));
}

}  // namespace

std::string AccessMarksFor(char firstCharacter) {
    // Computed as an int from the unsigned byte, so 'A' (65) gives 68. The bytes 253 to 255 would
    // give 256 to 258, which no char holds, hence the refusal.
    const int mark = static_cast<unsigned char>(firstCharacter) + 3;
    if (mark > 255)
        throw AdminError("não há marca de acesso para um nome que começa com " +
                         Shown(std::string_view(&firstCharacter, 1)));
    // All 100 marks start as 'S' and only the second is replaced: for a name starting with 'A' it
    // becomes 'D'.
    std::string marks(kAccessMarksLength, 'S');
    marks[1] = static_cast<char>(mark);
    return marks;
}

UserRow MakeUserRow(std::string_view name, std::string_view password) {
    if (name.empty()) throw AdminError("o nome do usuário está vazio");
    if (name.size() > kMaxUserNameLength)
        throw AdminError("o nome do usuário " + Shown(name) + " tem " + std::to_string(name.size()) +
                         " caracteres; com um nome de mais de " + std::to_string(kMaxUserNameLength) +
                         " caracteres ninguém consegue entrar (USUARIOS.USUARIO guarda 30 letras codificadas)");
    if (password.size() > kMaxPasswordLength)
        throw AdminError("a senha tem " + std::to_string(password.size()) +
                         " caracteres; com uma senha de mais de " + std::to_string(kMaxPasswordLength) +
                         " caracteres ninguém consegue entrar (USUARIOS.SENHA guarda 12 letras codificadas)");
    // The mark is taken from the capitalised name, so "ana" and "ANA" get the same marks.
    const std::string nameInCapitals = platform::UpperAscii(name);
    UserRow row;
    row.usuario = login::EncodeCredential(nameInCapitals);
    row.senha = login::EncodeCredential(platform::UpperAscii(password));
    // Index 0 exists because an empty name was refused above.
    row.acesso = AccessMarksFor(nameInCapitals[0]);
    return row;
}

void AddUser(data::Connection& mainDatabase, std::string_view name, std::string_view password) {
    const UserRow row = MakeUserRow(name, password);
    // A new row starts with LOGADO and CONSIST_INICIAL set to 'N' and DEFVIDEOZUB set to 0.
    // Because the statement matches on USUARIO, adding the same user again rewrites the password
    // and the marks along with those columns.
    mainDatabase.executeDirect(
        "update or insert into USUARIOS (USUARIO, SENHA, ACESSO, LOGADO, CONSIST_INICIAL, DEFVIDEOZUB) "
        "values (?, ?, ?, 'N', 'N', 0) matching (USUARIO)",
        {row.usuario, row.senha, row.acesso});
}

void AddStation(data::Connection& mainDatabase, std::string_view station, std::string_view user,
                std::string_view databaseName) {
    // Only the station must be non-empty; an empty user or database name is stored as given.
    if (station.empty()) throw AdminError("a estação está vazia");
    RefuseWiderThan(station, kStationWidth, "a estação");
    RefuseWiderThan(user, kStationUserWidth, "o usuário");
    RefuseWiderThan(databaseName, kDatabaseNameWidth, "o nome do banco");
    mainDatabase.executeDirect(
        "update or insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values (?, ?, ?, 'N') "
        "matching (ESTACAO)",
        {std::string(station), std::string(user), std::string(databaseName)});
}

}  // namespace admin
