#include "data/recordset/connection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "data/recordset/call_watchdog.h"
#include "data/recordset/lock_folder.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace data {

namespace {

// A path through the drive mapping; a drive with no folder cannot be opened.
std::string MappedPath(const std::string& path, const std::string& what) {
    if (auto mapped = platform::MapWindowsPath(path)) return *mapped;
    const char drive = static_cast<char>(platform::UpperAscii(path.substr(0, 1))[0]);
    throw fb::Error(platform::Latin1("Não há pasta para a unidade ") + drive + ": (" + what + " \"" + path +
                    platform::Latin1("\"); defina MIRANTEX_DRIVE_") + drive + ".");
}

bool EndsWithDll(const std::string& name) {
    return name.size() >= 4 && platform::EqualsIgnoreAsciiCase(std::string_view(name).substr(name.size() - 4), ".dll");
}

}  // namespace

std::string FirebirdDatabaseFor(const std::string& location, bool* embedded) {
    const size_t colon = location.find(':');
    // A host has two characters at least ("C:" is a drive) and never starts
    // with "/" (a POSIX path that happens to hold a colon).
    const bool server = colon != std::string::npos && colon >= 2 && location[0] != '/';
    if (embedded) *embedded = !server;
    if (server) return location;
    // ":C:\..." comes from an empty server address: the file is local.
    const std::string path = colon == 0 ? location.substr(1) : location;
    return MappedPath(path, "banco de dados");
}

std::vector<std::string> ClientLibraryCandidates(const std::string& vendorLib) {
    const size_t separator = vendorLib.find_last_of("\\/");
    if (separator == std::string::npos) {
        // The suite's name for the client library found on the search path.
        if (EndsWithDll(vendorLib)) return {"libfbclient.so.2", "libfbclient.so"};
        return {vendorLib};
    }
    const std::string folder = MappedPath(vendorLib.substr(0, separator), "biblioteca cliente");
    const std::string file = vendorLib.substr(separator + 1);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (EndsWithDll(file)) return {prefix + "libfbclient.so.2", prefix + "libfbclient.so"};
    return {prefix + file};
}

std::string ServerUnreachableMessage(const std::string& host, const std::string& serverText) {
    return platform::Latin1("Não foi possível comunicar com o servidor") + (host.empty() ? "" : " " + host) + ".\r" +
           platform::Latin1("Verifique a rede e tente de novo: o programa volta a se conectar na próxima operação.") +
           "\r\r" + "Erro: " + serverText;
}

void PrepareEmbeddedEngine() {
    // Root shares the default lock folder with the server; anyone else needs
    // a folder of his own or the embedded engine cannot open a file.
    if (std::getenv("FIREBIRD_LOCK") || geteuid() == 0) return;
    const std::string folder = "/tmp/firebird-" + std::to_string(geteuid());
    UseOwnLockFolder(folder, geteuid());
    ::setenv("FIREBIRD_LOCK", folder.c_str(), 0);
}

Connection::Connection(std::string name, ConnectionParams params, bool keepAttached)
    : name_(std::move(name)), params_(std::move(params)), keepAttached_(keepAttached) {}

void Connection::open() {
    if (attachment_.attached()) return;
    PrepareEmbeddedEngine();
    fb::Library& library = fb::Library::load(ClientLibraryCandidates(params_.vendorLib));
    fb::AttachParams attach;
    attach.user = params_.userName;
    attach.password = params_.password;
    attach.role = params_.roleName;
    attach.dialect = params_.sqlDialect;
    attach.connectTimeoutSeconds = static_cast<int>(bounds_.attach.count());
    const auto started = std::chrono::steady_clock::now();
    try {
        attachment_ = fb::Attachment::attach(library, FirebirdDatabaseFor(params_.database), attach);
        ++attachments_;
    } catch (const fb::Error& error) {
        // A server that takes the connection and then never answers ends
        // with the client's connect timeout, whose own text ("connection
        // rejected by remote interface") would send the user looking for a
        // refusal that never happened.
        if (bounds_.attach.count() > 0 && std::chrono::steady_clock::now() - started >= bounds_.attach)
            throw ServerUnreachable(ServerUnreachableMessage(
                host(), platform::Latin1("o servidor não respondeu em ") + std::to_string(bounds_.attach.count()) +
                            " segundos.\r" + error.what()));
        throw;
    }
}

