/*
 * Tests how Windows-style paths map to local folders and how the program folder is found, both
 * driven by environment variables. Each MappingCase names an environment, a Windows path and the
 * expected result. Environment sets all five variables for one case and restores them afterwards,
 * so no case leaks into the next. ProgramFolderTest reads the program folder when it is
 * constructed and puts it back in its destructor, so a test that overrides it with
 * SetProgramFolderForTesting leaves later tests unaffected.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/tempdir.h"

namespace {

using testsupport::ScopedEnv;

// Every variable the drive mapping reads, set for one case and restored after.
struct DriveEnvironment {
    const char* driveC;        // nullptr = unset
    const char* driveD;        // nullptr = unset
    const char* xdgDataHome;   // nullptr = unset
    const char* home;
    const char* installation = nullptr;  // MIRANTEX_INSTALLATION; nullptr = unset
};

class Environment {
public:
    // A null field becomes an unset variable, not an empty one (the third ScopedEnv argument is
    // true). The cases tell the two apart only for drive D, where both give nullopt. HOME is
    // always set.
    explicit Environment(const DriveEnvironment& e)
        : c_("MIRANTEX_DRIVE_C", e.driveC ? e.driveC : "", e.driveC == nullptr),
          d_("MIRANTEX_DRIVE_D", e.driveD ? e.driveD : "", e.driveD == nullptr),
          xdg_("XDG_DATA_HOME", e.xdgDataHome ? e.xdgDataHome : "", e.xdgDataHome == nullptr),
          home_("HOME", e.home),
          installation_("MIRANTEX_INSTALLATION", e.installation ? e.installation : "", e.installation == nullptr) {}

private:
    // Members are restored in reverse order of construction when the case's Environment goes out
    // of scope.
    ScopedEnv c_, d_, xdg_, home_, installation_;
};

struct MappingCase {
    const char* name;
    DriveEnvironment environment;
    const char* windowsPath;
    std::optional<std::string> expected;
};

class MapWindowsPathTest : public testing::TestWithParam<MappingCase> {};

TEST_P(MapWindowsPathTest, MapsToTheDriveFolder) {
    const MappingCase& c = GetParam();
    Environment environment(c.environment);
    EXPECT_EQ(platform::MapWindowsPath(c.windowsPath), c.expected);
}

const DriveEnvironment kOnlyHome{nullptr, nullptr, nullptr, "/home/ana"};
const DriveEnvironment kXdg{nullptr, nullptr, "/data/xdg", "/home/ana"};
const DriveEnvironment kDriveC{"/srv/c/", nullptr, "/data/xdg", "/home/ana"};
const DriveEnvironment kDriveD{nullptr, "/mnt/d", nullptr, "/home/ana"};
const DriveEnvironment kEmptyDriveD{nullptr, "", nullptr, "/home/ana"};
// Only these last two environments set the installation folder; the others take the default
// nullptr.
const DriveEnvironment kInstallation{nullptr, nullptr, "/data/xdg", "/home/ana", "/srv/mirantex/"};
const DriveEnvironment kInstallationAndDriveC{"/srv/c", nullptr, nullptr, "/home/ana", "/srv/mirantex"};

// Traced through the table: with only HOME set, drive C is HOME/.local/share/mirantex/drive_c. The
// part after the drive is lowercased and its backslashes become slashes. XDG_DATA_HOME replaces
// HOME/.local/share. A drive variable replaces the whole drive folder, and its trailing slash is
// dropped. An installation folder holds drive_c inside it but yields to the drive C variable. A
// path with no drive keeps its case.
INSTANTIATE_TEST_SUITE_P(
    , MapWindowsPathTest,
    testing::Values(
        MappingCase{"TutorialUnderHomeDefault", kOnlyHome, "C:\\MIRANTEX\\TUTORIAL.BD",
                    "/home/ana/.local/share/mirantex/drive_c/mirantex/tutorial.bd"},
        MappingCase{"GeometryFileSharesTheFolder", kOnlyHome, "c:\\mirantex\\Tutorial.ini",
                    "/home/ana/.local/share/mirantex/drive_c/mirantex/tutorial.ini"},
        MappingCase{"XdgDataHomeWins", kXdg, "C:\\MIRANTEX\\TUTORIAL.BD",
                    "/data/xdg/mirantex/drive_c/mirantex/tutorial.bd"},
        MappingCase{"DriveCVariableWinsWithoutItsTrailingSlash", kDriveC, "c:\\mirantex\\CaminhoGDS.txt",
                    "/srv/c/mirantex/caminhogds.txt"},
        MappingCase{"DriveDFromItsVariable", kDriveD, "D:\\Client\\GDS32.DLL", "/mnt/d/client/gds32.dll"},
        MappingCase{"LowerCaseDriveLetter", kDriveD, "d:\\Client", "/mnt/d/client"},
        MappingCase{"DriveDWithoutVariable", kOnlyHome, "D:\\Client\\GDS32.DLL", std::nullopt},
        MappingCase{"DriveDWithEmptyVariable", kEmptyDriveD, "D:\\Client", std::nullopt},
        MappingCase{"BareDrive", kDriveD, "D:", "/mnt/d"},
        MappingCase{"NoDriveKeepsCase", kOnlyHome, "dados\\Fornec.txt", "dados/Fornec.txt"},
        MappingCase{"InstallationKeepsDriveCInside", kInstallation, "C:\\MIRANTEX\\TUTORIAL.BD",
                    "/srv/mirantex/drive_c/mirantex/tutorial.bd"},
        MappingCase{"DriveCVariableWinsOverInstallation", kInstallationAndDriveC, "C:\\MIRANTEX\\TUTORIAL.BD",
                    "/srv/c/mirantex/tutorial.bd"}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// Drive C has a default folder under HOME; another letter needs its own variable, and a non-letter
// never maps.
TEST(DriveFolder, ExistsOnlyForDriveCByDefault) {
    Environment environment(kOnlyHome);
    EXPECT_EQ(platform::DriveFolder('C'), "/home/ana/.local/share/mirantex/drive_c");
    EXPECT_EQ(platform::DriveFolder('c'), "/home/ana/.local/share/mirantex/drive_c");
    EXPECT_EQ(platform::DriveFolder('E'), std::nullopt);
    EXPECT_EQ(platform::DriveFolder('1'), std::nullopt);
}

TEST(HasDriveLetter, NeedsALetterAndAColon) {
    EXPECT_TRUE(platform::HasDriveLetter("C:\\MIRANTEX"));
    EXPECT_TRUE(platform::HasDriveLetter("d:"));
    EXPECT_FALSE(platform::HasDriveLetter("C"));
    EXPECT_FALSE(platform::HasDriveLetter("1:\\x"));
    EXPECT_FALSE(platform::HasDriveLetter("dados\\Fornec.txt"));
    // In these cases only a letter followed by a colon at the very start counts, so a colon
    // further along does not make a drive.
    EXPECT_FALSE(platform::HasDriveLetter("127.0.0.1:C:\\x"));
}

class ProgramFolderTest : public testing::Test {
protected:
    // Puts back the folder read at construction, undoing any override the test made.
    ~ProgramFolderTest() override { platform::SetProgramFolderForTesting(original_); }
    std::string original_ = platform::ProgramFolder();
};

TEST_F(ProgramFolderTest, IsTheExecutablesFolderWithATrailingSlash) {
    const std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
    // The test program itself lives in that folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "platform_tests")) << folder;
}

TEST_F(ProgramFolderTest, InstallationVariableNamesIt) {
    testsupport::TempDir dir;
    // Clearing the override makes ProgramFolder consult the environment again.
    platform::SetProgramFolderForTesting("");
    {
        ScopedEnv installation("MIRANTEX_INSTALLATION", dir.path());
        EXPECT_EQ(platform::ProgramFolder(), dir.path() + "/");
        EXPECT_EQ(platform::ProgramFile("dados\\Fornec.txt"), dir.path() + "/dados/Fornec.txt");
    }
    {
        // An empty installation variable counts as unset and falls back to the executable's
        // folder.
        ScopedEnv empty("MIRANTEX_INSTALLATION", "");
        EXPECT_EQ(platform::ProgramFolder(), platform::ExecutableFolder());
    }
    EXPECT_EQ(platform::ProgramFolder(), platform::ExecutableFolder());
}

TEST_F(ProgramFolderTest, ProgramFilesKeepTheirCase) {
    testsupport::TempDir dir;
    // A folder given without a trailing slash gets one added, and one given with a slash gets no
    // second one, as the next two checks show.
    platform::SetProgramFolderForTesting(dir.path());
    EXPECT_EQ(platform::ProgramFolder(), dir.path() + "/");
    EXPECT_EQ(platform::ProgramFile("dados\\Fornec.txt"), dir.path() + "/dados/Fornec.txt");
    platform::SetProgramFolderForTesting(dir.path() + "/");
    EXPECT_EQ(platform::ProgramFile("MIRANTEX.INI"), dir.path() + "/MIRANTEX.INI");
}

}  // namespace
