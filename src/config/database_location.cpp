#include "config/database_location.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/file_errors.h"
#include "platform/paths.h"

namespace config {

namespace {

[[noreturn]] void ThrowReadError(const std::string& path, int error) { throw platform::FileError(error, path); }

}  // namespace

std::string ClientLibraryFromLocationFileAt(const std::string& path) {
    std::error_code statusError;
    const auto status = std::filesystem::status(path, statusError);
    if (status.type() == std::filesystem::file_type::not_found) return kDefaultClientLibrary;
    if (statusError) ThrowReadError(path, statusError.value());
    if (std::filesystem::is_directory(status)) ThrowReadError(path, EISDIR);

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowReadError(path, errno ? errno : EIO);
    // The first line ends at a line feed or at a carriage return, whichever
    // comes first; the rest of the file is never read.
    std::string folder;
    char c;
    while (in.get(c) && c != '\n' && c != '\r') {
        if (folder.size() < kLocationLineLimit) folder += c;
    }
    if (in.bad()) ThrowReadError(path, errno ? errno : EIO);

    if (folder.empty()) return kDefaultClientLibrary;
    // A line of exactly 100 characters without a final backslash leaves no
    // room for one within the limit; the backslash is appended anyway (101
    // characters), because a folder name run into the file name would never
    // name the library.
    if (folder.back() != '\\') folder += '\\';
    return folder + kClientLibraryFileName;
}

std::string ClientLibraryFromLocationFile() {
    const auto path = platform::MapWindowsPath(kLocationFilePath);
    // Without a folder for drive C there can be no location file.
    if (!path) return kDefaultClientLibrary;
    return ClientLibraryFromLocationFileAt(*path);
}

std::string MainDatabaseLocation(const std::string& serverAddress) { return serverAddress + kMainDatabasePath; }

}  // namespace config
