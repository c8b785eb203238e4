/*
 * Checks how the settings file becomes a config::Settings. ReadSettingsFile compares the first 48
 * characters of each line with the 131 fixed labels, skips the 49th character and takes the value
 * from the 50th; it cuts that value to the setting's width and then trims spaces. The screen
 * colour setting is instead converted to a signed 32-bit number. A colour that cannot be converted
 * is shown as an error and ends the reading, so later lines stay unread. platform::MessageRecorder
 * collects what the code shows, and ReadConfigurationFile runs against a temporary program folder
 * set with SetProgramFolderForTesting.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/tempdir.h"

namespace {

using platform::MessageKind;

// The labels the program acts on, written out here as the suite writes them.
const std::string kServer = "IP DO SERVIDOR CENTRAL.........................:";
// FindSettingLabel gives these labels the numbers kServer 1, kColour 6, kLog 7 and kValidity 41.
// Each label is exactly 48 characters long.
const std::string kColour = "COR DE FUNDO DAS TELAS.........................:";
const std::string kLog = "LOG DE ATIVIDADES..............................:";
const std::string kValidity = "PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:";

// One line as the set-up program writes it: label, a blank, value, CR LF.
std::string Line(const std::string& label, const std::string& value) { return label + " " + value + "\r\n"; }

// One file's text and what ReadSettingsFile must leave in the four settings the suite looks at.
// The colour keeps the signed 32-bit value the setting holds.
struct ReadCase {
    const char* name;
    std::string file;
    std::string serverAddress;
    std::int32_t colour;
    std::string validitySource;
    std::string activityLog;
    std::vector<std::string> errors;  // shown as error messages, in order
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

class ReadSettingsFileTest : public testing::TestWithParam<ReadCase> {
protected:
    // Each parameterised case gets its own temporary folder, so files never mix between cases.
    testsupport::TempDir dir_;
};

TEST_P(ReadSettingsFileTest, StoresTheValuesOfKnownLabels) {
    const ReadCase& c = GetParam();
    const std::string path = dir_.file("MIRANTEX.INI");
    testsupport::WriteFile(path, c.file);

    // The recorder is built before the read, so it collects every message the read shows.
    platform::MessageRecorder recorder;
    config::Settings settings;
    const bool complete = config::ReadSettingsFile(path, settings);

    EXPECT_EQ(settings.serverAddress(), c.serverAddress);
    EXPECT_EQ(settings.screenColour(), c.colour);
    EXPECT_EQ(settings.validitySource(), c.validitySource);
    EXPECT_EQ(settings.text(config::kActivityLogSetting), c.activityLog);
    // A value that stops the reading is told with the setting and the file.
    std::vector<std::string> errors;
    // Only the colour setting can stop the reading. Each expected message is therefore the
    // conversion's own text, two carriage returns, then BadSettingText naming that setting and the
    // file's path.
    for (const std::string& error : c.errors)
        errors.push_back(error + "\r\r" + config::BadSettingText(config::kScreenColourSetting, path));
    EXPECT_EQ(recorder.texts(), errors);
    for (const auto& entry : recorder.shown) EXPECT_EQ(entry.kind, MessageKind::Error);
    // The read reports true exactly when it showed no error.
    EXPECT_EQ(complete, c.errors.empty());
}

// Seventy distinct characters, more than the widest value of 60, so a cut shows exactly which
// positions were kept.
const std::string k70 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_=+*/<>";

