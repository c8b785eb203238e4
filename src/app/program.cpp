/*
 * Creates the registry window, then the data modules in order, stopping at the first failed step,
 * and finally hands both modules to the window.
 */
#include "app/program.h"

namespace app {

// The window is built on the heap: window_ owns it, and form refers to it.
Program::Program() : form(*new TFormCadCaps), window_(&form) {}

Program::~Program() { window_.reset(); }

bool Program::Create() {
    if (!form.FormCreate()) return false;
    const std::string& server = form.settings().serverAddress();
    dm = std::make_unique<data::TDM>();
    if (!dm->DataModuleCreate(server)) return false;
    form2 = std::make_unique<help::TForm2>(dm.get());
    dm2 = std::make_unique<data::TDM2>();
    if (!dm2->DataModuleCreate(server)) return false;
    form.SetDataModules(dm.get(), dm2.get());
    return true;
}

void Program::Show() { form.show(); }

bool Program::StartFailed() const { return form.startupFailed(); }

}  // namespace app
