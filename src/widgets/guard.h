#pragma once
// Errors must not cross Qt's event dispatch: every event handler of the
// program, and every record-set operation a control runs for the user, runs
// through Guard, which shows an escaping error through ReportError (the
// default error box with the error's own text) and lets the program go on
// with the next event.
#include <exception>

#include "widgets/hooks.h"

namespace widgets {

// Shows an error that is no std::exception.
void ReportUnknownError();

// Runs a handler; an error it raises is reported and the rest of the handler
// is skipped. Returns false when the handler failed.
template <class Handler>
bool Guard(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        ReportUnknownError();
    }
    return false;
}

}  // namespace widgets
