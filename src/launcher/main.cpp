// cadhomeo on the PATH: the registry of homeopathic raw materials, opened on
// the user's installation.
#include <iostream>
#include <memory>

#include "app/application.h"
#include "app/message_box.h"
#include "launcher/launcher.h"
#include "platform/installation_folder.h"

namespace {

// The window system is reached only when there is something to tell: the
// registry program that replaces this process opens its own connection.
class WindowMessages : public platform::Messages {
public:
    WindowMessages(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void show(platform::MessageKind kind, const std::string& text) override {
        if (!application_) application_ = std::make_unique<app::Application>(argc_, argv_);
        boxes_.show(kind, text);
    }
    void beep() override {}

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<app::Application> application_;
    app::MessageBoxes boxes_;
};

}  // namespace

int main(int argc, char** argv) {
    WindowMessages messages(argc, argv);
    platform::setMessages(&messages);
    const int status = launcher::RunLauncher(platform::DefaultInstallationCandidates(), argv, std::cerr);
    platform::setMessages(nullptr);
    return status;
}
