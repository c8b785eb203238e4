#include "data/connection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

void PrepareEmbeddedEngine() {
    // Root shares the default lock folder with the server; anyone else needs
    // a folder of his own or the embedded engine cannot open a file.
    if (std::getenv("FIREBIRD_LOCK") || geteuid() == 0) return;
    const std::string folder = "/tmp/firebird-" + std::to_string(geteuid());
    ::mkdir(folder.c_str(), 0700);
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
    attachment_ = fb::Attachment::attach(library, FirebirdDatabaseFor(params_.database), attach);
}

void Connection::close() {
    try {
        attachment_.detach();
    } catch (...) {
    }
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
        const uint64_t changed = attachment().execute(sql, params);
        release();
        return changed;
    } catch (...) {
        release();
        throw;
    }
}

}  // namespace data
