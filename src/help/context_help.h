#pragma once
// How a window's controls reach their help subjects and its context menu:
// a right-click on a control (or on any part of it, such as a combo box's
// text line or a memo's text area) runs the control's setter before any menu
// shows; a control with the window's menu attached shows that menu instead
// of its own; the mouse moving over a control, or the focus entering a
// container from outside it, runs a setter too. Registering a control is one
// call; controls created later register the same way.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QMenu;
class QWidget;

namespace help {

class ContextHelp : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // window: the top-level window whose controls are registered; the
    // object belongs to it.
    explicit ContextHelp(QWidget* window);
    ~ContextHelp() override;

    // A right-click on the control runs the handler, then the menu follows
    // (the attached one, or the control's own).
    void onContextPopup(QWidget* control, Handler handler);
    // A right-click on the control, or on a part of it, shows this menu in
    // place of its own.
    void attachMenu(QWidget* control, QMenu* menu);
    // A right-click on the container's own surface shows this menu, and so
    // does one on any control inside it that has no menu of its own (labels,
    // buttons, grids); text boxes inside keep their own.
    void attachContainerMenu(QWidget* container, QMenu* menu);
    // The mouse moving over the control runs the handler; with
    // ownSurfaceOnly, only where no child control lies.
    void onMouseMove(QWidget* control, Handler handler, bool ownSurfaceOnly);
    // The focus arriving in the container, or in a control inside it, from
    // outside it runs the handler (before the control's own focus handling).
    void onEnter(QWidget* container, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        Handler contextPopup;
        QPointer<QMenu> menu;
        Handler mouseMove;
        bool ownSurfaceOnly = false;
    };
    struct Container {
        QWidget* widget;
        Handler enter;
        bool focusInside = false;
    };
    // The registered control a widget belongs to (itself or the control it
    // is part of); null for any other widget.
    QWidget* ownerOf(QWidget* widget) const;
    // Registers the control, and with withParts the widgets it is made of.
    Entry& entry(QWidget* control, bool withParts);
    bool contextMenu(QWidget* receiver, QEvent* event);
    void mouseMove(QWidget* receiver, QEvent* event);
    void focusIn(QWidget* receiver);

    QWidget* window_;
    std::map<QWidget*, Entry> entries_;
    std::map<QWidget*, QWidget*> parts_;  // part -> registered control
    std::vector<Container> containers_;
};

}  // namespace help
