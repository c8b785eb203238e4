#pragma once
// The registry window: the record panel with the component's fields, the
// navigator, the command buttons and the four potency-lot grids; the overlay
// panels the command buttons open on it; and the identification panel in
// front of it until the user is identified. The window holds the record
// panel's own rules (field entry, the potency grids, the control states the
// data module's rules ask for) and the activation; each panel holds its own.
#include <QWidget>
#include <string>

#include "app/component_table.h"
#include "app/dcb_panel.h"
#include "app/help_menus.h"
#include "app/identification.h"
#include "app/record_panel.h"
#include "app/search_panel.h"
#include "app/supplier_picker.h"
#include "app/synonyms_panel.h"
#include "app/technical_sheet.h"
#include "config/settings.h"
#include "data/registry_view.h"

namespace data {
class TDM;
class TDM2;
}  // namespace data

namespace widgets {
class DBEdit;
class DBGrid;
}  // namespace widgets

namespace app {

class ControlHandlers;

class TFormCadCaps : public QWidget, public RecordPanel, public data::RegistryView {
    Q_OBJECT
public:
    explicit TFormCadCaps(QWidget* parent = nullptr);
    ~TFormCadCaps() override;

    // Creation handler: size and place the window, read the settings. False
    // when MIRANTEX.INI is missing: the program must end before any window.
    bool FormCreate();
    // Binds the controls to the data modules' record sets.
    void SetDataModules(data::TDM* dm, data::TDM2* dm2);

    void FormActivate();
    // The activation failed or found the installation unusable: its message
    // has been shown and the window closed, which ends the program.
    bool startupFailed() const { return startupFailed_; }
    // The state before identification: record panel hidden, navigator,
    // description and command buttons disabled, "Cancela" the cancel button.
    void LockRegistry();
    void FormClose();
    void BotFecharCompClick();
    void DBNavigator1Enter();

    // Field entry on the record panel. Key handlers see a typed character
    // (13 Enter, 27 Escape) and return true to discard it.
    bool DBEdit1KeyPress(char key);
    bool DBEdit4KeyPress(char key);
    // The key handler shared by the other entry controls: Enter moves on.
    bool EnterMovesNext(char key);
    void DBEdit1Enter();
    void DBEdit3Enter();
    void DBEdit2Exit(const std::string& typed);
    void DBCBUnidClick();
    void DBComboBox1Click();
    // The edit field state holds exactly when DBEdit2 can take the focus.
    bool EditFieldState() const;

    // Potency-lot grids, one rule for the four scales.
    bool PotencyGridKeyPress(widgets::DBGrid* grid, char key);
    void PotencyGridExit(widgets::DBGrid* grid);

    // Control-state routines.
    void DisableCommandButtons() override;
    void EnableCommandButtons() override;
    void SetBrowseFieldState() override;
    void SetEditFieldState() override;

    bool RecordPanelVisible() const override;
    bool DescriptionEnabledAndVisible() const override;
    bool ChangeAskedForHere() const override;
    void FocusDescription() override;
    void SetDescriptionReadOnly(bool readOnly) override;

    const config::Settings& settings() const { return settings_; }
    config::Settings& settings() { return settings_; }
    data::TDM* dm() const { return dm_; }
    data::TDM2* dm2() const { return dm2_; }

    // The panels on the record panel, and the one in front of it.
    SearchPanels search;
    SynonymsEditor synonyms;
    DcbLookup dcb;
    SupplierPicker suppliers;
    ComponentTable table;
    TechnicalSheet sheet;
    IdentificationPanel identification;
    HelpMenus help;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireHandlers();
    void applyScreenColour();
    void showValidityControls();
    void checkAdjustmentFactor();
    void fillUnitLists();
    void runActivation();
    // Puts a text the program prepared into a field box (Latin-1).
    void showInBox(widgets::DBEdit* box, const std::string& text);
    // Ends the program after a start-up failure whose message was shown.
    void endFailedStart();

    config::Settings settings_;
    data::TDM* dm_ = nullptr;
    data::TDM2* dm2_ = nullptr;
    ControlHandlers* handlers_ = nullptr;
    bool activated_ = false;
    bool closing_ = false;
    bool startupFailed_ = false;
};

// The caption of the window and of message boxes.
extern const char* const kApplicationTitleUtf8;

}  // namespace app
