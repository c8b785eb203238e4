#pragma once
#include <string>

namespace testsupport {

// The process holds the file open (a program that has attached a database
// holds its file): read from /proc/PID/fd.
bool HasFileOpen(long pid, const std::string& file);

}  // namespace testsupport
