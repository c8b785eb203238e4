#pragma once
// A temporary installation for the administration command: a MIRANTEX.INI
// in a folder of its own that stands for the program folder, and drive C:
// inside it, so every database the command creates stays in the folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "admin/command.h"
#include "data/firebird/client.h"
#include "support/tempdir.h"

namespace admintest {

// The MIRANTEX.INI line of the server address: a 48-character label, the
// separator, the value; lines end with CR LF as the suite writes them.
std::string IniWithServerAddress(const std::string& address);

class AdminInstallation : public ::testing::Test {
protected:
    AdminInstallation();

    // Runs the command in-process; out and err keep what it wrote.
    int run(const std::vector<std::string>& args);

    std::string mainDatabasePath() const { return dir_.file("drive_c/mirantex/dados/mirantex.bd"); }
    std::string tutorialDatabasePath() const { return dir_.file("drive_c/mirantex/tutorial.bd"); }
    fb::Attachment attachMain() const;
    fb::Attachment attachTutorial() const;

    testsupport::TempDir dir_;
    testsupport::ScopedEnv driveC_{"MIRANTEX_DRIVE_C", dir_.file("drive_c")};
    std::ostringstream out_, err_;
};

// One-row, one-column selects, bound parameters allowed.
int64_t CountRows(fb::Attachment& attachment, const std::string& sql, const std::vector<fb::Value>& params = {});
std::string TextOf(fb::Attachment& attachment, const std::string& sql, const std::vector<fb::Value>& params = {});

// The INSERT statements of a db/ script, counted by table.
std::map<std::string, int64_t> InsertsByTable(const std::string& scriptName);

}  // namespace admintest
