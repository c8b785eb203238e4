/*
 * Checks that platform::AccountName gives the effective user's name as the id command reports it,
 * cut to 49 characters.
 */
#include "platform/account.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The name the system's own tool reports for the effective user.
std::string NameFromIdCommand() {
    std::string name;
    if (FILE* pipe = popen("id -un 2>/dev/null", "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) name += buffer;
        pclose(pipe);
    }
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
}

TEST(Account, NameIsTheEffectiveUsersWithinTheLimit) {
    const std::string expected = NameFromIdCommand();
    if (expected.empty()) GTEST_SKIP() << "id -un gives no name for this account";
    // substr leaves names shorter than 49 characters whole.
    EXPECT_EQ(platform::AccountName(), expected.substr(0, 49));
}

}  // namespace
