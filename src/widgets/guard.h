#pragma once
// Errors must not cross Qt's event dispatch: every event handler of the
// program runs through Guard, which shows an escaping error through
// ReportError (the default error box with the error's own text) and lets the
// program go on with the next event.
#include <functional>

#include "widgets/hooks.h"

namespace widgets {

// Runs a handler; an error it raises is reported and the rest of the handler
// is skipped. Returns false when the handler failed.
bool Guard(const std::function<void()>& handler);

}  // namespace widgets
