#pragma once
// A named database connection of a data module and what it attaches with.
// Only the database location and the client library change at run time.
// Locks are waited on for a bounded time, never endlessly: every
// transaction waits at most fb::Transaction::kDefaultLockTimeout (30)
// seconds for a row another workstation holds.
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/client.h"

namespace data {

struct ConnectionParams {
    std::string database;                 // location as the suite writes it
    std::string roleName = "RoleName";
    std::string userName = "sysdba";
    std::string password = "gravellin";
    int sqlDialect = 3;
    std::string vendorLib = "gds32.dll";  // client library
};

// How a location string becomes an attachment: "host:rest" with a host of
// two or more characters is a server attachment with rest verbatim; no host
// (a drive letter, or a POSIX path starting with "/") or an empty host is
// the file through the drive mapping, opened by the embedded engine. Throws
// fb::Error for a drive with no folder.
std::string FirebirdDatabaseFor(const std::string& location, bool* embedded = nullptr);

// The library files tried for a client library name: "gds32.dll" (any
// Windows library name with no folder) is the system's libfbclient.so.2,
// then libfbclient.so; "FOLDER\GDS32.DLL" is libfbclient.so.2 then
// libfbclient.so in FOLDER only (FOLDER through the drive mapping when it
// starts with a drive letter, otherwise a POSIX path).
std::vector<std::string> ClientLibraryCandidates(const std::string& vendorLib);

// Sets FIREBIRD_LOCK to a folder this user can write when it is not set, so
// the embedded engine works for users other than root.
void PrepareEmbeddedEngine();

class Connection {
public:
    Connection(std::string name, ConnectionParams params, bool keepAttached);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& name() const { return name_; }
    ConnectionParams& params() { return params_; }
    const ConnectionParams& params() const { return params_; }

    bool connected() const { return attachment_.attached(); }
    void open();   // attaches when not attached
    void close();  // detaches (errors ignored)

    // The attachment, attaching first when needed.
    fb::Attachment& attachment();

    // Users of the connection (open record sets) keep it attached. A
    // connection that is not kept attached detaches when its last user
    // releases it and attaches again on next use.
    void acquire();
    void release() noexcept;

    // Runs one statement that returns no rows, in its own committed
    // transaction; values travel as bound parameters.
    uint64_t executeDirect(const std::string& sql, const std::vector<fb::Value>& params = {});

private:
    std::string name_;
    ConnectionParams params_;
    bool keepAttached_;
    int users_ = 0;
    fb::Attachment attachment_;
};

}  // namespace data
