#pragma once
// The real program on the test desktop, driven the way a user drives it: the
// pointer moved and clicked and keys typed through the X server (XTest, by
// xdotool), so focus, activation and event timing are the window system's.
#include <chrono>
#include <string>
#include <vector>

#include "demo_installation.h"
#include "process.h"
#include "x_desktop.h"

namespace desktop {

// A place to click in the registry window, in the window's own coordinates:
// inside the control of that name, away from its edges.
struct Spot {
    const char* control;
    int x;
    int y;
};

// Spots of the record panel and its overlay panels, as the window lays them out.
namespace spots {
inline constexpr Spot kDescription{"DBEdit1", 540, 61};            // right end of "Descrição"
inline constexpr Spot kAbbreviation{"DBEdit3", 440, 89};           // "Descr. Abrev/Format"
inline constexpr Spot kSupplier{"DBEditFornecedor", 440, 117};     // "Fornecedor padrão"
inline constexpr Spot kBoxOrDrawer{"DBEdit4", 280, 229};           // "Caixa/Gaveta", right end
inline constexpr Spot kGridD{"DBGridHDH", 200, 380};               // empty rows of the D grid
inline constexpr Spot kNavigatorInsert{"DBNavigator1:+", 116, 22};
inline constexpr Spot kNavigatorPost{"DBNavigator1:post", 188, 22};
inline constexpr Spot kSearch{"BotPesqcomp", 314, 22};
inline constexpr Spot kSynonyms{"botsinonimos", 420, 22};
inline constexpr Spot kTechnicalSheet{"BotFichaTec", 632, 22};
inline constexpr Spot kClose{"BotFecharComp", 738, 22};
inline constexpr Spot kCloseSynonyms{"BotFechSinon", 117, 334};
}  // namespace spots

class ProgramDriver {
public:
    ProgramDriver(const XDesktop& desktop, const DemoInstallation& installation);
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // Waits for the registry window; false (with `failure()` set) when it
    // did not show.
    bool started();
    // Types the name and password into the identification panel and waits
    // for the title that names the user.
    bool logIn(const std::string& name, const std::string& password);

    void click(const Spot& spot, int button = 1);
    // Text typed on the keyboard (UTF-8), to whichever control has the focus.
    void type(const std::string& text);
    // Key names as xdotool knows them: "Return", "Escape", "Insert", "ctrl+a".
    void key(const std::string& keys);

    // The window whose title starts with `title`, shown by the program;
    // "" when none showed within `limit`.
    std::string waitForWindow(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // True once no window of the program has that title (within `limit`).
    bool waitWindowGone(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(10));
    std::string title();
    // Presses "&Fechar" and waits for the program to end.
    bool closeRegistry();
    bool running() { return process_.running(); }
    // Lets the program handle what it has been sent so far.
    void settle(std::chrono::milliseconds pause = std::chrono::milliseconds(300));

    const std::string& failure() const { return failure_; }

private:
    std::string xdotool(const std::vector<std::string>& args);
    // The program's shown windows whose title starts with `title`.
    std::vector<std::string> windowsTitled(const std::string& title);

    const XDesktop& desktop_;
    Environment environment_;
    Process process_;
    std::string window_;
    std::string failure_;
};

}  // namespace desktop
