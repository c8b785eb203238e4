/*
 * Builds real Firebird databases for tests. EmbeddedDatabase and ServerDatabase each create a
 * fresh file in a TempDir of their own, run the named scripts on it, and drop it in the destructor
 * before the folder goes. Both create with forced writes off and reach the client through
 * SystemLibrary, which prepares the embedded engine first. Helpers probe the server port with a
 * short timeout, find a loopback port nothing listens on, and read a query's first row in a
 * transaction of its own.
 */
#include "support/database.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/recordset/connection.h"
#include "data/recordset/sql_script.h"

namespace testsupport {

namespace {

// Test databases need not survive a power cut; synchronous writes would
// make every commit of a script wait for the disk.
fb::AttachParams CreateParams() {
    fb::AttachParams params;
    params.forcedWrites = false;
    return params;
}

// noexcept because destructors call it; any failure is swallowed so teardown goes on.
void DropQuietly(fb::Library& library, const std::string& database) noexcept {
    try {
        fb::Attachment attachment = fb::Attachment::attach(library, database);
        attachment.dropDatabase();
    } catch (...) {
        // Still attached elsewhere, or already gone: the folder goes anyway.
    }
}

}  // namespace

fb::Library& SystemLibrary() {
    // The engine is prepared on every call before the library is handed out, so it is ready before
    // any attachment is made.
    data::PrepareEmbeddedEngine();
    return fb::Library::system();
}

// CADHOMEO_DB_SCRIPTS is a macro holding the scripts folder; the name is joined to it with a
// single slash.
std::string ScriptPath(const std::string& name) { return std::string(CADHOMEO_DB_SCRIPTS) + "/" + name; }

void RunScriptFile(fb::Attachment& attachment, const std::string& name) {
    data::RunSqlScript(attachment, ReadFile(ScriptPath(name)));
}

std::vector<fb::Value> FirstRow(fb::Attachment& attachment, const std::string& sql,
                                const std::vector<fb::Value>& params) {
    fb::Transaction tx(attachment);
    fb::Statement st(tx, sql);
    st.bindAll(params);
    st.open();
    std::vector<fb::Value> row;
    // Only the first row is read; the cursor is then closed even if more rows remain.
    if (st.fetch())
        for (size_t i = 0; i < st.columns().size(); ++i) row.push_back(st.value(i));
    st.closeCursor();
    tx.commit();
    return row;
}

// path_ is built from dir_, which is declared and so constructed first. The attachment is detached
// after the scripts, so each later attach() opens the database afresh.
EmbeddedDatabase::EmbeddedDatabase(const std::vector<std::string>& scripts) : path_(dir_.file("test.fdb")) {
    fb::Attachment attachment = fb::Attachment::create(SystemLibrary(), path_, CreateParams());
    for (const std::string& script : scripts) RunScriptFile(attachment, script);
    attachment.detach();
}

EmbeddedDatabase::~EmbeddedDatabase() { DropQuietly(SystemLibrary(), path_); }

fb::Attachment EmbeddedDatabase::attach() const { return fb::Attachment::attach(SystemLibrary(), path_); }

// Binding to port zero lets the kernel pick a free port, which getsockname reads back. After close
// nothing listens there, so a connection to it is refused. The results of the socket calls are not
// checked.
int ClosedLoopbackPort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(sock);
    return ntohs(address.sin_port);
}

bool ServerAvailable() {
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool open = ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // A nonblocking connect normally reports EINPROGRESS. poll then waits up to one second for the
    // socket to become writable, and SO_ERROR tells whether the connection succeeded.
    if (!open && errno == EINPROGRESS) {
        pollfd waiting{sock, POLLOUT, 0};
        if (::poll(&waiting, 1, 1000) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            open = ::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(sock);
    return open;
}

std::unique_ptr<ServerDatabase> ServerDatabase::createOrSkipReason(std::string& reason,
                                                                   const std::vector<std::string>& scripts) {
    if (!ServerAvailable()) {
        reason = "no Firebird server on 127.0.0.1:3050 (scripts/start-firebird starts one)";
        return nullptr;
    }
    std::unique_ptr<ServerDatabase> database;
    try {
        // new is used because the constructor is private and std::make_unique cannot reach it.
        database.reset(new ServerDatabase);
    } catch (const fb::Error& error) {
        reason = std::string("the Firebird server on 127.0.0.1:3050 cannot create a database: ") + error.what();
        return nullptr;
    }
    // A script that fails is a fault of the script, not a reason to skip.
    if (!scripts.empty()) {
        fb::Attachment attachment = database->attach();
        for (const std::string& script : scripts) RunScriptFile(attachment, script);
    }
    return database;
}

// location_ puts the loopback host in front of path_ so attachments go through the server; it
// relies on path_ being initialised first.
ServerDatabase::ServerDatabase() : path_(dir_.file("test.fdb")), location_("127.0.0.1:" + path_) {
    // The server runs as its own user and creates the file itself, so the
    // folder must be open to it.
    ::chmod(dir_.path().c_str(), 0777);
    fb::Attachment::create(SystemLibrary(), location_, CreateParams()).detach();
}

ServerDatabase::~ServerDatabase() { DropQuietly(SystemLibrary(), location_); }

fb::Attachment ServerDatabase::attach() const { return fb::Attachment::attach(SystemLibrary(), location_); }

}  // namespace testsupport
