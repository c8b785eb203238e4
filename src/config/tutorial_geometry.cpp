/*
 * Keeps the Manual window's place and size in a small text file, and fits it to the screen. One
 * table of labels and member pointers, kLines, drives both directions. ParseTutorialGeometry
 * splits the content into lines and hands each to ReadLine, which matches a label and converts the
 * value after it. TutorialGeometryText writes the same labels back with ThreeDigits values.
 * ReadOrCreateTutorialGeometry reports problems by throwing, while WriteTutorialGeometry returns
 * an error number that GeometryNotWrittenMessage can turn into text.
 */
#include "config/tutorial_geometry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/convert.h"
#include "platform/file_errors.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace config {

namespace {

constexpr std::size_t kLabelLength = 23;
constexpr std::size_t kValueOffset = kLabelLength + 1;  // after the label's blank

struct GeometryLine {
    const char* label;
    // A pointer to a member of TutorialGeometry, so reading and writing go through the same four
    // entries instead of one branch per value.
    int TutorialGeometry::*value;
};

// In the order the file holds them.
constexpr std::array<GeometryLine, 4> kLines = {{{"MARGEM SUPERIOR.......:", &TutorialGeometry::top},
                                                  {"MARGEM ESQUERDA.......:", &TutorialGeometry::left},
                                                  {"ALTURA................:", &TutorialGeometry::height},
                                                  {"LARGURA...............:", &TutorialGeometry::width}}};

// At least three digits, the sign in front of them.
std::string ThreeDigits(int value) {
    char text[16];
    // The magnitude is taken as long long so that negating -2147483648 cannot overflow; -7 gives
    // "-007" and 89 gives "089".
    std::snprintf(text, sizeof text, value < 0 ? "-%03lld" : "%03lld",
                  value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    return text;
}

void ReadLine(std::string_view line, TutorialGeometry& geometry) {
    // A line shorter than a label can hold none of them and is ignored.
    if (line.size() < kLabelLength) return;
    for (const GeometryLine& known : kLines) {
        if (line.substr(0, kLabelLength) != known.label) continue;
        try {
            // The value is everything from the 25th character on; a line holding only the label
            // and its blank passes an empty string to the conversion.
            geometry.*known.value = platform::StrToInt(line.size() > kValueOffset ? line.substr(kValueOffset) : "");
        } catch (const platform::EConvertError& e) {
            // Which value of which file: the conversion alone says neither.
            std::string name = known.label;
            // Drops the trailing dots and colon, so "ALTURA................:" becomes "ALTURA" in
            // the message.
            name.erase(name.find_last_not_of(".:") + 1);
            throw platform::EConvertError(std::string(e.what()) + "\r\r" +
                                          platform::Latin1("Valor inválido em \"" + name + "\" do arquivo ") +
                                          kTutorialGeometryFile + ".");
        }
        // Labels are distinct, so the first match ends the search; a later line with the same
        // label overwrites this value.
        return;
    }
}

std::optional<std::string> GeometryPath() { return platform::MapWindowsPath(kTutorialGeometryFile); }

}  // namespace

std::string TutorialGeometryText(const TutorialGeometry& geometry) {
    std::string text = "POSICAO E FORMATO DO TUTORIAL\r\n";
    text += std::string(29, '=') + "\r\n";
    for (const GeometryLine& line : kLines)
        text += std::string(line.label) + " " + ThreeDigits(geometry.*line.value) + "\r\n";
    return text;
}

TutorialGeometry FitTutorialGeometry(const TutorialGeometry& geometry, const ScreenArea& area) {
    // Without this guard a zero-sized area would clamp every size to zero.
    if (area.width <= 0 || area.height <= 0) return geometry;
    // Wide arithmetic: the area's far edge and the values themselves may be
    // at the ends of the int range.
    const auto fit = [](long long start, long long size, long long areaStart, long long areaSize, int minimum,
                        int& fittedStart, int& fittedSize) {
        // The lower bound never exceeds the upper: width 100 in a 1024-wide area becomes 250, but
        // in a 200-wide area it becomes 200.
        size = std::clamp(size, std::min<long long>(minimum, areaSize), areaSize);
        // The size is at most the area's, so the upper bound is never below areaStart; left 2000
        // with width 513 in area 0..1024 becomes 511.
        start = std::clamp(start, areaStart, areaStart + areaSize - size);
        fittedStart = static_cast<int>(start);
        fittedSize = static_cast<int>(size);
    };
    TutorialGeometry fitted;
    fit(geometry.left, geometry.width, area.left, area.width, kTutorialMinimumWidth, fitted.left, fitted.width);
    fit(geometry.top, geometry.height, area.top, area.height, kTutorialMinimumHeight, fitted.top, fitted.height);
    return fitted;
}

TutorialGeometry ParseTutorialGeometry(std::string_view text) {
    TutorialGeometry geometry;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        ReadLine(text.substr(start, end - start), geometry);
        // CR LF is one line ending; so are CR and LF alone.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return geometry;
}

TutorialGeometry ReadOrCreateTutorialGeometry() {
    const std::optional<std::string> path = GeometryPath();
    if (!path) throw platform::FileError(ENOENT, kTutorialGeometryFile);
    std::error_code statusError;
    const auto status = std::filesystem::status(*path, statusError);
    // Checked before statusError so that a missing file is created with the defaults rather than
    // reported as an error.
    if (status.type() == std::filesystem::file_type::not_found) {
        const TutorialGeometry defaults;
        if (const int error = WriteTutorialGeometry(defaults))
            throw platform::FileError(error, *path, platform::FileAction::Create);
        return defaults;
    }
    if (statusError) throw platform::FileError(statusError.value(), *path);
    if (std::filesystem::is_directory(status)) throw platform::FileError(EISDIR, *path);

    // Cleared so that an errno left by earlier calls is not reported as this failure.
    errno = 0;
    std::ifstream in(*path, std::ios::binary);
    // EIO stands in when the stream fails without setting errno.
    if (!in) throw platform::FileError(errno ? errno : EIO, *path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw platform::FileError(errno ? errno : EIO, *path);
    return ParseTutorialGeometry(text);
}

int WriteTutorialGeometry(const TutorialGeometry& geometry) {
    const std::optional<std::string> path = GeometryPath();
    if (!path) return ENOENT;
    const std::string text = TutorialGeometryText(geometry);
    errno = 0;
    std::FILE* file = std::fopen(path->c_str(), "wb");
    if (!file) return errno ? errno : EIO;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Taken before fclose, which may change errno.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return writeError ? writeError : EIO;
    if (!closed) return errno ? errno : EIO;
    return 0;
}

std::string GeometryNotWrittenMessage(int errorNumber) {
    std::string reason;
    switch (errorNumber) {
        case ENOENT:
        // Both numbers arise when a folder on the path is missing, as when c:\mirantex does not
        // exist.
        case ENOTDIR: reason = "a pasta c:\\mirantex não existe"; break;
        case EACCES:
        case EPERM: reason = "não há permissão para gravar nele"; break;
        case EROFS: reason = "o disco está protegido contra gravação"; break;
        case ENOSPC:
        case EDQUOT: reason = "o disco está cheio"; break;
        case EISDIR: reason = "existe uma pasta com esse nome"; break;
        default: reason = "erro " + std::to_string(errorNumber) + " do sistema"; break;
    }
    // The two sentences are joined by a CR, as in the other messages.
    return platform::Latin1("Não foi possível gravar o arquivo " + std::string(kTutorialGeometryFile) + " (" + reason +
                            ")." + "\r" + "A posição e o tamanho do Manual não foram guardados.");
}

}  // namespace config
