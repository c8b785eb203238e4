#include "app/overlay_panel.h"

#include <QFrame>
#include <QPushButton>

#include "data/registry_view.h"
#include "widgets/cancelbuttons.h"

namespace app {

OverlayPanel::OverlayPanel(data::RegistryView& window, QFrame* panel, QRect place, QPushButton* goBack)
    : window_(window), panel_(panel), place_(place) {
    panel_->hide();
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

bool OverlayPanel::IsShown() const { return !panel_->isHidden(); }

void OverlayPanel::TakeCancelRole(QPushButton* holder) { widgets::SetCancel(holder, false); }

void OverlayPanel::GiveCancelRole(QPushButton* holder) { widgets::SetCancel(holder, true); }

}  // namespace app
