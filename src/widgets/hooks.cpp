/*
 * Holds the process-wide error reporter and confirmer in function-local statics created on first
 * use. ReportError and Confirm call the installed hook when it is non-empty; otherwise they fall
 * back to the error message box or a modal OK/Cancel box.
 */
#include "widgets/hooks.h"

#include <QMessageBox>

#include "platform/messages.h"
#include "widgets/windows1252.h"

namespace widgets {

namespace {

ErrorReporter& reporter() {
    static ErrorReporter instance;
    return instance;
}

Confirmer& confirmer() {
    static Confirmer instance;
    return instance;
}

bool AskWithBox(const std::string& question) {
    // The question goes through FromWindows1252 before Qt shows it.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), FromWindows1252(question),
                    QMessageBox::Ok | QMessageBox::Cancel);
    // OK is the default button, so Enter answers yes.
    box.setDefaultButton(QMessageBox::Ok);
    // Any answer other than OK, closing the box included, returns false.
    return box.exec() == QMessageBox::Ok;
}

}  // namespace

void SetErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

void ReportError(const std::exception& error) {
    if (reporter())
        reporter()(error);
    else
        platform::ShowErrorMessage(error.what());
}

void SetConfirm(Confirmer c) { confirmer() = std::move(c); }

bool Confirm(const std::string& question) {
    if (confirmer()) return confirmer()(question);
    return AskWithBox(question);
}

}  // namespace widgets
