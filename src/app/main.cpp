// The registry of homeopathic raw materials. Start-up order: the registry
// window (which reads the settings), the main data module, the hidden Manual
// window, the second data module (which proves the connection), then the
// event loop until the registry window closes.
#include <QApplication>

#include "app/application.h"
#include "app/form_cadcaps.h"
#include "app/message_box.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "help/form2.h"
#include "platform/regional.h"

int main(int argc, char** argv) {
    platform::InitRegionalSettings();
    app::Application application(argc, argv);
    app::MessageBoxes boxes;
    platform::setMessages(&boxes);

    app::TFormCadCaps form;
    if (!form.FormCreate()) return 1;
    data::TDM dm;
    dm.DataModuleCreate(form.settings().serverAddress());
    help::TForm2 form2(&dm);
    data::TDM2 dm2;
    if (!dm2.DataModuleCreate(form.settings().serverAddress())) return 1;
    form.SetDataModules(&dm, &dm2);

    form.show();
    const int status = application.exec();
    platform::setMessages(nullptr);
    return status;
}
