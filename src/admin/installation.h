#pragma once
// The installation the administration command works on: the MIRANTEX.INI in
// the program folder and the database location file on drive C:, read by the
// same rules as the program itself.
#include <string>

#include "config/settings.h"
#include "data/recordset/connection.h"

namespace admin {

struct Installation {
    std::string programFolder;      // ends with "/"
    std::string serverAddress;      // empty: the main database is a local file
    std::string mainLocation;       // as the suite writes it: address + ":C:\mirantex\dados\mirantex.bd"
    std::string tutorialLocation;   // "C:\MIRANTEX\TUTORIAL.BD"
    std::string clientLibrary;      // client library of the main database
    config::Settings settings;      // every setting of MIRANTEX.INI
};

// Reads the installation's settings. Throws AdminError when MIRANTEX.INI is
// missing or the database location file cannot be read.
Installation LoadInstallation();

// The installation's "dados" folder beside the program, where the program
// rewrites its supplier list at every start: created when missing. Returns
// whether it was created; throws AdminError when it cannot be.
bool CreateDataFolder(const Installation& installation);
std::string DataFolder(const Installation& installation);

// Connection parameters for the main database, as the program's main
// connection has them.
data::ConnectionParams MainDatabaseParams(const Installation& installation);

}  // namespace admin
