/*
 * Gives an installation tree to a group. ShareWithGroup first creates two files the program
 * rewrites. It then walks the installation folder, and drive C too when that lies outside it,
 * changing each entry's group and adding group rights. Symbolic links are never changed. The first
 * step that fails throws FileFailure naming its path, and the entries changed before it stay
 * changed.
 */
#include "admin/shared_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "admin/admin_error.h"
#include "config/tutorial_geometry.h"

namespace admin {

namespace {

namespace fs = std::filesystem;

// An existing file keeps its content. An error while making the parent folder is not reported
// here: opening the file then fails, and that failure is what gets reported.
void CreateIfMissing(const fs::path& file, const std::string& content) {
    std::error_code error;
    if (fs::exists(file, error)) return;
    fs::create_directories(file.parent_path(), error);
    errno = 0;
    std::ofstream stream(file, std::ios::binary);
    stream << content;
    stream.flush();
    if (!stream) throw FileFailure("criar o arquivo", file.string(), errno ? errno : EIO);
}

// lstat rather than stat, so a link is seen as a link and not as its target. A uid of -1 leaves
// the owner as it is. A file at 0644 becomes 0664, and a folder at 0755 becomes 02775.
void Share(const fs::path& path, gid_t group) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        throw FileFailure("examinar", path.string(), errno);
    if (S_ISLNK(status.st_mode)) return;  // a link's target is not the installation's to change
    if (lchown(path.c_str(), static_cast<uid_t>(-1), group) != 0)
        throw FileFailure("passar ao grupo", path.string(), errno);
    mode_t mode = status.st_mode & 07777;
    mode |= S_ISDIR(status.st_mode) ? (S_IRWXG | S_ISGID) : (S_IRGRP | S_IWGRP);
    if (chmod(path.c_str(), mode) != 0)
        throw FileFailure("mudar as permissões de", path.string(), errno);
}

void ShareTree(const fs::path& root, gid_t group) {
    Share(root, group);
    std::error_code error;
    // directory_options::none does not descend into linked folders. The walk stops at its first
    // error, which is then thrown for the root.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, error), end; !error && it != end;
         it.increment(error))
        Share(it->path(), group);
    if (error) throw FileFailure("percorrer a pasta", root.string(), error.value());
}

}  // namespace

gid_t GroupNamed(const std::string& name) {
    const struct group* entry = getgrnam(name.c_str());
    if (!entry) throw AdminError("não existe o grupo \"" + name + "\" nesta máquina");
    return entry->gr_gid;
}

void ShareWithGroup(const std::string& folder, const std::string& driveC, gid_t groupId, std::ostream& out) {
    CreateIfMissing(fs::path(folder) / "dados" / "Fornec.txt", "");
    CreateIfMissing(fs::path(driveC) / "mirantex" / "tutorial.ini", config::TutorialGeometryText({}));
    ShareTree(folder, groupId);
    // Drive C is normally inside the installation; one kept elsewhere is
    // shared as well, since the program writes there too.
    const fs::path inside = fs::path(driveC).lexically_relative(folder);
    // /srv/m/drive_c relative to /srv/m is "drive_c", already shared by the walk above. /opt/c
    // gives "../../opt/c", and an empty result means no relative path exists; either way drive C
    // is walked on its own.
    if (inside.empty() || *inside.begin() == "..") ShareTree(driveC, groupId);
    const struct group* entry = getgrgid(groupId);
    // A group id the system cannot name is shown as its number.
    out << "compartilhada com o grupo " << (entry ? std::string(entry->gr_name) : std::to_string(groupId)) << ": "
        << folder << "\n";
}

}  // namespace admin
