#pragma once
// Real Firebird databases for tests, each made fresh in a temporary folder
// of its own and dropped at the end: one opened in-process by the embedded
// engine, one through the server on 127.0.0.1:3050.
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/client.h"
#include "support/tempdir.h"

namespace testsupport {

// Firebird's client library from the system's search path, with the
// embedded engine prepared for the current user.
fb::Library& SystemLibrary();

// The full path of a script of the project's db/ folder ("schema.sql").
std::string ScriptPath(const std::string& name);
// Runs a script of the db/ folder on an attachment.
void RunScriptFile(fb::Attachment& attachment, const std::string& name);
// The values of the first row a select gives, as another workstation reads
// them in a transaction of its own; empty when it gives none.
std::vector<fb::Value> FirstRow(fb::Attachment& attachment, const std::string& sql,
                                const std::vector<fb::Value>& params = {});

class EmbeddedDatabase {
public:
    // scripts: file names of the db/ folder, run in order ({"schema.sql"}).
    explicit EmbeddedDatabase(const std::vector<std::string>& scripts = {});
    ~EmbeddedDatabase();
    EmbeddedDatabase(const EmbeddedDatabase&) = delete;
    EmbeddedDatabase& operator=(const EmbeddedDatabase&) = delete;

    const std::string& path() const { return path_; }
    // What a connection's Database parameter holds: the path, with no host.
    const std::string& location() const { return path_; }
    fb::Library& library() const { return SystemLibrary(); }
    fb::Attachment attach() const;

private:
    TempDir dir_;
    std::string path_;
};

// A port on 127.0.0.1 that nothing listens on: bound once, then released.
int ClosedLoopbackPort();

// True when something listens on 127.0.0.1:3050 (checked with a short timeout).
bool ServerAvailable();

class ServerDatabase {
public:
    // The database, or null with the reason in `reason` when the server is
    // down or refuses to create it: tests then GTEST_SKIP() << reason.
    static std::unique_ptr<ServerDatabase> createOrSkipReason(std::string& reason,
                                                              const std::vector<std::string>& scripts = {});
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // The file on the server's side.
    const std::string& path() const { return path_; }
    // "127.0.0.1:/tmp/.../test.fdb"
    const std::string& location() const { return location_; }
    fb::Library& library() const { return SystemLibrary(); }
    fb::Attachment attach() const;

private:
    ServerDatabase();
    TempDir dir_;
    std::string path_;
    std::string location_;
};

}  // namespace testsupport
