#pragma once
// The report of potency lots past or near their expiry: what
// "cadhomeo-admin expiring" prints, writes as a PDF to print and file, or as
// a spreadsheet.
#include <string>
#include <vector>

#include "data/expiring_lots.h"

namespace admin {

struct ExpiryReport {
    fb::Date today;
    int nearDays = 0;
    std::vector<data::ExpiringLot> lots;  // soonest first

    int expiredCount() const;
    int nearCount() const;
};

// The columns of every form of the report, in order.
extern const std::vector<std::string> kExpiryReportColumns;

// One lot's fields in the columns' order, UTF-8 ("Situação" is "VENCIDO"
// for a lot past its date, "vence em breve" for one near it).
std::vector<std::string> ExpiryReportFields(const data::ExpiringLot& lot);

// "Relatório de dd/mm/aaaa: N lote(s) vencido(s); M lote(s) vencem em até D dias"
std::string ExpiryReportSummary(const ExpiryReport& report);
std::string ExpiryReportTitle(const ExpiryReport& report);

// A table for the terminal, UTF-8, columns aligned.
std::string ExpiryReportText(const ExpiryReport& report);
void WriteExpiryReportCsv(const ExpiryReport& report, const std::string& path);

// A4 pages, landscape (room for the supplier's name), of this many lots
// each under the title and summary.
inline constexpr int kPdfLotsPerPage = 30;
int PdfPageCount(size_t lots);
// Qt's own PDF writer; expired lots in the window's red, near ones in its
// dark orange. Throws AdminError when the file cannot be written.
void WriteExpiryReportPdf(const ExpiryReport& report, const std::string& path);

}  // namespace admin
