#include "data/recordset/call_watchdog.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace data {

using Clock = std::chrono::steady_clock;

// Every watched call, and the thread that waits for the earliest deadline.
// Made once and never destroyed: its thread may outlive every static object.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog* watchdog = new Watchdog;
        return *watchdog;
    }

    void add(CallWatch* watch) {
        std::lock_guard lock(mutex_);
        if (!started_) {
            std::thread([this] { run(); }).detach();
            started_ = true;
        }
        watches_.push_back(watch);
        changed_.notify_one();
    }

    // Waits while an abort of this call is under way, so the attachment is
    // still there when the abort reaches it.
    void remove(CallWatch* watch) {
        std::lock_guard lock(mutex_);
        std::erase(watches_, watch);
    }

private:
    Watchdog() = default;

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            CallWatch* earliest = nullptr;
            for (CallWatch* watch : watches_)
                if (!watch->fired_ && (!earliest || watch->deadline_ < earliest->deadline_)) earliest = watch;
            if (!earliest) {
                changed_.wait(lock);
                continue;
            }
            const Clock::time_point deadline{Clock::duration{earliest->deadline_.load()}};
            if (Clock::now() >= deadline) {
                // Under the lock: the call's owner cannot let go of the
                // attachment before the abort is done.
                earliest->fired_ = true;
                earliest->abort_();
                continue;
            }
            // Progress only moves a deadline later, so waking at this one is
            // never too late; a new watch wakes the wait at once.
            changed_.wait_until(lock, deadline);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CallWatch*> watches_;
    bool started_ = false;
};

CallWatch::CallWatch(fb::CallAbort abort, std::chrono::milliseconds bound)
    : abort_(abort), bound_(bound), deadline_((Clock::now() + bound_).time_since_epoch().count()) {
    Watchdog::instance().add(this);
}

CallWatch::~CallWatch() { Watchdog::instance().remove(this); }

void CallWatch::progress() noexcept { deadline_ = (Clock::now() + bound_).time_since_epoch().count(); }

}  // namespace data
