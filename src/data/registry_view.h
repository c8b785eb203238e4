#pragma once
// What the record rules of the data module need of the registry window: the
// control-state routines and the few controls they touch. The rules read and
// write the record's fields; the bound boxes show them. The window
// implements it; tests can drive the rules through a small stand-in window.

namespace data {

class RegistryView {
public:
    virtual ~RegistryView() = default;

    virtual void DisableCommandButtons() = 0;
    virtual void EnableCommandButtons() = 0;
    virtual void SetBrowseFieldState() = 0;
    virtual void SetEditFieldState() = 0;

    // PainelComponentes is shown (the user is identified).
    virtual bool RecordPanelVisible() const = 0;

    // DBEdit1, the description box.
    virtual bool DescriptionEnabledAndVisible() const = 0;
    // The insert or edit under way was asked for with the navigator, or from
    // the description box itself. Only then do the rules take the focus to
    // the description: a change started by typing into another control, or
    // by a panel the user opened, leaves the keyboard where the user put it
    // (the next keys would otherwise overwrite the component's name).
    virtual bool ChangeAskedForHere() const = 0;
    virtual void FocusDescription() = 0;
    virtual void SetDescriptionReadOnly(bool readOnly) = 0;
};

}  // namespace data
