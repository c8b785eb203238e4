// cadhomeo-admin expiring: the lots past their date or within the warning's
// days (from --days, from the setting, or 30), soonest first, as a table, a
// spreadsheet and a printable PDF.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "admin/csv.h"
#include "admin/expiry_report.h"
#include "admin_fixture.h"
#include "csv_reader.h"
#include "data/recordset/field_convert.h"
#include "data/tdm.h"
#include "platform/text.h"
#include "running_admin.h"
#include "support/installation.h"

namespace {

using admintest::Has;

// The label of the warning-days line in MIRANTEX.INI, written with IniLine.
constexpr const char* kWarningLabel = "ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:";

// SetUp creates the databases and a single homeopathic component, code 000001, whose name is
// stored in Latin-1; every lot setLots inserts refers to that code.
class Expiring : public admintest::AdminInstallation {
protected:
    void SetUp() override {
        ASSERT_EQ(run({"create-databases"}), 0) << err_.str();
        fb::Attachment main = attachMain();
        main.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', ?, 'HOM')",
                     {platform::Latin1("Ácido fosfórico")});
    }
    // The whole file is replaced: the base lines with an empty server address, then the extra
    // lines.
    void writeSettings(const std::string& extraLines) {
        testsupport::WriteFile(dir_.file("MIRANTEX.INI"), admintest::IniWithServerAddress("") + extraLines);
    }
    // Replaces the lots: each named lot expires that many days from today
    // (no value: no date), in the scale's table, one potency each.
    void setLots(const std::vector<std::pair<std::string, std::optional<int>>>& lots, const char* table = "HCH") {
        fb::Attachment main = attachMain();
        // All four scale tables are emptied, so lots left by the previous case of a loop do not
        // reach the report.
        for (const char* t : {"HCH", "HDH", "HLM", "HFC"}) main.execute(std::string("delete from ") + t, {});
        const fb::Date today = data::convert::Today();
        // Potencies are numbered 1, 2, 3 in insertion order, so every lot of one table has its own
        // potency.
        int64_t potency = 1;
        for (const auto& [name, days] : lots) {
            fb::Value expiry;
            // A Value left default-constructed stays null, which gives a lot without a date.
            if (days) expiry = fb::Date{today.days + *days};
            main.execute(std::string("insert into ") + table +
                             " (CODIGO, DINAMIZACAO, LOTE, VALIDADE, FORNECEDOR) values ('000001', ?, ?, ?, 'Sul')",
                         {potency++, name, expiry});
        }
    }
    // The report as a spreadsheet: its records after the titles.
    admintest::CsvRecords reportRows(std::vector<std::string> options) {
        options.insert(options.begin(), "expiring");
        options.push_back("--csv");
        options.push_back(dir_.file("validade.csv"));
        EXPECT_EQ(run(options), 0) << err_.str();
        admintest::CsvRecords records = admintest::ReadCsv(testsupport::ReadFile(dir_.file("validade.csv")));
        // The first record must be exactly the column titles; only the records after it are
        // returned.
        EXPECT_EQ(records.at(0), admin::kExpiryReportColumns);
        records.erase(records.begin());
        return records;
    }
};

