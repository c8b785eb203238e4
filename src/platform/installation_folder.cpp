/*
 * Decides which installation folder the program runs on. The environment variable wins; otherwise
 * the first candidate holding the marker file is taken, in the order executable folder, user data
 * folder, machine folder. A found folder is exported in that variable, unless it is the
 * executable's own folder, so processes started afterwards see the same choice.
 */
#include "platform/installation_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace platform {

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset or empty variable counts as absent.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::optional<std::string> UserInstallationFolder() {
    // Drive C's default folder, <data folder>/mirantex/drive_c, is then the
    // drive_c folder of this installation.
    const auto dataHome = DataHomeFolder();
    if (!dataHome) return std::nullopt;
    return *dataHome + "/mirantex";
}

std::vector<std::string> DefaultInstallationCandidates() {
    std::vector<std::string> candidates{WithoutTrailingSlashes(ExecutableFolder())};
    if (auto user = UserInstallationFolder()) candidates.push_back(*user);
    candidates.push_back(kMachineInstallationFolder);
    return candidates;
}

std::optional<std::string> FindInstallation(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        std::error_code error;
        // An error, such as a folder that cannot be read, only moves on to the next candidate.
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kInstallationMarker, error))
            return WithoutTrailingSlashes(folder);
    }
    return std::nullopt;
}

std::optional<std::string> SelectInstallation(const std::vector<std::string>& candidates) {
    if (auto named = Variable(kInstallationVariable)) return WithoutTrailingSlashes(*named);
    auto found = FindInstallation(candidates);
    // The executable's own folder is not exported, since DefaultInstallationCandidates puts it
    // first anyway.
    if (found && *found != WithoutTrailingSlashes(ExecutableFolder()))
        setenv(kInstallationVariable, found->c_str(), 1);
    return found;
}

}  // namespace platform
