#pragma once
// The administration sub-commands that keep the registry safe and report on
// it, one file each. args[0] is the sub-command's name; UsageError and
// AdminError end them as for the others.
#include <iosfwd>
#include <string>
#include <vector>

#include "admin/command.h"

namespace admin {

int BackupCommand(const std::vector<std::string>& args, std::ostream& out);
int RestoreCommand(const std::vector<std::string>& args, std::ostream& out);
int ExpiringCommand(const std::vector<std::string>& args, std::ostream& out);
int ExportCommand(const std::vector<std::string>& args, std::ostream& out);
int CheckCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out);
// The hidden half of check: validates one database in this process (which
// the engine may take down with it) and reports on stdout.
int ValidateOneCommand(const std::vector<std::string>& args, std::ostream& out);

// Their part of --help.
std::string SubcommandsUsage();

}  // namespace admin
