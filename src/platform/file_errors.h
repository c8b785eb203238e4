#pragma once
// The input/output error for a failed file operation, said in Portuguese
// with the file it is about, ready to be shown with its text.
#include <string>

#include "platform/errors.h"

namespace platform {

// What was being done to the file, for the message.
enum class FileAction { Read, Create };

// "Não foi possível ler o arquivo "<path>": <reason>." (or "criar"), the
// reason from FileFailureReason; Latin-1.
EInOutError FileError(int errorNumber, const std::string& path, FileAction action = FileAction::Read);

// The same sentence for any operation, in UTF-8 for a terminal:
// "Não foi possível <doing> "<path>": <reason>." (doing: "criar a pasta",
// "gravar o arquivo", ...; path as given, UTF-8).
std::string FileFailureText(const std::string& doing, int errorNumber, const std::string& path);

// Why an operation on the file at `path` failed, in Portuguese (Latin-1),
// said so that whoever installs the program can put it right: a missing
// folder is named, a refused permission said as such. A reason without a
// text of its own is given by its number.
std::string FileFailureReason(int errorNumber, const std::string& path);

}  // namespace platform
