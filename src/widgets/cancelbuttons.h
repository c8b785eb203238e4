#pragma once
// Cancel buttons: the Escape key presses the button of a window whose
// "cancel" property is on, as long as that button can take the focus
// (enabled and visible, and so are the panels holding it). The program moves
// the property between buttons as the window changes phase (the password
// panel's "Cancela", later "&Fechar", the go-back buttons of overlay panels).
#include <QObject>

class QPushButton;
class QWidget;

namespace widgets {

inline constexpr const char* kCancelProperty = "cancel";

void SetCancel(QPushButton* button, bool on);
bool IsCancel(const QPushButton* button);

// Presses the first cancel button (in the order of the window's children)
// of the window holding `from` that can take the focus. Returns true when one
// was pressed. Controls that use Escape themselves call this first, so the
// cancel button wins as it does for every other control.
bool PressCancelButton(QWidget* from);

// Watches a top-level window for an Escape that no control took and presses
// its cancel button. Made a child of the window; install once per window.
class CancelButtons : public QObject {
    Q_OBJECT
public:
    explicit CancelButtons(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace widgets
