/*
 * Runs one administration command chosen by the first argument. Each handler checks its own
 * arguments, loads the installation, does its work and prints one report line per result to out.
 * Arguments that will be stored in the database are first checked against the suite's single-byte
 * code page and converted to it. Changes to the main database go through OnMainDatabase, which
 * turns a failure to open that database into a hint to run create-databases. Failures travel as
 * exceptions and become exit statuses in RunAdminCommand: UsageError gives 2, while AdminError and
 * any other std::exception give 1, each reported on err with the program's name in front.
 */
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

// The count includes the command itself in args[0], so the form "add-user NOME SENHA" needs
// exactly 3 entries. Both too few and too many throw UsageError with that usage line.
void RequireArgumentCount(const std::vector<std::string>& args, size_t count, const char* form) {
    if (args.size() != count) throw UsageError(std::string("uso: cadhomeo-admin ") + form);
}

// An argument stored in the database, in the suite's code page: one with a
// character that code page cannot hold is refused, never stored with "?".
std::string StoredArgument(const std::string& utf8, const char* what) {
    // The check runs on the UTF-8 text as typed. Only text that passes is converted, so the caller
    // always gets single-byte text ready for the database.
    if (!platform::FitsCodePage(utf8))
        throw UsageError(std::string(what) + " \"" + utf8 +
                         "\" tem caracteres que a página de código do MIRANTEX (Windows-1252) não comporta");
    return platform::Latin1(utf8);
}

// Runs a change on the main database; a database that cannot be opened is
// most often one that was never created.
template <typename Change>
void OnMainDatabase(const Installation& installation, Change change) {
    // The connection is only constructed here; any fb::Error that the change raises is sorted out
    // below by whether the connection ever opened.
    data::Connection mainDatabase("sqlcon1", MainDatabaseParams(installation), true);
    try {
        change(mainDatabase);
    } catch (const fb::Error& e) {
        // When the connection is open, the error came from the change itself and is rethrown
        // unchanged. Only a connection that never opened gets the message about opening the main
        // database and the create-databases hint.
        if (mainDatabase.connected()) throw;
        throw AdminError("não foi possível abrir o banco principal " + platform::Utf8(installation.mainLocation) +
                         ": " + platform::Utf8(e.what()) +
                         "\n(o comando \"cadhomeo-admin create-databases\" já foi executado?)");
    }
}

int CreateDatabasesCommand(const std::vector<std::string>& args, const CommandContext& context,
                           std::ostream& out) {
    CreateOptions options;
    // Every argument after the command must be --demo; repeating it is harmless, and anything else
    // is a usage error.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--demo")
            options.demo = true;
        else
            throw UsageError("uso: cadhomeo-admin create-databases [--demo]");
    }
    const Installation installation = LoadInstallation();
    // The scripts folder is looked up before the data folder or any database is created, so
    // missing scripts fail with nothing changed on disk.
    options.scriptsFolder = FindScriptsFolder(installation.programFolder, context.fallbackScriptsFolder);
    const bool folderCreated = CreateDataFolder(installation);
    out << "pasta de dados " << DataFolder(installation) << ": " << (folderCreated ? "criada" : "já existe") << "\n";
    // One line per database, in the order CreateDatabases returns them, for example "...: já
    // existe, índice X criado" when an existing database only lacked an index.
    for (const DatabaseReport& report : CreateDatabases(installation, options)) {
        out << report.title << " " << platform::Utf8(report.location) << " (" << platform::Utf8(report.target)
            << "): " << (report.created ? "criado" : "já existe");
        if (report.demoLoaded) out << ", dados de demonstração carregados";
        for (const std::string& index : report.indexesAdded) out << ", índice " << index << " criado";
        out << "\n";
    }
    return kExitSuccess;
}

int AddUserCommand(const std::vector<std::string>& args, std::ostream& out) {
    RequireArgumentCount(args, 3, "add-user NOME SENHA");
    // Both values are refused on an unrepresentable character before the installation is loaded;
    // from here on they are single-byte text.
    const std::string name = StoredArgument(args[1], "o nome");
    const std::string password = StoredArgument(args[2], "a senha");
    MakeUserRow(name, password);  // refuse a bad name before touching the database
    const Installation installation = LoadInstallation();
    OnMainDatabase(installation, [&](data::Connection& mainDatabase) { AddUser(mainDatabase, name, password); });
    // The name is echoed after platform::UpperAscii and converted back to UTF-8 for the terminal,
    // while the stored name stays as given to AddUser.
    out << "usuário " << platform::Utf8(platform::UpperAscii(name)) << " gravado em "
        << platform::Utf8(installation.mainLocation) << "\n";
    return kExitSuccess;
}

