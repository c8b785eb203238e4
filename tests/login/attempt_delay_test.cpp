// The pause between log-in attempts, on a clock the test moves.
#include "login/attempt_delay.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using login::AttemptDelay;

// From the third wrong password on, the wait is the count minus 2, capped at 30: 10 gives 8, 32
// gives 30.
TEST(AttemptDelay, WaitGrowsByASecondAfterTheThirdWrongPasswordUpTo30) {
    const struct {
        int wrong;
        int wait;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {10, 8}, {31, 29}, {32, 30}, {33, 30}, {1000, 30}};
    for (const auto& c : cases) EXPECT_EQ(AttemptDelay::WaitAfter(c.wrong), c.wait) << c.wrong << " wrong";
}

// The delay reads the time through the lambda given to it, so the tests move it by hand from a
// zero time point.
struct Clock {
    std::chrono::steady_clock::time_point now{};
};

TEST(AttemptDelay, RemainingSecondsFollowTheClock) {
    Clock clock;
    AttemptDelay delay([&] { return clock.now; });
    for (int i = 0; i < 2; ++i) {
        delay.wrongPassword();
        EXPECT_EQ(delay.remainingSeconds(), 0) << "free attempt " << i + 1;
    }
    delay.wrongPassword();  // the third
    EXPECT_EQ(delay.remainingSeconds(), 1);
    clock.now += 999ms;
    EXPECT_EQ(delay.remainingSeconds(), 1);  // rounded up: never "0 s" while waiting
    clock.now += 1ms;
    EXPECT_EQ(delay.remainingSeconds(), 0);
    delay.wrongPassword();  // the fourth
    EXPECT_EQ(delay.remainingSeconds(), 2);
    // The fourth wait is 2 s. After 1500 ms, 0.5 s remains, which rounds up to 1.
    clock.now += 1500ms;
    EXPECT_EQ(delay.remainingSeconds(), 1);
}

TEST(AttemptDelay, ManyWrongPasswordsWaitAtMost30Seconds) {
    Clock clock;
    AttemptDelay delay([&] { return clock.now; });
    // Each step of 31 s ends every wait before the next wrong password, yet the count keeps
    // growing; the 501st still waits only 30 s.
    for (int i = 0; i < 500; ++i) {
        delay.wrongPassword();
        clock.now += 31s;
    }
    delay.wrongPassword();
    EXPECT_EQ(delay.remainingSeconds(), 30);
}

}  // namespace
