/*
 * Turns a database location, as the suite writes it, into an EngineDatabase. A server target is
 * split into host and path. The file also gives callers what they need to reach that database: the
 * client library to load, attach parameters with a connect timeout, and a way to turn engine
 * errors into AdminError. EngineDatabaseAt comes first, directly or through MainEngineDatabase or
 * TutorialEngineDatabase. LibraryFor then prepares the embedded engine only when the host is
 * empty, and does so before it loads the library.
 */
#include "admin/engine_database.h"

#include "admin/admin_error.h"
#include "config/database_location.h"
#include "data/recordset/connection.h"
#include "platform/text.h"

namespace admin {

namespace {

// Connecting to a server that does not answer ends after this.
constexpr int kConnectSeconds = 15;

}  // namespace

bool EngineDatabase::filesAreLocal() const {
    // The host is upper-cased before it is compared, so "localhost" in any letter case matches
    // "LOCALHOST". The numeric loopback forms are not changed by this.
    const std::string lower = platform::UpperAscii(host);
    return embedded() || lower == "127.0.0.1" || lower == "LOCALHOST" || lower == "::1";
}

EngineDatabase EngineDatabaseAt(const std::string& title, const std::string& location,
                                const std::string& clientLibrary) {
    EngineDatabase result;
    result.title = title;
    result.location = location;
    result.clientLibrary = clientLibrary;
    bool embedded = false;
    std::string target;
    try {
        // The resolver reports through embedded whether the target is a local file. Its fb::Error
        // is rethrown as an AdminError that names the database's title and location.
        target = data::FirebirdDatabaseFor(location, &embedded);
    } catch (const fb::Error& e) {
        throw AdminError("não foi possível localizar o " + title + " " + platform::Utf8(location) + ": " +
                         platform::Utf8(e.what()));
    }
    if (embedded) {
        result.database = target;
    } else {
        // A server target is host:path, split at the first colon. So "srv:C:\x\y.bd" gives host
        // "srv" and database "C:\x\y.bd", and the path keeps its own drive colon.
        const size_t colon = target.find(':');
        result.host = target.substr(0, colon);
        result.database = target.substr(colon + 1);
    }
    return result;
}

EngineDatabase MainEngineDatabase(const Installation& installation) {
    return EngineDatabaseAt("banco principal", installation.mainLocation, installation.clientLibrary);
}

EngineDatabase TutorialEngineDatabase(const Installation& installation) {
    // The program's tutorial connection always uses the default client library.
    return EngineDatabaseAt("banco do tutorial", installation.tutorialLocation, config::kDefaultClientLibrary);
}

fb::Library& LibraryFor(const EngineDatabase& database) {
    // The embedded engine is prepared before the library is loaded. Server databases skip this
    // step.
    if (database.embedded()) data::PrepareEmbeddedEngine();
    try {
        return fb::Library::load(data::ClientLibraryCandidates(database.clientLibrary));
    } catch (const fb::Error& e) {
        throw AdminError(platform::Utf8(e.what()));
    }
}

fb::AttachParams ServiceAttachParams() {
    fb::AttachParams params;
    params.connectTimeoutSeconds = kConnectSeconds;
    return params;
}

void ThrowEngineFailure(const EngineDatabase& database, const fb::Error& error, const std::string& what) {
    const std::string serverText = platform::Utf8(error.what());
    // When the connection is lost, the message names the host and drops the caller's text. Any
    // other failure keeps the caller's text, followed by the server's.
    if (error.isConnectionLost())
        throw AdminError("não foi possível comunicar com o servidor " + database.host +
                         " (verifique se ele está ligado e se a rede funciona):\n" + serverText);
    throw AdminError(what + ":\n" + serverText);
}

}  // namespace admin
