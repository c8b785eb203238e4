#include "platform/account.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

// The suite keeps the account name in a 50-byte buffer with its terminator.
constexpr std::size_t kAccountNameLimit = 49;

}  // namespace

std::string AccountName() {
    std::string name;
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        name = entry->pw_name;
    else if (const char* user = std::getenv("USER"))
        name = user;
    if (name.size() > kAccountNameLimit) name.resize(kAccountNameLimit);
    return name;
}

}  // namespace platform
