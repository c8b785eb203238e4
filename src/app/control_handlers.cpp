/*
 * Routes clicks, key presses and focus loss of form controls to handlers, each one run inside
 * widgets::Guard. Key and exit handlers are kept in maps keyed by the control, and this object
 * filters that control's events to find them; a grid's keys go through the grid's own key press
 * hook. A key handler that returns true has the key discarded, and one that returns false lets the
 * control receive it.
 */
#include "app/control_handlers.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "app/key_char.h"
#include "widgets/dbgrid.h"
#include "widgets/guard.h"

namespace app {

void ControlHandlers::onClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { widgets::Guard(handler); });
}

void ControlHandlers::onKey(QWidget* control, KeyHandler handler) {
    // Registering again for the same control replaces its handler.
    keys_[control] = std::move(handler);
    control->installEventFilter(this);
}

void ControlHandlers::onGridKey(widgets::DBGrid* grid, KeyHandler handler) {
    grid->setKeyPressHook([handler = std::move(handler)](QKeyEvent& key) {
        const char c = KeyChar(key);
        bool discard = false;
        // Keys for which KeyChar gives 0 are never offered to the handler and reach the grid
        // unchanged.
        if (c) widgets::Guard([&] { discard = handler(c); });
        return discard;
    });
}

void ControlHandlers::onExit(QWidget* control, std::function<void()> handler) {
    exits_[control] = std::move(handler);
    control->installEventFilter(this);
}

bool ControlHandlers::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto handler = keys_.find(watched);
            if (handler == keys_.end()) break;
            const char key = KeyChar(*static_cast<QKeyEvent*>(event));
            if (key == 0) break;
            bool discard = false;
            widgets::Guard([&] { discard = handler->second(key); });
            if (discard) return true;
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus that moves to another window or a popup does not count as leaving the control,
            // so no exit handler runs then.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            const auto handler = exits_.find(watched);
            if (handler != exits_.end()) widgets::Guard(handler->second);
            break;
        }
        default:
            break;
    }
    // Every event that is not discarded also goes through the base filter, and its answer is
    // returned.
    return QObject::eventFilter(watched, event);
}

}  // namespace app
