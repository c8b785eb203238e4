#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "data/firebird/status.h"
#include "platform/text.h"

namespace fb {

namespace {

// Everything the program takes from a client library by name. The rest of
// Firebird's API is reached through the master interface.
struct ClientEntryPoints {
    using GetMasterInterface = Firebird::IMaster* (*)();
    GetMasterInterface getMasterInterface = nullptr;
};

bool ResolveEntryPoints(void* handle, ClientEntryPoints& api) {
    api.getMasterInterface =
        reinterpret_cast<ClientEntryPoints::GetMasterInterface>(dlsym(handle, "fb_get_master_interface"));
    return api.getMasterInterface != nullptr;
}

std::atomic<bool> providersShutDown{false};

// Loaded libraries by dlopen handle: the same file named two ways is one
// library. Never freed: attachments may outlive any static destructor.
struct Registry {
    std::mutex mutex;
    std::map<void*, Library*> byHandle;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

namespace detail {
bool ProvidersShutDown() noexcept { return providersShutDown.load(); }
}  // namespace detail

Library& Library::load(const std::vector<std::string>& candidates) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::string failures;
    for (const std::string& candidate : candidates) {
        dlerror();
        // Never closed: Firebird keeps threads and at-exit work inside it.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            failures += "\n" + candidate + ": " + (why ? why : "?");
            continue;
        }
        if (auto found = registry.byHandle.find(handle); found != registry.byHandle.end()) return *found->second;

        ClientEntryPoints api;
        if (!ResolveEntryPoints(handle, api)) {
            failures += "\n" + candidate + ": " + platform::Latin1("não exporta fb_get_master_interface");
            continue;
        }
        Firebird::IMaster* master = api.getMasterInterface();
        Firebird::IProvider* provider = master ? master->getDispatcher() : nullptr;
        if (!provider) {
            failures += "\n" + candidate + ": " + platform::Latin1("não fornece o acesso a bancos de dados");
            continue;
        }
        auto* library = new Library;
        library->master_ = master;
        library->provider_ = provider;
        library->path_ = candidate;
        library->serviceCalls_ = detail::ResolveServiceCalls(handle);
        if (registry.byHandle.empty()) std::atexit(&Library::shutdownAll);
        registry.byHandle.emplace(handle, library);
        return *library;
    }
    std::string tried;
    for (const std::string& candidate : candidates) tried += (tried.empty() ? "" : ", ") + candidate;
    throw Error(platform::Latin1("Não foi possível carregar a biblioteca cliente do Firebird: ") +
                (tried.empty() ? std::string("(nenhum arquivo)") : tried) + failures);
}

Library& Library::system() { return load({"libfbclient.so.2", "libfbclient.so"}); }

void Library::shutdownAll() noexcept {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (providersShutDown.exchange(true)) return;
    // An embedded engine left running at exit crashes the process on its
    // way out; shutting the dispatcher down closes what is still attached.
    for (auto& [handle, library] : registry.byHandle) {
        try {
            Firebird::IStatus* raw = library->master_->getStatus();
            Firebird::CheckStatusWrapper status(raw);
            library->provider_->shutdown(&status, 0, fb_shutrsn_app_stopped);
            library->provider_->release();
            raw->dispose();
        } catch (...) {
        }
    }
}

}  // namespace fb
