// The potency-lot grids draw each lot in the colour of its expiry: red when
// past its date, dark orange within the next 30 days, the grid's own colour
// otherwise; the colours stay with their rows as the grid scrolls. The 30
// days are the installation's setting when it gives a whole number.
#include <QImage>
#include <QtTest>

#include "app/lot_expiry_colours.h"
#include "app/program.h"
#include "data/potency_scales.h"
#include "data/recordset/field_convert.h"
#include "data/tdm.h"
#include "running_program.h"
#include "support/installation.h"
#include "widgets/dbgrid.h"

using testsupport::IniLine;
using testsupport::Installation;

namespace {

const QColor kRed = *app::ExpiryTextColour(data::LotExpiry::Expired);
const QColor kOrange = *app::ExpiryTextColour(data::LotExpiry::Near);

// A lot's expiry as days from today; no value: no date.
struct Lot {
    int potency;
    std::optional<int> days;
};

void FillRegistry(Installation& inst, const std::vector<Lot>& lots) {
    inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000001', 'Arnica montana', 'HOM', 'gts')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
    const fb::Date today = data::convert::Today();
    for (const Lot& lot : lots) {
        fb::Value validade;
        if (lot.days) validade = fb::Date{today.days + *lot.days};
        inst.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE, VALIDADE) values ('000001', ?, 'L1', ?)",
                     {int64_t{lot.potency}, validade});
    }
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

// Whether the drawn row shows text in the colour: some pixel of its cells
// has it.
bool RowShows(widgets::DBGrid* grid, int row, const QColor& colour) {
    const QImage image = grid->viewport()->grab().toImage();
    QRect rect = grid->visualRect(grid->model()->index(row, 0)) |
                 grid->visualRect(grid->model()->index(row, grid->model()->columnCount() - 1));
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (Near(image.pixelColor(x, y), colour)) return true;
    return false;
}

QVariant Foreground(widgets::DBGrid* grid, int row) {
    return grid->model()->index(row, 1).data(Qt::ForegroundRole);
}

}  // namespace

class LotExpiryTest : public QObject {
    Q_OBJECT
private slots:
    void theRowColourFollowsTheExpiry();
    void theColoursStayWithTheirRowsAsTheGridScrolls();
    void theWarningDaysComeFromTheSetting();
};

void LotExpiryTest::theRowColourFollowsTheExpiry() {
    struct Case {
        const char* name;
        Lot lot;
        std::optional<QColor> colour;
    };
    const Case cases[] = {
        {"yesterday", {1, -1}, kRed},
        {"today", {2, 0}, kOrange},
        {"in 30 days", {3, 30}, kOrange},
        {"in 31 days", {4, 31}, std::nullopt},
        {"no date", {5, std::nullopt}, std::nullopt},
    };
    std::vector<Lot> lots;
    for (const Case& c : cases) lots.push_back(c.lot);
    Installation inst(IniLine("IP DO SERVIDOR CENTRAL.........................:", ""));
    FillRegistry(inst, lots);
    apptest::IdentifiedProgram s(inst);
    widgets::DBGrid* grid = s.program.form.PotencyGrid(data::Scale::CH);
    QTRY_COMPARE(grid->model()->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const Case& c = cases[row];
        const QVariant shown = Foreground(grid, row);
        QCOMPARE(shown.isValid(), c.colour.has_value());
        if (c.colour) QCOMPARE(shown.value<QColor>(), *c.colour);
        // As drawn on the screen, the current (first) row included.
        QVERIFY2(RowShows(grid, row, kRed) == (c.colour == kRed), c.name);
        QVERIFY2(RowShows(grid, row, kOrange) == (c.colour == kOrange), c.name);
    }
}

void LotExpiryTest::theColoursStayWithTheirRowsAsTheGridScrolls() {
    // Twenty lots, more than the grid shows at once; only the last is expired.
    std::vector<Lot> lots;
    for (int i = 1; i <= 19; ++i) lots.push_back({i, 400});
    lots.push_back({20, -5});
    Installation inst(IniLine("IP DO SERVIDOR CENTRAL.........................:", ""));
    FillRegistry(inst, lots);
    apptest::IdentifiedProgram s(inst);
    widgets::DBGrid* grid = s.program.form.PotencyGrid(data::Scale::CH);
    QTRY_COMPARE(grid->model()->rowCount(), 20);
    const int lastRow = 19;
    QVERIFY(!grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(lastRow, 0))));
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(s.program.dm->CDS_HCH.recNo(), 20);
    QTRY_VERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(lastRow, 0))));
    QVERIFY(RowShows(grid, lastRow, kRed));
    QVERIFY(!RowShows(grid, lastRow - 1, kRed));
    // Back up by the keyboard: the expired lot keeps its colour as another
    // row becomes current.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(s.program.dm->CDS_HCH.recNo(), 19);
    QVERIFY(RowShows(grid, lastRow, kRed));
    QVERIFY(!RowShows(grid, lastRow - 1, kRed));
}

void LotExpiryTest::theWarningDaysComeFromTheSetting() {
    // Lots yesterday, today, in 5, 6, 30 and 31 days, one row each.
    const std::vector<Lot> lots = {{1, -1}, {2, 0}, {3, 5}, {4, 6}, {5, 30}, {6, 31}};
    const std::optional<QColor> R = kRed, O = kOrange, _ = std::nullopt;
    struct Case {
        const char* name;
        std::optional<std::string> setting;  // no value: no line with the label
        std::optional<QColor> colours[6];
    };
    const Case cases[] = {
        {"five days", "5", {R, O, O, _, _, _}},
        {"zero turns the orange off", "0", {R, _, _, _, _, _}},
        {"not a number", "5 dias", {R, O, O, O, O, _}},
        {"empty", "", {R, O, O, O, O, _}},
        {"absent", std::nullopt, {R, O, O, O, O, _}},
    };
    for (const Case& c : cases) {
        std::string ini = IniLine("IP DO SERVIDOR CENTRAL.........................:", "");
        if (c.setting) ini += IniLine("ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:", *c.setting);
        Installation inst(ini);
        FillRegistry(inst, lots);
        apptest::IdentifiedProgram s(inst);
        widgets::DBGrid* grid = s.program.form.PotencyGrid(data::Scale::CH);
        QTRY_COMPARE(grid->model()->rowCount(), 6);
        for (int row = 0; row < 6; ++row) {
            const std::optional<QColor>& expected = c.colours[row];
            const QByteArray what = QByteArray(c.name) + ", row " + QByteArray::number(row);
            QVERIFY2(RowShows(grid, row, kRed) == (expected == kRed), what.constData());
            QVERIFY2(RowShows(grid, row, kOrange) == (expected == kOrange), what.constData());
        }
    }
}

QTEST_MAIN(LotExpiryTest)
#include "lot_expiry_qtest.moc"
