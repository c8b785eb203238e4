#pragma once
// Backups and restores made by the engine's own backup service (the one
// gbak uses) inside the engine that holds the database: a live database is
// never copied as a file the engine may be writing.
#include <ctime>
#include <string>

#include "admin/engine_database.h"

namespace admin {

// Writes the database's backup into backupFile (a file on the server's
// machine when the database is a server's). Refuses an existing file; a
// failed backup leaves no half-written file behind (when the files are on
// this machine). Throws AdminError with a Portuguese message.
void BackupDatabase(const EngineDatabase& database, const std::string& backupFile, const ProgressSink& progress);

// Restores backupFile as the database. An existing database is refused
// unless replace is set, and then only while nobody is attached to it; a
// restore that fails leaves the existing database as it was: the backup is
// first restored into a new file beside it (".restaurando") which replaces
// the old one only once complete.
void RestoreDatabase(const std::string& backupFile, const EngineDatabase& database, bool replace,
                     const ProgressSink& progress);

// The folder backups go to by default: the configuration's "CAMINHO DO
// BACKUP MANUAL DO BD DO SISTEMA" when it is set (a Windows path through the
// drive mapping), the program folder otherwise. Ends with "/".
std::string DefaultBackupFolder(const Installation& installation);

// "<stem>-AAAA-MM-DD-HHMMSS.fbk" for the local time given.
std::string BackupFileName(const std::string& stem, std::time_t when);

}  // namespace admin
