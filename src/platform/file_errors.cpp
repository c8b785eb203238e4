#include "platform/file_errors.h"

#include <cstring>

#include "platform/text.h"

namespace platform {

EInOutError FileError(int errorNumber, const std::string& path) {
    // strerror speaks the locale's language, in UTF-8 like the file names.
    return EInOutError(Latin1(std::strerror(errorNumber)) + ": " + Latin1(path));
}

}  // namespace platform
