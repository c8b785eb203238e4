// cadhomeo-admin: sets up the databases, users and workstations of the
// installation it sits in.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "admin/command.h"

#ifndef CADHOMEO_DB_SCRIPTS
#define CADHOMEO_DB_SCRIPTS ""
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    admin::CommandContext context;
    context.fallbackScriptsFolder = CADHOMEO_DB_SCRIPTS;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) context.selfExecutable = self.string();
    return admin::RunAdminCommand(args, context, std::cout, std::cerr);
}
