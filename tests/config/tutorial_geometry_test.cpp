/*
 * Checks the tutorial window's stored position and size, kept in TutorialGeometry as top, left,
 * height and width with defaults 200, 300, 272 and 513. TutorialGeometryText writes a two-line
 * title and four labelled lines. ParseTutorialGeometry reads such text back, starting from the
 * defaults and throwing platform::EConvertError on a bad value. ReadOrCreateTutorialGeometry and
 * WriteTutorialGeometry use a file under the folder named by an environment variable the fixture
 * sets. FitTutorialGeometry moves and sizes the window into a screen area, and
 * GeometryNotWrittenMessage turns a failed write's errno into the text shown.
 */
#include "config/tutorial_geometry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/text.h"
#include "support/tempdir.h"

namespace {

using config::TutorialGeometry;

const std::string kTitle = "POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n";
// Each label with its colon and blank is 24 characters, so the value starts at the 25th character.
const std::string kTop = "MARGEM SUPERIOR.......: ";
const std::string kLeft = "MARGEM ESQUERDA.......: ";
const std::string kHeight = "ALTURA................: ";
const std::string kWidth = "LARGURA...............: ";

// ---- Writing ----

struct TextCase {
    const char* name;
    TutorialGeometry geometry;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

class GeometryTextTest : public testing::TestWithParam<TextCase> {};

// Values are zero-padded to at least three digits, with any minus sign in front, so -7 gives -007.
// Longer numbers such as 1024 or -1200 keep all their digits.
TEST_P(GeometryTextTest, SixLinesWithAtLeastThreeDigits) {
    EXPECT_EQ(config::TutorialGeometryText(GetParam().geometry), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Config, GeometryTextTest,
    testing::Values(
        TextCase{"Defaults", TutorialGeometry{},
                 kTitle + kTop + "200\r\n" + kLeft + "300\r\n" + kHeight + "272\r\n" + kWidth + "513\r\n"},
        TextCase{"ShortValuesPaddedWithZeros", TutorialGeometry{89, 0, 7, 1024},
                 kTitle + kTop + "089\r\n" + kLeft + "000\r\n" + kHeight + "007\r\n" + kWidth + "1024\r\n"},
        TextCase{"NegativeValuesSignBeforeThreeDigits", TutorialGeometry{-7, -1200, -89, -100},
                 kTitle + kTop + "-007\r\n" + kLeft + "-1200\r\n" + kHeight + "-089\r\n" + kWidth + "-100\r\n"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// ---- Reading ----

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<TutorialGeometry> expected;  // nothing: the conversion fails
    std::string error;                         // its message
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.name; }

// The conversion's own text, then which value of which file.
std::string Told(const std::string& value, const std::string& name) {
    return "'" + value + "' is not a valid integer value\r\r" +
           platform::Latin1("Valor inválido em \"" + name + "\" do arquivo c:\\mirantex\\Tutorial.ini.");
}

class GeometryParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(GeometryParseTest, ReadsTheLabelledValues) {
    const ParseCase& c = GetParam();
    // A case with an expected geometry must parse. A case without one must throw EConvertError
    // with exactly the expected text.
    if (c.expected) {
        EXPECT_EQ(config::ParseTutorialGeometry(c.text), *c.expected);
    } else {
        try {
            config::ParseTutorialGeometry(c.text);
            ADD_FAILURE() << "no conversion error";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Traced rules: labels not present keep their defaults, and the last line of a label wins. LF, CR
// and CR LF all end a line. Labels are case-sensitive and must match in full. Values may carry a
// sign or no padding. Nothing is trimmed, so a trailing blank makes the value invalid. A bad value
// throws at once even when a later line of the same label is good, and a number beyond the range
// of int throws too.
INSTANTIATE_TEST_SUITE_P(
    Config, GeometryParseTest,
    testing::Values(
        ParseCase{"WrittenFileReadsBack",
                  config::TutorialGeometryText(TutorialGeometry{-12, 45, 400, 1024}), TutorialGeometry{-12, 45, 400, 1024}, ""},
        ParseCase{"EmptyFileKeepsDefaults", "", TutorialGeometry{}, ""},
        ParseCase{"OnlyTheHeightLine", kHeight + "400\r\n", TutorialGeometry{200, 300, 400, 513}, ""},
        ParseCase{"LastLineOfALabelWins", kWidth + "600\r\n" + kTop + "050\r\n" + kWidth + "700\r\n",
                  TutorialGeometry{50, 300, 272, 700}, ""},
        ParseCase{"LineFeedAndCarriageReturnEndLinesToo", kTop + "010\n" + kLeft + "020\r" + kHeight + "030",
                  TutorialGeometry{10, 20, 30, 513}, ""},
        ParseCase{"LabelsAreCaseSensitive", "margem superior.......: 050\r\n", TutorialGeometry{}, ""},
        ParseCase{"OtherLinesIgnored", "LARGURA: 900\r\nqualquer coisa\r\n\r\n" + kHeight + "300\r\n",
                  TutorialGeometry{200, 300, 300, 513}, ""},
        ParseCase{"SignedAndUnpaddedValues", kTop + "-5\r\n" + kLeft + "+42\r\n", TutorialGeometry{-5, 42, 272, 513}, ""},
        // The value starts at the 25th character whatever the 24th holds.
        ParseCase{"ValueFromThe25thCharacter", "LARGURA...............:x640\r\n", TutorialGeometry{200, 300, 272, 640}, ""},
        ParseCase{"TextValue", kLeft + "abc\r\n", std::nullopt, Told("abc", "MARGEM ESQUERDA")},
        ParseCase{"EmptyValue", kHeight + "\r\n", std::nullopt, Told("", "ALTURA")},
        ParseCase{"LabelAloneWithoutBlank", "ALTURA................:\r\n", std::nullopt, Told("", "ALTURA")},
        ParseCase{"TrailingBlank", kWidth + "513 \r\n", std::nullopt, Told("513 ", "LARGURA")},
        ParseCase{"BadValueEvenWhenALaterLineIsGood", kTop + "1x\r\n" + kTop + "100\r\n", std::nullopt,
                  Told("1x", "MARGEM SUPERIOR")},
        ParseCase{"OutOfRange", kTop + "99999999999\r\n", std::nullopt, Told("99999999999", "MARGEM SUPERIOR")}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// ---- The file on drive C ----

class GeometryFileTest : public testing::Test {
protected:
    // Where the code reads and writes the file once env_ points it at driveC_.
    std::string file() const { return driveC_.file("mirantex/tutorial.ini"); }
    testsupport::TempDir driveC_;
    // Declared after driveC_, so that folder's path is ready when env_ is built.
    testsupport::ScopedEnv env_{"MIRANTEX_DRIVE_C", driveC_.path()};
};

TEST_F(GeometryFileTest, MissingFileIsCreatedWithTheDefaults) {
    std::filesystem::create_directories(driveC_.file("mirantex"));
    // Folder present but no file: the defaults come back and the file is written with their text.
    EXPECT_EQ(config::ReadOrCreateTutorialGeometry(), TutorialGeometry{});
    EXPECT_EQ(testsupport::ReadFile(file()), config::TutorialGeometryText(TutorialGeometry{}));
}

// An existing file is read as it is and not rewritten, even though it lacks the title and three of
// the labels.
TEST_F(GeometryFileTest, ExistingFileIsReadAndLeftAsItIs) {
    const std::string text = kHeight + "400\r\n";
    testsupport::WriteFile(file(), text);
    EXPECT_EQ(config::ReadOrCreateTutorialGeometry(), (TutorialGeometry{200, 300, 400, 513}));
    EXPECT_EQ(testsupport::ReadFile(file()), text);
}

// Without the mirantex folder nothing can be created. An EInOutError whose text holds the file
// path is thrown, and no file appears.
TEST_F(GeometryFileTest, MissingFolderIsAnInputOutputErrorWithThePath) {
    try {
        config::ReadOrCreateTutorialGeometry();
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(file()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(GeometryFileTest, WriteReplacesTheWholeFile) {
    testsupport::WriteFile(file(), kWidth + "999\r\nlixo\r\nmais lixo\r\n");
    // 0 means the write succeeded. Every old line, unknown ones included, is replaced by the new
    // text.
    EXPECT_EQ(config::WriteTutorialGeometry(TutorialGeometry{1, 2, 3, 4}), 0);
    EXPECT_EQ(testsupport::ReadFile(file()), config::TutorialGeometryText(TutorialGeometry{1, 2, 3, 4}));
}

TEST_F(GeometryFileTest, WriteIntoAMissingFolderReportsTheReason) {
    // On failure the errno value is returned, not thrown: ENOENT for a missing folder, EISDIR when
    // a folder has the file's name.
    EXPECT_EQ(config::WriteTutorialGeometry(TutorialGeometry{}), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(GeometryFileTest, WriteOverAFolderReportsTheReason) {
    std::filesystem::create_directories(file());
    EXPECT_EQ(config::WriteTutorialGeometry(TutorialGeometry{}), EISDIR);
}

// ---- Brought onto the screen ----

struct FitCase {
    const char* name;
    TutorialGeometry read;    // top, left, height, width as the file gives them
    TutorialGeometry fitted;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }

class GeometryFitTest : public testing::TestWithParam<FitCase> {};

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
// A screen of 1024 x 738 free pixels whose area starts right of a 40-pixel
// panel and below a 30-pixel bar.
const config::ScreenArea kArea{40, 30, 1024, 738};

TEST_P(GeometryFitTest, WholeWindowOnTheScreen) {
    const FitCase& c = GetParam();
    const TutorialGeometry fitted = config::FitTutorialGeometry(c.read, kArea);
    EXPECT_EQ(fitted, c.fitted);
    // Whatever the values, the window lies inside the area.
    EXPECT_GE(fitted.left, kArea.left);
    EXPECT_GE(fitted.top, kArea.top);
    EXPECT_LE(fitted.left + fitted.width, kArea.left + kArea.width);
    EXPECT_LE(fitted.top + fitted.height, kArea.top + kArea.height);
    EXPECT_GT(fitted.width, 0);
    EXPECT_GT(fitted.height, 0);
}

// Worked cases, with a minimum size of 200 high by 250 wide. Left 900 plus width 513 ends at 1413,
// past 1064, so left becomes 1064 - 513 = 551. Top INT_MAX with height 272 becomes 768 - 272 =
// 496. Top INT_MAX - 10 plus 300 exceeds the range of int, yet the fit must still give 768 - 300 =
// 468. Zero or negative sizes take the minimum, and a height of 5000 is cut to 738.
INSTANTIATE_TEST_SUITE_P(
    Config, GeometryFitTest,
    testing::Values(
        FitCase{"DefaultsStay", TutorialGeometry{}, TutorialGeometry{}},
        FitCase{"ExactlyTheAreaStays", {30, 40, 738, 1024}, {30, 40, 738, 1024}},
        FitCase{"AllMostNegative", {kIntMin, kIntMin, kIntMin, kIntMin}, {30, 40, 200, 250}},
        FitCase{"AllMostPositive", {kIntMax, kIntMax, kIntMax, kIntMax}, {30, 40, 738, 1024}},
        FitCase{"HugeEdgesUsualSize", {kIntMax, kIntMin, 272, 513}, {496, 40, 272, 513}},
        FitCase{"FarEdgeBeyondTheRangeOfInt", {kIntMax - 10, kIntMax - 10, 300, 600}, {468, 464, 300, 600}},
        FitCase{"LeftOfTheAreaMovedIn", {100, -500, 272, 513}, {100, 40, 272, 513}},
        FitCase{"BeyondTheRightEdgeMovedBack", {100, 900, 272, 513}, {100, 551, 272, 513}},
        FitCase{"ZeroSizeGetsTheMinimum", {100, 100, 0, 0}, {100, 100, 200, 250}},
        FitCase{"NegativeSizeGetsTheMinimum", {100, 100, -272, -513}, {100, 100, 200, 250}},
        FitCase{"TallerThanTheAreaCut", {0, 100, 5000, 513}, {30, 100, 738, 513}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// When the area is smaller than the minimum of 250 by 200, the window takes the whole area: height
// 150, width 200.
TEST(GeometryFit, ScreenSmallerThanTheMinimumGivesTheScreen) {
    EXPECT_EQ(config::FitTutorialGeometry({kIntMin, kIntMax, 0, kIntMax}, {0, 0, 200, 150}),
              (TutorialGeometry{0, 0, 150, 200}));
}

// An area of zero size leaves the read geometry exactly as it was, however extreme.
TEST(GeometryFit, NoScreenChangesNothing) {
    const TutorialGeometry read{kIntMin, kIntMax, -1, 0};
    EXPECT_EQ(config::FitTutorialGeometry(read, {}), read);
}

// ---- What the user is told ----

struct MessageCase {
    const char* name;
    int error;
    const char* reason;  // UTF-8
};

std::ostream& operator<<(std::ostream& out, const MessageCase& c) { return out << c.name; }

class GeometryMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(GeometryMessageTest, NamesTheFileAndTheReasonInPortuguese) {
    const MessageCase& c = GetParam();
    // The message names the fixed file path and gives the reason in parentheses, then a second
    // sentence after a carriage return. The expected text is built in UTF-8 and passed through
    // platform::Latin1.
    EXPECT_EQ(config::GeometryNotWrittenMessage(c.error),
              platform::Latin1(std::string("Não foi possível gravar o arquivo c:\\mirantex\\Tutorial.ini (") + c.reason +
                               ").\rA posição e o tamanho do Manual não foram guardados."));
}

// ENOENT, EACCES, EROFS, ENOSPC and EISDIR each have their own reason. Any other errno gives a
// generic reason holding its number, here 5 for EIO.
INSTANTIATE_TEST_SUITE_P(
    Config, GeometryMessageTest,
    testing::Values(MessageCase{"MissingFolder", ENOENT, "a pasta c:\\mirantex não existe"},
                    MessageCase{"NoPermission", EACCES, "não há permissão para gravar nele"},
                    MessageCase{"ReadOnlyDisk", EROFS, "o disco está protegido contra gravação"},
                    MessageCase{"FullDisk", ENOSPC, "o disco está cheio"},
                    MessageCase{"FolderInTheWay", EISDIR, "existe uma pasta com esse nome"},
                    MessageCase{"AnyOther", EIO, "erro 5 do sistema"}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
