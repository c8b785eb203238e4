/*
 * Tests that resolve the database client library from a location file and build the main database
 * address. Each parameterized case points MIRANTEX_DRIVE_C at a fresh temporary folder, optionally
 * writes mirantex/caminhogds.txt there, and compares the result of
 * config::ClientLibraryFromLocationFile with the expected path.
 */
#include "config/database_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/errors.h"
#include "support/tempdir.h"

namespace {

struct LocationCase {
    const char* name;
    std::optional<std::string> file;  // nothing: no location file at all
    std::string expected;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const LocationCase& c) { return out << c.name; }

// A folder name of the given length whose last character is not a backslash.
std::string Folder(std::size_t length) {
    // Worked example: Folder(5) starts from the three characters of "D:\", then appends 'd' and
    // 'e' (size 3 and 4 modulo 26), giving "D:\de".
    std::string folder = "D:\\";
    while (folder.size() < length) folder += static_cast<char>('a' + folder.size() % 26);
    return folder.substr(0, length);
}

// driveC_ is declared before env_, so the folder exists when env_ reads its path, and the variable
// is restored before the folder is removed.
class ClientLibraryTest : public testing::TestWithParam<LocationCase> {
protected:
    testsupport::TempDir driveC_;
    testsupport::ScopedEnv env_{"MIRANTEX_DRIVE_C", driveC_.path()};
};

TEST_P(ClientLibraryTest, ComesFromTheFirstLine) {
    const LocationCase& c = GetParam();
    // Everything after the drive is kept in lower case on this side.
    if (c.file) testsupport::WriteFile(driveC_.file("mirantex/caminhogds.txt"), *c.file);
    EXPECT_EQ(config::ClientLibraryFromLocationFile(), c.expected);
}

// The name generator turns each case's name into the test name, so the names must stay unique and
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    , ClientLibraryTest,
    testing::Values(
        LocationCase{"NoFile", std::nullopt, "gds32.dll"},
        LocationCase{"EmptyFile", "", "gds32.dll"},
        LocationCase{"EmptyFirstLine", "\r\nD:\\Client\r\n", "gds32.dll"},
        LocationCase{"FolderWithoutBackslash", "D:\\Client\r\n", "D:\\Client\\GDS32.DLL"},
        LocationCase{"FolderWithBackslash", "D:\\Client\\\r\n", "D:\\Client\\GDS32.DLL"},
        LocationCase{"LineFeedOnly", "D:\\Client\n", "D:\\Client\\GDS32.DLL"},
        LocationCase{"NoLineEnding", "D:\\Client", "D:\\Client\\GDS32.DLL"},
        LocationCase{"LaterLinesIgnored", "D:\\Client\r\nE:\\Other\r\n", "D:\\Client\\GDS32.DLL"},
        LocationCase{"BlanksKeptAsTheyStand", "  D:\\Client  \r\n", "  D:\\Client  \\GDS32.DLL"},
        LocationCase{"OnlyTheFirst100CharactersOfALongLine", Folder(130) + "\r\n", Folder(100) + "\\GDS32.DLL"},
        LocationCase{"BackslashAfterPosition100IsCutOff", Folder(100) + "\\\r\n", Folder(100) + "\\GDS32.DLL"},
        LocationCase{"Exactly100WithBackslash", Folder(99) + "\\\r\n", Folder(99) + "\\GDS32.DLL"},
        // No room for the separator within 100 characters: it is appended
        // anyway, so the folder still names the library's folder.
        LocationCase{"Exactly100WithoutBackslash", Folder(100) + "\r\n", Folder(100) + "\\GDS32.DLL"}),
    [](const testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

TEST(ClientLibrary, FileThatCannotBeReadThrows) {
    testsupport::TempDir driveC;
    testsupport::ScopedEnv env("MIRANTEX_DRIVE_C", driveC.path());
    // Writing a file inside caminhogds.txt makes that path a directory, so reading it as a file
    // fails.
    testsupport::WriteFile(driveC.file("mirantex/caminhogds.txt/inside"), "");
    EXPECT_THROW(config::ClientLibraryFromLocationFile(), platform::EInOutError);
}

TEST(MainDatabaseLocation, IsTheServerAddressBeforeTheDatabasePath) {
    EXPECT_EQ(config::MainDatabaseLocation("192.168.0.10"), "192.168.0.10:C:\\mirantex\\dados\\mirantex.bd");
    EXPECT_EQ(config::MainDatabaseLocation(""), ":C:\\mirantex\\dados\\mirantex.bd");
    const std::string longest(60, 's');
    // 60 address characters, one colon and the 29-character database path make 90.
    EXPECT_EQ(config::MainDatabaseLocation(longest).size(), 90u);
}

}  // namespace
