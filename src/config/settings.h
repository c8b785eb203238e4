#pragma once
// The installation's settings, read once at start from MIRANTEX.INI in the
// program folder. The file is written by another program of the suite as
// fixed-position lines: a 48-character label, one separator, then the value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace config {

enum class SettingKind { Text, Integer };

struct SettingLabel {
    const char* label;   // exactly 48 characters, dots and final colon included
    SettingKind kind;
    std::size_t width;   // longest text kept (Text only)
};

inline constexpr int kSettingCount = 131;
// A text setting without a width of its own keeps the whole value.
inline constexpr std::size_t kNoWidthLimit = std::numeric_limits<std::size_t>::max();

// Line layout, as 0-based offsets: label in 1-48, one ignored separator at
// 49, the value in 50-109.
inline constexpr std::size_t kLabelLength = 48;
inline constexpr std::size_t kValueOffset = 49;
inline constexpr std::size_t kValueLength = 60;

// The settings this program acts on, by their label number.
inline constexpr int kServerAddressSetting = 1;
inline constexpr int kScreenColourSetting = 6;
inline constexpr int kActivityLogSetting = 7;
inline constexpr int kValiditySourceSetting = 41;

inline constexpr const char* kConfigurationFileName = "MIRANTEX.INI";

// The known labels in the order they are looked for; label number n is
// element n - 1.
extern const std::array<SettingLabel, kSettingCount> kSettingLabels;

// The number (1..131) of a 48-character label, compared exactly and with
// letter case; 0 when it is none of them.
int FindSettingLabel(std::string_view label);

class Settings {
public:
    // Server name or address placed before the main database's path.
    const std::string& serverAddress() const { return text(kServerAddressSetting); }
    // Background of the registry window, a Windows colour value (0 = black).
    std::int32_t screenColour() const { return screenColour_; }
    // Where a compounded product's validity comes from.
    const std::string& validitySource() const { return text(kValiditySourceSetting); }

    // A text setting by its label number; std::out_of_range for the screen
    // colour or a number outside 1..131.
    const std::string& text(int number) const;
    // Any setting by its label number as text (the screen colour in decimal).
    std::string value(int number) const;

    // Stores a text setting cut to its width.
    void setText(int number, std::string_view value);
    void setScreenColour(std::int32_t colour) { screenColour_ = colour; }

private:
    std::array<std::string, kSettingCount> texts_;  // the screen colour's slot stays empty
    std::int32_t screenColour_ = 0;
};

// Removes spaces (only spaces: tabs stay) from both ends.
std::string TrimBlanks(std::string_view text);

// The second part of the message about a value that cannot be taken: the
// setting's name and the file, "Valor inválido na configuração "COR DE FUNDO
// DAS TELAS" do arquivo MIRANTEX.INI (<path>)." (Latin-1).
std::string BadSettingText(int number, const std::string& path);

// Reads the lines of a settings file into settings: each line whose first 48
// characters are a known label stores its trimmed value; for a repeated label
// the last line wins. A UTF-8 byte-order mark before the first line is
// skipped. A screen colour that is no whole number is shown with the
// conversion's text followed by BadSettingText; a file that cannot be opened
// or read is shown with the error's own text; either stops the reading there
// (settings on later lines keep what they had). True when the whole file was
// read.
bool ReadSettingsFile(const std::string& path, Settings& settings);

// Reads MIRANTEX.INI from the program folder. When the file is missing it
// shows the message that asks for the suite's set-up program and returns
// false; so it does when the file could not be read whole (the message of
// ReadSettingsFile has been shown). The caller then ends the program before
// any window is shown.
bool ReadConfigurationFile(Settings& settings);

}  // namespace config