// Worked layout: the 48-character label fills positions 1 to 48, position 49 is a separator of any
// character, and the value starts at 50; a value written right after the label therefore loses its
// first letter. The cut to width comes before trimming, so two leading spaces plus k70 keep 58
// characters of k70. Only spaces are trimmed; tabs stay. The colour accepts a sign, or a $ with
// hexadecimal digits: $8000000F wraps to INT32_MIN + 15, while 2147483648 does not fit and stops
// the reading, keeping what was read before it.
INSTANTIATE_TEST_SUITE_P(
    , ReadSettingsFileTest,
    testing::Values(
        ReadCase{"ThreeSettings",
                 Line(kServer, "192.168.0.10") + Line(kColour, "16777215") + Line(kValidity, "Do Componente em dias"),
                 "192.168.0.10", 16777215, "Do Componente em dias", "", {}},
        ReadCase{"LinesInAnyOrderAmongUnknownOnes",
                 "\r\n" + Line(kValidity, "Da Forma Farmaceutica") + "short line\r\n" +
                     Line("OUTRO PROGRAMA.................................:", "x") + Line(kServer, "srv"),
                 "srv", 0, "Da Forma Farmaceutica", "", {}},
        ReadCase{"LabelInLowerCaseIsNotRecognised",
                 Line("ip do servidor central.........................:", "srv"), "", 0, "", "", {}},
        ReadCase{"LabelWithOneDotMoreIsNotRecognised",
                 "IP DO SERVIDOR CENTRAL..........................: srv\r\n", "", 0, "", "", {}},
        ReadCase{"LabelWithOneDotLessIsNotRecognised",
                 "IP DO SERVIDOR CENTRAL........................:  srv\r\n", "", 0, "", "", {}},
        ReadCase{"ValueFromPosition49LosesItsFirstCharacter", kServer + "servidor\r\n", "ervidor", 0, "", "", {}},
        ReadCase{"SeparatorIsAnyCharacter", kServer + "#servidor\r\n", "servidor", 0, "", "", {}},
        ReadCase{"BlanksAroundTheValueGo", Line(kServer, "   servidor     "), "servidor", 0, "", "", {}},
        ReadCase{"TabsStay", Line(kServer, "\tservidor \t "), "\tservidor \t", 0, "", "", {}},
        ReadCase{"OnlyBlanksGiveEmpty", Line(kServer, "      "), "", 0, "", "", {}},
        ReadCase{"LineEndingAtTheSeparator", kServer + " \r\n", "", 0, "", "", {}},
        ReadCase{"ValiditySourceCutTo30", Line(kValidity, "Da Forma Farmaceutica, nunca do componente"), "", 0,
                 "Da Forma Farmaceutica, nunca d", "", {}},
        ReadCase{"ServerAddressTakesPositions50To109", Line(kServer, k70), k70.substr(0, 60), 0, "", "", {}},
        ReadCase{"LeadingBlanksUseUpValuePositions", Line(kServer, "  " + k70), k70.substr(0, 58), 0, "", "", {}},
        ReadCase{"ActivityLogCutTo3", Line(kLog, "ATIVADO"), "", 0, "", "ATI", {}},
        ReadCase{"RepeatedLabelLastLineWins", Line(kServer, "primeiro") + Line(kServer, "segundo"), "segundo", 0,
                 "", "", {}},
        ReadCase{"LatinOneBytesKept", Line(kValidity, "Valida\xE7\xE3o"), "", 0, "Valida\xE7\xE3o", "", {}},
        ReadCase{"ByteOrderMarkBeforeTheFirstLineIsSkipped",
                 "\xEF\xBB\xBF" + Line(kServer, "192.168.0.10") + Line(kColour, "5"), "192.168.0.10", 5, "", "",
                 {}},
        ReadCase{"ByteOrderMarkBeforeALaterLineIsPartOfIt",
                 Line(kColour, "5") + "\xEF\xBB\xBF" + Line(kServer, "192.168.0.10"), "", 5, "", "", {}},
        ReadCase{"LineFeedOnly", kServer + " srv\n" + kColour + " 255\n", "srv", 255, "", "", {}},
        ReadCase{"LastLineWithoutEnding", Line(kColour, "1") + kServer + " srv", "srv", 1, "", "", {}},
        ReadCase{"HexadecimalColour", Line(kColour, "$00FF8000"), "", 0x00FF8000, "", "", {}},
        ReadCase{"LowerCaseHexadecimalColour", Line(kColour, "$ff"), "", 255, "", "", {}},
        ReadCase{"SystemColourInHexadecimalIsNegative", Line(kColour, "$8000000F"), "", INT32_MIN + 15, "", "",
                 {}},
        ReadCase{"NegativeColour", Line(kColour, "-16777201"), "", -16777201, "", "", {}},
        ReadCase{"ColourWithPlusSign", Line(kColour, "+42"), "", 42, "", "", {}},
        ReadCase{"MostNegativeColour", Line(kColour, "-2147483648"), "", INT32_MIN, "", "", {}},
        ReadCase{"MissingColourAndServerLines", Line(kValidity, "meses"), "", 0, "meses", "", {}},
        ReadCase{"ColourNotANumberStopsTheReading",
                 Line(kValidity, "Da Forma Farmaceutica") + Line(kColour, "abc") + Line(kServer, "srv") +
                     Line(kLog, "SIM"),
                 "", 0, "Da Forma Farmaceutica", "", {"'abc' is not a valid integer value"}},
        ReadCase{"EmptyColourStopsTheReading", Line(kColour, "   ") + Line(kServer, "srv"), "", 0, "", "",
                 {"'' is not a valid integer value"}},
        ReadCase{"ColourWithATabStopsTheReading", Line(kColour, "12\t") + Line(kServer, "srv"), "", 0, "", "",
                 {"'12\t' is not a valid integer value"}},
        ReadCase{"ColourBeyond32BitsStopsTheReading", Line(kColour, "2147483648"), "", 0, "", "",
                 {"'2147483648' is not a valid integer value"}},
        ReadCase{"ValidColourBeforeABadOneStays", Line(kColour, "7") + Line(kColour, "$") + Line(kColour, "9"), "",
                 7, "", "", {"'$' is not a valid integer value"}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// FindSettingLabel gives the 1-based number of an exact 48-character label, or 0 otherwise. As the
// last check shows, a label one character short is not found.
TEST(SettingLabels, AreThe131DistinctLabelsOf48Characters) {
    std::set<std::string> seen;
    for (const auto& label : config::kSettingLabels) {
        EXPECT_EQ(std::string(label.label).size(), 48u) << label.label;
        EXPECT_TRUE(seen.insert(label.label).second) << "twice: " << label.label;
    }
    EXPECT_EQ(seen.size(), 131u);
    EXPECT_EQ(config::FindSettingLabel(kServer), 1);
    EXPECT_EQ(config::FindSettingLabel(kColour), 6);
    EXPECT_EQ(config::FindSettingLabel(kLog), 7);
    EXPECT_EQ(config::FindSettingLabel("HABILITAR BOTAO \"REPETIR PEDIDO\"...............:"), 40);
    EXPECT_EQ(config::FindSettingLabel(kValidity), 41);
    EXPECT_EQ(config::FindSettingLabel("INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:"), 80);
    EXPECT_EQ(config::FindSettingLabel("VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:"), 131);
    EXPECT_EQ(config::FindSettingLabel(kServer.substr(0, 47)), 0);
}

// Every label in one file with a 60-character value: each setting keeps its
// own value, cut to its own width.
TEST(ReadSettingsFile, KeepsEverySettingCutToItsWidth) {
    testsupport::TempDir dir;
    std::string file;
    // Builds a distinct 60-character value by repeating a tag: setting 12 gets v12-v12-... cut at
    // 60. A value landing in the wrong setting, or cut at the wrong width, then shows up.
    auto valueFor = [](int number) {
        const std::string tag = "v" + std::to_string(number) + "-";
        std::string value;
        while (value.size() < 60) value += tag;
        return value.substr(0, 60);
    };
    for (int number = 1; number <= 131; ++number) {
        // Setting 6 is the colour and must be a valid integer, or the reading would stop there.
        const std::string value = number == 6 ? "123456" : valueFor(number);
        file += Line(config::kSettingLabels[number - 1].label, value);
    }
    testsupport::WriteFile(dir.file("MIRANTEX.INI"), file);

    platform::MessageRecorder recorder;
    config::Settings settings;
    ASSERT_TRUE(config::ReadSettingsFile(dir.file("MIRANTEX.INI"), settings));
    EXPECT_TRUE(recorder.texts().empty());
    for (int number = 1; number <= 131; ++number) {
        // Widths as the reader applies them: settings 1 and 5 keep 60 characters, 2 to 4 keep 40,
        // 7 keeps 3 and all others keep 30.
        std::size_t width = 30;
        if (number == 1 || number == 5) width = 60;
        if (number >= 2 && number <= 4) width = 40;
        if (number == 7) width = 3;
        const std::string expected = number == 6 ? "123456" : valueFor(number).substr(0, width);
        EXPECT_EQ(settings.value(number), expected) << "setting " << number;
    }
    // The colour is checked both as text through value(6) and as the number screenColour()
    // returns.
    EXPECT_EQ(settings.screenColour(), 123456);
}

TEST(ReadSettingsFile, FileThatCannotBeReadIsShownAndStops) {
    testsupport::TempDir dir;
    // Both a missing file and a folder are paths that cannot be read. Each must give false and
    // exactly one error message containing the path.
    for (const std::string& path : {dir.file("absent.ini"), dir.path()}) {
        platform::MessageRecorder recorder;
        config::Settings settings;
        EXPECT_FALSE(config::ReadSettingsFile(path, settings));
        ASSERT_EQ(recorder.shown.size(), 1u) << path;
        EXPECT_EQ(recorder.shown[0].kind, MessageKind::Error);
        EXPECT_NE(recorder.shown[0].text.find(path), std::string::npos) << recorder.shown[0].text;
    }
}

TEST(Settings, TextsAreCutToTheirWidthAndTheColourIsANumber) {
    config::Settings settings;
    // value() covers the numbers 1 to 131 and gives the colour as decimal text. text() and
    // setText() refuse number 6 with out_of_range because that setting is held as a number.
    EXPECT_EQ(settings.value(config::kScreenColourSetting), "0");
    settings.setText(2, std::string(50, 'x'));
    EXPECT_EQ(settings.text(2), std::string(40, 'x'));
    settings.setScreenColour(-5);
    EXPECT_EQ(settings.value(6), "-5");
    EXPECT_THROW(settings.text(6), std::out_of_range);
    EXPECT_THROW(settings.setText(6, "1"), std::out_of_range);
    EXPECT_THROW(settings.value(0), std::out_of_range);
    EXPECT_THROW(settings.value(132), std::out_of_range);
}

// Only the space character counts as a blank: tabs and the 0xA0 byte stay, even when spaces sit
// outside them.
TEST(TrimBlanks, RemovesSpacesOnlyAtBothEnds) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"   ", ""},
                                           {"  a b  ", "a b"},
                                           {"\ta\t", "\ta\t"},
                                           {" \t a \t ", "\t a \t"},
                                           {"x", "x"},
                                           {"\xA0x\xA0", "\xA0x\xA0"}})
        EXPECT_EQ(config::TrimBlanks(c.in), c.out) << "[" << c.in << "]";
}

