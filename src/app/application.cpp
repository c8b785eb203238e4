#include "app/application.h"

#include "app/form_cadcaps.h"
#include "widgets/guard.h"

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("cadhomeo"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    widgets::Guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace app
