#include "login/attempt_delay.h"

#include <algorithm>

namespace login {

int AttemptDelay::WaitAfter(int wrongPasswords) {
    if (wrongPasswords < kFreeAttempts) return 0;
    return std::min(wrongPasswords - kFreeAttempts + 1, kLongestWait);
}

void AttemptDelay::wrongPassword() {
    // Counting stops being useful at the longest wait; the count never
    // overflows however long someone keeps trying.
    if (wrongPasswords_ < kFreeAttempts + kLongestWait) ++wrongPasswords_;
    nextAttempt_ = clock_() + std::chrono::seconds(WaitAfter(wrongPasswords_));
}

int AttemptDelay::remainingSeconds() const {
    const auto left = nextAttempt_ - clock_();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

}  // namespace login
