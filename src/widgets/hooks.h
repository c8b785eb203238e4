#pragma once
// Process-wide hooks of the data-aware controls. An error thrown by a record
// set inside a Qt event handler cannot travel on (Qt forbids exceptions out of
// event handlers), so the controls hand it to ReportError, which the
// application may redirect; questions the controls ask go through Confirm, so
// tests answer them without a modal box.
#include <exception>
#include <functional>
#include <string>

namespace widgets {

// The question asked before a grid or navigator deletes the current row.
inline constexpr const char* kDeleteRecordQuestion = "Delete record?";

using ErrorReporter = std::function<void(const std::exception&)>;
// An empty reporter restores the default: the error's text in the
// application's error message box (platform::ShowErrorMessage).
void SetErrorReporter(ErrorReporter reporter);
void ReportError(const std::exception& error);

using Confirmer = std::function<bool(const std::string& question)>;
// An empty confirmer restores the default: a box with OK and Cancel.
void SetConfirm(Confirmer confirmer);
// true when the user answered OK. The question is Latin-1.
bool Confirm(const std::string& question);

}  // namespace widgets
