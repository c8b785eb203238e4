// cadhomeo-admin backup [FILE] and restore FILE TARGET.
#include <ctime>
#include <filesystem>
#include <ostream>

#include "admin/admin_error.h"
#include "admin/backup.h"
#include "admin/subcommands.h"
#include "platform/text.h"

namespace admin {

namespace {

// FILE with "-tutorial" before its extension: the tutorial's backup beside
// the main one.
std::string TutorialBackupBeside(const std::string& mainFile) {
    // "/tmp/copia.fbk" gives "/tmp/copia-tutorial.fbk". A name without an extension just gets
    // "-tutorial" at its end, and a bare name stays without a folder.
    const std::filesystem::path path(mainFile);
    return (path.parent_path() / (path.stem().string() + "-tutorial" + path.extension().string())).string();
}

ProgressSink PrintTo(std::ostream& out) {
    // The sink keeps a reference to out, so it must not outlive the stream. Each line is flushed
    // so that progress appears as the service reports it.
    return [&out](const std::string& line) { out << "  " << line << "\n" << std::flush; };
}

}  // namespace

int BackupCommand(const std::vector<std::string>& args, std::ostream& out) {
    // args[0] is the command word. A second word starting with "-" is refused rather than being
    // taken as a file name.
    if (args.size() > 2 || (args.size() == 2 && args[1].rfind("-", 0) == 0))
        throw UsageError("uso: cadhomeo-admin backup [ARQUIVO]");
    const Installation installation = LoadInstallation();
    const EngineDatabase main = MainEngineDatabase(installation);
    const EngineDatabase tutorial = TutorialEngineDatabase(installation);
    std::string mainFile, tutorialFile;
    if (args.size() == 2) {
        mainFile = args[1];
        tutorialFile = TutorialBackupBeside(mainFile);
    } else {
        const std::string folder = DefaultBackupFolder(installation);
        // One timestamp serves both names, so the main and tutorial backups of a run share the
        // same stamp.
        const std::time_t now = std::time(nullptr);
        mainFile = folder + BackupFileName("mirantex", now);
        tutorialFile = folder + BackupFileName("tutorial", now);
    }
    // The main database goes first. A failure throws out of the loop, so the tutorial is not
    // backed up after the main one fails.
    for (const auto& [database, file] : {std::pair{main, mainFile}, std::pair{tutorial, tutorialFile}}) {
        out << "cópia de segurança do " << database.title << " " << platform::Utf8(database.location) << " em "
            << file << (database.embedded() ? "" : " (no servidor " + database.host + ")") << "\n"
            << std::flush;
        BackupDatabase(database, file, PrintTo(out));
        out << "cópia concluída: " << file << "\n";
    }
    return kExitSuccess;
}

int RestoreCommand(const std::vector<std::string>& args, std::ostream& out) {
    bool replace = false;
    std::vector<std::string> words;
    // "--replace" is accepted anywhere after the command word; every other word is positional, and
    // exactly two are required.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--replace")
            replace = true;
        else
            words.push_back(args[i]);
    }
    if (words.size() != 2) throw UsageError("uso: cadhomeo-admin restore ARQUIVO principal|tutorial|BANCO [--replace]");
    const std::string& file = words[0];
    const std::string& target = words[1];
    const Installation installation = LoadInstallation();
    EngineDatabase database;
    // Any other target is taken as a database location as typed, converted to Latin-1 and titled
    // "banco".
    if (target == "principal" || target == "main")
        database = MainEngineDatabase(installation);
    else if (target == "tutorial")
        database = TutorialEngineDatabase(installation);
    else
        database = EngineDatabaseAt("banco", platform::Latin1(target), installation.clientLibrary);
    out << "restaurando " << file << " no " << database.title << " " << platform::Utf8(database.location)
        << (replace ? " (substituindo o atual)" : "") << "\n"
        << std::flush;
    RestoreDatabase(file, database, replace, PrintTo(out));
    out << "restauração concluída: " << platform::Utf8(database.location) << "\n";
    return kExitSuccess;
}

}  // namespace admin
