#pragma once
// The input/output error for a failed file operation, with the system's own
// reason, ready to be shown with its text.
#include <string>

#include "platform/errors.h"

namespace platform {

// "<reason>: <path>", the reason from strerror(errorNumber), both in Latin-1.
EInOutError FileError(int errorNumber, const std::string& path);

}  // namespace platform
