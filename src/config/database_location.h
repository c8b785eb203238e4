#pragma once
// Where the databases and the database client library are. The suite keeps
// both as Windows paths; platform::MapWindowsPath turns them into files here.
#include <cstddef>
#include <string>

namespace config {

// The small file whose first line names the folder of the client library.
inline constexpr const char* kLocationFilePath = "c:\\mirantex\\CaminhoGDS.txt";
// The client library used when that file says nothing.
inline constexpr const char* kDefaultClientLibrary = "gds32.dll";
// The file name appended to the folder from the location file.
inline constexpr const char* kClientLibraryFileName = "GDS32.DLL";
// The tutorial database: a local path with no server part, never changed.
inline constexpr const char* kTutorialDatabaseLocation = "C:\\MIRANTEX\\TUTORIAL.BD";
// The main database's path on the server, after the server address.
inline constexpr const char* kMainDatabasePath = ":C:\\mirantex\\dados\\mirantex.bd";
// At most this many characters of the location file's first line are used.
inline constexpr std::size_t kLocationLineLimit = 100;

// The client library named by the location file: its first line (at most 100
// characters, as they stand) as a folder, a backslash when it lacks one, then
// "GDS32.DLL". "gds32.dll" when the file is missing or its first line is
// empty. Throws platform::EInOutError when the file exists but cannot be read.
std::string ClientLibraryFromLocationFile();

// The same rule on a file given by its path on this machine (for tests and
// the admin command).
std::string ClientLibraryFromLocationFileAt(const std::string& path);

// The server address followed by ":C:\mirantex\dados\mirantex.bd"; an empty
// address leaves the location beginning with the colon.
std::string MainDatabaseLocation(const std::string& serverAddress);

}  // namespace config
