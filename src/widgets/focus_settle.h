#pragma once
// Rules that run as a control is left (the description's standard-code fill,
// the unit cost's warning, a text the record set refused) may give the focus
// back. They must run once the focus has arrived where it was going, so that
// a focus they set is not overwritten, but still within the click or key that
// moved it: a rule run later (from a timer) would find the user already
// typing into the next control and take the keys away from him. Qt reports
// the end of every focus move with QApplication::focusChanged, after the
// focus-in event, in the same call as the move itself.
#include <QObject>
#include <functional>

namespace widgets {

// Runs `rule` once, when the focus move that is under way ends (from a
// focus-out handler). `context` going away first drops the rule.
void WhenFocusSettles(QObject* context, std::function<void()> rule);

}  // namespace widgets
