#pragma once
// An overlay panel of the registry window: a frame on the record panel that
// stays hidden until a command shows it in front of the record's controls
// and uses it as a dialog (search box, pick lists, synonyms, DCB lookup,
// supplier list, table view, technical sheet). Every overlay goes through
// this one class, so they all place, show, switch the command buttons and
// move the cancel-button role alike.
//
// How to use it, in the window:
//
//   // construction (the panel's own .cpp file): build the frame as a hidden
//   // child of PainelComponentes with its controls, then
//   PainelDCB = new QFrame(PainelComponentes);   ... controls ...
//   dcbOverlay_.emplace(*this, PainelDCB, QRect(12, 68, 760, 471), BitBtn1);
//
//   // opening handler
//   dcbOverlay_->Open();     // place, show in front, DisableCommandButtons
//   // closing handler
//   dcbOverlay_->Close();    // hide, EnableCommandButtons
//
// The go-back button given to the constructor (the panel's "Esc", "&Voltar",
// "Salvar") is a cancel button for good: it can take the focus only while
// its panel is shown, and the command buttons ("&Fechar" among them) are
// disabled then, so Escape reaches it and nothing else. A handler whose
// steps come in another order uses the single steps: Show(), Hide(), and
// the window's DisableCommandButtons()/EnableCommandButtons(). An overlay
// without a go-back button of its own that answers Escape itself (the search
// box) takes the role from "&Fechar" with TakeCancelRole and gives it back
// with GiveCancelRole.
#include <QRect>

class QFrame;
class QPushButton;

namespace data {
class RegistryView;
}

namespace app {

class OverlayPanel {
public:
    // panel: a child of the record panel, hidden until shown here.
    // place: left, top, width and height within the record panel.
    // goBack: the panel's own cancel button, or none.
    OverlayPanel(data::RegistryView& window, QFrame* panel, QRect place, QPushButton* goBack = nullptr);

    // Place and show, then disable the command buttons.
    void Open();
    // Hide, then enable the command buttons.
    void Close();

    // Places the panel at its coordinates and shows it in front of the
    // record panel's other controls.
    void Show();
    void Hide();
    // Shown by Show() and not hidden since (whether the window is on screen or not).
    bool IsShown() const;

    QFrame* panel() const { return panel_; }
    QRect place() const { return place_; }

    // The panel's default button: Enter pressed anywhere in the panel that
    // no control takes for itself (its other buttons included) presses it.
    void SetDefaultButton(QPushButton* button);

    // The focus is in one of the overlay panels (search, pick lists,
    // synonyms, DCB lookup, supplier list, table, technical sheet).
    static bool HoldsFocus();

    // The cancel-button role: Escape presses `holder` no longer / again.
    static void TakeCancelRole(QPushButton* holder);
    static void GiveCancelRole(QPushButton* holder);

private:
    data::RegistryView& window_;
    QFrame* panel_;
    QRect place_;
};

}  // namespace app
