// cadhomeo-admin: sets up the databases, users and workstations of the
// installation it sits in, or of the installation of an installed program,
// backs them up, restores and checks them, and reports on their lots.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "admin/command.h"
#include "platform/installation_folder.h"
#include "platform/paths.h"

#ifndef CADHOMEO_DB_SCRIPTS
#define CADHOMEO_DB_SCRIPTS ""
#endif

namespace {

// An installed command finds the scripts its package put in
// <prefix>/share/cadhomeo/db; one in a build tree uses the sources'.
std::string ScriptsFolder() {
    const std::string installed = platform::ExecutableFolder() + "../share/cadhomeo/db";
    std::error_code error;
    if (std::filesystem::is_regular_file(installed + "/schema.sql", error)) return installed;
    return CADHOMEO_DB_SCRIPTS;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::SelectInstallation(platform::DefaultInstallationCandidates());
    admin::CommandContext context;
    context.fallbackScriptsFolder = ScriptsFolder();
    context.input = &std::cin;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) context.selfExecutable = self.string();
    const int status = admin::RunAdminCommand(args, context, std::cout, std::cerr);
    // Every attachment and service of the command is detached by now. The
    // embedded engine's service threads may still be winding down, and the
    // engine's shutdown at exit unloads the engine under them, which crashes
    // the process after its work was done (Firebird's own fbsvcmgr does the
    // same now and then). Nothing is left to be done at exit but that.
    std::cout.flush();
    std::cerr.flush();
    _exit(status);
}
