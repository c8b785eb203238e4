#pragma once
// The administration command line: parses the arguments, runs one command on
// the installation in the program folder and reports to the given streams.
#include <iosfwd>
#include <string>
#include <vector>

namespace admin {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the command could not be done
inline constexpr int kExitUsage = 2;    // the command line is wrong

struct CommandContext {
    // Where the SQL scripts are when the program folder has no db/ folder.
    std::string fallbackScriptsFolder;
    // Where answers to the setup's questions come from; nullptr: nothing can
    // be asked, so every answer must be on the command line.
    std::istream* input = nullptr;
    // The running cadhomeo-admin, which check runs again as a child for
    // each database; empty: check validates in this process.
    std::string selfExecutable;
};

// The hidden sub-command check runs as its child.
inline constexpr const char* kValidateOneCommand = "--validate-one";

// args: the arguments after the program name, UTF-8 as typed. Messages to
// err are UTF-8. Returns the exit status.
int RunAdminCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out,
                    std::ostream& err);

// The text of --help.
std::string UsageText();

}  // namespace admin
