/*
 * Deletes the panel's control handlers when the panel is destroyed.
 */
#include "app/registry_panel.h"

#include "app/control_handlers.h"

namespace app {

RegistryPanel::~RegistryPanel() { delete handlers_; }

}  // namespace app
