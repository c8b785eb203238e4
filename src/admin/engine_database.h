#pragma once
// One of the installation's databases as the engine that holds it sees it:
// the embedded engine in this process for a local file, or a server.
#include <functional>
#include <string>

#include "admin/installation.h"
#include "data/firebird/client.h"

namespace admin {

struct EngineDatabase {
    std::string title;          // for messages: "banco principal", "banco do tutorial"
    std::string location;       // as the suite writes it (or as typed)
    std::string host;           // empty: a local file opened by the embedded engine
    std::string database;       // the file, or the server's path or alias
    std::string clientLibrary;  // as the suite names it

    bool embedded() const { return host.empty(); }
    // The server is this machine (or there is none): files the engine
    // reads and writes can be looked at here first.
    bool filesAreLocal() const;
    // What an attachment is given: the file, or host:database.
    std::string attachTarget() const { return embedded() ? database : host + ":" + database; }
};

// location as the suite writes it; throws AdminError for a drive with no folder.
EngineDatabase EngineDatabaseAt(const std::string& title, const std::string& location,
                                const std::string& clientLibrary);
EngineDatabase MainEngineDatabase(const Installation& installation);
EngineDatabase TutorialEngineDatabase(const Installation& installation);

// The client library, with the embedded engine prepared when it is used.
fb::Library& LibraryFor(const EngineDatabase& database);

// Bounded waits: a server that does not answer is told, not waited for.
fb::AttachParams ServiceAttachParams();

// "Não foi possível comunicar com o servidor ..." when the failure is one of
// the network's; otherwise the text given, followed by the server's.
[[noreturn]] void ThrowEngineFailure(const EngineDatabase& database, const fb::Error& error,
                                     const std::string& what);

// Output of a running task, one line at a time (UTF-8).
using ProgressSink = std::function<void(const std::string& line)>;

}  // namespace admin
