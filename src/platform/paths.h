#pragma once
// Where the program's files are. Fixed Windows paths of the suite ("C:\..")
// live under a folder that stands for the drive; paths under the program
// folder keep their case.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The environment variable that names the installation folder of an
// installed program (set by the launcher and by cadhomeo-admin).
inline constexpr const char* kInstallationVariable = "MIRANTEX_INSTALLATION";

// The program folder, ending in "/": the folder named by
// $MIRANTEX_INSTALLATION when it is set, else the directory of the running
// executable (/proc/self/exe).
std::string ProgramFolder();
// The directory of the running executable itself, ending in "/".
std::string ExecutableFolder();
// Tests and the admin command may point the program folder elsewhere; an
// empty folder lets the rules above decide again.
void SetProgramFolderForTesting(const std::string& folder);

// True when the text starts with a drive letter and a colon ("C:\..", "d:").
bool HasDriveLetter(std::string_view path);

// The folder that stands for drive X: drive C is $MIRANTEX_DRIVE_C when set,
// else $MIRANTEX_INSTALLATION/drive_c when that is set, else
// ${XDG_DATA_HOME:-$HOME/.local/share}/mirantex/drive_c; another drive X
// is $MIRANTEX_DRIVE_X (nothing when unset). No trailing "/".
std::optional<std::string> DriveFolder(char driveLetter);

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share (the home
// from the account when HOME is unset), without a trailing "/"; nothing when
// no home is known.
std::optional<std::string> DataHomeFolder();

// "C:\MIRANTEX\TUTORIAL.BD" -> "<drive C folder>/mirantex/tutorial.bd": the
// rest of the path lower-cased, backslashes become "/". Empty optional when
// the drive has no folder. A path without a drive letter is returned with
// backslashes turned into "/" and its case kept.
std::optional<std::string> MapWindowsPath(std::string_view path);

// A path under the program folder ("dados\Fornec.txt" -> "<folder>dados/Fornec.txt").
std::string ProgramFile(std::string_view relativeWindowsPath);

}  // namespace platform
