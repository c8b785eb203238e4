#pragma once
// Inside the Firebird layer only: the one path from a Firebird status to
// fb::Error, and the release rules of Firebird's interfaces.
#include <firebird/Interface.h>

#include <utility>

#include "data/firebird/client.h"

namespace fb::detail {

// A status for a sequence of calls. check() throws fb::Error with the
// server's full text and codes when the last call failed.
class Status {
public:
    explicit Status(Firebird::IMaster* master);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    // Takes the outcome of a call of the older API (a status vector).
    void set(const ISC_STATUS* vector) { wrapper_.setErrors(vector); }
    bool failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // The failure as an fb::Error; the status is cleared for the next call.
    Error error();
    void check() {
        if (failed()) throw error();
    }
    void clear() { wrapper_.init(); }

private:
    Firebird::IMaster* master_;
    Firebird::CheckStatusWrapper wrapper_;
};

// The service-manager calls of a client library, taken from it by name
// (the interfaces reached through the master have no task output by line as
// gbak's service gives it).
struct ServiceCalls {
    using Attach = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, unsigned short, const ISC_SCHAR*, isc_svc_handle*,
                                           unsigned short, const ISC_SCHAR*);
    using Detach = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, isc_svc_handle*);
    using Query = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, isc_svc_handle*, isc_resv_handle*, unsigned short,
                                          const ISC_SCHAR*, unsigned short, const ISC_SCHAR*, unsigned short,
                                          ISC_SCHAR*);
    using Start = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, isc_svc_handle*, isc_resv_handle*, unsigned short,
                                          const ISC_SCHAR*);
    Attach attach = nullptr;
    Detach detach = nullptr;
    Query query = nullptr;
    Start start = nullptr;
};

// Null when the library does not export all four.
const ServiceCalls* ResolveServiceCalls(void* dlHandle);

// A blob id as the client library holds it, and back.
inline ISC_QUAD QuadOf(BlobId id) { return ISC_QUAD{static_cast<ISC_LONG>(id.high), static_cast<ISC_ULONG>(id.low)}; }
inline BlobId BlobIdOf(const ISC_QUAD& quad) {
    return BlobId{static_cast<uint32_t>(quad.gds_quad_high), static_cast<uint32_t>(quad.gds_quad_low)};
}

// True once the providers were shut down at exit: after that no interface
// may be touched, only forgotten.
bool ProvidersShutDown() noexcept;

// Gives SIGINT and SIGTERM back their default action after the client
// library took them (it does so on the first attachment of the process).
void RestoreTerminationSignals() noexcept;

// Drops a reference without any call once the providers are gone.
template <class Interface>
void ReleaseQuietly(Interface*& handle) noexcept {
    if (handle && !ProvidersShutDown()) handle->release();
    handle = nullptr;
}

// Ends a handle with its closing call (detach, rollback, free, close) and
// forgets it, ignoring any error: what destructors do. A successful closing
// call releases the handle itself; after a failed one it is released here.
// Once the providers are gone nothing is called.
template <class Interface, class ClosingCall>
void EndQuietly(Interface*& handle, Library* lib, ClosingCall closingCall) noexcept {
    if (handle && !ProvidersShutDown()) {
        try {
            Status status(lib->master());
            closingCall(*handle, status.get());
            if (status.failed()) handle->release();
        } catch (...) {
        }
    }
    handle = nullptr;
}

// One reference to an interface the scope owns: released when the scope
// ends, whichever way it ends, unless given up with take().
template <class Interface>
class Owned {
public:
    explicit Owned(Interface* handle = nullptr) noexcept : handle_(handle) {}
    ~Owned() { ReleaseQuietly(handle_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Interface* operator->() const noexcept { return handle_; }
    Interface* get() const noexcept { return handle_; }
    // The reference is the caller's from now on (a closing call that
    // succeeded released it already).
    Interface* take() noexcept { return std::exchange(handle_, nullptr); }

private:
    Interface* handle_;
};

}  // namespace fb::detail
