/*
 * Runs the setup sub-command. Every option is parsed and checked before any file is written. Then,
 * while an InstallationScope points the installation variable and the program folder at the target
 * folder, it writes the configuration file if there is none, creates the data folder and the
 * databases, stores the starting rows, and adds a first user with a free station code. Questions
 * the command line leaves open are read from context.input, with echo turned off for a password
 * typed at a terminal. Whatever already exists is reported and kept. With --group, the
 * installation is then handed to that group.
 */
#include "admin/setup.h"

#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "admin/accounts.h"
#include "admin/admin_error.h"
#include "admin/configuration_file.h"
#include "admin/database_setup.h"
#include "admin/installation.h"
#include "admin/shared_access.h"
#include "admin/starting_rows.h"
#include "config/settings.h"
#include "platform/installation_folder.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace admin {

namespace {

namespace fs = std::filesystem;

// Appended to every usage error, so a refused command line always shows the accepted form.
constexpr const char* kUsage =
    "uso: cadhomeo-admin setup [PASTA] [--server SERVIDOR] [--user NOME --password SENHA] [--factor N] "
    "[--group GRUPO]";

struct SetupOptions {
    std::string folder;
    std::optional<std::string> server;    // UTF-8 as typed
    std::optional<std::string> user;      // UTF-8 as typed
    std::optional<std::string> password;  // UTF-8 as typed
    std::string factor = kDefaultAdjustmentFactor;
    std::optional<std::string> group;  // accounts that share the installation
};

// args[0] is "setup", so the scan starts at 1. An option's value is the next argument taken as it
// stands, even when it begins with a dash: "--server -x" sets the server to "-x".
SetupOptions ParseOptions(const std::vector<std::string>& args) {
    SetupOptions options;
    bool folderGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::string {
            // An option that ends the command line without its value is refused by name, for
            // example "--group precisa de um valor".
            if (i + 1 >= args.size()) throw UsageError(arg + " precisa de um valor\n" + kUsage);
            return args[++i];
        };
        if (arg == "--server")
            options.server = value();
        else if (arg == "--user")
            options.user = value();
        else if (arg == "--password")
            options.password = value();
        else if (arg == "--factor")
            options.factor = value();
        else if (arg == "--group")
            options.group = value();
        else if (!arg.empty() && arg[0] == '-')
            throw UsageError("opção desconhecida " + arg + "\n" + kUsage);
        else if (folderGiven)
            throw UsageError(std::string("informe uma só pasta\n") + kUsage);
        else {
            options.folder = arg;
            folderGiven = true;
        }
    }
    // A user without a password is accepted, because the password is asked later; a password
    // without a user has nothing to belong to.
    if (options.password && !options.user) throw UsageError(std::string("--password precisa de --user\n") + kUsage);
    // With no PASTA given, the folder is the user's own installation folder; when that is unknown,
    // the command stops instead of guessing one.
    if (!folderGiven) {
        const auto user = platform::UserInstallationFolder();
        if (!user) throw AdminError("a pasta pessoal do usuário não é conhecida; informe a PASTA da instalação");
        options.folder = *user;
    }
    // An empty argument does not start with '-', so it lands here as the folder and is refused.
    if (options.folder.empty()) throw UsageError(std::string("o nome da pasta está vazio\n") + kUsage);
    return options;
}

// Hides what is typed while a password is read from a terminal.
class EchoOff {
public:
    explicit EchoOff(bool terminal) : active_(terminal && tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!active_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    // Not copyable, so the saved terminal settings are restored by one object only.
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_;
    termios saved_{};
};

// One answer; a closed input leaves the question unanswered, which the
// caller reports with the option that would have answered it.
std::string Ask(const CommandContext& context, std::ostream& out, const std::string& question,
                const std::string& option, bool secret = false) {
    out << question << std::flush;
    std::string answer;
    bool answered = false;
    if (context.input) {
        // Echo is hidden only for the real standard input at a terminal. Any other stream is read
        // as it is.
        const bool terminal = context.input == &std::cin && isatty(STDIN_FILENO);
        EchoOff hidden(secret && terminal);
        answered = static_cast<bool>(std::getline(*context.input, answer));
        // The Enter of a hidden answer was not echoed, so the line break is written here to keep
        // the next output on its own line.
        if (secret && terminal) out << "\n";
    }
    // End of input, such as a closed pipe, is reported with the option that answers the question,
    // for example "--password SENHA".
    if (!answered) {
        out << "\n";
        throw UsageError("sem resposta para \"" + question + "\": informe " + option);
    }
    // Drops the '\r' that an answer typed with CRLF line ends leaves behind.
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer;
}

// While the setup runs, the program folder and drive C are those of the new
// installation, as they will be for the program the launcher starts there.
class InstallationScope {
public:
    // The previous folder and variable are read before anything is set, so that the destructor can
    // put them back.
    explicit InstallationScope(const std::string& folder) : previousFolder_(platform::ProgramFolder()) {
        if (const char* value = std::getenv(platform::kInstallationVariable)) previousVariable_ = value;
        setenv(platform::kInstallationVariable, folder.c_str(), 1);
        platform::SetProgramFolderForTesting(folder);
    }
    // The variable is unset again when it had no value before, and not left set to an empty
    // string.
    ~InstallationScope() {
        if (previousVariable_)
            setenv(platform::kInstallationVariable, previousVariable_->c_str(), 1);
        else
            unsetenv(platform::kInstallationVariable);
        platform::SetProgramFolderForTesting(previousFolder_);
    }
    InstallationScope(const InstallationScope&) = delete;
    InstallationScope& operator=(const InstallationScope&) = delete;

private:
    std::string previousFolder_;
    std::optional<std::string> previousVariable_;
};

void CreateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FileFailure("criar a pasta", folder.string(), error.value());
}

