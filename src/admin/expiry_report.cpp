/*
 * Builds the shared pieces of the expiry report: the column titles, one row of UTF-8 fields per
 * lot, and the title and summary lines. It also builds two of the report's outputs, an aligned
 * terminal table and a CSV file. Each output takes a lot's fields from ExpiryReportFields, so
 * every form keeps the column order of kExpiryReportColumns. The counts come from the lots'
 * states, and the PDF page count is computed here from the number of lots.
 */
#include "admin/expiry_report.h"

#include <algorithm>
#include <sstream>

#include "admin/csv.h"
#include "platform/text.h"

namespace admin {

const std::vector<std::string> kExpiryReportColumns = {"Código", "Componente", "Escala", "Potência", "Lote",
                                                       "Validade", "Dias", "Fornecedor", "Situação"};

int ExpiryReport::expiredCount() const {
    return static_cast<int>(std::count_if(lots.begin(), lots.end(), [](const data::ExpiringLot& l) {
        return l.state == data::LotExpiry::Expired;
    }));
}

// Every lot that is not Expired counts as near, so the two counts always add up to the number of
// lots.
int ExpiryReport::nearCount() const { return static_cast<int>(lots.size()) - expiredCount(); }

std::vector<std::string> ExpiryReportFields(const data::ExpiringLot& lot) {
    // Code, component, lot and supplier pass through platform::Utf8, and the potency is formatted
    // by CsvField. The scale is used as it is.
    return {platform::Utf8(lot.code),
            platform::Utf8(lot.component),
            lot.scale,
            CsvField(lot.potency),
            platform::Utf8(lot.lot),
            DateText(lot.expiry),
            std::to_string(lot.daysLeft),
            platform::Utf8(lot.supplier),
            lot.state == data::LotExpiry::Expired ? "VENCIDO" : "vence em breve"};
}

std::string ExpiryReportTitle(const ExpiryReport& report) {
    return "Lotes de potências vencidos e a vencer em " + DateText(report.today);
}

std::string ExpiryReportSummary(const ExpiryReport& report) {
    return "Relatório de " + DateText(report.today) + ": " + std::to_string(report.expiredCount()) +
           " lote(s) vencido(s); " + std::to_string(report.nearCount()) + " lote(s) vencem em até " +
           std::to_string(report.nearDays) + " dia(s)";
}

namespace {

// Characters as the terminal shows them: UTF-8 continuation bytes take no place.
size_t Shown(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // Counts the bytes that are not 10xxxxxx continuation bytes. For example, "Situação" is 10
        // bytes but 8 shown characters.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::string ExpiryReportText(const ExpiryReport& report) {
    // The header is row 0, so the column widths also fit the titles.
    std::vector<std::vector<std::string>> rows{kExpiryReportColumns};
    for (const data::ExpiringLot& lot : report.lots) rows.push_back(ExpiryReportFields(lot));
    std::vector<size_t> widths(kExpiryReportColumns.size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Shown(row[i]));
    std::ostringstream text;
    text << ExpiryReportTitle(report) << "\n" << ExpiryReportSummary(report) << "\n\n";
    // With no lots, only the title, the summary and one sentence are returned, with no header or
    // rule.
    if (report.lots.empty()) {
        text << "Nenhum lote vencido ou a vencer.\n";
        return text.str();
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (size_t i = 0; i < rows[r].size(); ++i) {
            const std::string& field = rows[r][i];
            if (i > 0) line += "  ";
            line += field;
            // Every column but the last is padded to its width, so lines carry no trailing spaces.
            if (i + 1 < rows[r].size()) line.append(widths[i] - Shown(field), ' ');
        }
        text << line << "\n";
        if (r == 0) {
            size_t total = 0;
            for (size_t w : widths) total += w;
            // The rule under the header spans all the widths plus two spaces between each pair of
            // columns. For example, widths summing to 80 over 9 columns give 80 + 16 = 96 dashes.
            text << std::string(total + 2 * (widths.size() - 1), '-') << "\n";
        }
    }
    return text.str();
}

void WriteExpiryReportCsv(const ExpiryReport& report, const std::string& path) {
    CsvFile file(path);
    file.row(kExpiryReportColumns);
    for (const data::ExpiringLot& lot : report.lots) file.row(ExpiryReportFields(lot));
    file.close();
}

int PdfPageCount(size_t lots) {
    // Rounds up, with at least one page: 0 lots give 1 page, 30 give 1, and 31 give 2.
    return std::max(1, static_cast<int>((lots + kPdfLotsPerPage - 1) / kPdfLotsPerPage));
}

}  // namespace admin
