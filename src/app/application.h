#pragma once
#include <QApplication>

namespace app {

// The program's application object. An error that escapes an event handler
// is shown in the default error box with its own text; the rest of that
// handler is skipped and the program goes on with the next event.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
