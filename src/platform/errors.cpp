#include "platform/errors.h"

namespace platform {

std::string ErrorTypeName(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->typeName();
    // Anything the program did not raise itself (std::bad_alloc, a library's
    // own exception) is reported under the generic name.
    return "Exception";
}

}  // namespace platform
