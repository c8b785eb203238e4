/*
 * Finds the installation, looks for the registry program beside the launcher and replaces this
 * process with it through execv. Each failure is written to the error stream and shown in a
 * window, and then ends with status 1.
 */
#include "launcher/launcher.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>

#include "platform/file_errors.h"
#include "platform/installation_folder.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace launcher {

namespace {

namespace fs = std::filesystem;

// True only for a regular file this process may execute. A missing or unreadable path gives false
// through the error code, not an exception.
bool IsExecutableFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// Any error, such as either file missing, counts as not the same file.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// The terminal copy is converted to UTF-8, with each CR line break turned into a newline. The
// window gets the Latin-1 text unchanged.
void Tell(const std::string& latin1, std::ostream& err) {
    std::string shown = platform::Utf8(latin1);
    for (char& c : shown)
        if (c == '\r') c = '\n';
    err << "cadhomeo: " << shown << "\n" << std::flush;
    platform::ShowMessage(latin1);
}

}  // namespace

std::string NoInstallationMessage(const std::string& userFolder) {
    return platform::Latin1(
        "Nenhuma instalação do MIRANTEX foi encontrada para este usuário.\r\r"
        "Para criar uma, abra um terminal e execute:\r\r"
        "    cadhomeo-admin setup\r\r"
        "O comando pergunta o endereço do servidor de banco de dados (vazio: os bancos ficam neste "
        "computador) e o primeiro usuário, e cria a instalação em " +
        userFolder +
        ".\r\rPara uma instalação que todos os usuários de um grupo deste computador usem:\r\r"
        "    sudo cadhomeo-admin setup " +
        platform::kMachineInstallationFolder + " --group GRUPO");
}

std::optional<std::string> RegistryProgram(const std::string& launcherFolder, const std::string& launcherFile) {
    const std::string packaged = launcherFolder + "../lib/cadhomeo/cadhomeo";
    if (IsExecutableFile(packaged)) return fs::path(packaged).lexically_normal().string();
    const std::string built = launcherFolder + "../bin/cadhomeo";
    // The built copy is passed over when it is the launcher's own file, so the launcher does not
    // start itself again.
    if (IsExecutableFile(built) && !SameFile(built, launcherFile)) return fs::path(built).lexically_normal().string();
    return std::nullopt;
}

int RunLauncher(const std::vector<std::string>& candidates, char** argv, std::ostream& err) {
    if (!platform::SelectInstallation(candidates)) {
        Tell(NoInstallationMessage(platform::UserInstallationFolder().value_or("~/.local/share/mirantex")), err);
        return 1;
    }
    // No error code is passed, so read_symlink throws a filesystem error on failure.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto program = RegistryProgram(platform::ExecutableFolder(), self);
    if (!program) {
        Tell(platform::Latin1("O programa do Cadastro de Homeopáticos não foi encontrado junto de " + self + "."),
             err);
        return 1;
    }
    // argv[0] becomes the registry program's path. The pointer stays valid, because program lives
    // until execv either replaces the process or returns.
    argv[0] = const_cast<char*>(program->c_str());
    execv(program->c_str(), argv);
    // execv returns only on failure. errno is saved before Tell can change it.
    const int error = errno;
    Tell(platform::Latin1(platform::FileFailureText("iniciar o programa", error, *program)), err);
    return 1;
}

}  // namespace launcher
