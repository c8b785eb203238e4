#pragma once
// The demonstration installation a new user starts from, made in a temporary
// folder: the programs beside MIRANTEX.INI, drive C: inside the folder, the
// demonstration databases (embedded) and user MARIA with password 1234.
#include <string>
#include <vector>

#include "data/firebird/client.h"
#include "process.h"
#include "support/tempdir.h"

namespace desktop {

class DemoInstallation {
public:
    DemoInstallation();

    // Empty when the installation was made; otherwise what failed.
    const std::string& failure() const { return failure_; }
    const std::string& folder() const { return dir_.path(); }
    std::string program() const { return dir_.file("cadhomeo"); }
    // MIRANTEX_DRIVE_C for the programs run on this installation.
    Environment environment() const { return {{"MIRANTEX_DRIVE_C", driveC_}}; }
    std::string tutorialSettingsFile() const { return driveC_ + "/mirantex/tutorial.ini"; }

    // The main database, read and written while the program is not running
    // (the embedded engine holds the file while it runs).
    void execute(const std::string& sql, const std::vector<fb::Value>& params = {});
    // The first column of the first row as text; "" for null or no row.
    std::string scalar(const std::string& sql, const std::vector<fb::Value>& params = {});

private:
    testsupport::TempDir dir_;
    std::string driveC_;
    std::string mainDatabase_;
    std::string failure_;
};

}  // namespace desktop
