#pragma once
// The MIRANTEX.INI a new installation starts with: the same single-byte,
// CR LF, fixed-position lines the suite writes, with the server address
// chosen at set-up.
#include <string>
#include <string_view>

namespace admin {

// Refuses (AdminError) a server address the program could not use: longer
// than the 60 characters of the setting, a single character (it would read
// as a drive letter), or holding anything but letters, digits and ". - _ /"
// (a port is written "host/3051"). Empty is accepted: the databases are
// local files.
void CheckServerAddress(std::string_view address);

// The file's bytes: each line a 48-character label, one blank, the value,
// CR LF.
std::string NewConfigurationFile(std::string_view serverAddress);

}  // namespace admin
