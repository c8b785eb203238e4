/*
 * Runs backups and restores through the engine's backup service and turns their failures into
 * Portuguese AdminErrors. BackupDatabase first checks what it can see on this machine (the
 * database, the folder, an existing target, free space), then passes the service's report lines to
 * the progress sink, and removes a partial file when the files are local. RestoreDatabase refuses
 * an existing database without replace, or one that is in use. An embedded database is restored
 * into a ".restaurando" file that is then renamed over the old one. For a server's database, a
 * trial restore beside it must succeed and is dropped before the real restore with replace.
 * Failures go through ThrowTaskFailure, which uses a cause recognised in the engine's text before
 * falling back to the generic engine failure.
 */
#include "admin/backup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "admin/admin_error.h"
#include "config/expiry_warning.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace admin {

namespace fs = std::filesystem;

namespace {

// The new database a restore writes first, beside the one it replaces.
constexpr const char* kRestoringSuffix = ".restaurando";

// Plain substring search, case-sensitive, which is why "disk full" and "Disk full" are each
// listed.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The engine's own words for the failures a pharmacist can do something
// about, in Portuguese; "" for any other.
std::string KnownCause(const fb::Error& error, const std::string& backupFile) {
    // Causes are tried in order and the first match wins.
    const std::string_view text = error.what();
    if (Contains(text, "No space left") || Contains(text, "disk full") || Contains(text, "Disk full"))
        return "não há espaço livre no disco";
    if (Contains(text, "expected backup description record") || Contains(text, "not a valid backup") ||
        Contains(text, "unsupported backup") || Contains(text, "Unexpected end of file") ||
        Contains(text, "unexpected end of file"))
        return "o arquivo " + backupFile + " não é uma cópia de segurança do Firebird";
    if (Contains(text, "cannot open backup file"))
        return "não foi possível abrir o arquivo " + backupFile + " (ele existe? há permissão de leitura?)";
    // Checked after "cannot open backup file": a restore's message naming the backup file gets the
    // read wording, and only a remaining "cannot open" with the path gets the create wording of a
    // backup.
    if (Contains(text, "cannot open") && Contains(text, backupFile))
        return "não foi possível criar o arquivo " + backupFile +
               " (a pasta existe? quem grava, o Firebird ou o servidor, tem permissão nela?)";
    // The catch-all for open and permission failures that name neither of the above.
    if (Contains(text, "cannot open") || Contains(text, "Permission denied"))
        return "o servidor não pode gravar ou ler o arquivo (verifique a pasta e suas permissões)";
    return "";
}

[[noreturn]] void ThrowTaskFailure(const EngineDatabase& database, const fb::Error& error, const std::string& what,
                                   const std::string& backupFile) {
    // A lost connection always goes to ThrowEngineFailure, even when its text happens to contain
    // one of the known phrases.
    if (!error.isConnectionLost()) {
        const std::string cause = KnownCause(error, backupFile);
        // The message is "<what>: <cause>." followed by a new line and the engine's own text in
        // UTF-8.
        if (!cause.empty()) throw AdminError(what + ": " + cause + ".\n" + platform::Utf8(error.what()));
    }
    ThrowEngineFailure(database, error, what);
}

fb::Service AttachService(fb::Library& library, const EngineDatabase& database) {
    try {
        return fb::Service::attach(library, database.host, ServiceAttachParams());
    } catch (const fb::Error& e) {
        ThrowEngineFailure(database, e, "não foi possível usar o serviço de cópias do Firebird");
    }
}

// nextLine fills the line until the service has nothing more to report. Each line is forwarded as
// it arrives, so the caller sees progress during a long task.
void ReportLines(fb::Service& service, const ProgressSink& progress) {
    std::string line;
    while (service.nextLine(line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (progress) progress(platform::Utf8(line));
    }
}

void RefuseMissingFolder(const fs::path& file) {
    // A bare name such as "copia.fbk" has no parent and is checked against the current folder. The
    // error_code overload makes an unreadable folder count as missing instead of throwing.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw AdminError("a pasta " + folder.string() + " não existe");
}

// Any failure is ignored, including a file that was never created.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Whether the database exists, asking the engine when it is a server's.
bool DatabaseExists(fb::Library& library, const EngineDatabase& database) {
    // An embedded database is checked as a file; a server's is attached and detached again.
    if (database.embedded()) {
        std::error_code error;
        return fs::exists(database.database, error);
    }
    try {
        fb::Attachment attachment = fb::Attachment::attach(library, database.attachTarget(), ServiceAttachParams());
        attachment.detach();
        return true;
    } catch (const fb::Error& e) {
        // Only a lost connection is an error. Any other attach failure is taken to mean that the
        // database does not exist.
        if (e.isConnectionLost()) ThrowEngineFailure(database, e, "não foi possível abrir o " + database.title);
        return false;
    }
}

// Attaches and makes sure nobody else is: a restore must not pull a
// database from under a workstation. Returns the database's file as its
// engine names it.
std::string RefuseWhenInUse(fb::Library& library, const EngineDatabase& database) {
    fb::Attachment attachment;
    try {
        attachment = fb::Attachment::attach(library, database.attachTarget(), ServiceAttachParams());
    } catch (const fb::Error& e) {
        // A lost connection is reported as the engine failure. Any other failure to attach is
        // refused here, because it cannot be known whether someone uses the database.
        if (e.isConnectionLost()) ThrowEngineFailure(database, e, "não foi possível abrir o " + database.title);
        throw AdminError("o " + database.title + " " + platform::Utf8(database.location) +
                         " não pode ser aberto para verificar se alguém o usa (outro programa o mantém aberto?):\n" +
                         platform::Utf8(e.what()));
    }
    // If MON$DATABASE returns no row, this stays 0 and the file name stays empty.
    int64_t others = 0;
    std::string file;
    {
        fb::Transaction transaction(attachment);
        // Counts the user attachments other than this one (MON$SYSTEM_FLAG = 0 leaves out the
        // engine's own). Also reads the database's file name as the server knows it, which the
        // restore needs for a path beside it.
        fb::Statement statement(transaction,
                                "select (select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                "CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0), MON$DATABASE_NAME from MON$DATABASE");
        statement.open();
        if (statement.fetch()) {
            others = statement.integer(0);
            file = std::string(statement.text(1));
        }
        // The cursor and transaction are ended inside the block, before detach.
        statement.closeCursor();
        transaction.commit();
    }
    attachment.detach();
    // The attachment is already detached, so refusing here leaves nothing open.
    if (others > 0)
        throw AdminError("o " + database.title + " " + platform::Utf8(database.location) + " está em uso (" +
                         std::to_string(others) +
                         " conexão(ões) abertas): feche o programa em todas as estações e tente de novo");
    while (!file.empty() && file.back() == ' ') file.pop_back();
    return file;
}

// The embedded engine and the server each hold an exclusive flock on a
// database file they have open: asking for one shows whether anyone uses
// the file without attaching to it, which a damaged file could answer by
// crashing the engine in this process.
void RefuseWhenFileInUse(const EngineDatabase& database) {
    // O_CLOEXEC keeps the descriptor out of any program this process starts. A file that cannot be
    // opened, missing or unreadable, is refused with the system's reason in Portuguese.
    const int fd = ::open(database.database.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileFailure("abrir o arquivo", database.database, errno);
    // LOCK_NB makes the request fail at once instead of waiting for whoever holds the lock.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);  // the lock, when taken, goes with it
    if (!free)
        throw AdminError("o " + database.title + " " + platform::Utf8(database.location) +
                         " está em uso: feche o programa em todas as estações (e o que mais o tiver aberto) e tente "
                         "de novo");
}

void RunRestore(fb::Library& library, const std::string& backupFile, const EngineDatabase& database,
                const std::string& target, bool replace, const ProgressSink& progress) {
    fb::Service service = AttachService(library, database);
    // The service creates the target file; its report lines are all read before detaching.
    service.startRestore(backupFile, target, replace);
    ReportLines(service, progress);
    service.detach();
}

// Every failure is swallowed, including a target that does not exist, so this can run both before
// a trial restore and after it.
void DropQuietly(fb::Library& library, const std::string& target) {
    try {
        fb::Attachment attachment = fb::Attachment::attach(library, target, ServiceAttachParams());
        attachment.dropDatabase();
    } catch (...) {
    }
}

}  // namespace

// The failure prefix is built once, so every later refusal and engine failure reads the same way.
void BackupDatabase(const EngineDatabase& database, const std::string& backupFile, const ProgressSink& progress) {
    const std::string what = "a cópia de segurança do " + database.title + " em " + backupFile + " falhou";
    fb::Library& library = LibraryFor(database);
    // Only an embedded database can be checked as a file here; a server's absence surfaces as the
    // service's failure.
    if (database.embedded() && !DatabaseExists(library, database))
        throw AdminError("o " + database.title + " " + database.database + " não existe");
    // These checks only mean something when backupFile is a path on this machine.
    if (database.filesAreLocal()) {
        RefuseMissingFolder(backupFile);
        std::error_code error;
        if (fs::exists(backupFile, error))
            throw AdminError("o arquivo " + backupFile + " já existe: escolha outro nome");
        if (database.embedded()) {
            // Compares the free space of the backup's folder with the database file's size. For
            // example, a 500 MB database with 200 MB free is refused and the message gives both in
            // KB. If either query fails, nothing is refused: a failed file_size leaves the error
            // set, and a failed space reports the largest value as available.
            const auto space = fs::space(fs::path(backupFile).parent_path().empty() ? fs::path(".")
                                                                                    : fs::path(backupFile).parent_path(),
                                         error);
            const auto size = fs::file_size(database.database, error);
            if (!error && space.available < size)
                throw AdminError(what + ": não há espaço livre no disco (" + std::to_string(space.available / 1024) +
                                 " KB livres, o banco ocupa " + std::to_string(size / 1024) + " KB)");
        }
    }
    try {
        fb::Service service = AttachService(library, database);
        service.startBackup(database.database, backupFile);
        ReportLines(service, progress);
        service.detach();
    } catch (const fb::Error& e) {
        // A partial file is removed only when it is on this machine; on a server the file is out
        // of reach.
        if (database.filesAreLocal()) RemoveQuietly(backupFile);
        ThrowTaskFailure(database, e, what, backupFile);
    } catch (...) {
        if (database.filesAreLocal()) RemoveQuietly(backupFile);
        throw;
    }
}

void RestoreDatabase(const std::string& backupFile, const EngineDatabase& database, bool replace,
                     const ProgressSink& progress) {
    const std::string what = "a restauração de " + backupFile + " no " + database.title + " falhou";
    fb::Library& library = LibraryFor(database);
    if (database.filesAreLocal()) {
        std::error_code error;
        // Only a regular file is accepted, so a folder given as FILE is refused as not existing.
        if (!fs::is_regular_file(backupFile, error)) throw AdminError("o arquivo " + backupFile + " não existe");
    }
    // The new database file will be created beside the old one, so its folder must exist.
    if (database.embedded()) RefuseMissingFolder(database.database);
    // Both branches below need to know whether a database is already there.
    const bool exists = DatabaseExists(library, database);
    if (exists && !replace)
        throw AdminError("o " + database.title + " " + platform::Utf8(database.location) +
                         " já existe; para substituí-lo use --replace (ninguém pode estar usando o banco)");
    if (database.embedded()) {
        // Checked through the file lock rather than by attaching, for the reason given on
        // RefuseWhenFileInUse.
        if (exists) RefuseWhenFileInUse(database);
        // Written beside the old database and put in its place in one step.
        const std::string restoring = database.database + kRestoringSuffix;
        // The restore runs without replace, so a file left at that name would make it fail.
        RemoveQuietly(restoring);
        try {
            RunRestore(library, backupFile, database, restoring, false, progress);
        } catch (const fb::Error& e) {
            RemoveQuietly(restoring);
            ThrowTaskFailure(database, e, what, backupFile);
        } catch (...) {
            RemoveQuietly(restoring);
            throw;
        }
        std::error_code error;
        // Renaming over the old file replaces it in one step. If that fails, the new file is
        // removed and the old database stays as it was.
        fs::rename(restoring, database.database, error);
        if (error) {
            RemoveQuietly(restoring);
            throw AdminError(what + ": " +
                             FileFailure("substituir o arquivo", database.database, error.value()).what());
        }
        return;
    }

    // Refuses a database in use and also returns the server's own path for it, which names the
    // trial file.
    const std::string file = exists ? RefuseWhenInUse(library, database) : std::string();
    try {
        if (exists) {
            // A server's files cannot be renamed from here: the backup is
            // first restored whole beside the old database, which is
            // replaced only when that succeeded.
            const EngineDatabase trial = [&] {
                EngineDatabase copy = database;
                // The trial sits beside the server's file: the server path plus ".restaurando",
                // reached through the same host.
                copy.database = file + kRestoringSuffix;
                return copy;
            }();
            // A trial left at that name is dropped first, because the trial restore does not
            // replace.
            DropQuietly(library, trial.attachTarget());
            try {
                // Runs without a progress sink, so the report lines are shown only once, by the
                // real restore.
                RunRestore(library, backupFile, trial, trial.database, false, nullptr);
            } catch (...) {
                DropQuietly(library, trial.attachTarget());
                throw;
            }
            // The trial only proves that the backup restores whole; it is dropped before the real
            // restore.
            DropQuietly(library, trial.attachTarget());
            // Checked again because someone may have attached while the trial was being restored.
            RefuseWhenInUse(library, database);
        }
        // Replaces only when the database existed; for a new database this is the only restore.
        RunRestore(library, backupFile, database, database.database, exists, progress);
    } catch (const fb::Error& e) {
        ThrowTaskFailure(database, e, what, backupFile);
    }
}

std::string DefaultBackupFolder(const Installation& installation) {
    // An unset or blank setting falls back to the program folder.
    std::string folder = config::TrimBlanks(installation.settings.text(config::kManualBackupFolderSetting));
    if (folder.empty()) return installation.programFolder;
    // A path with a drive letter must map to a local folder, or it is refused.
    if (platform::HasDriveLetter(folder)) {
        const std::optional<std::string> mapped = platform::MapWindowsPath(folder);
        if (!mapped)
            throw AdminError("a pasta de cópias " + platform::Utf8(folder) +
                             " (CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA) está num drive sem pasta correspondente");
        folder = *mapped;
    } else {
        // Other paths are converted to UTF-8 and their backslashes made slashes. A relative one is
        // appended to the program folder: "copias\hoje" becomes "copias/hoje" after that folder.
        folder = platform::Utf8(folder);
        for (char& c : folder)
            if (c == '\\') c = '/';
        if (folder.front() != '/') folder = installation.programFolder + folder;
    }
    // A "/" is added only when missing, so a file name can be appended directly.
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string BackupFileName(const std::string& stem, std::time_t when) {
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared one.
    localtime_r(&when, &local);
    char stamp[32];
    // For the stem "mirantex" at 14:05:09 this gives "mirantex-<year>-<month>-<day>-140509.fbk",
    // with zero-padded fields, so names sort in time order.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return stem + "-" + stamp + ".fbk";
}

}  // namespace admin