// MIRANTEX.INI is looked for in the program folder.
class ReadConfigurationFileTest : public testing::Test {
protected:
    // Puts back the program folder saved in original_. That member is initialised when the fixture
    // is built, before SetUp points the program folder at the temporary one.
    ~ReadConfigurationFileTest() override { platform::SetProgramFolderForTesting(original_); }
    void SetUp() override { platform::SetProgramFolderForTesting(dir_.path()); }

    std::string original_ = platform::ProgramFolder();
    testsupport::TempDir dir_;
    platform::MessageRecorder recorder_;
    config::Settings settings_;
};

// The text shown, as a plain message rather than an error, when no file of the exact name is in
// the program folder.
const std::string kMissingMessage =
    "Arquivo MIRANTEX.INI n\xE3o encontrado. Execute o programa Sarvelin.exe para cri\xE1-lo.";

TEST_F(ReadConfigurationFileTest, MissingFileShowsTheMessageAndFails) {
    EXPECT_FALSE(config::ReadConfigurationFile(settings_));
    ASSERT_EQ(recorder_.shown.size(), 1u);
    EXPECT_EQ(recorder_.shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(recorder_.shown[0].text, kMissingMessage);
}

// The lookup is case-sensitive: a lower-case file name counts as missing and leaves the settings
// untouched.
TEST_F(ReadConfigurationFileTest, OnlyTheExactFileNameCounts) {
    testsupport::WriteFile(dir_.file("mirantex.ini"), Line(kServer, "srv"));
    EXPECT_FALSE(config::ReadConfigurationFile(settings_));
    EXPECT_EQ(recorder_.texts(), std::vector<std::string>{kMissingMessage});
    EXPECT_EQ(settings_.serverAddress(), "");
}

// A folder with the file's name is treated like a missing file and gets the same message.
TEST_F(ReadConfigurationFileTest, AFolderOfThatNameIsNoFile) {
    testsupport::WriteFile(dir_.file("MIRANTEX.INI/inside"), "");
    EXPECT_FALSE(config::ReadConfigurationFile(settings_));
    EXPECT_EQ(recorder_.texts(), std::vector<std::string>{kMissingMessage});
}

TEST_F(ReadConfigurationFileTest, ReadsTheFileInTheProgramFolder) {
    // A file holding only valid values reads through without any message; the $ value is
    // hexadecimal.
    testsupport::WriteFile(dir_.file("MIRANTEX.INI"), Line(kServer, "servidor") + Line(kColour, "$00C0C0C0"));
    EXPECT_TRUE(config::ReadConfigurationFile(settings_));
    EXPECT_TRUE(recorder_.texts().empty());
    EXPECT_EQ(settings_.serverAddress(), "servidor");
    EXPECT_EQ(settings_.screenColour(), 0x00C0C0C0);
}

// The settings after a bad colour stay unread (the server address among
// them): going on would open a database other than the configured one.
TEST_F(ReadConfigurationFileTest, ABadColourIsShownAndEndsTheStart) {
    const std::string path = dir_.file("MIRANTEX.INI");
    testsupport::WriteFile(path, Line(kColour, "azul") + Line(kServer, "servidor"));
    EXPECT_FALSE(config::ReadConfigurationFile(settings_));
    // The expected message is the conversion's text, two carriage returns, then the label's words
    // without the dots and the file's full path. It is written in UTF-8 and passed through
    // platform::Latin1 before comparing.
    EXPECT_EQ(recorder_.texts(),
              std::vector<std::string>{platform::Latin1("'azul' is not a valid integer value\r\rValor inválido na "
                                                        "configuração \"COR DE FUNDO DAS TELAS\" do arquivo "
                                                        "MIRANTEX.INI (" +
                                                        path + ").")});
    // The server line came after the bad colour, so it was never read.
    EXPECT_EQ(settings_.serverAddress(), "");
}

TEST_F(ReadConfigurationFileTest, ByteOrderMarkBeforeTheServerAddress) {
    testsupport::WriteFile(dir_.file("MIRANTEX.INI"), "\xEF\xBB\xBF" + Line(kServer, "10.0.0.7"));
    EXPECT_TRUE(config::ReadConfigurationFile(settings_));
    EXPECT_TRUE(recorder_.texts().empty());
    // The byte order mark at the start of the file is not taken into the first label, so the
    // server address line is still recognised.
    EXPECT_EQ(settings_.serverAddress(), "10.0.0.7");
}

}  // namespace
