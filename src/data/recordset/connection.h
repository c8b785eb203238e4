#pragma once
// A named database connection of a data module and what it attaches with.
// Only the database location and the client library change at run time.
// Nothing waits on the server endlessly: the bounds are ServerBounds below
// (locks: 30 s for a row another workstation holds).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/client.h"

namespace data {

struct ConnectionParams {
    std::string database;                 // location as the suite writes it
    // The suite's account, role and dialect: the attachment's own defaults.
    std::string roleName = fb::AttachParams{}.role;
    std::string userName = fb::AttachParams{}.user;
    std::string password = fb::AttachParams{}.password;
    int sqlDialect = fb::AttachParams{}.dialect;
    std::string vendorLib = "gds32.dll";  // client library
};

class CallWatch;

// How long a connection waits on the server before it gives up. The
// defaults are the program's; tests use short ones.
struct ServerBounds {
    // Connecting and logging in: a start-up against a server that does not
    // answer ends with the connection failure message.
    std::chrono::seconds attach{15};
    // One use of the connection (an open, an apply, a statement) that the
    // server stops answering; rows still arriving count as answers.
    std::chrono::milliseconds call{60'000};
    // How long a change waits for a row another workstation holds.
    int lockWaitSeconds = fb::Transaction::kDefaultLockTimeout;
    // An attachment left idle this long is checked before it is used again:
    // a server restarted meanwhile dropped it, and the work then runs on a
    // new attachment instead of failing once.
    std::chrono::milliseconds idleCheck{5'000};
};

// The server could not be reached or stopped answering. The text is the
// one message the user sees; the server's own text is at its end.
class ServerUnreachable : public platform::EDatabaseError {
public:
    explicit ServerUnreachable(const std::string& message) : platform::EDatabaseError(message) {}
};

// "Não foi possível comunicar com o servidor HOST. ..." followed by the
// server's text; `host` empty for a local file.
std::string ServerUnreachableMessage(const std::string& host, const std::string& serverText);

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

// Sets FIREBIRD_LOCK to a folder of this user's own (/tmp/firebird-<uid>,
// see UseOwnLockFolder) when it is not set, so the embedded engine works for
// users other than root. Throws LockFolderRefused when that folder exists
// but is not his alone.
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

    const ServerBounds& bounds() const { return bounds_; }
    void setBounds(const ServerBounds& bounds) { bounds_ = bounds; }

    // Runs `work` on the attachment, attaching first when needed (so a
    // connection that was lost attaches again here). The work is watched:
    // when the server does not answer within the call bound, the call is
    // aborted. A failure that shows the attachment broken (network errors,
    // a shut-down database, an aborted call) marks the connection lost and
    // becomes ServerUnreachable; any other failure passes unchanged. Nothing
    // of the work may outlive it (transactions, statements).
    void use(const std::function<void(fb::Attachment&)>& work);
    // Inside use(): the work is getting answers, its bound starts again.
    void progress() noexcept;

    // Users of the connection (open record sets) keep it attached. A
    // connection that is not kept attached detaches when its last user
    // releases it and attaches again on next use.
    void acquire();
    void release() noexcept;

    // Runs one statement that returns no rows, in its own committed
    // transaction; values travel as bound parameters.
    uint64_t executeDirect(const std::string& sql, const std::vector<fb::Value>& params = {});

    // Inside use(): the statement `sql` prepared on this attachment, running
    // in `tx`. Prepared once per attachment and kept: each later use only
    // sends new values, which saves the server a parse and the network a
    // round trip. Dropped with the attachment.
    fb::Statement& prepared(fb::Transaction& tx, const std::string& sql);

    // Counts the attachments made so far: a number that changes whenever
    // the connection attached again (after a loss, a close, a new
    // location), so that what was read through an earlier attachment can
    // tell it.
    uint64_t attachmentNumber() const { return attachments_; }

private:
    std::string host() const;
    // Attaches when not attached; an attachment idle for the idle-check
    // bound is pinged first and, found broken, replaced by a new one. Nothing
    // of the coming work has been sent then, so it may simply run there.
    void openChecked();

    std::string name_;
    ConnectionParams params_;
    bool keepAttached_;
    int users_ = 0;
    ServerBounds bounds_;
    int depth_ = 0;                     // use() calls under way
    CallWatch* watch_ = nullptr;  // of the outermost use()
    void dropPrepared() noexcept;

    fb::Attachment attachment_;
    std::chrono::steady_clock::time_point lastUse_{};
    uint64_t attachments_ = 0;
    std::map<std::string, std::unique_ptr<fb::Statement>> prepared_;
};

}  // namespace data
