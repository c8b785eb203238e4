// The registry of homeopathic raw materials of the pharmacy suite.
#include <cstdlib>
#include <cstring>

#include "app/application.h"
#include "app/message_box.h"
#include "app/program.h"
#include "platform/regional.h"

int main(int argc, char** argv) {
    platform::InitRegionalSettings();
    app::Application application(argc, argv);
    app::MessageBoxes boxes;
    // CADHOMEO_MESSAGES=stderr writes the messages to the standard error
    // instead of boxes nobody could answer: a check run by a script, with
    // no one at the screen.
    const char* sink = std::getenv("CADHOMEO_MESSAGES");
    if (!sink || std::strcmp(sink, "stderr") != 0) platform::setMessages(&boxes);
    int status = 1;
    {
        app::Program program;
        if (program.Create()) {
            program.Show();
            status = application.exec();
            if (program.StartFailed()) status = 1;
        }
    }
    platform::setMessages(nullptr);
    return status;
}
