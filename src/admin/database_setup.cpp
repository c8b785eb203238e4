/*
 * Creates or completes an installation's two databases, main and tutorial, from SQL scripts.
 * CreateDatabases runs SetUpDatabase for each one. SetUpDatabase resolves the location to a
 * Firebird target and opens or creates it with OpenOrCreate. A new database gets the whole schema
 * script, while an existing one only gets the index statements it lacks. When asked, demonstration
 * data is loaded into databases whose counted table is empty. A database created in this run is
 * dropped again if any later step fails. options.scriptsFolder must come from FindScriptsFolder
 * beforehand.
 */
#include "admin/database_setup.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <iterator>
#include <regex>

#include "admin/admin_error.h"
#include "config/database_location.h"
#include "data/recordset/sql_script.h"
#include "platform/text.h"

namespace admin {

namespace {

namespace fs = std::filesystem;

// One kind of database: its report title, its two script names and the count query that decides
// whether demonstration data is loaded.
struct DatabaseKind {
    const char* title;
    const char* schemaScript;
    const char* demoScript;
    const char* rowCountSql;  // rows of the table the demonstration data fills
};

const DatabaseKind kMainDatabase{"banco principal", kSchemaScript, kDemoScript, "select count(*) from COMPONEN"};
const DatabaseKind kTutorialDatabase{"banco do tutorial", kTutorialSchemaScript, kTutorialDemoScript,
                                     "select count(*) from TUTORIAL"};

// An empty folder stays empty, so HasSchema refuses it instead of looking in "/".
std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool HasSchema(const std::string& folder) {
    std::error_code error;
    // Filesystem errors count as an absent script.
    return !folder.empty() && fs::is_regular_file(folder + kSchemaScript, error);
}

std::string ReadScript(const std::string& folder, const char* name) {
    const std::string path = folder + name;
    // errno is cleared so a stale value is not reported; EIO stands in when the stream set none.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileFailure("ler o script", path, errno ? errno : EIO);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileFailure("ler o script", path, errno ? errno : EIO);
    return text;
}

void RunScript(fb::Attachment& attachment, const std::string& folder, const char* name) {
    const std::string script = ReadScript(folder, name);
    try {
        data::RunSqlScript(attachment, script);
    } catch (const fb::Error& e) {
        throw AdminError("o script " + std::string(name) + " falhou: " + platform::Utf8(e.what()));
    }
}

int64_t CountRows(fb::Attachment& attachment, const char* sql) {
    fb::Transaction transaction(attachment);
    fb::Statement statement(transaction, sql);
    statement.open();
    // A query that returns no row counts as 0.
    const int64_t rows = statement.fetch() ? statement.integer(0) : 0;
    statement.closeCursor();
    transaction.commit();
    return rows;
}

// The name of the index a "CREATE [UNIQUE] [ASC|DESC] INDEX name ON ..."
// statement creates, in capitals as the server stores it; "" for any other
// statement.
std::string CreatedIndexName(const std::string& statement) {
    // Group 4 is the name, which must be followed by whitespace. For example, "create unique desc
    // index idx_comp on X" gives "IDX_COMP".
    static const std::regex pattern(R"(^\s*CREATE\s+(UNIQUE\s+)?((ASC|ASCENDING|DESC|DESCENDING)\s+)?INDEX\s+(\w+)\s)",
                                    std::regex::icase);
    std::smatch match;
    if (!std::regex_search(statement, match, pattern)) return "";
    std::string name = match[4].str();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool IndexExists(fb::Attachment& attachment, const std::string& name) {
    fb::Transaction transaction(attachment);
    // Looks up the system table RDB$INDICES by the capitalised name, the form CreatedIndexName
    // returns.
    fb::Statement statement(transaction, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = ?");
    statement.bindAll({name});
    statement.open();
    const bool exists = statement.fetch() && statement.integer(0) > 0;
    statement.closeCursor();
    transaction.commit();
    return exists;
}

// Runs the schema script's index statements whose index the database lacks.
std::vector<std::string> AddMissingIndexes(fb::Attachment& attachment, const std::string& folder, const char* name) {
    std::vector<std::string> added;
    for (const std::string& statement : data::SplitSqlScript(ReadScript(folder, name))) {
        const std::string index = CreatedIndexName(statement);
        if (index.empty() || IndexExists(attachment, index)) continue;
        try {
            attachment.executeImmediate(statement);
        } catch (const fb::Error& e) {
            throw AdminError("o script " + std::string(name) + ": a criação do índice " + index +
                             " falhou: " + platform::Utf8(e.what()));
        }
        added.push_back(index);
    }
    return added;
}

// The server resolves the suite's Windows path only through an alias in its
// databases.conf; without one it reports the database as unavailable.
std::string ServerCreationAdvice(const std::string& location, const std::string& attachError,
                                 const std::string& createError) {
    // With no colon, npos + 1 wraps to 0 and the whole location is shown as the path.
    const size_t colon = location.find(':');
    const std::string path = location.substr(colon + 1);
    return "o servidor não conseguiu abrir nem criar " + location + "\n  abrir: " + attachError +
           "\n  criar: " + createError +
           "\nVerifique se o servidor está funcionando e se a senha do SYSDBA é \"gravellin\"; depois dê ao "
           "servidor, no databases.conf dele, um apelido (alias) para o caminho do MIRANTEX, por exemplo\n  " +
           path + " = /var/lib/firebird/3.0/data/mirantex.fdb\n(scripts/start-firebird faz as duas coisas nesta "
           "máquina) e execute create-databases de novo.";
}

// Embedded: an existing file is attached; otherwise its folder is created and then the database.
// Server: attach is tried first and create only after it fails; when both fail, both messages go
// into the advice. created is true only when a create succeeded.
fb::Attachment OpenOrCreate(fb::Library& library, const std::string& location, const std::string& target,
                            bool embedded, bool& created) {
    created = false;
    if (embedded) {
        std::error_code error;
        if (fs::exists(target, error)) return fb::Attachment::attach(library, target);
        const fs::path folder = fs::path(target).parent_path();
        if (!folder.empty()) fs::create_directories(folder, error);
        if (error) throw FileFailure("criar a pasta", folder.string(), error.value());
        created = true;
        return fb::Attachment::create(library, target);
    }
    try {
        return fb::Attachment::attach(library, target);
    } catch (const fb::Error& attachError) {
        try {
            fb::Attachment attachment = fb::Attachment::create(library, target);
            created = true;
            return attachment;
        } catch (const fb::Error& createError) {
            throw AdminError(ServerCreationAdvice(location, platform::Utf8(attachError.what()),
                                                  platform::Utf8(createError.what())));
        }
    }
}

DatabaseReport SetUpDatabase(const DatabaseKind& kind, const std::string& location, const std::string& clientLibrary,
                             const CreateOptions& options) {
    DatabaseReport report;
    report.title = kind.title;
    report.location = location;
    bool embedded = false;
    report.target = data::FirebirdDatabaseFor(location, &embedded);
    // The embedded engine is prepared before the client library is loaded.
    if (embedded) data::PrepareEmbeddedEngine();
    fb::Library& library = fb::Library::load(data::ClientLibraryCandidates(clientLibrary));

    fb::Attachment attachment = OpenOrCreate(library, location, report.target, embedded, report.created);
    try {
        if (report.created)
            RunScript(attachment, options.scriptsFolder, kind.schemaScript);
        else
            report.indexesAdded = AddMissingIndexes(attachment, options.scriptsFolder, kind.schemaScript);
        // Demonstration data loads only into an empty table, for new and existing databases alike,
        // so running --demo again does not duplicate it.
        if (options.demo && CountRows(attachment, kind.rowCountSql) == 0) {
            RunScript(attachment, options.scriptsFolder, kind.demoScript);
            report.demoLoaded = true;
        }
    } catch (...) {
        // Half a schema would make every later run skip this database.
        if (report.created) {
            try {
                // A failure to drop is ignored, so the error that caused the drop is the one
                // rethrown.
                attachment.dropDatabase();
            } catch (...) {
            }
        }
        throw;
    }
    // The database is detached only on success; on failure the attachment is left to its own
    // cleanup.
    attachment.detach();
    return report;
}

}  // namespace

// The program folder's db/ is preferred over the fallback; when neither holds the schema script,
// the error names both folders.
std::string FindScriptsFolder(const std::string& programFolder, const std::string& fallback) {
    const std::string beside = WithTrailingSlash(programFolder) + "db/";
    if (HasSchema(beside)) return beside;
    const std::string other = WithTrailingSlash(fallback);
    if (HasSchema(other)) return other;
    throw AdminError("os scripts do banco de dados não foram encontrados: nem " + beside + " nem " +
                     (other.empty() ? "(nenhuma outra pasta)" : other) + " tem o " + kSchemaScript);
}

std::vector<DatabaseReport> CreateDatabases(const Installation& installation, const CreateOptions& options) {
    std::vector<DatabaseReport> reports;
    // The main database is set up first; if it throws, the tutorial database is not attempted.
    reports.push_back(SetUpDatabase(kMainDatabase, installation.mainLocation, installation.clientLibrary, options));
    // The program's tutorial connection always uses the default client library.
    reports.push_back(
        SetUpDatabase(kTutorialDatabase, installation.tutorialLocation, config::kDefaultClientLibrary, options));
    return reports;
}

}  // namespace admin
