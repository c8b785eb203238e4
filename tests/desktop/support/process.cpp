/*
 * Starts child processes with fork and execvp, either in the background behind a movable Process
 * handle or to the end with RunCommand, which gathers the child's standard output. Both run
 * ExecChild in the child, which sets the environment, changes folder and execs; exit status 126
 * means the chdir failed and 127 means the exec failed. Process reaps its child by polling waitpid
 * without blocking, then keeps the exit status and sets pid_ to -1, so the status can be read
 * again. stop signals the child's whole process group.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace desktop {

namespace {

// Each entry overwrites an inherited variable of that name; _exit skips the parent's atexit
// handlers and its copied stdio buffers.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const Environment& env, const std::string& folder) {
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    // execvp takes char* const[]; the strings outlive the call because exec either replaces the
    // process or _exit follows.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const Environment& env, const std::string& folder) {
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed for " + argv.at(0));
    if (pid_ == 0) {
        // Its own process group, so that stopping it stops what it started.
        ::setpgid(0, 0);
        ExecChild(argv, env, folder);
    }
}

Process::~Process() { stop(); }

// The moved-from handle gets pid -1, so its destructor's stop does nothing.
Process::Process(Process&& other) noexcept : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child this handle owned is stopped before it takes the other one's.
        stop();
        pid_ = std::exchange(other.pid_, -1);
        status_ = other.status_;
    }
    return *this;
}

// A zero limit means a single waitpid check; the pid_ test covers a handle that never started,
// whose waitExit returns the kept -1.
bool Process::running() { return waitExit(std::chrono::milliseconds(0)) == -1 && pid_ > 0; }

int Process::waitExit(std::chrono::milliseconds limit) {
    // Already reaped or never started: the kept status, -1 when no child was ever started.
    if (pid_ <= 0) return status_;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A child ended by a signal maps to 128 plus its number, so SIGKILL (9) gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
            return status_;
        }
        // With a zero limit the deadline has already passed after the first check.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Process::stop() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    if (waitExit(std::chrono::seconds(3)) != -1) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    waitExit(std::chrono::seconds(3));
}

std::string RunCommand(const std::vector<std::string>& argv, const Environment& env, int* status,
                       std::chrono::milliseconds limit) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the executed program; dup2 gives standard output a
    // copy without that flag, so only it survives.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed for " + argv.at(0));
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ExecChild(argv, env, "");
    }
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int result = -1;
    for (;;) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) == pid) {
            while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
            result = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        // Only the child's own pid is killed here, and result stays -1.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(out[0]);
    if (status) *status = result;
    return text;
}

}  // namespace desktop
