#pragma once
// Users and workstations of the suite, as the program's identification reads
// them: USUARIOS holds the encoded name and password and the access marks,
// ESTACOES the workstation each user works on.
#include <cstddef>
#include <string>
#include <string_view>

#include "data/recordset/connection.h"

namespace admin {

// Longest name and password whose encoded forms fit USUARIOS.USUARIO (30)
// and USUARIOS.SENHA (12): the encoding doubles the length.
inline constexpr std::size_t kMaxUserNameLength = 15;
inline constexpr std::size_t kMaxPasswordLength = 6;
// Widths of the ESTACOES columns written here.
inline constexpr std::size_t kStationWidth = 3;
inline constexpr std::size_t kStationUserWidth = 60;
inline constexpr std::size_t kDatabaseNameWidth = 60;
// Length of the access marks written for a new user: every module of the
// suite granted.
inline constexpr std::size_t kAccessMarksLength = 100;

// The USUARIOS row of a user: name and password in Latin-1 as typed.
struct UserRow {
    std::string usuario;  // EncodeCredential of the name in capitals
    std::string senha;    // EncodeCredential of the password in capitals
    std::string acesso;   // access marks; the second one opens this program
};

// Builds the row, refusing (AdminError) an empty name, a name longer than 15
// or a password longer than 6 characters, and a name whose first character
// has no access mark (its code raised by 3 leaves the single-byte range).
UserRow MakeUserRow(std::string_view name, std::string_view password);

// The access marks that let a user whose name in capitals starts with
// firstCharacter into this program: the second mark is that character's
// code raised by 3.
std::string AccessMarksFor(char firstCharacter);

// Stores (inserts or replaces) the user's row. Name and password in Latin-1.
void AddUser(data::Connection& mainDatabase, std::string_view name, std::string_view password);

// Stores (inserts or replaces) the workstation row, not in use. Texts in
// Latin-1; refuses (AdminError) an empty station and texts wider than
// their columns.
void AddStation(data::Connection& mainDatabase, std::string_view station, std::string_view user,
                std::string_view databaseName);

}  // namespace admin