// With N days, the lots are: "antigo" at -400 and "ontem" at -1 (expired), "hoje" at 0 and "em N"
// at N (listed as near), "em N+1" and "sem data" (never listed). With N = 0 both "hoje" and "em N"
// have 0 days left, and neither is listed.
TEST_F(Expiring, SelectionAroundTheWarningDays) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;  // no value: no line with the label
        std::vector<std::string> options;
        int days;                             // the N the report uses
        // Lot names expected, soonest first, with their "Situação".
        std::vector<std::pair<std::string, std::string>> listed;
    };
    // The two texts of the "Situação" column.
    const std::string E = "VENCIDO", S = "vence em breve";
    const Case cases[] = {
        {"from the setting", "10", {}, 10, {{"antigo", E}, {"ontem", E}, {"hoje", S}, {"em N", S}}},
        {"--days over the setting", "10", {"--days", "3"}, 3, {{"antigo", E}, {"ontem", E}, {"hoje", S}, {"em N", S}}},
        {"no setting: 30", std::nullopt, {}, 30, {{"antigo", E}, {"ontem", E}, {"hoje", S}, {"em N", S}}},
        {"not a number: 30", "dez", {}, 30, {{"antigo", E}, {"ontem", E}, {"hoje", S}, {"em N", S}}},
        {"zero: only the expired", "0", {}, 0, {{"antigo", E}, {"ontem", E}}},
    };
    for (const Case& c : cases) {
        // A case without a setting writes no line at all; the case "dez" writes a line that is not
        // a number, and the report falls back to 30.
        writeSettings(c.setting ? testsupport::IniLine(kWarningLabel, *c.setting) : "");
        // Inserted out of order: the report sorts.
        setLots({{"em N", c.days}, {"sem data", std::nullopt}, {"hoje", 0}, {"em N+1", c.days + 1}, {"ontem", -1},
                 {"antigo", -400}});
        const admintest::CsvRecords rows = reportRows(c.options);
        std::vector<std::pair<std::string, std::string>> listed;
        // The lot name and the situation are taken by position, columns 4 and 8.
        for (const auto& row : rows) listed.emplace_back(row.at(4), row.at(8));
        EXPECT_EQ(listed, c.listed) << c.name;
        // Days left, negative when past.
        if (rows.size() >= 2) {
            EXPECT_EQ(rows[0].at(6), "-400") << c.name;
            EXPECT_EQ(rows[1].at(6), "-1") << c.name;
        }
        if (!rows.empty()) {
            // The description comes back as UTF-8 from the Latin-1 stored in SetUp, the scale is
            // "CH" for table HCH, and column 7 is the supplier.
            EXPECT_EQ(rows[0].at(1), "Ácido fosfórico") << c.name;
            EXPECT_EQ(rows[0].at(2), "CH") << c.name;
            EXPECT_EQ(rows[0].at(7), "Sul") << c.name;
        }
        // The near count is the listed count minus the two expired lots: with the setting 10, four
        // lots are listed and the summary says "2 lote(s) vencido(s); 2 lote(s) vencem em até 10
        // dia(s)".
        const std::string summary = "2 lote(s) vencido(s); " + std::to_string(c.listed.size() - 2) +
                                    " lote(s) vencem em até " + std::to_string(c.days) + " dia(s)";
        EXPECT_TRUE(Has(out_.str(), summary)) << c.name << ": " << out_.str();
    }
}

// Without --pdf or --csv the report goes to stdout as a table, here with the default 30 days; lots
// of table HFC show the scale "FC/K".
TEST_F(Expiring, TheTerminalTableHasTheSummaryAndEveryLot) {
    setLots({{"ontem", -1}, {"amanha", 1}}, "HFC");
    ASSERT_EQ(run({"expiring"}), 0) << err_.str();
    const std::string text = out_.str();
    EXPECT_TRUE(Has(text, "Relatório de " + admin::DateText(data::convert::Today()))) << text;
    EXPECT_TRUE(Has(text, "1 lote(s) vencido(s); 1 lote(s) vencem em até 30 dia(s)")) << text;
    EXPECT_LT(text.find("ontem"), text.find("amanha")) << text;
    EXPECT_TRUE(Has(text, "FC/K")) << text;
    EXPECT_TRUE(Has(text, "VENCIDO")) << text;
}

// Every case must exit with the usage status and write its message to stderr.
TEST_F(Expiring, BadCommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;  // part of stderr
    };
    const std::string usage = "uso: cadhomeo-admin expiring [--days N] [--pdf ARQUIVO | --csv ARQUIVO]";
    const Case cases[] = {
        {"days not a number", {"expiring", "--days", "dez"}, "--days espera um número inteiro de dias (0 a 99999), não \"dez\""},
        {"negative days", {"expiring", "--days", "-1"}, "não \"-1\""},
        {"days without value", {"expiring", "--days"}, usage.c_str()},
        {"pdf and csv", {"expiring", "--pdf", "a.pdf", "--csv", "a.csv"}, usage.c_str()},
        {"unknown option", {"expiring", "--html", "a.html"}, usage.c_str()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), admin::kExitUsage) << c.name << ": " << err_.str();
        EXPECT_TRUE(Has(err_.str(), c.message)) << c.name << ": " << err_.str();
    }
}

