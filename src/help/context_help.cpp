#include "help/context_help.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "widgets/guard.h"

namespace help {

ContextHelp::ContextHelp(QWidget* window) : QObject(window), window_(window) {
    // Right-clicks reach the innermost widget first (a combo box's line, a
    // memo's text area): only the application sees them all, in order.
    qApp->installEventFilter(this);
}

ContextHelp::~ContextHelp() { qApp->removeEventFilter(this); }

ContextHelp::Entry& ContextHelp::entry(QWidget* control, bool withParts) {
    const bool known = entries_.count(control) != 0;
    Entry& e = entries_[control];
    // A control registered after being seen as a part is its own owner.
    parts_[control] = control;
    if (withParts)
        for (QWidget* part : control->findChildren<QWidget*>())
            if (!entries_.count(part)) parts_[part] = control;
    if (!known)
        connect(control, &QObject::destroyed, this, [this, control] {
            entries_.erase(control);
            for (auto it = parts_.begin(); it != parts_.end();)
                it = it->second == control || it->first == control ? parts_.erase(it) : std::next(it);
        });
    return e;
}

void ContextHelp::onContextPopup(QWidget* control, Handler handler) {
    entry(control, true).contextPopup = std::move(handler);
}

void ContextHelp::attachMenu(QWidget* control, QMenu* menu) { entry(control, true).menu = menu; }

void ContextHelp::attachContainerMenu(QWidget* container, QMenu* menu) { entry(container, false).menu = menu; }

void ContextHelp::onMouseMove(QWidget* control, Handler handler, bool ownSurfaceOnly) {
    Entry& e = entry(control, !ownSurfaceOnly);
    e.mouseMove = std::move(handler);
    e.ownSurfaceOnly = ownSurfaceOnly;
    // Moves without a button reach only widgets that track the mouse.
    control->setMouseTracking(true);
    if (!ownSurfaceOnly)
        for (QWidget* part : control->findChildren<QWidget*>()) part->setMouseTracking(true);
}

void ContextHelp::onEnter(QWidget* container, Handler handler) {
    containers_.push_back(Container{container, std::move(handler)});
    connect(container, &QObject::destroyed, this, [this, container] {
        std::erase_if(containers_, [container](const Container& c) { return c.widget == container; });
    });
}

QWidget* ContextHelp::ownerOf(QWidget* widget) const {
    const auto part = parts_.find(widget);
    return part == parts_.end() ? nullptr : part->second;
}

bool ContextHelp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ContextMenu && type != QEvent::MouseMove && type != QEvent::FocusIn) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || receiver->window() != window_) return false;
    switch (type) {
        case QEvent::ContextMenu: return contextMenu(receiver, event);
        case QEvent::MouseMove: mouseMove(receiver, event); break;
        default: focusIn(receiver); break;
    }
    return false;
}

bool ContextHelp::contextMenu(QWidget* receiver, QEvent* event) {
    // A disabled control takes no clicks: the event goes on to its parent.
    if (!receiver->isEnabled()) return false;
    QWidget* control = ownerOf(receiver);
    if (!control) return false;
    const Entry& e = entries_.at(control);
    if (e.contextPopup) widgets::Guard(e.contextPopup);
    if (!e.menu) return false;  // the control's own menu, or its parent's
    QPointer<QMenu> menu = e.menu;
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    event->accept();
    menu->exec(at);
    return true;
}

void ContextHelp::mouseMove(QWidget* receiver, QEvent* event) {
    QWidget* control = ownerOf(receiver);
    if (!control) return;
    const Entry& e = entries_.at(control);
    if (!e.mouseMove) return;
    if (e.ownSurfaceOnly) {
        // The event may have come up from a child that does not track the
        // mouse (a label): then the pointer is over that child, not the surface.
        if (receiver != control) return;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (control->childAt(at)) return;
    }
    widgets::Guard(e.mouseMove);
}

void ContextHelp::focusIn(QWidget* receiver) {
    for (Container& c : containers_) {
        const bool inside = c.widget == receiver || c.widget->isAncestorOf(receiver);
        const bool entered = inside && !c.focusInside;
        c.focusInside = inside;
        if (entered) widgets::Guard(c.enter);
    }
}

}  // namespace help
