#pragma once
// The manual topic of the control the user last pointed at: one value for the
// whole program, set by the registry window's controls and read by the
// Manual window.
#include <string>

namespace help {

const std::string& HelpSubject();
void SetHelpSubject(const std::string& subject);

}  // namespace help
