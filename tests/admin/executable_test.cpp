// The real cadhomeo-admin, copied into a temporary installation: it finds
// MIRANTEX.INI beside itself and reports through its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "admin_fixture.h"
#include "login/credential.h"

#ifdef CADHOMEO_ADMIN_EXE

namespace {

using admintest::CountRows;
using admintest::TextOf;

// Each test copies the built program into the fixture's temporary folder, so the program runs
// beside that installation's MIRANTEX.INI.
class AdminExecutable : public admintest::AdminInstallation {
protected:
    void SetUp() override {
        std::filesystem::copy_file(CADHOMEO_ADMIN_EXE, dir_.file("cadhomeo-admin"));
    }
    // Arguments are plain words here; stdout and stderr go to files.
    int runExecutable(const std::string& arguments) {
        // Only the paths are single-quoted, so a temporary folder with blanks still works; the
        // arguments are pasted unquoted and split into words by the shell.
        const std::string command = "'" + dir_.file("cadhomeo-admin") + "' " + arguments + " >'" +
                                    dir_.file("stdout") + "' 2>'" + dir_.file("stderr") + "'";
        const int status = std::system(command.c_str());
        // A process killed by a signal has no exit status and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string stderrText() { return testsupport::ReadFile(dir_.file("stderr")); }
    std::string stdoutText() { return testsupport::ReadFile(dir_.file("stdout")); }
};

// The steps depend on their order: the databases come first, then the user, then the station that
// names the user. Statuses: 0 for success, 1 for a refused value, 2 for an unknown command.
TEST_F(AdminExecutable, SetsUpADemoInstallation) {
    ASSERT_EQ(runExecutable("--help"), 0);
    EXPECT_NE(stdoutText().find("create-databases"), std::string::npos);

    ASSERT_EQ(runExecutable("create-databases --demo"), 0) << stderrText();
    ASSERT_EQ(runExecutable("add-user MARIA 1234"), 0) << stderrText();
    ASSERT_EQ(runExecutable("add-station 01 MARIA DEMO"), 0) << stderrText();
    // A 16-character user name is refused with status 1, and the message names the length.
    EXPECT_EQ(runExecutable("add-user MARIAMARIAMARIAM 1"), 1);
    EXPECT_NE(stderrText().find("o nome do usuário \"MARIAMARIAMARIAM\" tem 16 caracteres"), std::string::npos)
        << stderrText();
    // A 7-character password is refused the same way.
    EXPECT_EQ(runExecutable("add-user MARIA 1234567"), 1);
    EXPECT_EQ(runExecutable("frobnicate"), 2);

    // The results are checked through direct attachments; user and password are compared in their
    // encoded form, as EncodeCredential gives them.
    fb::Attachment main = attachMain();
    EXPECT_GT(CountRows(main, "select count(*) from COMPONEN where GRUPO = 'HOM'"), 0);
    EXPECT_EQ(TextOf(main, "select SENHA from USUARIOS where USUARIO = ?", {login::EncodeCredential("MARIA")}),
              login::EncodeCredential("1234"));
    EXPECT_EQ(TextOf(main, "select DATBASNAM from ESTACOES where ESTACAO = '01' and USUARIO = 'MARIA'"), "DEMO");
    fb::Attachment tutorial = attachTutorial();
    EXPECT_GT(CountRows(tutorial, "select count(*) from TUTORIAL"), 0);
}

// Without the configuration file the command fails with status 1 and names the file it missed.
TEST_F(AdminExecutable, MissingConfigurationFileFails) {
    std::filesystem::remove(dir_.file("MIRANTEX.INI"));
    EXPECT_EQ(runExecutable("add-user MARIA 1234"), 1);
    EXPECT_NE(stderrText().find("MIRANTEX.INI"), std::string::npos) << stderrText();
}

}  // namespace

#else

// Without the built program the suite reports one skipped test instead of failing.
TEST(AdminExecutable, SetsUpADemoInstallation) { GTEST_SKIP() << "cadhomeo-admin is not built in this tree"; }

#endif
