// Opening, refreshing, ordering and closing the cached rows, and what the
// record set holds on to meanwhile (the connection, the memory).
#include <algorithm>

#include "support/recordset_fixture.h"

namespace {

using data::DataSetState;
using data::RecordSet;

class RecordSetCache : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        // A fresh embedded database is made before every test, so the rows one test adds are never
        // seen by another.
        db_ = rstest::TestDatabase::make(rstest::Engine::Embedded, reason);
    }
    // Adds one ITEM row per pair, with NAME built as "item " plus the code; an empty fb::Value
    // ({}) leaves QTY null, and the sort test relies on that when B comes first.
    void addItems(const std::vector<std::pair<std::string, fb::Value>>& items) {
        for (const auto& [code, qty] : items) db_->addItem(code, "item " + code, qty);
    }
    std::unique_ptr<rstest::TestDatabase> db_;
};

// Each case starts from rows A to E, stands on one of them, changes the table behind the record
// set's back and refreshes. The record set keeps the same row wherever it now lies, and fires
// scroll events only when that row is gone and it has to move.
TEST_F(RecordSetCache, RefreshKeepsTheCurrentRowOrMovesWhenItIsGone) {
    const std::vector<std::string> move = {"BeforeScroll", "AfterScroll"};
    struct Case {
        const char* what;
        int position;
        const char* otherStatement;
        int expectedRecNo;
        const char* expectedCode;
        int expectedCount;
        std::vector<std::string> events;
    };
    // In the first case C sits at 3 and A0 lands ahead of it, so C is found at 4 of 6 with no
    // events. In the fourth, C is deleted and D slides into position 3. In the fifth only A and B
    // remain, so position 5 falls back to the last row, B at 2. Deleting everything leaves recNo 0
    // and an empty code.
    const std::vector<Case> cases = {
        {"a row added before the current one", 3, "INSERT INTO ITEM (CODE) VALUES ('A0')", 4, "C", 6, {}},
        {"nothing changed", 2, nullptr, 2, "B", 5, {}},
        {"rows gone before the current one", 5, "DELETE FROM ITEM WHERE CODE IN ('A', 'B', 'C')", 2, "E", 2, {}},
        {"the current row gone: the next one", 3, "DELETE FROM ITEM WHERE CODE = 'C'", 3, "D", 4, move},
        {"fewer rows than the position: the last row", 5, "DELETE FROM ITEM WHERE CODE IN ('C', 'D', 'E')", 2,
         "B", 2, move},
        {"every row gone", 4, "DELETE FROM ITEM", 0, "", 0, move},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's database, so each one empties ITEM and adds the five rows
        // again before opening.
        db_->exec("DELETE FROM ITEM");
        addItems({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}});
        // A new record set per case, so no cursor or cache carries over from the case before.
        rstest::ItemSet set(db_->location);
        set.rs.open();
        set.rs.moveTo(c.position);
        // Runs through the database, not the record set, so the cached rows stay stale until the
        // refresh.
        if (c.otherStatement) db_->exec(c.otherStatement);
        // Attached only after open and moveTo, so the log holds the refresh's events alone.
        rstest::EventLog log;
        log.attach(set.rs);
        // '-' matches no code, so a BeforeScroll that never ran cannot pass the check below.
        std::string currentBeforeScroll = "-";
        // Assigning replaces whatever handler sat in BeforeScroll, so this one pushes the name
        // itself to keep the log complete.
        set.rs.BeforeScroll = [&](RecordSet& rs) {
            log.names.push_back("BeforeScroll");
            currentBeforeScroll = rs.fieldByName("CODE").asString();
        };
        set.rs.refresh();
        EXPECT_EQ(log.names, c.events);
        // BeforeScroll still sees the row being left.
        if (!c.events.empty()) {
            // Codes are single letters in row order, so position 3 maps to 'A' + 2 = 'C'.
            EXPECT_EQ(currentBeforeScroll, std::string(1, static_cast<char>('A' + c.position - 1)));
        }
        EXPECT_EQ(set.rs.recNo(), c.expectedRecNo);
        EXPECT_EQ(set.rs.fieldByName("CODE").asString(), c.expectedCode);
        EXPECT_EQ(set.rs.recordCount(), c.expectedCount);
    }
}

