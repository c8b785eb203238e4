#pragma once
// A desktop of its own for the tests: an X server (Xvfb) on a free display
// with a window manager (openbox), as a user's session has one. Windows are
// then framed, placed and given the focus the way a real desktop does it.
#include <string>

#include "process.h"

namespace desktop {

class XDesktop {
public:
    // Starts both; `reason` says what failed when the desktop could not be had.
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool ready() const { return ready_; }
    const std::string& failure() const { return failure_; }
    // ":N"
    const std::string& display() const { return display_; }
    // DISPLAY set for the tools and programs started on this desktop.
    Environment environment() const { return {{"DISPLAY", display_}}; }
    // The whole screen as a PNG file (empty when that failed).
    bool screenshot(const std::string& file) const;

private:
    Process server_;
    Process windowManager_;
    std::string display_;
    std::string failure_;
    bool ready_ = false;
};

// Whether the programs the desktop needs are installed.
bool DesktopToolsInstalled(std::string& missing);

}  // namespace desktop
