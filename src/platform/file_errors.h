#pragma once
// The input/output error for a failed file operation, with the system's own
// reason, ready to be shown with its text.
#include <string>

#include "platform/errors.h"

namespace platform {

// "<reason>: <path>", the reason from strerror(errorNumber), both in Latin-1.
EInOutError FileError(int errorNumber, const std::string& path);

// Why an operation on the file at `path` failed, in Portuguese (Latin-1),
// said so that whoever installs the program can put it right: a missing
// folder is named, a refused permission said as such. Reasons without a text
// of their own fall back to the system's.
std::string FileFailureReason(int errorNumber, const std::string& path);

}  // namespace platform
