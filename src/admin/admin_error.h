#pragma once
// Failures of the administration command. The message is UTF-8 (it goes to
// a terminal), unlike the program's own Latin-1 texts.
#include "platform/errors.h"
#include "platform/file_errors.h"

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

// A file or folder operation the system refused, told as the registry tells
// it: "Não foi possível <doing> "<path>": <reason>." (doing: "criar a pasta",
// "gravar o arquivo", ...), the reason in Portuguese, never the system's
// English text.
inline AdminError FileFailure(const std::string& doing, const std::string& path, int errorNumber) {
    return AdminError(platform::FileFailureText(doing, errorNumber, path));
}

}  // namespace admin