void Connection::close() {
    if (!attachment_.attached()) return;
    dropPrepared();
    // Even a detach waits on the server: watched like any other call.
    CallWatch watch(attachment_.callAbort(), bounds_.call);
    try {
        attachment_.detach();
    } catch (...) {
    }
}

std::string Connection::host() const {
    bool embedded = true;
    std::string database;
    try {
        database = FirebirdDatabaseFor(params_.database, &embedded);
    } catch (const std::exception&) {
    }
    return embedded ? std::string() : database.substr(0, database.find(':'));
}

void Connection::use(const std::function<void(fb::Attachment&)>& work) {
    if (depth_ > 0) {
        // Inside another use of this connection: that one watches the call
        // and handles a loss.
        work(attachment_);
        return;
    }
    struct Depth {
        Connection& c;
        explicit Depth(Connection& connection) : c(connection) { ++c.depth_; }
        ~Depth() {
            --c.depth_;
            c.watch_ = nullptr;
        }
    } depth(*this);
    bool aborted = false;
    struct LastUse {
        Connection& c;
        ~LastUse() { c.lastUse_ = std::chrono::steady_clock::now(); }
    } lastUse{*this};
    try {
        openChecked();
        CallWatch watch(attachment_.callAbort(), bounds_.call);
        watch_ = &watch;
        try {
            work(attachment_);
        } catch (...) {
            aborted = watch.fired();
            watch_ = nullptr;
            throw;
        }
    } catch (const fb::Error& error) {
        if (!error.isConnectionLost() && !aborted) throw;
        // The attachment is of no more use; the next use attaches again.
        // Record sets keep their rows and their pending changes.
        dropPrepared();
        attachment_.abandon();
        std::string text = error.what();
        if (aborted)
            text = platform::Latin1("o servidor não respondeu em ") +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(bounds_.call).count()) +
                   " segundos.\r" + text;
        throw ServerUnreachable(ServerUnreachableMessage(host(), text));
    }
}

void Connection::openChecked() {
    if (attachment_.attached() && std::chrono::steady_clock::now() - lastUse_ >= bounds_.idleCheck) {
        CallWatch watch(attachment_.callAbort(), bounds_.call);
        try {
            attachment_.ping();
        } catch (const fb::Error& error) {
            if (!error.isConnectionLost() && !watch.fired()) throw;
            dropPrepared();
            attachment_.abandon();
        }
    }
    open();
}

void Connection::progress() noexcept {
    if (watch_) watch_->progress();
}

fb::Attachment& Connection::attachment() {
    open();
    return attachment_;
}

void Connection::acquire() { ++users_; }

void Connection::release() noexcept {
    if (users_ > 0) --users_;
    if (users_ == 0 && !keepAttached_) close();
}

uint64_t Connection::executeDirect(const std::string& sql, const std::vector<fb::Value>& params) {
    acquire();
    try {
        uint64_t changed = 0;
        use([&](fb::Attachment& attachment) { changed = attachment.execute(sql, params, bounds_.lockWaitSeconds); });
        release();
        return changed;
    } catch (...) {
        release();
        throw;
    }
}

fb::Statement& Connection::prepared(fb::Transaction& tx, const std::string& sql) {
    // Kept for the attachment's life; a program that builds its statements
    // from what the user picks could make any number of them, so past a
    // bound they are all let go and prepared again as they come.
    constexpr size_t kKept = 64;
    auto found = prepared_.find(sql);
    if (found != prepared_.end()) {
        found->second->setTransaction(tx);
        return *found->second;
    }
    if (prepared_.size() >= kKept) dropPrepared();
    auto statement = std::make_unique<fb::Statement>(tx, sql);
    return *prepared_.emplace(sql, std::move(statement)).first->second;
}

void Connection::dropPrepared() noexcept { prepared_.clear(); }

}  // namespace data
