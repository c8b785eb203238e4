/*
 * Prepares the folder for the embedded engine's lock files and refuses one that another user could
 * reach. The folder is created with mode 0700 when absent, and then, whether new or old, it is
 * inspected with lstat. Every failure throws LockFolderRefused with a Portuguese message in
 * Latin-1 that names the folder and the reason.
 */
#include "data/recordset/lock_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_errors.h"
#include "platform/text.h"

namespace data {

namespace {

// Joins the reason into a two-sentence message, split by "\r"; the second sentence asks that the
// folder be deleted so that the program can create it anew.
[[noreturn]] void Refuse(const std::string& folder, const std::string& reasonUtf8) {
    throw LockFolderRefused(platform::Latin1("A pasta de bloqueio do banco de dados local \"" + folder +
                                             "\" não pode ser usada: " + reasonUtf8 + ".\r") +
                            platform::Latin1("Peça ao administrador do sistema que a apague; o programa a cria de "
                                             "novo, só para o seu usuário."));
}

// Formats the permission bits, including setuid, setgid and sticky, as four octal digits, such as
// "0775".
std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

void UseOwnLockFolder(const std::string& folder, uid_t owner) {
    // The mode of a new folder is set here and not widened by anyone else:
    // mkdir fails on anything already there, which is then checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw LockFolderRefused(platform::Latin1("Não foi possível criar a pasta de bloqueio do banco de dados local \"" +
                                                 folder + "\": ") +
                                platform::FileFailureReason(errno, folder) + ".");
    struct stat status {};
    // lstat: a link placed there by someone else is refused, not followed.
    if (::lstat(folder.c_str(), &status) != 0)
        throw LockFolderRefused(platform::Latin1("Não foi possível examinar a pasta de bloqueio do banco de dados "
                                                 "local \"" + folder + "\": ") +
                                platform::FileFailureReason(errno, folder) + ".");
    if (S_ISLNK(status.st_mode)) Refuse(folder, "é um atalho (link) para outro lugar, não uma pasta");
    if (!S_ISDIR(status.st_mode)) Refuse(folder, "existe um arquivo com esse nome, não uma pasta");
    // Ownership is compared with the uid passed in, not with the process's own.
    if (status.st_uid != owner)
        Refuse(folder, "ela pertence a outro usuário (número " + std::to_string(status.st_uid) + ")");
    // Only the group and other write bits refuse the folder; reading or searching by others, as
    // with 0755, is accepted.
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        Refuse(folder, "outros usuários podem gravar nela (permissões " + Octal(status.st_mode) + ")");
}

}  // namespace data
