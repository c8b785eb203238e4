#include "app/overlay_panel.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

#include "data/registry_view.h"
#include "widgets/cancelbuttons.h"

namespace app {

namespace {

// Marks the frames of overlay panels, so that the focus can be traced to one.
constexpr const char* kOverlayProperty = "cadhomeoOverlay";

// Enter that reaches the panel itself: no control inside took it. A push
// button outside a dialog leaves Enter to its parent, so this also holds
// while one of the panel's other buttons has the focus.
class EnterPressesDefault : public QObject {
public:
    EnterPressesDefault(QFrame* panel, QPushButton* button) : QObject(panel), button_(button) {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!button_->isEnabled() || !button_->isVisible()) return false;
        button_->click();
        return true;
    }

private:
    QPushButton* button_;
};

}  // namespace

OverlayPanel::OverlayPanel(data::RegistryView& window, QFrame* panel, QRect place, QPushButton* goBack)
    : window_(window), panel_(panel), place_(place) {
    panel_->hide();
    panel_->setProperty(kOverlayProperty, true);
    if (goBack) widgets::SetCancel(goBack, true);
}

void OverlayPanel::Open() {
    Show();
    window_.DisableCommandButtons();
}

void OverlayPanel::Close() {
    Hide();
    window_.EnableCommandButtons();
}

void OverlayPanel::Show() {
    panel_->setGeometry(place_);
    panel_->show();
    panel_->raise();
}

void OverlayPanel::Hide() { panel_->hide(); }

void OverlayPanel::SetDefaultButton(QPushButton* button) {
    button->setDefault(true);
    new EnterPressesDefault(panel_, button);
}

bool OverlayPanel::IsShown() const { return !panel_->isHidden(); }

bool OverlayPanel::HoldsFocus() {
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->property(kOverlayProperty).toBool()) return true;
    return false;
}

void OverlayPanel::TakeCancelRole(QPushButton* holder) { widgets::SetCancel(holder, false); }

void OverlayPanel::GiveCancelRole(QPushButton* holder) { widgets::SetCancel(holder, true); }

}  // namespace app
