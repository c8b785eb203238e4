#pragma once
// What every panel of the registry window is built from: the record panel it
// lies on (and reaches the record's controls through), the window's
// control-state routines, the data module once the window is bound to it,
// and the handlers the panel hangs on its controls.
#include <optional>

#include "app/overlay_panel.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace data {
class RegistryView;
class TDM;
class TDM2;
}  // namespace data

namespace widgets {
class DBGrid;
class DBMemo;
struct CellColours;
}  // namespace widgets

namespace app {

class ControlHandlers;
class RecordPanel;

class RegistryPanel {
protected:
    RegistryPanel(RecordPanel& record, data::RegistryView& view) : record_(record), view_(view) {}
    // Takes the handlers off the controls while the controls still stand:
    // the window's teardown moves the focus out of the control that has it,
    // and no exit rule may run on a control being destroyed.
    ~RegistryPanel();
    RegistryPanel(const RegistryPanel&) = delete;
    RegistryPanel& operator=(const RegistryPanel&) = delete;

    RecordPanel& record_;
    data::RegistryView& view_;
    data::TDM* dm_ = nullptr;             // set when the window is bound to its data modules
    ControlHandlers* handlers_ = nullptr;  // owned by the panel's frame
};

}  // namespace app
