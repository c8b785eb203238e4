// cadhomeo-admin expiring [--days N] [--pdf FILE | --csv FILE]
#include <ostream>

#include "admin/admin_error.h"
#include "admin/engine_database.h"
#include "admin/expiry_report.h"
#include "admin/subcommands.h"
#include "config/expiry_warning.h"
#include "data/recordset/field_convert.h"
#include "data/tdm.h"
#include "platform/text.h"

namespace admin {

namespace {

constexpr const char* kUsage = "uso: cadhomeo-admin expiring [--days N] [--pdf ARQUIVO | --csv ARQUIVO]";

// Accepts only one to five decimal digits, so stoi never sees a sign and never overflows. "30"
// gives 30, while "-1", "1e3" and "100000" are usage errors.
int DaysArgument(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("--days espera um número inteiro de dias (0 a 99999), não \"" + text + "\"");
    return std::stoi(text);
}

}  // namespace

int ExpiringCommand(const std::vector<std::string>& args, std::ostream& out) {
    std::optional<int> days;
    std::string pdf, csv;
    // Arguments are read in pairs from index 1, since index 0 is the subcommand. An unknown
    // option, or one with no value after it, is a usage error. A repeated option keeps its last
    // value.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size() || (option != "--days" && option != "--pdf" && option != "--csv"))
            throw UsageError(kUsage);
        const std::string& value = args[++i];
        if (option == "--days")
            days = DaysArgument(value);
        else if (option == "--pdf")
            pdf = value;
        else
            csv = value;
    }
    // --pdf and --csv cannot be used together. With neither, the table goes to out.
    if (!pdf.empty() && !csv.empty()) throw UsageError(kUsage);

    const Installation installation = LoadInstallation();
    ExpiryReport report;
    report.today = data::convert::Today();
    // --days overrides the installation's warning setting. "--days 0" still overrides it, because
    // the optional is set.
    report.nearDays = days ? *days : config::ExpiryWarningDays(installation.settings);
    const EngineDatabase main = MainEngineDatabase(installation);
    fb::Library& library = LibraryFor(main);
    try {
        // The attachment is detached after the lots are read. Any engine failure while attaching
        // or reading becomes an AdminError through ThrowEngineFailure, which never returns.
        fb::Attachment attachment = fb::Attachment::attach(library, main.attachTarget(), ServiceAttachParams());
        report.lots = data::ExpiringLots(attachment, report.today, report.nearDays);
        attachment.detach();
    } catch (const fb::Error& e) {
        ThrowEngineFailure(main, e, "não foi possível ler os lotes do banco principal " +
                                        platform::Utf8(installation.mainLocation));
    }

    // The file is written before the summary and the success line are printed, so a write that
    // throws prints neither.
    if (!pdf.empty()) {
        WriteExpiryReportPdf(report, pdf);
        out << ExpiryReportSummary(report) << "\n"
            << "relatório gravado em " << pdf << " (" << PdfPageCount(report.lots.size()) << " página(s))\n";
    } else if (!csv.empty()) {
        WriteExpiryReportCsv(report, csv);
        out << ExpiryReportSummary(report) << "\n" << "planilha gravada em " << csv << "\n";
    } else {
        out << ExpiryReportText(report);
    }
    return kExitSuccess;
}

}  // namespace admin
