#pragma once
// Whether a typed name and password log in, against the suite's users table,
// and what the user is told otherwise. Names and passwords are compared in
// capitals and in the table's encoding (login/credential.h); a user also
// needs the access mark his name's first letter gives. Attempts made while
// the pause after wrong passwords lasts are refused unheard.
#include <string>
#include <string_view>

#include "data/recordset/recordset.h"
#include "login/attempt_delay.h"

namespace login {

struct Verdict {
    enum class Outcome {
        LoggedIn,       // `userName` is who logged in
        Waiting,        // the pause after wrong passwords still lasts: a beep, nothing told
        BlankName,      // no name, or only blanks
        UnknownName,    // no user of that name
        WrongPassword,  // the pause before the next attempt has started
        NoAccess,       // the name's access mark is missing or wrong
    };
    Outcome outcome = Outcome::Waiting;
    // What to tell, in the code page; empty when logged in or waiting.
    std::string message;
    // Logged in: the name in capitals, at most 60 characters.
    std::string userName;
};

// `users` is the users table's record set (USUARIO, SENHA, ACESSO); it is
// opened for the check and closed again. Texts are in the code page. A wrong
// password is counted in `delay`. What the database raises passes through.
Verdict CheckLogIn(data::RecordSet& users, std::string_view typedName, std::string_view typedPassword,
                   AttemptDelay& delay);

}  // namespace login
