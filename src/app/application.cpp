#include "app/application.h"

#include "widgets/hooks.h"

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("cadhomeo"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Every event passes here: no allocation on the way, only the catch.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        widgets::ReportError(e);
    }
    return false;
}

}  // namespace app
