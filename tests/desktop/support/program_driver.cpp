/*
 * Drives the program under test by running one xdotool command per action, in the test desktop's
 * environment, against the registry window found at start. The constructor starts the program in
 * the installation folder with the desktop's variables, the installation's drive setting and Qt's
 * xcb platform; started has to succeed before click and title, which use the window id it stores.
 * A window counts as shown only once it is listed among the program's visible windows with a
 * matching title and is also the active one. Every wait polls, about every 50 ms, against a
 * deadline.
 */
#include "program_driver.h"

#include <algorithm>
#include <thread>

namespace desktop {

namespace {

// xdotool's own pause between keys; a typist is slower than this, so any
// focus change the program makes after a key has every chance to show.
const char* const kKeyDelayMs = "25";

// Text without a newline comes back whole, since find returns npos.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

ProgramDriver::ProgramDriver(const XDesktop& desktop, const DemoInstallation& installation) : desktop_(desktop) {
    environment_ = desktop.environment();
    // The desktop's variables come first, then the installation's, then the Qt platform.
    for (const auto& setting : installation.environment()) environment_.push_back(setting);
    environment_.push_back({"QT_QPA_PLATFORM", "xcb"});
    // process_ was default-built with pid -1, so the move assignment has nothing to stop first.
    process_ = Process({installation.program()}, environment_, installation.folder());
}

ProgramDriver::~ProgramDriver() { process_.stop(); }

std::string ProgramDriver::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // xdotool's exit status is ignored; only what it printed is returned, within RunCommand's
    // default 10 seconds.
    return RunCommand(argv, desktop_.environment());
}

std::vector<std::string> ProgramDriver::windowsTitled(const std::string& title) {
    // xdotool's name search also reports the registry window for other
    // titles, so each window's own title is checked here.
    std::vector<std::string> windows;
    // Searching by pid keeps the results to windows of the program's process.
    const std::string found =
        xdotool({"search", "--onlyvisible", "--pid", std::to_string(process_.pid()), "--name", title});
    size_t start = 0;
    while (start < found.size()) {
        // One window id per line; the last line may have no newline.
        const size_t end = std::min(found.find('\n', start), found.size());
        const std::string window = found.substr(start, end - start);
        // rfind(title, 0) == 0 is a prefix test: a window titled "Manual do MIRANTEX - Ajuda"
        // matches "Manual do MIRANTEX".
        if (!window.empty() && FirstLine(xdotool({"getwindowname", window})).rfind(title, 0) == 0)
            windows.push_back(window);
        start = end + 1;
    }
    return windows;
}

std::string ProgramDriver::waitForWindow(const std::string& title, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        // Keys go to the active window: a window just mapped is not yet
        // the one the window manager gave the keyboard to.
        const std::string active = FirstLine(xdotool({"getactivewindow"}));
        for (const std::string& window : windowsTitled(title))
            if (window == active) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline && process_.running());
    return "";
}

bool ProgramDriver::waitWindowGone(const std::string& title, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        // A program that has ended counts as having closed the window.
        if (!process_.running() || windowsTitled(title).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool ProgramDriver::started() {
    // The two leading spaces are part of the prefix, so only a title that starts with them
    // matches.
    window_ = waitForWindow("  Cadastro de Homeop", std::chrono::seconds(20));
    if (window_.empty()) {
        failure_ = "the registry window did not show";
        return false;
    }
    // --sync makes xdotool wait until the window manager has activated the window.
    xdotool({"windowactivate", "--sync", window_});
    return true;
}

std::string ProgramDriver::title() { return FirstLine(xdotool({"getwindowname", window_})); }

bool ProgramDriver::logIn(const std::string& name, const std::string& password) {
    // The identification panel opens with the keyboard in the name box,
    // which may hold a name already.
    settle();
    // Selecting whatever name is already there lets the typed name replace it.
    key("ctrl+a");
    type(name);
    key("Tab");
    type(password);
    key("Return");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        // A title that contains "Usu" is taken as the registry having opened for the user;
        // anything else keeps the loop polling for up to 15 seconds.
        if (title().find("Usu") != std::string::npos) {
            settle();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure_ = "log-in did not open the registry; title: " + title();
    return false;
}

void ProgramDriver::click(const Spot& spot, int button) {
    // With --window the coordinates are relative to the registry window; button 3 is the right
    // button.
    xdotool({"mousemove", "--window", window_, std::to_string(spot.x), std::to_string(spot.y), "click",
             std::to_string(button)});
}

void ProgramDriver::type(const std::string& text) { xdotool({"type", "--delay", kKeyDelayMs, "--", text}); }

void ProgramDriver::key(const std::string& keys) {
    std::vector<std::string> args{"key", "--delay", kKeyDelayMs};
    size_t start = 0;
    while (start < keys.size()) {
        // Keys are split on spaces into separate arguments, so "Down Return" becomes "Down" and
        // "Return"; runs of spaces add nothing, because end > start is checked.
        const size_t end = std::min(keys.find(' ', start), keys.size());
        if (end > start) args.push_back(keys.substr(start, end - start));
        start = end + 1;
    }
    xdotool(args);
}

// A fixed pause; nothing confirms that the program has handled the events.
void ProgramDriver::settle(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

bool ProgramDriver::closeRegistry() {
    click(spots::kClose);
    // Any exit status counts as the program having ended; -1 means it still ran after 15 seconds.
    return process_.waitExit(std::chrono::seconds(15)) != -1;
}

}  // namespace desktop
