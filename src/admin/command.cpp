#include "admin/command.h"

#include <ostream>

#include "admin/accounts.h"
#include "admin/admin_error.h"
#include "admin/database_setup.h"
#include "admin/installation.h"
#include "data/connection.h"
#include "platform/text.h"

namespace admin {

namespace {

void RequireArgumentCount(const std::vector<std::string>& args, size_t count, const char* form) {
    if (args.size() != count) throw UsageError(std::string("uso: cadhomeo-admin ") + form);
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
        throw AdminError("não foi possível abrir o banco de dados principal " +
                         platform::Utf8(installation.mainLocation) + ": " + platform::Utf8(e.what()) +
                         "\n(o comando \"cadhomeo-admin create-databases\" já foi executado?)");
    }
}

int CreateDatabasesCommand(const std::vector<std::string>& args, const CommandContext& context,
                           std::ostream& out) {
    CreateOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--demo")
            options.demo = true;
        else
            throw UsageError("uso: cadhomeo-admin create-databases [--demo]");
    }
    const Installation installation = LoadInstallation();
    options.scriptsFolder = FindScriptsFolder(installation.programFolder, context.fallbackScriptsFolder);
    const bool folderCreated = CreateDataFolder(installation);
    out << "pasta de dados " << DataFolder(installation) << ": " << (folderCreated ? "criada" : "já existe") << "\n";
    for (const DatabaseReport& report : CreateDatabases(installation, options)) {
        out << report.title << " " << platform::Utf8(report.location) << " (" << platform::Utf8(report.target)
            << "): " << (report.created ? "criado" : "já existe");
        if (report.demoLoaded) out << ", dados de demonstração carregados";
        for (const std::string& index : report.indexesAdded) out << ", índice " << index << " acrescentado";
        out << "\n";
    }
    return kExitSuccess;
}

int AddUserCommand(const std::vector<std::string>& args, std::ostream& out) {
    RequireArgumentCount(args, 3, "add-user NOME SENHA");
    const std::string name = platform::Latin1(args[1]);
    const std::string password = platform::Latin1(args[2]);
    MakeUserRow(name, password);  // refuse a bad name before touching the database
    const Installation installation = LoadInstallation();
    OnMainDatabase(installation, [&](data::Connection& mainDatabase) { AddUser(mainDatabase, name, password); });
    out << "usuário " << platform::Utf8(platform::UpperAscii(name)) << " gravado em "
        << platform::Utf8(installation.mainLocation) << "\n";
    return kExitSuccess;
}

int AddStationCommand(const std::vector<std::string>& args, std::ostream& out) {
    RequireArgumentCount(args, 4, "add-station ESTACAO USUARIO NOME_DO_BANCO");
    const std::string station = platform::Latin1(args[1]);
    const std::string user = platform::Latin1(args[2]);
    const std::string databaseName = platform::Latin1(args[3]);
    const Installation installation = LoadInstallation();
    OnMainDatabase(installation,
                   [&](data::Connection& mainDatabase) { AddStation(mainDatabase, station, user, databaseName); });
    out << "estação " << platform::Utf8(station) << " de " << platform::Utf8(user) << " gravada em "
        << platform::Utf8(installation.mainLocation) << "\n";
    return kExitSuccess;
}

}  // namespace

std::string UsageText() {
    return "cadhomeo-admin: administração da instalação MIRANTEX cujo MIRANTEX.INI está ao lado deste "
           "programa\n"
           "\n"
           "uso:\n"
           "  cadhomeo-admin create-databases [--demo]\n"
           "      cria o banco de dados principal (no endereço do servidor do MIRANTEX.INI, ou um arquivo local\n"
           "      quando o endereço está vazio) e o banco do tutorial C:\\MIRANTEX\\TUTORIAL.BD quando não existem;\n"
           "      --demo carrega dados de demonstração nos que estão vazios\n"
           "  cadhomeo-admin add-user NOME SENHA\n"
           "      grava um usuário que pode abrir o cadastro de homeopáticos (nome de até 15, senha de até 6\n"
           "      caracteres; ambos gravados codificados, em maiúsculas)\n"
           "  cadhomeo-admin add-station ESTACAO USUARIO NOME_DO_BANCO\n"
           "      grava a estação de trabalho (até 3 caracteres) em que o usuário trabalha\n"
           "  cadhomeo-admin --help\n"
           "\n"
           "A unidade C: é a pasta $MIRANTEX_DRIVE_C (por omissão ~/.local/share/mirantex/drive_c).\n";
}

int RunAdminCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out,
                    std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("nenhum comando informado (veja --help)");
        const std::string& command = args[0];
        if (command == "--help" || command == "-h" || command == "help") {
            out << UsageText();
            return kExitSuccess;
        }
        if (command == "create-databases") return CreateDatabasesCommand(args, context, out);
        if (command == "add-user") return AddUserCommand(args, out);
        if (command == "add-station") return AddStationCommand(args, out);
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
