/*
 * Drives the engine's service manager through the isc_service_* calls looked up by name in the
 * client library. ResolveServiceCalls fills that call table once per library, Service::attach
 * opens a handle with a parameter block, a start function sends one task request, and nextLine
 * then polls the task's output until an empty line ends it, after which waitUntilFinished polls
 * the running flag. Every call's status vector goes through Check, which turns a failure into
 * fb::Error using the library's master interface. Each call gets a local isc_svc_handle copied
 * from handle_, because the calls take a pointer to that type.
 */
#include <dlfcn.h>

#include <chrono>
#include <thread>
#include <utility>

#include "data/firebird/status.h"
#include "platform/text.h"

namespace fb {

namespace detail {

// Returns null unless all four entry points resolve, so a non-null table always has every call
// set.
const ServiceCalls* ResolveServiceCalls(void* dlHandle) {
    auto* calls = new ServiceCalls;  // lives as long as its library: never unloaded
    calls->attach = reinterpret_cast<ServiceCalls::Attach>(dlsym(dlHandle, "isc_service_attach"));
    calls->detach = reinterpret_cast<ServiceCalls::Detach>(dlsym(dlHandle, "isc_service_detach"));
    calls->query = reinterpret_cast<ServiceCalls::Query>(dlsym(dlHandle, "isc_service_query"));
    calls->start = reinterpret_cast<ServiceCalls::Start>(dlsym(dlHandle, "isc_service_start"));
    if (calls->attach && calls->detach && calls->query && calls->start) return calls;
    delete calls;
    return nullptr;
}

}  // namespace detail

namespace {

// Throws when the library was loaded without the service calls; every attached Service therefore
// has a lib_ whose table is non-null, which the methods below rely on without checking.
const detail::ServiceCalls& CallsOf(Library& lib) {
    if (!lib.serviceCalls())
        throw Error(platform::Latin1("A biblioteca cliente ") + lib.path() +
                    platform::Latin1(" não oferece o gerenciador de serviços do Firebird"));
    return *lib.serviceCalls();
}

// Throws the failure a status vector holds.
void Check(Library& lib, const ISC_STATUS* vector) {
    // A failure shows as isc_arg_gds (1) followed by a nonzero code; any other vector counts as
    // success, so only a real error is copied into a Status and thrown.
    if (vector[0] != 1 || vector[1] == 0) return;
    detail::Status status(lib.master());
    status.set(vector);
    throw status.error();
}

// A service parameter block: the attachment's has one-byte lengths, a
// task's two-byte (strings) and four-byte (numbers) values, little-endian.
class RequestBlock {
public:
    void byte(unsigned char value) { bytes_.push_back(static_cast<char>(value)); }
    // A one-byte length caps the value at 255 bytes: user "sysdba" becomes the tag, 6, then the
    // six bytes.
    void shortText(unsigned char tag, const std::string& value) {
        if (value.size() > 255) throw Error(platform::Latin1("Firebird: parâmetro de serviço longo demais"));
        byte(tag);
        byte(static_cast<unsigned char>(value.size()));
        bytes_ += value;
    }
    // A two-byte little-endian length: a 300-byte path becomes the tag, 0x2C, 0x01, then the path.
    void text(unsigned char tag, const std::string& value) {
        if (value.size() > 65535) throw Error(platform::Latin1("Firebird: parâmetro de serviço longo demais"));
        byte(tag);
        byte(static_cast<unsigned char>(value.size() & 0xFF));
        byte(static_cast<unsigned char>(value.size() >> 8));
        bytes_ += value;
    }
    // In the attachment's block a number is a counted value, as in a DPB.
    void countedNumber(unsigned char tag, uint32_t value) {
        // Tag, a length byte of 4, then the value low byte first: 30 becomes the tag, 4, 30, 0, 0,
        // 0.
        byte(tag);
        byte(4);
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
    void number(unsigned char tag, uint32_t value) {
        // A task's block takes the four value bytes right after the tag, with no length byte.
        byte(tag);
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace

Service Service::attach(Library& lib, const std::string& host, const AttachParams& params) {
    const detail::ServiceCalls& calls = CallsOf(lib);
    RequestBlock spb;
    spb.byte(isc_spb_version);
    spb.byte(isc_spb_current_version);
    if (!params.user.empty()) spb.shortText(isc_spb_user_name, params.user);
    if (!params.password.empty()) spb.shortText(isc_spb_password, params.password);
    // A timeout of 0 or less adds nothing, leaving the client library's own bound.
    if (params.connectTimeoutSeconds > 0) spb.countedNumber(isc_spb_connect_timeout, params.connectTimeoutSeconds);
    // The bare name reaches the embedded engine in this process; a host gives "host:service_mgr".
    const std::string name = host.empty() ? "service_mgr" : host + ":service_mgr";
    ISC_STATUS_ARRAY vector{};
    isc_svc_handle handle = 0;
    calls.attach(vector, static_cast<unsigned short>(name.size()), name.c_str(), &handle,
                 static_cast<unsigned short>(spb.bytes().size()), spb.bytes().data());
    // Runs right after the attach call and before its status is checked, so it happens whether or
    // not the attach failed.
    detail::RestoreTerminationSignals();
    Check(lib, vector);
    Service service;
    service.lib_ = &lib;
    service.handle_ = handle;
    return service;
}

Service::Service(Service&& other) noexcept
    : lib_(std::exchange(other.lib_, nullptr)), handle_(std::exchange(other.handle_, 0u)) {}

Service& Service::operator=(Service&& other) noexcept {
    if (this != &other) {
        // The handle held so far is detached first; its failure is swallowed since move assignment
        // is noexcept.
        if (handle_) {
            try {
                detach();
            } catch (...) {
            }
        }
        lib_ = std::exchange(other.lib_, nullptr);
        handle_ = std::exchange(other.handle_, 0u);
    }
    return *this;
}

Service::~Service() {
    // After shutdownAll the library is no longer called; the detach result is ignored because a
    // destructor must not throw.
    if (!handle_ || detail::ProvidersShutDown()) return;
    ISC_STATUS_ARRAY vector{};
    isc_svc_handle handle = handle_;
    lib_->serviceCalls()->detach(vector, &handle);
}

void Service::detach() {
    if (!handle_) return;
    ISC_STATUS_ARRAY vector{};
    // handle_ is cleared before the call, so even when detach fails and throws, the object is no
    // longer attached.
    isc_svc_handle handle = std::exchange(handle_, 0u);
    lib_->serviceCalls()->detach(vector, &handle);
    Check(*lib_, vector);
}

void Service::start(const std::string& request) {
    // The task runs on the handle itself, so start needs an attached service.
    if (!handle_) throw Error(platform::Latin1("Firebird: nenhum gerenciador de serviços conectado"));
    ISC_STATUS_ARRAY vector{};
    isc_svc_handle handle = handle_;
    lib_->serviceCalls()->start(vector, &handle, nullptr, static_cast<unsigned short>(request.size()),
                                request.data());
    Check(*lib_, vector);
}

void Service::startBackup(const std::string& database, const std::string& backupFile) {
    RequestBlock request;
    request.byte(isc_action_svc_backup);
    request.text(isc_spb_dbname, database);
    request.text(isc_spb_bkp_file, backupFile);
    request.byte(isc_spb_verbose);
    start(request.bytes());
}

void Service::startRestore(const std::string& backupFile, const std::string& database, bool replace) {
    RequestBlock request;
    request.byte(isc_action_svc_restore);
    request.text(isc_spb_bkp_file, backupFile);
    request.text(isc_spb_dbname, database);
    request.number(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    request.byte(isc_spb_verbose);
    start(request.bytes());
}

void Service::startValidation(const std::string& database) {
    RequestBlock request;
    request.byte(isc_action_svc_repair);
    request.text(isc_spb_dbname, database);
    // Records too, and only reading: a damaged file is not made worse.
    request.number(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    start(request.bytes());
}

bool Service::nextLine(std::string& line) {
    if (!handle_) return false;
    const char wanted[] = {isc_info_svc_line};
    std::vector<char> answer(16 * 1024);
    ISC_STATUS_ARRAY vector{};
    isc_svc_handle handle = handle_;
    lib_->serviceCalls()->query(vector, &handle, nullptr, 0, nullptr, sizeof wanted, wanted,
                                static_cast<unsigned short>(answer.size()), answer.data());
    Check(*lib_, vector);
    const auto* p = reinterpret_cast<const unsigned char*>(answer.data());
    const auto* end = p + answer.size();
    line.clear();
    // The reply starts with the item tag and a two-byte little-endian length: the tag, 5, 0, then
    // "hello" gives the line "hello". A reply with another tag, or one that would run past the
    // buffer, is taken as the end of output.
    if (p >= end || *p != isc_info_svc_line || p + 3 > end) return false;
    const size_t length = static_cast<size_t>(p[1]) | (static_cast<size_t>(p[2]) << 8);
    if (p + 3 + length > end) return false;
    line.assign(reinterpret_cast<const char*>(p + 3), length);
    // An empty line is how the service says its task has no more output.
    if (length > 0) return true;
    // The task has written its last line but may still be running, so this waits before reporting
    // the end.
    waitUntilFinished();
    return false;
}

void Service::waitUntilFinished() {
    // The task's thread goes on tidying up after its last line; a process
    // that ends (or shuts the engine down) before it has finished crashes
    // in the embedded engine. Bounded: a server that keeps saying "running"
    // is not waited for longer than this.
    const char wanted[] = {isc_info_svc_running};
    // 1000 polls with 10 ms sleeps bound the wait to about ten seconds, plus the queries' own
    // time.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char answer[16] = {};
        ISC_STATUS_ARRAY vector{};
        isc_svc_handle handle = handle_;
        lib_->serviceCalls()->query(vector, &handle, nullptr, 0, nullptr, sizeof wanted, wanted, sizeof answer,
                                    answer);
        // A failed query ends the wait instead of throwing: the task's output has already been
        // read in full.
        if (vector[0] == 1 && vector[1] != 0) return;
        if (static_cast<unsigned char>(answer[0]) != isc_info_svc_running) return;
        int running = 0;
        // The running flag comes as four little-endian bytes after the tag; any nonzero value
        // means the task is still running.
        for (int i = 0; i < 4; ++i) running |= static_cast<unsigned char>(answer[1 + i]) << (8 * i);
        if (running == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace fb
