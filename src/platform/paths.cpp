#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace platform {

namespace {

std::optional<std::string>& ProgramFolderOverride() {
    static std::optional<std::string> folder;
    return folder;
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// An environment variable counts only when it is set to something: an empty
// MIRANTEX_DRIVE_D means "no folder for drive D", not "the current folder".
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder() {
    if (auto home = Environment("HOME")) return home;
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

std::string BackslashesToSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string_view WithoutLeadingSeparators(std::string_view path) {
    while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.remove_prefix(1);
    return path;
}

}  // namespace

std::string ProgramFolder() {
    if (const auto& folder = ProgramFolderOverride()) return *folder;
    // An installed program lives under /usr, apart from its installation's
    // files: the launcher names the installation folder instead.
    if (auto installation = Environment(kInstallationVariable)) return WithTrailingSlash(*installation);
    return ExecutableFolder();
}

std::string ExecutableFolder() {
    static const std::string folder = [] {
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return std::string("./");
        return WithTrailingSlash(executable.parent_path().string());
    }();
    return folder;
}

void SetProgramFolderForTesting(const std::string& folder) {
    if (folder.empty())
        ProgramFolderOverride().reset();
    else
        ProgramFolderOverride() = WithTrailingSlash(folder);
}

bool HasDriveLetter(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char letter = path[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

std::optional<std::string> DriveFolder(char driveLetter) {
    const char letter = UpperAscii(std::string(1, driveLetter))[0];
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    const std::string variable = std::string("MIRANTEX_DRIVE_") + letter;
    if (auto folder = Environment(variable.c_str())) return WithoutTrailingSlashes(*folder);
    if (letter != 'C') return std::nullopt;
    // An installation named by the launcher keeps its drive C inside it.
    if (auto installation = Environment(kInstallationVariable))
        return WithoutTrailingSlashes(*installation) + "/drive_c";
    // Drive C holds the suite's shared files; by default it lives with the
    // user's other application data.
    const auto dataHome = DataHomeFolder();
    if (!dataHome) return std::nullopt;
    return *dataHome + "/mirantex/drive_c";
}

std::optional<std::string> DataHomeFolder() {
    if (auto xdg = Environment("XDG_DATA_HOME")) return WithoutTrailingSlashes(*xdg);
    if (auto home = HomeFolder()) return WithoutTrailingSlashes(*home) + "/.local/share";
    return std::nullopt;
}

std::optional<std::string> MapWindowsPath(std::string_view path) {
    if (!HasDriveLetter(path)) return BackslashesToSlashes(path);
    auto folder = DriveFolder(path[0]);
    if (!folder) return std::nullopt;
    // Windows file names ignore case; the suite writes the same file as
    // "C:\MIRANTEX\TUTORIAL.BD" in one place and "c:\mirantex\..." in
    // another, so everything after the drive is kept in lower case.
    const std::string_view rest = WithoutLeadingSeparators(path.substr(2));
    if (rest.empty()) return folder;
    return *folder + "/" + LowerAscii(BackslashesToSlashes(rest));
}

std::string ProgramFile(std::string_view relativeWindowsPath) {
    return ProgramFolder() + BackslashesToSlashes(WithoutLeadingSeparators(relativeWindowsPath));
}

}  // namespace platform
