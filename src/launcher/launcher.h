#pragma once
// The "cadhomeo" command of an installed program: finds the user's
// installation and starts the registry on it, or tells in a window how to
// create one. The registry itself reads everything from its installation
// folder, so the launcher only names that folder and starts it.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

// What the launcher shows when there is no installation (Latin-1, CR line
// breaks as all the program's messages); userFolder is where "cadhomeo-admin
// setup" puts one by default.
std::string NoInstallationMessage(const std::string& userFolder);

// The registry program the launcher starts: <folder>../lib/cadhomeo/cadhomeo
// where the package installs it, else <folder>../bin/cadhomeo as a build
// tree has it, unless that file is the launcher itself. launcherFolder ends
// with "/".
std::optional<std::string> RegistryProgram(const std::string& launcherFolder, const std::string& launcherFile);

// Finds the installation among the candidates (or $MIRANTEX_INSTALLATION).
// Without one, writes the message to err, shows it and returns 1. With one,
// replaces this process by the registry program with the same arguments;
// returns 1 (after a message) only when that cannot be started.
int RunLauncher(const std::vector<std::string>& candidates, char** argv, std::ostream& err);

}  // namespace launcher
