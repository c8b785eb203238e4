#pragma once
// The Manual window's place and size between uses: the small text file
// c:\mirantex\Tutorial.ini, six CR LF lines of which four carry a value,
// each after a 23-character label and one blank.
#include <string>
#include <string_view>

namespace config {

inline constexpr const char* kTutorialGeometryFile = "c:\\mirantex\\Tutorial.ini";

// Screen pixels: the window's top and left edges and its outer height and width.
struct TutorialGeometry {
    int top = 200;
    int left = 300;
    int height = 272;
    int width = 513;
    bool operator==(const TutorialGeometry&) const = default;
};

// Where a window may be: the screen's area free for windows, in pixels.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The smallest size the Manual is given: its page box and buttons stay
// usable (a screen smaller than this gives the screen's size).
inline constexpr int kTutorialMinimumWidth = 250;
inline constexpr int kTutorialMinimumHeight = 200;

// The geometry brought within the area: the size between the minimum and
// the area's, then the edges moved so the whole window lies inside it. Any
// value the file may hold (down to -2147483648, up to 2147483647) gives a
// window on the screen. An empty area changes nothing.
TutorialGeometry FitTutorialGeometry(const TutorialGeometry& geometry, const ScreenArea& area);

// The file's content: title, rule, then the four labelled values, each of at
// least three digits ("089", "-007").
std::string TutorialGeometryText(const TutorialGeometry& geometry);

// Reads the values from the file's content. Lines end at CR LF, LF or CR.
// A line whose first 23 characters are one of the labels gives that value
// from its 25th character on; the last such line of a label wins; a label
// that never occurs keeps its default; other lines are ignored. A value that
// is not an integer throws EConvertError ("'x' is not a valid integer value"
// followed by the value's name and the file: "Valor inválido em "ALTURA" do
// arquivo c:\mirantex\Tutorial.ini.").
TutorialGeometry ParseTutorialGeometry(std::string_view text);

// The geometry file on drive C. When it does not exist it is created with
// the defaults, which are returned. EInOutError when it cannot be read or
// created; EConvertError for a value that is not an integer.
TutorialGeometry ReadOrCreateTutorialGeometry();

// Rewrites the geometry file. Returns 0, or the system's error number when
// the file could not be written (its folder missing, no permission, a full
// disk): the caller tells the user and goes on.
[[nodiscard]] int WriteTutorialGeometry(const TutorialGeometry& geometry);

// What the user is told, in Portuguese, when the geometry could not be
// stored: which file (as the suite names it) and why. errorNumber is the
// system's error number.
std::string GeometryNotWrittenMessage(int errorNumber);

}  // namespace config
