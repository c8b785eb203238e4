// The expiry of potency lots, read from the VALIDADE each lot row already
// carries: past, near (the next 30 days, today included) or neither.
#include <gtest/gtest.h>

#include "data/lot_expiry.h"
#include "data/recordset/field_convert.h"
#include "data/tdm.h"
#include "support/database.h"

namespace {

using data::LotExpiry;

// One stored VALIDADE value, of whatever type the row may hold, and the class it should give.
struct ExpiryCase {
    const char* name;
    fb::Value validade;
    LotExpiry expected;
};

// Moves a date by whole days through its day count; negative values go back.
fb::Date Plus(fb::Date day, int days) { return fb::Date{day.days + days}; }

TEST(LotExpiry, ByTheDateTheRowCarries) {
    // A fixed day, so the cases do not depend on the clock.
    const fb::Date today = fb::DateFromYmd(2026, 3, 1);
    // Near runs from today through day 30 inclusive; timestamps are judged by their day only,
    // their time counted in ten-thousandths of a second, so late on day 30 is still Near and noon
    // yesterday is Expired; text that looks like a date gives None.
    const ExpiryCase cases[] = {
        {"long past", Plus(today, -400), LotExpiry::Expired},
        {"yesterday", Plus(today, -1), LotExpiry::Expired},
        {"today", today, LotExpiry::Near},
        {"tomorrow", Plus(today, 1), LotExpiry::Near},
        {"in 30 days", Plus(today, 30), LotExpiry::Near},
        {"in 31 days", Plus(today, 31), LotExpiry::None},
        {"no date", fb::Value{}, LotExpiry::None},
        {"yesterday at noon", fb::Timestamp{today.days - 1, 12 * 3600 * 10000u}, LotExpiry::Expired},
        {"in 30 days at night", fb::Timestamp{today.days + 30, 23 * 3600 * 10000u}, LotExpiry::Near},
        {"not a date", std::string("01/03/26"), LotExpiry::None},
    };
    for (const ExpiryCase& c : cases) EXPECT_EQ(data::ExpiryOf(c.validade, today), c.expected) << c.name;
}

// The third argument sets the warning window; 0 turns Near off, yet a past date still gives
// Expired.
TEST(LotExpiry, WithTheInstallationsWarningDays) {
    const fb::Date today = fb::DateFromYmd(2026, 3, 1);
    struct Case {
        const char* name;
        int nearDays;
        int daysLeft;
        LotExpiry expected;
    };
    const Case cases[] = {
        {"7 days, in 7", 7, 7, LotExpiry::Near},      {"7 days, in 8", 7, 8, LotExpiry::None},
        {"7 days, today", 7, 0, LotExpiry::Near},     {"7 days, yesterday", 7, -1, LotExpiry::Expired},
        {"off, today", 0, 0, LotExpiry::None},        {"off, yesterday", 0, -1, LotExpiry::Expired},
        {"off, in 5", 0, 5, LotExpiry::None},         {"90 days, in 90", 90, 90, LotExpiry::Near},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data::ExpiryOf(Plus(today, c.daysLeft), today, c.nearDays), c.expected) << c.name;
}

// The lot grids read each row's expiry by its record number: the value comes
// from that row, not from the current one, and the record set does not move.
TEST(LotExpiry, EachRowOfALotRecordSetByRecordNumber) {
    testsupport::EmbeddedDatabase db{{"schema.sql"}};
    // Today comes from the real clock here, since the lots are compared with it.
    const fb::Date today = data::convert::Today();
    const ExpiryCase lots[] = {
        {"yesterday", Plus(today, -1), LotExpiry::Expired},
        {"today", today, LotExpiry::Near},
        {"in 30 days", Plus(today, 30), LotExpiry::Near},
        {"in 31 days", Plus(today, 31), LotExpiry::None},
        {"no date", fb::Value{}, LotExpiry::None},
    };
    {
        fb::Attachment att = db.attach();
        att.executeImmediate("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Arnica montana', 'HOM')");
        // Each lot gets its own potency, 1 to 5, and the case name as its lot number.
        int64_t potency = 1;
        for (const ExpiryCase& lot : lots)
            att.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE, VALIDADE) values ('000001', ?, ?, ?)",
                        {potency++, std::string(lot.name), lot.validade});
    }
    data::TDM dm;
    dm.sqlcon1.params().database = db.location();
    dm.Componentes.open();  // its after-scroll rule loads the lots
    data::RecordSet& hch = dm.CDS_HCH;
    // The loop below expects the rows in potency order, row n holding the lot inserted n-th.
    ASSERT_EQ(hch.recordCount(), 5);
    // valueAt takes a record number and a column index, so the index is looked up once.
    const size_t validade = hch.fieldByName("VALIDADE").index();
    for (int recNo = 1; recNo <= 5; ++recNo) {
        const ExpiryCase& lot = lots[recNo - 1];
        EXPECT_EQ(data::ExpiryOf(hch.valueAt(recNo, validade), today), lot.expected) << lot.name;
    }
    // Reading every row by number left the set on its first row.
    EXPECT_EQ(hch.recNo(), 1);
    // The row being changed shows its changed date.
    hch.edit();
    // 400 days ahead would be None; reading it through valueAt shows the unposted edit, not the
    // stored date.
    hch.fieldByName("VALIDADE").setAsDateTime(fb::Timestamp{Plus(today, 400).days, 0});
    EXPECT_EQ(data::ExpiryOf(hch.valueAt(1, validade), today), LotExpiry::None);
    hch.cancel();
    // After cancel the stored yesterday is read again.
    EXPECT_EQ(data::ExpiryOf(hch.valueAt(1, validade), today), LotExpiry::Expired);
    // Record numbers outside 1 to 5 give null rather than failing.
    EXPECT_TRUE(fb::IsNull(hch.valueAt(6, validade)));
    EXPECT_TRUE(fb::IsNull(hch.valueAt(0, validade)));
    dm.Componentes.close();
    // The lot sets are closed in kLotMoveOrder.
    for (data::RecordSet* rs : dm.potencyLots.inOrder(data::kLotMoveOrder)) rs->close();
    dm.Sinonimos.close();
}

}  // namespace
