#pragma once
// What the record rules of the data module need of the registry window: the
// control-state routines and the few controls they touch. The window
// implements it; tests can drive the rules through a small stand-in window.
#include <string>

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
    virtual void FocusDescription() = 0;
    virtual void SetDescriptionReadOnly(bool readOnly) = 0;
    virtual std::string DescriptionText() const = 0;
    virtual void SetDescriptionText(const std::string& text) = 0;

    // DBEdit50, the code box.
    virtual std::string CodeText() const = 0;
};

}  // namespace data
