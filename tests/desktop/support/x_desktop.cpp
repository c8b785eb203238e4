/*
 * Starts the shared test desktop: it checks that the X tools are on PATH, starts Xvfb on a display
 * number the server picks, then openbox on that display, and sets ready_ only once the window
 * manager has announced itself on the root window. A failed step sets failure_ and returns with
 * ready_ false; whatever was already started stays owned by the object until it goes. The
 * destructor stops openbox before the server it runs on.
 */
#include "x_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace desktop {

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // With no PATH set, /usr/bin and /bin are searched.
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty entries are skipped, so "/a::/b" checks only /a and /b.
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Xvfb writes the display number it took to this pipe once it accepts clients.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        // poll waits at most 100 ms, so the deadline is checked again even when nothing arrives;
        // the number is read one byte at a time up to the newline.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        // End of file, when Xvfb exited or closed the pipe, or a read error gives "".
        if (n <= 0) break;
        if (c == '\n') return number;
        number += c;
    }
    return "";
}

}  // namespace

bool DesktopToolsInstalled(std::string& missing) {
    missing.clear();
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "import"})
        if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing.empty();
}

XDesktop::XDesktop() {
    std::string missing;
    if (!DesktopToolsInstalled(missing)) {
        failure_ = "not installed: " + missing;
        return;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure_ = "pipe failed";
        return;
    }
    // -displayfd makes Xvfb pick a free display and write its number to that descriptor; -noreset
    // keeps the server from resetting when its last client disconnects.
    server_ = Process({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                       "tcp", "-noreset"});
    ::close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    ::close(pipeFds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start";
        return;
    }
    // The number read becomes the display name, for example "1" becomes ":1".
    display_ = ":" + number;
    windowManager_ = Process({"openbox", "--sm-disable"}, environment());
    // openbox is ready once it has claimed the root window as a manager.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string check =
            RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, environment(), nullptr, std::chrono::seconds(5));
        // xprop prints a "window id" only once the property exists on the root window.
        if (check.find("window id") != std::string::npos) {
            ready_ = true;
            return;
        }
        // An openbox that has exited ends the wait early.
        if (!windowManager_.running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure_ = "openbox did not start on " + display_;
}

XDesktop::~XDesktop() {
    windowManager_.stop();
    server_.stop();
}

bool XDesktop::screenshot(const std::string& file) const {
    // The folder is made first because import writes only the file; status 0 means the screenshot
    // was written.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    int status = -1;
    RunCommand({"import", "-window", "root", file}, environment(), &status, std::chrono::seconds(10));
    return status == 0;
}

}  // namespace desktop
