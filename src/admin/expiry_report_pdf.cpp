// The expiry report on A4 paper, drawn with Qt's own PDF writer.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>

#include "admin/admin_error.h"
#include "admin/expiry_report.h"

namespace admin {

namespace {

// Fonts need a GUI application; a command-line tool has none of its own,
// and needs no screen for a file.
void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes about the session it finds (no runtime folder, no screen)
    // mean nothing for a file and would only clutter the command's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "cadhomeo-admin";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process: Qt keeps referring to it.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Relative widths of the columns, in the order of kExpiryReportColumns.
constexpr double kColumnShares[] = {0.07, 0.21, 0.05, 0.07, 0.13, 0.08, 0.05, 0.22, 0.12};
// Blank space after each column, in device pixels (300 per inch: 2.5 mm).
constexpr int kColumnGap = 30;
// Right-aligned numeric columns: potency and days.
bool AlignedRight(size_t column) { return column == 3 || column == 6; }

}  // namespace

void WriteExpiryReportPdf(const ExpiryReport& report, const std::string& path) {
    EnsureGuiApplication();
    QPdfWriter writer(Q(path));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(Q(ExpiryReportTitle(report)));
    writer.setCreator("cadhomeo-admin");
    QPainter painter;
    if (!painter.begin(&writer))
        throw AdminError("não foi possível criar o arquivo " + path + " (a pasta existe? há permissão?)");

    const QRect page = painter.viewport();
    const int width = page.width();
    QFont titleFont("DejaVu Sans", 13, QFont::Bold);
    QFont bodyFont("DejaVu Sans", 8);
    QFont headFont("DejaVu Sans", 8, QFont::Bold);
    const int rowHeight = QFontMetrics(bodyFont, &writer).height() * 13 / 10;
    std::vector<int> columnX{0};
    for (double share : kColumnShares) columnX.push_back(columnX.back() + static_cast<int>(share * width));

    const int pages = PdfPageCount(report.lots.size());
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        if (pageIndex > 0) writer.newPage();
        int y = 0;
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        const int titleHeight = QFontMetrics(titleFont, &writer).height();
        painter.drawText(QRect(0, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(ExpiryReportTitle(report)));
        y += titleHeight * 3 / 2;
        painter.setFont(bodyFont);
        painter.drawText(QRect(0, y, width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(ExpiryReportSummary(report)));
        y += rowHeight * 2;

        painter.setFont(headFont);
        for (size_t c = 0; c < kExpiryReportColumns.size(); ++c)
            painter.drawText(QRect(columnX[c], y, columnX[c + 1] - columnX[c] - kColumnGap, rowHeight),
                             (AlignedRight(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             Q(kExpiryReportColumns[c]));
        y += rowHeight;
        painter.drawLine(0, y, width, y);
        y += rowHeight / 4;

        painter.setFont(bodyFont);
        const size_t first = static_cast<size_t>(pageIndex) * kPdfLotsPerPage;
        const size_t last = std::min(report.lots.size(), first + kPdfLotsPerPage);
        if (report.lots.empty()) painter.drawText(QRect(0, y, width, rowHeight), Qt::AlignLeft, "Nenhum lote vencido ou a vencer.");
        for (size_t i = first; i < last; ++i) {
            const data::ExpiringLot& lot = report.lots[i];
            painter.setPen(QColor(QRgb(lot.state == data::LotExpiry::Expired ? data::kExpiredRgb : data::kNearRgb)));
            const std::vector<std::string> fields = ExpiryReportFields(lot);
            for (size_t c = 0; c < fields.size(); ++c) {
                const QRect cell(columnX[c], y, columnX[c + 1] - columnX[c] - kColumnGap, rowHeight);
                const QString text =
                    QFontMetrics(bodyFont, &writer).elidedText(Q(fields[c]), Qt::ElideRight, cell.width());
                painter.drawText(cell, (AlignedRight(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            }
            y += rowHeight;
        }

        painter.setPen(Qt::black);
        painter.drawText(QRect(0, page.height() - rowHeight, width, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString("Página %1 de %2").arg(pageIndex + 1).arg(pages));
    }
    if (!painter.end()) throw AdminError("não foi possível gravar o arquivo " + path);
}

}  // namespace admin