// "command -v" exits 0 only when the shell finds the tool.
bool ToolAvailable(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The command's stdout is read until end of file; when popen fails, the result is an empty string.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// The text's colours as the rendering's strongest pixels show them (the
// edges of letters are blended with the white paper).
bool Reddish(QColor c) { return c.red() >= 200 && c.green() <= 90 && c.blue() <= 90; }
// Orange needs green between 110 and 170, which keeps it apart from the red test (green at most
// 90).
bool Orangeish(QColor c) { return c.red() >= 200 && c.green() >= 110 && c.green() <= 170 && c.blue() <= 80; }

TEST_F(Expiring, APrintablePdfWithPageNumbersAndTheWindowsColours) {
    // Ten expired lots, then more than two pages of near ones.
    std::vector<std::pair<std::string, std::optional<int>>> lots;
    // Ten expired lots, 1 to 10 days past, so "V9" is the oldest.
    for (int i = 0; i < 10; ++i) lots.push_back({"V" + std::to_string(i), -1 - i});
    // The near lots have 0 to 29 days left, all inside the default 30. Together 10 + (2P - 9) = 2P
    // + 1 lots for P = kPdfLotsPerPage, one more than two pages hold, hence three pages.
    for (int i = 0; i < 2 * admin::kPdfLotsPerPage - 9; ++i) lots.push_back({"P" + std::to_string(i), i % 30});
    ASSERT_EQ(static_cast<int>(lots.size()), 2 * admin::kPdfLotsPerPage + 1);
    setLots(lots, "HLM");
    const std::string pdf = dir_.file("validade.pdf");
    ASSERT_EQ(run({"expiring", "--pdf", pdf}), 0) << err_.str();
    EXPECT_TRUE(Has(out_.str(), "3 página(s)")) << out_.str();
    const std::string bytes = testsupport::ReadFile(pdf);
    ASSERT_EQ(bytes.substr(0, 5), "%PDF-");

    // The file's header was already checked; the text checks below need the external tool, and
    // without it the test stops here as skipped.
    if (!ToolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    // One form feed after each page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << text;
    EXPECT_TRUE(Has(text, "Lotes de potências vencidos e a vencer em")) << text;
    EXPECT_TRUE(Has(text, "10 lote(s) vencido(s); " + std::to_string(2 * admin::kPdfLotsPerPage - 9) + " lote(s) vencem em até 30 dia(s)")) << text;
    EXPECT_TRUE(Has(text, "Página 1 de 3")) << text;
    EXPECT_TRUE(Has(text, "Página 3 de 3")) << text;
    EXPECT_TRUE(Has(text, "Ácido fosfórico")) << text;
    // "V9", ten days past, must come before "P0".
    EXPECT_LT(text.find("V9"), text.find("P0")) << "soonest first";

    if (!ToolAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // Only page 1 is rendered, at 100 dpi; -singlefile makes the output exactly "pagina.png"
    // without a page suffix.
    ASSERT_EQ(std::system(("pdftoppm -png -r 100 -f 1 -l 1 -singlefile '" + pdf + "' '" + dir_.file("pagina") + "'")
                              .c_str()),
              0);
    const QImage page(QString::fromStdString(dir_.file("pagina.png")));
    ASSERT_FALSE(page.isNull());
    // A4 landscape.
    EXPECT_NEAR(static_cast<double>(page.width()) / page.height(), 297.0 / 210.0, 0.01);
    bool red = false, orange = false;
    // Every pixel of the first page is scanned; at least one pixel of each colour must appear.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            red = red || Reddish(pixel);
            orange = orange || Orangeish(pixel);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(orange);
}

}  // namespace