// Refresh first completes an edit in progress. An untouched edit is cancelled and the refresh goes
// ahead. A modified one is posted into the cache and then blocks the refresh as an unapplied
// change.
TEST_F(RecordSetCache, RefreshCompletesAPendingChangeFirst) {
    addItems({{"A", {}}, {"B", {}}});
    rstest::ItemSet set(db_->location);
    set.rs.open();
    set.rs.edit();  // unmodified: cancelled, so the refresh may go on
    set.rs.refresh();
    EXPECT_EQ(set.rs.state(), DataSetState::Browse);
    set.rs.edit();
    set.rs.fieldByName("NAME").setAsString("changed");
    try {
        set.rs.refresh();  // modified: posted, and then pending
        ADD_FAILURE() << "refresh with a change pending";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Must apply updates before refreshing data");
    }
    // The post made before the throw stands: the record set is back in Browse and holds one
    // change.
    EXPECT_EQ(set.rs.state(), DataSetState::Browse);
    EXPECT_EQ(set.rs.changeCount(), 1);
}

TEST_F(RecordSetCache, TheSortOrderPlacesRowsAndLastsAcrossRefreshAndReopen) {
    // QTY is A=30, B=null, C=10, D=20, E=10, so ordering by QTY gives B, C, E, D, A.
    addItems({{"A", int64_t{30}}, {"B", {}}, {"C", int64_t{10}}, {"D", int64_t{20}}, {"E", int64_t{10}}});
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    // D is made current first, so the check below shows that reordering keeps it current.
    ASSERT_TRUE(rs.locate("CODE", "D"));
    rs.setIndexFieldNames("QTY");
    // Ascending, nulls first, equal values in the select's order; the
    // current row stays current.
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"B", "C", "E", "D", "A"}));
    EXPECT_EQ(rs.fieldByName("CODE").asString(), "D");

    // A posted row takes its place (after rows with the same value).
    rs.append();
    // F with QTY 10 lands after C and E, which already hold 10.
    rs.fieldByName("CODE").setAsString("F");
    rs.fieldByName("QTY").setAsString("10");
    rs.post();
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"B", "C", "E", "F", "D", "A"}));
    EXPECT_EQ(rs.fieldByName("CODE").asString(), "F");
    // Raising F to 40 moves it past A's 30 to the end.
    rs.edit();
    rs.fieldByName("QTY").setAsString("40");
    rs.post();
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"B", "C", "E", "D", "A", "F"}));
    // Sends the posted rows to the database, so F is still there after the refresh below.
    ASSERT_EQ(rs.applyUpdates(0), 0);

    // With A at 5 in the database, the refresh puts it between the null B and the 10s: B, A, C, E,
    // D, F.
    db_->exec("UPDATE ITEM SET QTY = 5 WHERE CODE = 'A'");
    rs.refresh();
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"B", "A", "C", "E", "D", "F"}));
    // Close and open keep the order in force.
    rs.close();
    rs.open();
    EXPECT_EQ(rs.indexFieldNames(), "QTY");
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"B", "A", "C", "E", "D", "F"}));

    // Setting the order in force changes nothing, not even the view.
    struct Counter : data::DataLink {
        // Counts dataSetChanged notifications from the record set.
        void dataSetChanged() override { ++changes; }
        int changes = 0;
    } counter;
    rs.addLink(&counter);
    rs.moveTo(4);
    // Reset after moveTo, so only the order change is counted.
    counter.changes = 0;
    // Field names match without regard to case, so "qty" is the order already in force: nothing
    // fires and the cursor stays at 4.
    rs.setIndexFieldNames("qty");
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(rs.recNo(), 4);
    // Unlinked while counter still exists, since counter is destroyed before the record set.
    rs.removeLink(&counter);

    // Back to the select's order.
    rs.setIndexFieldNames("");
    // The select's order comes back here only after a refresh.
    rs.refresh();
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    // An unknown field throws and leaves the empty order in force.
    EXPECT_THROW(rs.setIndexFieldNames("NOPE"), platform::EDatabaseError);
    EXPECT_EQ(rs.indexFieldNames(), "");
}

