#pragma once
// The handlers a window part hangs on its controls: a button's click, a
// typed character, the focus leaving a control, a key typed into a grid
// (its open cell editor included). Every handler runs through
// widgets::Guard, so an error it raises is shown and the event loop goes on.
#include <QObject>
#include <functional>
#include <map>

class QAbstractButton;
class QWidget;

namespace widgets {
class DBGrid;
}

namespace app {

class ControlHandlers : public QObject {
public:
    // Sees a typed character (13 Enter, 27 Escape) and returns true to
    // discard it.
    using KeyHandler = std::function<bool(char)>;

    explicit ControlHandlers(QObject* owner) : QObject(owner) {}

    void onClick(QAbstractButton* button, std::function<void()> handler);
    void onKey(QWidget* control, KeyHandler handler);
    // The grid's own hook, which also sees the keys typed into its cell editor.
    void onGridKey(widgets::DBGrid* grid, KeyHandler handler);
    // Runs before the control itself sees the focus leave: the handler reads
    // what was typed, not the formatted text shown afterwards. Another window
    // taking the focus (a message box) is no exit.
    void onExit(QWidget* control, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QObject*, KeyHandler> keys_;
    std::map<QObject*, std::function<void()>> exits_;
};

}  // namespace app
