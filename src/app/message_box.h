#pragma once
// Messages of the program as modal message boxes whose caption is the
// application's title.
#include "platform/messages.h"

namespace app {

class MessageBoxes : public platform::Messages {
public:
    void show(platform::MessageKind kind, const std::string& text) override;
    void beep() override;
};

}  // namespace app
