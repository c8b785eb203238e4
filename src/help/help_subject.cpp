/*
 * Keeps the program's one help subject in a function-local static, created on first use by either
 * call.
 */
#include "help/help_subject.h"

namespace help {
namespace {
std::string& Subject() {
    static std::string subject;
    return subject;
}
}  // namespace

const std::string& HelpSubject() { return Subject(); }
void SetHelpSubject(const std::string& subject) { Subject() = subject; }

}  // namespace help
