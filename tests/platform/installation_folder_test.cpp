/*
 * Tests how the program finds its installation: the first candidate folder holding a file named
 * MIRANTEX.INI, and the per-user folder under the XDG data folder. It also tests
 * SelectInstallation, which chooses a folder and records it in MIRANTEX_INSTALLATION, the program
 * folder and drive C. SelectInstallationTest resets the program folder before and after each test,
 * so a choice made by one test never reaches the next.
 */
#include "platform/installation_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/tempdir.h"

namespace {

using testsupport::ScopedEnv;

// Three candidate folders in a temporary folder; each case says which of
// them hold MIRANTEX.INI and what the search returns.
struct SearchCase {
    const char* name;
    std::vector<bool> holdsIni;     // per candidate "a", "b", "c"
    std::optional<int> found;       // index of the candidate found
};

class FindInstallationTest : public testing::TestWithParam<SearchCase> {
protected:
    testsupport::TempDir dir_;
    // Built after dir_, which is declared first; "b" carries a trailing slash so that
    // TrailingSlashDropped can show it removed.
    std::vector<std::string> candidates_{dir_.file("a"), dir_.file("b") + "/", dir_.file("c")};
};

TEST_P(FindInstallationTest, TakesTheFirstFolderHoldingTheFile) {
    const SearchCase& c = GetParam();
    for (size_t i = 0; i < c.holdsIni.size(); ++i)
        if (c.holdsIni[i]) testsupport::WriteFile(candidates_[i] + "/MIRANTEX.INI", "");
    const auto found = platform::FindInstallation(candidates_);
    if (!c.found) {
        EXPECT_EQ(found, std::nullopt);
        return;
    }
    // Returned without a trailing "/" whatever the candidate had.
    const std::string expected = dir_.file(std::string(1, static_cast<char>('a' + *c.found)));
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(, FindInstallationTest,
                         testing::Values(SearchCase{"None", {false, false, false}, std::nullopt},
                                         SearchCase{"OnlyTheLast", {false, false, true}, 2},
                                         SearchCase{"FirstWins", {true, true, true}, 0},
                                         SearchCase{"TrailingSlashDropped", {false, true, true}, 1}),
                         [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(FindInstallation, AFolderNamedLikeTheFileIsNoInstallation) {
    testsupport::TempDir dir;
    // A directory with the file's name is not a file, so this candidate is rejected.
    std::filesystem::create_directories(dir.file("a/MIRANTEX.INI"));
    EXPECT_EQ(platform::FindInstallation({dir.file("a")}), std::nullopt);
}

TEST(UserInstallationFolder, FollowsTheDataFolderAsDriveCDoes) {
    ScopedEnv installation("MIRANTEX_INSTALLATION", "", true);
    ScopedEnv driveC("MIRANTEX_DRIVE_C", "", true);
    ScopedEnv home("HOME", "/home/ana");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "", true);
        // With XDG_DATA_HOME empty or unset, the XDG default $HOME/.local/share is used, and drive
        // C lies inside the folder found.
        EXPECT_EQ(platform::UserInstallationFolder(), "/home/ana/.local/share/mirantex");
        EXPECT_EQ(platform::DriveFolder('C'), *platform::UserInstallationFolder() + "/drive_c");
    }
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
    // A trailing slash in XDG_DATA_HOME is not doubled into the result.
    EXPECT_EQ(platform::UserInstallationFolder(), "/data/xdg/mirantex");
    EXPECT_EQ(platform::DriveFolder('C'), "/data/xdg/mirantex/drive_c");
}

class SelectInstallationTest : public testing::Test {
protected:
    // Cleared on both sides, so a program folder set by one test never leaks into another.
    ~SelectInstallationTest() override { platform::SetProgramFolderForTesting(""); }
    void SetUp() override { platform::SetProgramFolderForTesting(""); }
    static std::optional<std::string> Variable() {
        const char* value = std::getenv("MIRANTEX_INSTALLATION");
        // Gives nullopt only when the variable is unset, as distinct from set to an empty string.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    testsupport::TempDir dir_;
    ScopedEnv unset_{"MIRANTEX_INSTALLATION", "", true};
    ScopedEnv driveC_{"MIRANTEX_DRIVE_C", "", true};
};

TEST_F(SelectInstallationTest, AFoundInstallationBecomesTheProgramFolderAndDriveC) {
    testsupport::WriteFile(dir_.file("user/MIRANTEX.INI"), "");
    EXPECT_EQ(platform::SelectInstallation({dir_.file("none"), dir_.file("user")}), dir_.file("user"));
    // The chosen folder is stored without a trailing slash, while ProgramFolder adds one.
    EXPECT_EQ(Variable(), dir_.file("user"));
    EXPECT_EQ(platform::ProgramFolder(), dir_.file("user") + "/");
    EXPECT_EQ(platform::DriveFolder('C'), dir_.file("user") + "/drive_c");
}

TEST_F(SelectInstallationTest, TheVariableWinsEvenWithoutTheFile) {
    testsupport::WriteFile(dir_.file("user/MIRANTEX.INI"), "");
    ScopedEnv named("MIRANTEX_INSTALLATION", dir_.file("named") + "/");
    // The program then reports MIRANTEX.INI missing in the folder named.
    EXPECT_EQ(platform::SelectInstallation({dir_.file("user")}), dir_.file("named"));
    EXPECT_EQ(Variable(), dir_.file("named") + "/");
}

TEST_F(SelectInstallationTest, NothingFoundLeavesTheVariableUnset) {
    EXPECT_EQ(platform::SelectInstallation({dir_.file("none")}), std::nullopt);
    EXPECT_EQ(Variable(), std::nullopt);
}

TEST_F(SelectInstallationTest, TheExecutablesOwnFolderKeepsDriveCWhereItWas) {
    // A program beside its MIRANTEX.INI (a build tree, the demo) works as it
    // always did: its folder is the program folder without the variable.
    const std::string own = platform::ExecutableFolder();
    // ExecutableFolder ends in "/", so dropping the last character gives the same form as the
    // other candidates.
    const std::string ownWithoutSlash = own.substr(0, own.size() - 1);
    const bool hadIni = std::filesystem::exists(own + "MIRANTEX.INI");
    // Skips rather than overwrite, and later delete, a MIRANTEX.INI that was already there.
    if (hadIni) GTEST_SKIP() << "the test folder already holds a MIRANTEX.INI";
    testsupport::WriteFile(own + "MIRANTEX.INI", "");
    const auto selected = platform::SelectInstallation({ownWithoutSlash, dir_.file("user")});
    // Removed right after the call and before any check, so a failing expectation still leaves the
    // folder as it was.
    std::filesystem::remove(own + "MIRANTEX.INI");
    EXPECT_EQ(selected, ownWithoutSlash);
    // Selecting the executable's own folder leaves MIRANTEX_INSTALLATION unset.
    EXPECT_EQ(Variable(), std::nullopt);
}

}  // namespace
