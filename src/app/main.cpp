// The registry of homeopathic raw materials of the pharmacy suite.
#include "app/application.h"
#include "app/message_box.h"
#include "app/program.h"
#include "platform/regional.h"

int main(int argc, char** argv) {
    platform::InitRegionalSettings();
    app::Application application(argc, argv);
    app::MessageBoxes boxes;
    platform::setMessages(&boxes);
    int status = 1;
    {
        app::Program program;
        if (program.Create()) {
            program.Show();
            status = application.exec();
        }
    }
    platform::setMessages(nullptr);
    return status;
}
