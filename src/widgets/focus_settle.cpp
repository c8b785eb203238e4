#include "widgets/focus_settle.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "widgets/guard.h"

namespace widgets {

void WhenFocusSettles(QObject* context, std::function<void()> rule) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(qApp, &QApplication::focusChanged, context, [connection, rule = std::move(rule)] {
        // Once only, even when the rule moves the focus again.
        QObject::disconnect(*connection);
        Guard(rule);
    });
}

}  // namespace widgets
