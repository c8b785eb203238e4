#pragma once
// The program's one thread besides the window's: it ends calls to the
// server that do not come back. A call is watched while a CallWatch lives;
// when its bound passes with no progress, the watchdog aborts the call
// through the client library, which closes the connection so that the
// waiting call fails at once with a network error instead of freezing the
// window for good.
#include <atomic>
#include <chrono>

#include "data/firebird/client.h"

namespace data {

class CallWatch {
public:
    // Watches the calls on the attachment `abort` ends, from now on.
    CallWatch(fb::CallAbort abort, std::chrono::milliseconds bound);
    // Once this returns the watchdog no longer touches the attachment.
    ~CallWatch();
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

    // The calls made progress: the bound starts again (rows keep coming).
    void progress() noexcept;
    // The bound passed and the call was aborted.
    bool fired() const noexcept { return fired_.load(); }

private:
    friend class Watchdog;
    fb::CallAbort abort_;
    std::chrono::steady_clock::duration bound_;
    std::atomic<std::chrono::steady_clock::rep> deadline_;
    std::atomic<bool> fired_{false};
};

}  // namespace data
