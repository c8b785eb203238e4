#pragma once
// Right-clicks for window tests: the press goes through the window system as
// the mouse's does, so the platform turns it into the context-menu event the
// control under the pointer receives. The menu that comes up (a blocking one
// or a pop-up) is read and an entry is chosen with a real click, or the menu
// is closed with Escape.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <functional>

namespace testsupport {

struct MenuSeen {
    bool shown = false;
    QStringList entries;  // captions as shown, without the accelerator marks
};

// The entry's caption without its accelerator mark and shortcut ("&Copy\tCtrl+C" -> "Copy").
inline QString Caption(const QAction* action) {
    QString text = action->text();
    text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
    return text.remove(QLatin1Char('&'));
}

// Right-clicks `control` at `at` (its centre when null). While the menu is up
// `whileShown` runs (to see what the click set before the menu came); then
// the entry captioned `choice` is clicked, or, with no choice, Escape closes
// the menu.
inline MenuSeen RightClick(QWidget* control, const QString& choice = {}, QPoint at = {},
                           const std::function<void()>& whileShown = {}) {
    MenuSeen seen;
    const auto takeMenu = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen.shown) return;
        seen.shown = true;
        if (whileShown) whileShown();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            seen.entries << Caption(action);
            if (!choice.isEmpty() && Caption(action) == choice) chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    };
    // A menu shown with exec() holds the click until it closes: the timer
    // reaches it from inside its own event loop.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, takeMenu);
    poll.start();
    QWidget* window = control->window();
    const QPoint local = at.isNull() ? control->rect().center() : at;
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, control->mapTo(window, local));
    poll.stop();
    takeMenu();  // a pop-up that does not hold the click is up now
    // The window system gives the activation back once the menu is gone; the
    // offscreen platform leaves that to the program.
    QWidget* next = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window;
    if (next->isVisible()) {
        [[maybe_unused]] const bool closed = QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
        // A menu that deletes itself on closing goes now, not after the activation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        next->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(next);
    }
    return seen;
}

// Moves the mouse over `control` at `at` through the window system.
inline void MouseOver(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    QTest::mouseMove(window->windowHandle(), control->mapTo(window, at));
}

}  // namespace testsupport
