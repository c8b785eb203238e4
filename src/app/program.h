#pragma once
// The program's windows and data modules, created in start-up order: the
// registry window (which reads the settings), the main data module, the
// hidden Manual window, then the second data module, which proves the
// connection.
#include <memory>

#include "app/form_cadcaps.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "help/form2.h"

namespace app {

class Program {
public:
    Program();
    // The window goes first: its controls are bound to the data modules.
    ~Program();

    // False when the program must end before any window shows (missing or
    // unreadable MIRANTEX.INI or location file, unreachable server); the
    // message has been shown.
    bool Create();
    // Shows the registry window; its activation runs from the event loop.
    void Show();
    // The activation stopped (its message shown) and closed the window: the
    // process ends with a failure status.
    bool StartFailed() const;

    TFormCadCaps& form;
    std::unique_ptr<data::TDM> dm;
    std::unique_ptr<help::TForm2> form2;
    std::unique_ptr<data::TDM2> dm2;

private:
    std::unique_ptr<TFormCadCaps> window_;
};

}  // namespace app
