/*
 * Answers whether a process holds a file open by comparing each link in its /proc fd folder with
 * the file's canonical path; a file that cannot be resolved gives false.
 */
#include "support/open_files.h"

#include <filesystem>

namespace testsupport {

bool HasFileOpen(long pid, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted = fs::canonical(file, error);
    if (error) return false;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        // A link that cannot be read yields an empty path, which never equals the canonical path,
        // so it is skipped.
        if (fs::read_symlink(fd.path(), unreadable) == wanted) return true;
    }
    return false;
}

}  // namespace testsupport
