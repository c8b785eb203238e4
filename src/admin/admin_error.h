#pragma once
// Failures of the administration command. The message is UTF-8 (it goes to
// a terminal), unlike the program's own Latin-1 texts.
#include "platform/errors.h"

namespace admin {

// Something the command could not do; the command ends with status 1.
class AdminError : public platform::Error {
public:
    explicit AdminError(const std::string& message) : platform::Error("EAdminError", message) {}
};

// The command line itself is wrong; the command ends with status 2.
class UsageError : public platform::Error {
public:
    explicit UsageError(const std::string& message) : platform::Error("EUsageError", message) {}
};

}  // namespace admin