TEST_F(RecordSetCache, FindKeyAndFindNearestUseTheFirstColumnOfTheOrder) {
    // Once ordered by QTY the rows run B=10, C=20, A=30.
    addItems({{"A", int64_t{30}}, {"B", int64_t{10}}, {"C", int64_t{20}}});
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    // Without an order there is no key column, so findKey throws.
    EXPECT_THROW(rs.findKey("10"), platform::EDatabaseError);
    rs.setIndexFieldNames("QTY");
    struct Case {
        const char* value;
        bool exact;
        bool found;
        const char* code;
    };
    // The cases run in sequence on one cursor. An exact miss on 15 leaves the row from the match
    // before it, C. findNearest stops at the first value not below the search, so 15 gives C (20)
    // and 1 gives B. 99, above every value, gives the last row, A.
    const std::vector<Case> cases = {
        {"20", true, true, "C"},  {"15", true, false, "C"}, {"15", false, true, "C"},
        {"10", false, true, "B"}, {"99", false, true, "A"}, {"1", false, true, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.exact) {
            EXPECT_EQ(rs.findKey(c.value), c.found);
        } else {
            rs.findNearest(c.value);
        }
        EXPECT_EQ(rs.fieldByName("CODE").asString(), c.code);
    }
    // NAME keys compare with case: "ITEM B" misses and the cursor stays on B.
    rs.setIndexFieldNames("NAME");
    EXPECT_TRUE(rs.findKey("item B"));
    EXPECT_FALSE(rs.findKey("ITEM B"));
    EXPECT_EQ(rs.fieldByName("CODE").asString(), "B");
}

// Locate needs the whole field text in matching case, though the field name itself ("name")
// matches without case. QTY 7 matches as the text "7" and moves to row 1, A.
TEST_F(RecordSetCache, LocateComparesTheWholeTextWithItsCase) {
    addItems({{"A", int64_t{7}}, {"B", {}}});
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    EXPECT_FALSE(rs.locate("NAME", "item"));
    EXPECT_FALSE(rs.locate("NAME", "ITEM B"));
    EXPECT_TRUE(rs.locate("name", "item B"));
    EXPECT_TRUE(rs.locate("QTY", "7"));
    EXPECT_EQ(rs.recNo(), 1);
    // An unknown field throws rather than returning false.
    EXPECT_THROW(rs.locate("MISSING", "x"), platform::EDatabaseError);
}

// Two record sets share one connection. It connects on the first open and disconnects only when
// the last of them closes; closing an already closed one changes nothing.
TEST_F(RecordSetCache, TheMainConnectionDetachesWhenNothingOfItIsOpen) {
    addItems({{"A", {}}});
    data::Connection main("sqlcon1", rstest::ParamsFor(db_->location), false);
    data::SqlPart sqlA{"SQLDS_A", &main, rstest::kItemSelect};
    data::SqlPart sqlB{"SQLDS_B", &main, "select CODE from ITEM"};
    data::Provider provider{"DSP", data::UpdateMode::KeyOnly};
    RecordSet a("A", sqlA, provider, rstest::ItemFields());
    RecordSet b("B", sqlB, provider, {});
    EXPECT_FALSE(main.connected());
    a.open();
    b.open();
    EXPECT_TRUE(main.connected());
    a.close();
    EXPECT_TRUE(main.connected());
    b.close();
    EXPECT_FALSE(main.connected());
    b.close();
    EXPECT_FALSE(main.connected());

    // A failed open lets the connection go as well and stays inactive.
    sqlB.commandText = "select CODE from ITEM order by CODE where CODE = 'A'";
    EXPECT_THROW(b.open(), platform::EDatabaseError);
    EXPECT_FALSE(b.active());
    // The failed open still lets the connection go.
    EXPECT_FALSE(main.connected());
}

