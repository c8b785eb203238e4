/*
 * Builds the demonstration installation in the temporary folder: it copies in the program, its
 * admin tool and the database scripts, writes MIRANTEX.INI, then runs the admin tool to create the
 * databases, user MARIA and station 01. The first admin step that does not exit with 0 stops
 * construction and leaves its output in failure_, so the steps after it never run. execute and
 * scalar then work straight on the main database file under drive_c.
 */
#include "demo_installation.h"

#include <cstdlib>
#include <filesystem>

#include "support/database.h"
#include "support/installation.h"

namespace desktop {

namespace {

// The demonstration's MIRANTEX.INI: no server address (embedded databases).
std::string DemoSettings() {
    using testsupport::IniLine;
    // The lines are joined in this order into one file; the central server address is the only
    // empty value.
    return IniLine("IP DO SERVIDOR CENTRAL.........................:", "") +
           IniLine("IP DA ESTACAO DO USUARIO.......................:", "127.0.0.1") +
           IniLine("COR DE FUNDO DAS TELAS.........................:", "15787222") +
           IniLine("LOG DE ATIVIDADES..............................:", "N") +
           IniLine("USAR HOMEOPATIA E FLORAIS......................:", "S") +
           IniLine("QDE GOTAS POR ML DO CONTA-GOTAS................:", "20") +
           IniLine("CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...:", "S") +
           IniLine("PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", "Do Componente em dias") +
           IniLine("UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.:", "g") +
           IniLine("COR PADRAO DAS CAPSULAS........................:", "Incolor") +
           IniLine("LABORATORIO PADRAO.............................:", "Dinamica Homeopatia Ltda");
}

}  // namespace

// driveC_ and mainDatabase_ are built from dir_ in this list, which works because dir_ is declared
// before them and members are initialized in declaration order.
DemoInstallation::DemoInstallation() : driveC_(dir_.file("drive_c")), mainDatabase_(driveC_ + "/mirantex/dados/mirantex.bd") {
    namespace fs = std::filesystem;
    const fs::path folder = dir_.path();
    fs::create_directories(folder / "dados");
    fs::create_directories(driveC_);
    // CADHOMEO_UNDER_TEST runs the scenarios on another build of the program
    // (an installed package, or an older build to see a scenario fail).
    const char* underTest = std::getenv("CADHOMEO_UNDER_TEST");
    // An empty CADHOMEO_UNDER_TEST counts as unset, so the build's own CADHOMEO_EXE is copied.
    fs::copy_file(underTest && *underTest ? underTest : CADHOMEO_EXE, folder / "cadhomeo");
    fs::copy_file(CADHOMEO_ADMIN_EXE, folder / "cadhomeo-admin");
    fs::copy(CADHOMEO_DB_SCRIPTS, folder / "db", fs::copy_options::recursive);
    testsupport::WriteFile(dir_.file("MIRANTEX.INI"), DemoSettings());

    const std::string admin = dir_.file("cadhomeo-admin");
    // The commands run in this order, each only after the one before it exited with status 0.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{admin, "create-databases", "--demo"}, {admin, "add-user", "MARIA", "1234"},
          {admin, "add-station", "01", "MARIA", "DEMO"}}) {
        int status = -1;
        // Each command gets the installation's MIRANTEX_DRIVE_C and up to 60 seconds; a command
        // killed at the limit leaves status -1, which also counts as a failure here.
        const std::string said = RunCommand(command, environment(), &status, std::chrono::seconds(60));
        if (status != 0) {
            // For example "cadhomeo-admin add-user failed: " followed by what that command printed
            // on standard output.
            failure_ = "cadhomeo-admin " + command[1] + " failed: " + said;
            return;
        }
    }
}

void DemoInstallation::execute(const std::string& sql, const std::vector<fb::Value>& params) {
    // Each call opens its own attachment through the system client library and detaches after the
    // statement.
    fb::Attachment att = fb::Attachment::attach(testsupport::SystemLibrary(), mainDatabase_);
    att.execute(sql, params);
    att.detach();
}

std::string DemoInstallation::scalar(const std::string& sql, const std::vector<fb::Value>& params) {
    return testsupport::Scalar(mainDatabase_, sql, params);
}

}  // namespace desktop
