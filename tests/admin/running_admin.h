#pragma once
// The real cadhomeo-admin copied into a temporary installation and run as
// a process: it finds MIRANTEX.INI beside itself, and a crash of the engine
// it carries cannot take the test down.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "admin_fixture.h"
#include "support/installation.h"

namespace admintest {

class RunningAdmin : public AdminInstallation {
protected:
    void SetUp() override {
#ifdef CADHOMEO_ADMIN_EXE
        std::filesystem::copy_file(CADHOMEO_ADMIN_EXE, dir_.file("cadhomeo-admin"));
#else
        GTEST_SKIP() << "cadhomeo-admin is not built in this tree";
#endif
    }
    // Arguments are words without quotes; stdout and stderr go to files.
    int runAdmin(const std::string& arguments) {
        const std::string command = "cd '" + dir_.path() + "' && ./cadhomeo-admin " + arguments + " >'" +
                                    dir_.file("stdout") + "' 2>'" + dir_.file("stderr") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string stderrText() { return testsupport::ReadFile(dir_.file("stderr")); }
    std::string stdoutText() { return testsupport::ReadFile(dir_.file("stdout")); }
    // Replaces MIRANTEX.INI (an embedded installation) with these extra lines.
    void writeSettings(const std::string& extraLines) {
        testsupport::WriteFile(dir_.file("MIRANTEX.INI"), IniWithServerAddress("") + extraLines);
    }
};

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace admintest
