#pragma once
// Where the program's files are. Fixed Windows paths of the suite ("C:\..")
// live under a folder that stands for the drive; paths under the program
// folder keep their case.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The directory of the running executable (/proc/self/exe), ending in "/".
std::string ProgramFolder();
// Tests and the admin command may point the program folder elsewhere.
void SetProgramFolderForTesting(const std::string& folder);

// True when the text starts with a drive letter and a colon ("C:\..", "d:").
bool HasDriveLetter(std::string_view path);

// The folder that stands for drive X: drive C is $MIRANTEX_DRIVE_C when set,
// else ${XDG_DATA_HOME:-$HOME/.local/share}/mirantex/drive_c; another drive X
// is $MIRANTEX_DRIVE_X (nothing when unset). No trailing "/".
std::optional<std::string> DriveFolder(char driveLetter);

// "C:\MIRANTEX\TUTORIAL.BD" -> "<drive C folder>/mirantex/tutorial.bd": the
// rest of the path lower-cased, backslashes become "/". Empty optional when
// the drive has no folder. A path without a drive letter is returned with
// backslashes turned into "/" and its case kept.
std::optional<std::string> MapWindowsPath(std::string_view path);

// A path under the program folder ("dados\Fornec.txt" -> "<folder>dados/Fornec.txt").
std::string ProgramFile(std::string_view relativeWindowsPath);

}  // namespace platform
