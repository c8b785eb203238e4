// The component record set as the registry uses it: all 63 columns of
// COMPONEN, written through the record set, applied, read back and packed.
#include <filesystem>

#include "data/fields.h"
#include "data/tdm.h"
#include "support/recordset_fixture.h"

namespace {

using data::FieldType;
using data::RecordSet;

// The text row `row` holds in field `f`, as asString() reads it back; empty
// for a null. Roughly every seventh value is left empty.
std::string ValueFor(const data::FieldDef& f, size_t index, int row) {
    if (f.name == "CODIGO") return std::to_string(100000 + row);
    if (f.name == "GRUPO") return row % 10 == 9 ? "ALO" : "HOM";
    if ((row + static_cast<int>(index)) % 7 == 0 && !f.required) return "";
    switch (f.type) {
        case FieldType::String: {
            std::string text = f.name + " " + std::to_string(row * 31 + static_cast<int>(index));
            if (f.size > 0 && text.size() > static_cast<size_t>(f.size)) text.resize(static_cast<size_t>(f.size));
            return text;
        }
        case FieldType::Decimal: return std::to_string(row % 1000) + "." + std::to_string(10000001 + 2 * row);
        case FieldType::Float: return std::to_string(row) + ".25";
        case FieldType::Integer: return std::to_string(row * 3 - 50);
        case FieldType::DateTime: return "0" + std::to_string(1 + row % 9) + "/1" + std::to_string(row % 3) + "/2026 10:2" +
                                         std::to_string(row % 10) + ":00";
        case FieldType::Memo: return row % 5 == 0 ? std::string(300 + row, 'f') : "";
        default: return "";
    }
}

size_t PayloadBytes(fb::Attachment& attachment, const std::string& select) {
    fb::Transaction tx(attachment);
    fb::Statement st(tx, select);
    st.open();
    size_t bytes = 0;
    while (st.fetch()) {
        for (size_t c = 0; c < st.columns().size(); ++c) {
            if (st.isNull(c)) continue;
            bytes += st.columns()[c].type == fb::ColumnType::Text ? st.text(c).size() : st.columns()[c].length;
        }
    }
    tx.commit();
    return bytes;
}

TEST(RecordSetComponen, AllSixtyThreeColumnsGoToTheServerAndComeBack) {
    // A checkout without the schema is broken: it must not pass.
    ASSERT_TRUE(std::filesystem::exists(testsupport::ScriptPath("schema.sql"))) << "db/schema.sql is missing";
    std::string reason;
    auto db = rstest::TestDatabase::make(rstest::Engine::Embedded, reason, {"schema.sql"});
    const std::vector<data::FieldDef> fields = data::fields::Componen();
    ASSERT_EQ(fields.size(), 63u);
    rstest::ItemSet set(db->location, data::UpdateMode::KeyOnly, fields, data::kComponentesSelect);
    RecordSet& rs = set.rs;
    rs.open();
    EXPECT_EQ(rs.recordCount(), 0);

    const int rows = 300;
    for (int row = 0; row < rows; ++row) {
        rs.append();
        for (size_t f = 0; f < fields.size(); ++f) rs.field(f).setAsString(ValueFor(fields[f], f, row));
        rs.post();
    }
    EXPECT_EQ(rs.changeCount(), rows);
    ASSERT_EQ(rs.applyUpdates(-1), 0) << rs.applyErrors().at(0);
    rs.refresh();
    EXPECT_EQ(rs.recordCount(), rows - rows / 10) << "only the HOM rows";

    int checked = 0;
    for (rs.first(); !rs.eof(); rs.next()) {
        const int row = static_cast<int>(rs.fieldByName("Codigo").asInteger()) - 100000;
        for (size_t f = 0; f < fields.size(); ++f)
            ASSERT_EQ(rs.field(f).asString(), ValueFor(fields[f], f, row)) << fields[f].name << " of row " << row;
        ++checked;
    }
    EXPECT_EQ(checked, rs.recordCount());

    // The cache holds the rows in little more than the bytes of their values
    // (memo texts read above included in neither).
    rs.close();
    rs.open();
    const size_t payload = PayloadBytes(db->other, data::kComponentesSelect);
    EXPECT_LE(static_cast<double>(rs.cacheBytes()) / static_cast<double>(payload), 1.5)
        << rs.cacheBytes() << " bytes for a payload of " << payload;

    // One edit through the whole cycle.
    rs.moveTo(10);
    const std::string code = rs.fieldByName("CODIGO").asString();
    rs.edit();
    rs.fieldByName("CUSTOUNITR").setAsString("12.34567891");
    rs.post();
    ASSERT_EQ(rs.applyUpdates(-1), 0);
    rs.refresh();
    EXPECT_EQ(rs.recNo(), 10);
    EXPECT_EQ(std::get<fb::Decimal>(db->query("SELECT CUSTOUNITR FROM COMPONEN WHERE CODIGO = ?", {code})),
              (fb::Decimal{1234567891, 8}));
    ASSERT_TRUE(rs.locate("CODIGO", code));
    EXPECT_EQ(rs.fieldByName("CUSTOUNITR").displayText(), "12.35");
}

}  // namespace
