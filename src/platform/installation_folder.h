#pragma once
// Where an installed program finds its installation: the folder holding
// MIRANTEX.INI, the dados folder and drive C. The programs live under /usr,
// the installations in a user's data folder or in one folder for the whole
// machine.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The configuration file whose presence makes a folder an installation.
inline constexpr const char* kInstallationMarker = "MIRANTEX.INI";
// The installation shared by every account of the machine.
inline constexpr const char* kMachineInstallationFolder = "/srv/mirantex";

// ${XDG_DATA_HOME:-$HOME/.local/share}/mirantex, without a trailing "/";
// nothing when neither variable nor the account's home is known. Its drive_c
// folder is drive C's default folder.
std::optional<std::string> UserInstallationFolder();

// The folders looked at, in order: the executable's own folder (a build tree
// or a folder the program was copied into), the user's installation folder,
// the machine's.
std::vector<std::string> DefaultInstallationCandidates();

// The first candidate that holds MIRANTEX.INI (returned without a trailing
// "/"), or nothing.
std::optional<std::string> FindInstallation(const std::vector<std::string>& candidates);

// The installation this process works on: $MIRANTEX_INSTALLATION when set
// (as it is, even without MIRANTEX.INI, so the program reports that file
// missing there); otherwise the installation found among the candidates.
// One found elsewhere than in the executable's own folder is put into
// $MIRANTEX_INSTALLATION, so that the program folder and drive C follow it,
// in this process and in the program it starts; the executable's own folder
// is the program folder anyway and keeps drive C where it always was.
std::optional<std::string> SelectInstallation(const std::vector<std::string>& candidates);

}  // namespace platform