// Written beside its final name and renamed, so that an interrupted setup
// never leaves half a configuration file that the next run would keep.
void WriteNewFile(const fs::path& file, const std::string& bytes) {
    // For MIRANTEX.INI the partial file is MIRANTEX.INI.new. errno is cleared first, so that a
    // stream failure that sets no errno is reported as EIO.
    const fs::path partial = file.string() + ".new";
    {
        errno = 0;
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream << bytes;
        stream.flush();
        if (!stream) throw FileFailure("gravar o arquivo", partial.string(), errno ? errno : EIO);
    }
    std::error_code error;
    // The rename takes the place of any file already at the final name.
    fs::rename(partial, file, error);
    if (error) throw FileFailure("gravar o arquivo", file.string(), error.value());
}

// The configuration file: written when missing, otherwise kept as it is. A
// server address given for a folder whose file names another server is
// refused rather than silently ignored.
void SetUpConfigurationFile(const fs::path& folder, const SetupOptions& options, const CommandContext& context,
                            std::ostream& out) {
    const fs::path file = folder / config::kConfigurationFileName;
    std::error_code error;
    if (fs::exists(file, error)) {
        // LoadInstallation reads the file of the folder the InstallationScope selected. The typed
        // address is compared in its Latin-1 form, so --server "" against a file that names a
        // server is refused.
        const Installation existing = LoadInstallation();
        if (options.server && platform::Latin1(*options.server) != existing.serverAddress)
            throw AdminError(file.string() + " já existe com o endereço de servidor \"" +
                             platform::Utf8(existing.serverAddress) + "\", não \"" + *options.server +
                             "\"; altere o arquivo ou escolha outra pasta");
        out << "configuração " << file.string() << ": já existe, mantida\n";
        return;
    }
    const std::string server =
        options.server ? *options.server
                       : Ask(context, out,
                             "Nome ou endereço do servidor de banco de dados (vazio: os bancos são arquivos "
                             "nesta máquina): ",
                             "--server SERVIDOR (--server \"\" para arquivos locais)");
    // The address is checked before the folder is created, so a bad answer leaves no empty folder
    // behind.
    const std::string bytes = NewConfigurationFile(platform::Latin1(server));  // checks the address first
    CreateFolder(folder);
    WriteNewFile(file, bytes);
    out << "configuração " << file.string() << ": criada, endereço do servidor \"" << server << "\"\n";
}

// Each count runs in its own committed transaction. A query that returns no row counts as 0.
int64_t CountOne(data::Connection& connection, const std::string& sql, const std::vector<fb::Value>& params = {}) {
    int64_t value = 0;
    connection.use([&](fb::Attachment& attachment) {
        fb::Transaction transaction(attachment);
        fb::Statement statement(transaction, sql);
        statement.bindAll(params);
        statement.open();
        value = statement.fetch() ? statement.integer(0) : 0;
        statement.closeCursor();
        transaction.commit();
    });
    return value;
}

// The first station code from "01" to "99" that no row of ESTACOES has.
std::string FreeStation(data::Connection& mainDatabase) {
    // Codes are two digits: 7 becomes "07". Each code costs one query, so up to 99 queries are
    // made before the search gives up.
    for (int n = 1; n <= 99; ++n) {
        const std::string code = (n < 10 ? "0" : "") + std::to_string(n);
        if (CountOne(mainDatabase, "select count(*) from ESTACOES where ESTACAO = ?", {code}) == 0) return code;
    }
    throw AdminError("todos os códigos de estação de 01 a 99 estão ocupados; grave a estação do usuário com "
                     "add-station");
}