// A declared field must be among the select's columns. COR is not, so open throws and leaves the
// record set inactive and its connection released.
TEST_F(RecordSetCache, DeclaredFieldsMustComeWithTheSelect) {
    addItems({{"A", {}}});
    std::vector<data::FieldDef> fields = {rstest::Def("COR", data::FieldType::String, 25)};
    rstest::ItemSet set(db_->location, data::UpdateMode::KeyOnly, fields);
    try {
        set.rs.open();
        ADD_FAILURE() << "opened without its field";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'COR' not found");
    }
    EXPECT_FALSE(set.rs.active());
    EXPECT_FALSE(set.connection.connected());
}

// With no declared fields the columns come from the select. Max over CODE compares text, so "99"
// beats "000120". The name matches without case, and the text converts to the integer 99.
TEST_F(RecordSetCache, APlainQueryTakesItsFieldsFromTheSelect) {
    addItems({{"000120", {}}, {"99", {}}});
    rstest::ItemSet set(db_->location, data::UpdateMode::KeyOnly, {}, "select Max(CODE) as UltCod from Item");
    RecordSet& q = set.rs;
    q.open();
    EXPECT_EQ(q.fieldCount(), 1u);
    EXPECT_EQ(q.fieldByName("UltCod").asString(), "99");
    EXPECT_EQ(q.fieldByName("ULTCOD").asInteger(), 99);
    // Closing drops the fields taken from the select, so the lookup throws.
    q.close();
    EXPECT_THROW(q.fieldByName("UltCod"), platform::EDatabaseError);
    // The new command text takes effect on the next open. The sum over QTY values that are all
    // null is null, and it reads as integer 0.
    set.sql.commandText = "select count(*) as N, sum(QTY) as TOTAL from ITEM";
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 2);
    EXPECT_TRUE(q.fieldByName("TOTAL").isNull());
    EXPECT_EQ(q.fieldByName("TOTAL").asInteger(), 0);
}

// Inserting at row 2 puts the new row AB before B. recordCount stays 2 until the post, while
// displayRowCount also counts the row being shown.
TEST_F(RecordSetCache, AGridShowsTheRowBeingInsertedAndEditedValues) {
    addItems({{"A", int64_t{1}}, {"B", int64_t{2}}});
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    rs.moveTo(2);
    rs.insert();
    rs.fieldByName("CODE").setAsString("AB");
    rs.fieldByName("PRICE").setAsString("3.14159");
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.displayRowCount(), 3);
    EXPECT_EQ(rs.recNo(), 2);
    // The columns include the unposted row. PRICE shows its display text, here rounded to two
    // places.
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"A", "AB", "B"}));
    EXPECT_EQ(rstest::Column(rs, "PRICE"), (std::vector<std::string>{"", "3.14", ""}));
    // Cancel drops the shown row.
    rs.cancel();
    EXPECT_EQ(rstest::Column(rs, "CODE"), (std::vector<std::string>{"A", "B"}));
    rs.edit();
    rs.fieldByName("QTY").setAsString("9");
    // The edited value shows before any post; cancel restores 2 and leaves no change pending.
    EXPECT_EQ(rstest::Column(rs, "QTY"), (std::vector<std::string>{"1", "9"}));
    rs.cancel();
    EXPECT_EQ(rstest::Column(rs, "QTY"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(rs.changeCount(), 0);
}

// While closed, moving, editing, removing and refreshing all throw.
TEST_F(RecordSetCache, OperationsOnAClosedRecordSetAreRefused) {
    rstest::ItemSet set(db_->location);
    for (auto op : std::vector<void (*)(RecordSet&)>{
             [](RecordSet& rs) { rs.first(); }, [](RecordSet& rs) { rs.next(); }, [](RecordSet& rs) { rs.edit(); },
             [](RecordSet& rs) { rs.insert(); }, [](RecordSet& rs) { rs.remove(); },
             [](RecordSet& rs) { rs.refresh(); }}) {
        EXPECT_THROW(op(set.rs), platform::EDatabaseError);
    }
    // applyUpdates on a closed set returns 0 instead of throwing. Declared fields exist even when
    // closed and read as null, unlike the plain query's fields above.
    EXPECT_EQ(set.rs.applyUpdates(-1), 0);
    EXPECT_EQ(set.rs.fieldCount(), rstest::ItemFields().size());
    EXPECT_TRUE(set.rs.fieldByName("CODE").isNull());
}

}  // namespace
