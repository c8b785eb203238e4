// Record sets read together in one statement hold what each would hold
// opened by itself: the same fields, rows, order and current row; and the
// selects a block cannot run are opened one by one.
#include "data/recordset/read_together.h"
#include "support/recordset_fixture.h"

namespace {

using data::RecordSet;
using rstest::ItemSet;
using rstest::TestDatabase;
using testsupport::Engine;

// Every field's name and every row's values, as a grid shows them.
std::vector<std::string> Shown(RecordSet& rs) {
    // The last entry holds the record number, so two snapshots match only when the current row
    // also matches, not just the rows.
    std::vector<std::string> shown;
    std::string names;
    for (const data::FieldDef& f : rs.fieldDefs()) names += f.name + ";";
    shown.push_back(names);
    // Rows are counted from 1 up to and including displayRowCount, while fields are indexed from
    // 0.
    for (int r = 1; r <= rs.displayRowCount(); ++r) {
        std::string row;
        for (size_t f = 0; f < rs.fieldCount(); ++f) row += rs.displayTextAt(r, f) + ";";
        shown.push_back(row);
    }
    shown.push_back("current " + std::to_string(rs.recNo()));
    return shown;
}

// Runs once per engine, each time against a fresh test database that SetUp fills with four items.
class ReadTogether : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        std::string reason;
        db_ = TestDatabase::make(GetParam(), reason);
        // If no database can be made for this engine, the test is skipped and the reason is
        // reported.
        if (!db_) GTEST_SKIP() << reason;
        db_->addItem("A1", "Arnica", int64_t{3}, fb::Decimal{1250, 2});
        db_->addItem("B2", "Belladonna", int64_t{1}, fb::Decimal{99, 2});
        // C3 has an empty QTY and PRICE, and D'4 puts an apostrophe in both code and name. This
        // gives the cases a null row and a quoted value to read. Decimal{1250, 2} holds 1250 units
        // of 10^-2.
        db_->addItem("C3", "Calendula", {}, {});
        db_->addItem("D'4", "D'arnica", int64_t{3}, fb::Decimal{1, 2});
        // Only A1 gets a date, a timestamp and a weight, so those columns hold one value and three
        // nulls.
        db_->exec("UPDATE ITEM SET DUE = '2026-12-01', STAMP = '2026-12-01 10:20:30', WEIGHT = 2.5 WHERE CODE = 'A1'");
    }
    std::unique_ptr<TestDatabase> db_;
};

TEST_P(ReadTogether, EachRecordSetHoldsWhatItsOwnOpenGives) {
    struct Case {
        const char* name;
        std::string select;
        std::vector<fb::Value> params;
    };
    // For the first case, QTY = 3 matches A1 and D'4, and NAME desc puts D'arnica before Arnica.
    // The "no row" case must still match the alone-opened set's fields and current row.
    const std::vector<Case> cases = {
        {"every column but the memo, by a parameter",
         "select CODE, NAME, QTY, PRICE, WEIGHT, DUE, STAMP from ITEM where QTY = ? order by NAME desc", {int64_t{3}}},
        {"an apostrophe in the value", "select CODE, NAME from ITEM where CODE = ?", {std::string("D'4")}},
        {"no row", "select CODE, QTY from ITEM where NAME starting with ? order by CODE", {std::string("Zz")}},
        {"no parameter", "select NAME, CODE from ITEM order by NAME", {}},
        {"a memo column (opened by itself)", "select CODE, NOTES from ITEM order by CODE", {}},
        {"a value wider than its column (opened by itself)", "select CODE from ITEM where CODE = ?",
         {std::string("A1234567890123")}},
    };
    // Every record set read together shares this one connection.
    data::Connection shared("sqlcon1", rstest::ParamsFor(db_->location), false);
    // The parts and providers a record set is built from are kept in these vectors. They live as
    // long as the sets do.
    std::vector<std::unique_ptr<data::SqlPart>> parts;
    std::vector<std::unique_ptr<data::Provider>> providers;
    std::vector<std::unique_ptr<RecordSet>> together;
    std::vector<RecordSet*> sets;
    for (const Case& c : cases) {
        parts.push_back(std::make_unique<data::SqlPart>("SQLDS", &shared, c.select));
        parts.back()->params = c.params;
        providers.push_back(std::make_unique<data::Provider>(data::Provider{"DSP", data::UpdateMode::KeyOnly}));
        together.push_back(std::make_unique<RecordSet>(c.name, *parts.back(), *providers.back(),
                                                       std::vector<data::FieldDef>{}));
        sets.push_back(together.back().get());
    }
    // sets[i] was built from cases[i], so after this call each set is compared with its own case
    // by index.
    data::OpenTogether(sets);
    for (size_t i = 0; i < cases.size(); ++i) {
        // The reference is the same select and parameters, opened alone through an ItemSet on its
        // own connection.
        ItemSet alone(db_->location, data::UpdateMode::KeyOnly, {}, cases[i].select);
        alone.sql.params = cases[i].params;
        alone.rs.open();
        EXPECT_EQ(Shown(*sets[i]), Shown(alone.rs)) << cases[i].name;
    }
    // Read together, changed and stored as any other record set.
    RecordSet& first = *sets[0];
    // This edits whatever row is current after OpenTogether. The server check below looks up the
    // row by that row's CODE.
    first.edit();
    first.fieldByName("NAME").setAsString("Arnica montana");
    first.post();
    // applyUpdates returns how many changes failed, so 0 means the rename was stored.
    EXPECT_EQ(first.applyUpdates(0), 0);
    EXPECT_EQ(db_->query("SELECT NAME FROM ITEM WHERE CODE = ?", {first.fieldByName("CODE").asString()}),
              fb::Value{std::string("Arnica montana")});
}

// Each test in the suite runs under both engines, named after the engine.
INSTANTIATE_TEST_SUITE_P(, ReadTogether, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