// A database that has no user yet gets its first one; the workstations that
// join it later find their users there. A user named on the command line is
// added when missing and never replaced (another workstation's password
// stays as it is).
void SetUpFirstUser(data::Connection& mainDatabase, const SetupOptions& options, const CommandContext& context,
                    std::ostream& out) {
    const int64_t users = CountOne(mainDatabase, "select count(*) from USUARIOS");
    // With --user the setup goes on even when users exist, adding the named user if that user is
    // missing.
    if (users > 0 && !options.user) {
        out << "usuários: o banco principal já tem " << users
            << "; acrescente outros com \"cadhomeo-admin add-user NOME SENHA\"\n";
        return;
    }
    const std::string name = platform::Latin1(
        options.user ? *options.user : Ask(context, out, "Nome do primeiro usuário: ", "--user NOME --password SENHA"));
    const std::string nameInCapitals = platform::UpperAscii(name);
    // The name is looked up in the form MakeUserRow stores it, so "ana" finds a row added as
    // "ANA".
    if (CountOne(mainDatabase, "select count(*) from USUARIOS where USUARIO = ?",
                 {MakeUserRow(name, "").usuario}) > 0) {
        out << "usuário " << platform::Utf8(nameInCapitals) << ": já gravado, mantido\n";
        return;
    }
    // The password is asked only for a new user, and after the name check.
    const std::string password = platform::Latin1(
        options.password ? *options.password
                         : Ask(context, out, "Senha de " + platform::Utf8(nameInCapitals) + ": ",
                               "--password SENHA", true));
    MakeUserRow(name, password);  // refuse a bad password before storing anything
    // The station is found before the user is stored, so when all 99 codes are taken the command
    // stops before adding a user who would have no station.
    const std::string station = FreeStation(mainDatabase);
    AddUser(mainDatabase, name, password);
    AddStation(mainDatabase, station, nameInCapitals, kSetupDatabaseName);
    out << "usuário " << platform::Utf8(nameInCapitals) << " gravado com a estação " << station << "\n";
}

}  // namespace

// Exits with kExitSuccess. A failure is thrown as UsageError, AdminError or FileFailure, and the
// InstallationScope restores the environment as the error leaves.
int SetupCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out) {
    const SetupOptions options = ParseOptions(args);
    if (options.server) CheckServerAddress(platform::Latin1(*options.server));
    // The user name, with the given password or an empty one, goes through the same check as a
    // stored row, so a refusal comes before any file is touched.
    if (options.user) MakeUserRow(platform::Latin1(*options.user), platform::Latin1(options.password.value_or("")));
    ParseAdjustmentFactor(options.factor);
    // The group id is used only when --group is given; the 0 is never applied.
    const gid_t groupId = options.group ? GroupNamed(*options.group) : 0;

    std::error_code error;
    // The path is made absolute and normalized, so "./a/../b" run from /home/x becomes /home/x/b.
    // The comparisons with the user's and the machine's folders below use this form.
    const fs::path folder = fs::absolute(options.folder, error).lexically_normal();
    if (error) throw FileFailure("achar o caminho completo da pasta", options.folder, error.value());
    out << "instalação " << folder.string() << "\n";

    InstallationScope scope(folder.string());
    SetUpConfigurationFile(folder, options, context, out);
    const Installation installation = LoadInstallation();
    const bool dataFolderCreated = CreateDataFolder(installation);
    out << "pasta de dados " << DataFolder(installation) << ": " << (dataFolderCreated ? "criada" : "já existe")
        << "\n";

    CreateOptions create;
    // The fallback is the scripts folder that main found beside the executable or in the sources.
    create.scriptsFolder = FindScriptsFolder(installation.programFolder, context.fallbackScriptsFolder);
    out << "scripts do banco de dados " << create.scriptsFolder << "\n";
    for (const DatabaseReport& report : CreateDatabases(installation, create))
        out << report.title << " " << platform::Utf8(report.location) << " (" << platform::Utf8(report.target)
            << "): " << (report.created ? "criado" : "já existe") << "\n";
    data::Connection mainDatabase("sqlcon1", MainDatabaseParams(installation), true);
    // The factor is parsed again here for its value; the earlier call only checked it.
    StoreStartingRows(mainDatabase, ParseAdjustmentFactor(options.factor), out);
    SetUpFirstUser(mainDatabase, options, context, out);
    if (options.group) {
        const auto driveC = platform::DriveFolder('C');
        // When the platform knows no drive C folder, the folder's drive_c subfolder is used.
        ShareWithGroup(folder.string(), driveC.value_or(folder.string() + "/drive_c"), groupId, out);
    } else if (geteuid() == 0 && folder.string() != platform::UserInstallationFolder().value_or("")) {
        out << "observação: a instalação pertence ao root; para que as contas de um grupo a usem, execute este "
               "comando de novo com --group GRUPO\n";
    }

    out << "\nA instalação está pronta: o comando \"cadhomeo\" (ou o item do menu) a abre";
    // The variable has to be named only for a folder the launcher would not pick by itself, that
    // is, neither the user's nor the machine's installation.
    if (folder.string() != platform::UserInstallationFolder().value_or("") &&
        folder.string() != platform::kMachineInstallationFolder)
        out << " com MIRANTEX_INSTALLATION=" << folder.string();
    out << ".\n";
    return kExitSuccess;
}

}  // namespace admin
