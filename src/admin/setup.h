#pragma once
// "cadhomeo-admin setup": creates an installation folder for an installed
// program (MIRANTEX.INI, dados, drive C), the databases when there are none
// yet, and a first user with a workstation.
#include <iosfwd>
#include <string>
#include <vector>

#include "admin/command.h"

namespace admin {

// The station code and database name given to a user the setup adds.
inline constexpr const char* kSetupDatabaseName = "MIRANTEX";

// args: "setup" and what follows it. Questions (the server address, the
// first user's name and password) are asked on out and answered from
// context.input when the command line leaves them open.
int SetupCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out);

}  // namespace admin
