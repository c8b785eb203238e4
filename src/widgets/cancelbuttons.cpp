/*
 * Marks push buttons as cancel buttons through a dynamic Qt property. The first usable one in a
 * window is pressed either on request or by an event filter that catches a plain Escape sent to
 * the window.
 */
#include "widgets/cancelbuttons.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace widgets {

void SetCancel(QPushButton* button, bool on) { button->setProperty(kCancelProperty, on); }

bool IsCancel(const QPushButton* button) { return button->property(kCancelProperty).toBool(); }

bool PressCancelButton(QWidget* from) {
    if (!from) return false;
    QWidget* window = from->window();
    // findChildren searches all descendants, so buttons of dialogs parented to this window turn up
    // too.
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // Buttons of another window parented here (a dialog) are not ours.
        if (button->window() != window || !IsCancel(button)) continue;
        // isVisibleTo also fails when a panel holding the button is hidden; such a button is
        // skipped and the search goes on.
        if (button->isEnabled() && button->isVisibleTo(window)) {
            button->click();
            return true;
        }
    }
    return false;
}

CancelButtons::CancelButtons(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool CancelButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so Escape still counts with it, while Shift or Ctrl with
        // Escape does not.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Returning true consumes the Escape; with no button pressed it goes on to the window as
        // usual.
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && PressCancelButton(window_)) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace widgets
