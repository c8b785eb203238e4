#pragma once
// The pause between log-in attempts: guessing passwords at full speed must
// not be possible. After the third wrong password of a run each further
// attempt waits one second more than the one before, up to 30 seconds.
#include <chrono>
#include <functional>

namespace login {

class AttemptDelay {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Seconds the attempt after `wrongPasswords` wrong ones waits: none up
    // to two, then 1, 2, 3 ... and at most kLongestWait.
    static int WaitAfter(int wrongPasswords);
    static constexpr int kFreeAttempts = 3;
    static constexpr int kLongestWait = 30;

    explicit AttemptDelay(Clock clock = &std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

    // A wrong password was typed: the wait for the next attempt starts now.
    void wrongPassword();
    // Whole seconds still to wait, rounded up; 0 when an attempt may be made.
    int remainingSeconds() const;
    int wrongPasswords() const { return wrongPasswords_; }

    // Tests drive the time.
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    Clock clock_;
    int wrongPasswords_ = 0;
    std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace login
