#include "admin/command.h"

#include <ostream>

#include "admin/accounts.h"
#include "admin/admin_error.h"
#include "admin/database_setup.h"
#include "admin/installation.h"
#include "admin/setup.h"
#include "admin/subcommands.h"
#include "data/recordset/connection.h"
#include "platform/text.h"

namespace admin {

namespace {

void RequireArgumentCount(const std::vector<std::string>& args, size_t count, const char* form) {
    if (args.size() != count) throw UsageError(std::string("usage: cadhomeo-admin ") + form);
}

// An argument stored in the database, in the suite's code page: one with a
// character that code page cannot hold is refused, never stored with "?".
std::string StoredArgument(const std::string& utf8, const char* what) {
    if (!platform::FitsCodePage(utf8))
        throw UsageError(std::string(what) + " \"" + utf8 +
                         "\" has characters the suite's code page (Windows-1252) cannot hold");
    return platform::Latin1(utf8);
}

// Runs a change on the main database; a database that cannot be opened is
// most often one that was never created.
template <typename Change>
void OnMainDatabase(const Installation& installation, Change change) {
    data::Connection mainDatabase("sqlcon1", MainDatabaseParams(installation), true);
    try {
        change(mainDatabase);
    } catch (const fb::Error& e) {
        if (mainDatabase.connected()) throw;
        throw AdminError("cannot open the main database " + platform::Utf8(installation.mainLocation) + ": " +
                         platform::Utf8(e.what()) + "\n(has \"cadhomeo-admin create-databases\" been run?)");
    }
}

int CreateDatabasesCommand(const std::vector<std::string>& args, const CommandContext& context,
                           std::ostream& out) {
    CreateOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--demo")
            options.demo = true;
        else
            throw UsageError("usage: cadhomeo-admin create-databases [--demo]");
    }
    const Installation installation = LoadInstallation();
    options.scriptsFolder = FindScriptsFolder(installation.programFolder, context.fallbackScriptsFolder);
    const bool folderCreated = CreateDataFolder(installation);
    out << "data folder " << DataFolder(installation) << ": " << (folderCreated ? "created" : "already exists")
        << "\n";
    for (const DatabaseReport& report : CreateDatabases(installation, options)) {
        out << report.title << " " << platform::Utf8(report.location) << " (" << platform::Utf8(report.target)
            << "): " << (report.created ? "created" : "already exists");
        if (report.demoLoaded) out << ", demonstration data loaded";
        for (const std::string& index : report.indexesAdded) out << ", index " << index << " added";
        out << "\n";
    }
    return kExitSuccess;
}

int AddUserCommand(const std::vector<std::string>& args, std::ostream& out) {
    RequireArgumentCount(args, 3, "add-user NAME PASSWORD");
    const std::string name = StoredArgument(args[1], "NAME");
    const std::string password = StoredArgument(args[2], "PASSWORD");
    MakeUserRow(name, password);  // refuse a bad name before touching the database
    const Installation installation = LoadInstallation();
    OnMainDatabase(installation, [&](data::Connection& mainDatabase) { AddUser(mainDatabase, name, password); });
    out << "user " << platform::Utf8(platform::UpperAscii(name)) << " stored in "
        << platform::Utf8(installation.mainLocation) << "\n";
    return kExitSuccess;
}

int AddStationCommand(const std::vector<std::string>& args, std::ostream& out) {
    RequireArgumentCount(args, 4, "add-station STATION USER DATABASE_NAME");
    const std::string station = StoredArgument(args[1], "STATION");
    const std::string user = StoredArgument(args[2], "USER");
    const std::string databaseName = StoredArgument(args[3], "DATABASE_NAME");
    const Installation installation = LoadInstallation();
    OnMainDatabase(installation,
                   [&](data::Connection& mainDatabase) { AddStation(mainDatabase, station, user, databaseName); });
    out << "station " << platform::Utf8(station) << " of " << platform::Utf8(user) << " stored in "
        << platform::Utf8(installation.mainLocation) << "\n";
    return kExitSuccess;
}

}  // namespace

std::string UsageText() {
    return "cadhomeo-admin: administration of a MIRANTEX installation (which one: see the end)\n"
           "\n"
           "usage:\n"
           "  cadhomeo-admin create-databases [--demo]\n"
           "      creates the main database (at the server address of MIRANTEX.INI, or a local file when the\n"
           "      address is empty) and the tutorial database C:\\MIRANTEX\\TUTORIAL.BD when they do not exist;\n"
           "      --demo loads demonstration data into those that are empty\n"
           "  cadhomeo-admin add-user NAME PASSWORD\n"
           "      stores a user who may open the homeopathic registry (name up to 15, password up to 6\n"
           "      characters; both are stored encoded, in capitals)\n"
           "  cadhomeo-admin add-station STATION USER DATABASE_NAME\n"
           "      stores the workstation (up to 3 characters) the user works on\n"
           "  cadhomeo-admin setup [FOLDER] [--server HOST] [--user NAME --password PASSWORD] [--factor N]\n"
           "                       [--group GROUP]\n"
           "      creates an installation in FOLDER (default ~/.local/share/mirantex; /srv/mirantex serves every\n"
           "      account of the machine): MIRANTEX.INI with the server address given or asked (empty: local\n"
           "      database files), the dados and drive_c folders, the databases the server does not have yet,\n"
           "      the adjustment factor (default 1.00) and units a new main database lacks, and, when it has no\n"
           "      user, a first user (asked when not given) with a station; --group lets the accounts of\n"
           "      GROUP write in the installation (for one that several accounts share)\n"
           + SubcommandsUsage() +
           "  cadhomeo-admin --help\n"
           "\n"
           "The installation is the folder $MIRANTEX_INSTALLATION when set, else the first of this program's\n"
           "folder, ~/.local/share/mirantex and /srv/mirantex that holds MIRANTEX.INI.\n"
           "Drive C: is the folder $MIRANTEX_DRIVE_C, else $MIRANTEX_INSTALLATION/drive_c (an installation found\n"
           "in ~/.local/share/mirantex or /srv/mirantex sets it), else ~/.local/share/mirantex/drive_c.\n";
}

int RunAdminCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out,
                    std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("no command given (try --help)");
        const std::string& command = args[0];
        if (command == "--help" || command == "-h" || command == "help") {
            out << UsageText();
            return kExitSuccess;
        }
        if (command == "create-databases") return CreateDatabasesCommand(args, context, out);
        if (command == "add-user") return AddUserCommand(args, out);
        if (command == "add-station") return AddStationCommand(args, out);
        if (command == "setup") return SetupCommand(args, context, out);
        if (command == "backup") return BackupCommand(args, out);
        if (command == "restore") return RestoreCommand(args, out);
        if (command == "expiring") return ExpiringCommand(args, out);
        if (command == "export") return ExportCommand(args, out);
        if (command == "check") return CheckCommand(args, context, out);
        if (command == kValidateOneCommand) return ValidateOneCommand(args, out);
        throw UsageError("unknown command \"" + command + "\" (try --help)");
    } catch (const UsageError& e) {
        err << "cadhomeo-admin: " << e.what() << "\n";
        return kExitUsage;
    } catch (const AdminError& e) {
        err << "cadhomeo-admin: " << e.what() << "\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        // Database and file errors carry the program's Latin-1 texts.
        err << "cadhomeo-admin: " << platform::Utf8(e.what()) << "\n";
        return kExitFailure;
    }
}

}  // namespace admin
