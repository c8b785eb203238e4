#pragma once
#include <string>

namespace platform {

// The account name of the user running the program: getpwuid(geteuid()),
// else $USER, else empty; at most 49 characters (the suite's 50-byte buffer).
std::string AccountName();

}  // namespace platform