int AddStationCommand(const std::vector<std::string>& args, std::ostream& out) {
    // Exactly three values follow the command, and all three pass StoredArgument before anything
    // is opened.
    RequireArgumentCount(args, 4, "add-station ESTAÇÃO USUÁRIO NOME_DO_BANCO");
    const std::string station = StoredArgument(args[1], "a estação");
    const std::string user = StoredArgument(args[2], "o usuário");
    const std::string databaseName = StoredArgument(args[3], "o nome do banco");
    const Installation installation = LoadInstallation();
    OnMainDatabase(installation,
                   [&](data::Connection& mainDatabase) { AddStation(mainDatabase, station, user, databaseName); });
    out << "estação " << platform::Utf8(station) << " do usuário " << platform::Utf8(user) << " gravada em "
        << platform::Utf8(installation.mainLocation) << "\n";
    return kExitSuccess;
}

}  // namespace

// SubcommandsUsage is spliced in after setup, so the other commands' lines appear there, just
// before --help.
std::string UsageText() {
    return "cadhomeo-admin: administração de uma instalação do MIRANTEX (qual: veja o fim)\n"
           "\n"
           "uso:\n"
           "  cadhomeo-admin create-databases [--demo]\n"
           "      cria o banco principal (no endereço do servidor do MIRANTEX.INI, ou um arquivo local quando o\n"
           "      endereço está vazio) e o banco do tutorial C:\\MIRANTEX\\TUTORIAL.BD quando não existem;\n"
           "      --demo carrega dados de demonstração nos que estão vazios\n"
           "  cadhomeo-admin add-user NOME SENHA\n"
           "      grava um usuário que pode abrir o cadastro de homeopáticos (nome de até 15 e senha de até 6\n"
           "      caracteres; os dois são gravados codificados, em maiúsculas)\n"
           "  cadhomeo-admin add-station ESTAÇÃO USUÁRIO NOME_DO_BANCO\n"
           "      grava a estação (até 3 caracteres) em que o usuário trabalha\n"
           "  cadhomeo-admin setup [PASTA] [--server SERVIDOR] [--user NOME --password SENHA] [--factor N]\n"
           "                       [--group GRUPO]\n"
           "      cria uma instalação em PASTA (por padrão ~/.local/share/mirantex; /srv/mirantex serve a todas\n"
           "      as contas da máquina): o MIRANTEX.INI com o endereço do servidor dado ou perguntado (vazio:\n"
           "      bancos em arquivos locais), as pastas dados e drive_c, os bancos que o servidor ainda não tem,\n"
           "      o fator de ajuste (por padrão 1,00) e as unidades que faltam num banco principal novo e, quando\n"
           "      ele não tem usuário, um primeiro usuário (perguntado quando não dado) com uma estação; --group\n"
           "      deixa as contas de GRUPO gravarem na instalação (para uma que várias contas compartilham)\n"
           + SubcommandsUsage() +
           "  cadhomeo-admin --help\n"
           "      mostra este texto\n"
           "\n"
           "A instalação é a pasta $MIRANTEX_INSTALLATION quando definida; senão, a primeira entre a pasta deste\n"
           "programa, ~/.local/share/mirantex e /srv/mirantex que tiver o MIRANTEX.INI.\n"
           "O drive C: é a pasta $MIRANTEX_DRIVE_C; senão, $MIRANTEX_INSTALLATION/drive_c (uma instalação achada\n"
           "em ~/.local/share/mirantex ou /srv/mirantex a define); senão, ~/.local/share/mirantex/drive_c.\n";
}

// The three help spellings go to out with status 0; an empty list or an unknown command becomes a
// UsageError with status 2. UsageError and AdminError messages are written as they are, while any
// other exception's text is converted from the program's Latin-1 before it is written.
int RunAdminCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out,
                    std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("nenhum comando foi dado (veja --help)");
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
        throw UsageError("comando desconhecido \"" + command + "\" (veja --help)");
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
