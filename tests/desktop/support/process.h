#pragma once
// Child processes for the desktop tests: the X server, the window manager,
// the program under test and the X tools that drive it.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A process started in the background; ended (TERM, then KILL) when the
// object goes unless it has already exited.
class Process {
public:
    Process() = default;
    Process(const std::vector<std::string>& argv, const Environment& env = {}, const std::string& folder = "");
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // True while the process has not exited.
    bool running();
    // Waits at most `limit` for the process to exit; its exit status, or -1
    // when it is still running.
    int waitExit(std::chrono::milliseconds limit);
    // TERM, a short grace, then KILL.
    void stop();

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a command to its end (at most `limit`) and returns its standard
// output; `status` gets the exit status (-1 when it had to be killed).
std::string RunCommand(const std::vector<std::string>& argv, const Environment& env, int* status = nullptr,
                       std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace desktop
