// The events each record-set operation fires, and their order: every record
// rule of the program is a handler that relies on exactly this sequence.
#include <functional>

#include "support/recordset_fixture.h"

namespace {

using data::DataSetState;
using data::RecordSet;
using rstest::EventLog;

// Same columns as the item select, with a condition no row meets, so opening gives an empty
// result.
const char* const kEmptySelect = "select CODE, NAME, QTY, PRICE, WEIGHT, DUE, STAMP, NOTES from ITEM where CODE = 'none'";

// One row of the table below. Fields left out mean no events, Browse, recNo and recordCount 0, and
// no end-of-data check.
struct EventCase {
    const char* name = nullptr;
    bool emptyResult = false;                            // open on a select without rows
    std::function<void(RecordSet&)> before = nullptr;    // not recorded
    std::function<void(RecordSet&)> action = nullptr;    // recorded
    std::vector<std::string> events = {};                // none when left out
    DataSetState state = DataSetState::Browse;
    int recNo = 0;
    int recordCount = 0;
    const char* error = nullptr;                         // the action fails with this text
    int eof = -1;                                        // 0 / 1: end-of-data afterwards
};

// Plain functions that fit the before and action slots.
void Open(RecordSet& rs) { rs.open(); }
void SetName(RecordSet& rs) { rs.fieldByName("NAME").setAsString("changed"); }

// Insert and append fire these four in this order; cancelling an insert fires the Cancel pair
// around the same scroll pair.
const std::vector<std::string> kInsertEvents = {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll"};
const std::vector<std::string> kCancelInsertEvents = {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"};
const std::vector<std::string> kScrollEvents = {"BeforeScroll", "AfterScroll"};

// Joins two event lists. a is taken by value, so the constants passed in stay untouched.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One database serves the whole suite, with rows A, B and C, each with QTY 1. Each case opens its
// own record set and expects those three rows.
class RecordSetEvents : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string reason;
        // release hands ownership to the raw static pointer, which TearDownTestSuite deletes.
        db_ = rstest::TestDatabase::make(rstest::Engine::Embedded, reason).release();
        for (const char* code : {"A", "B", "C"}) db_->addItem(code, std::string("item ") + code, int64_t{1});
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    static rstest::TestDatabase* db_;
};

rstest::TestDatabase* RecordSetEvents::db_ = nullptr;

TEST_F(RecordSetEvents, EachOperationFiresItsEventsInOrder) {
    const DataSetState Browse = DataSetState::Browse, Edit = DataSetState::Edit, Insert = DataSetState::Insert,
                       Inactive = DataSetState::Inactive;
    // Edit on an empty set turns into an insert. A post missing CODE reports through OnPostError
    // and stays in Insert. Deleting while inserting is a cancel. Next on the last row fires
    // nothing and only sets end-of-data, and prior on the first row fires nothing, yet first on
    // the first row still fires scroll events. Refresh fires no scroll. Moving away from a
    // modified edit posts it; an unmodified one is cancelled.
    const std::vector<EventCase> cases = {
        {.name = "open", .action = Open, .events = {"AfterScroll"}, .state = Browse, .recNo = 1, .recordCount = 3,
         .eof = 0},
        {.name = "open on an empty result", .emptyResult = true, .action = Open, .state = Browse, .recNo = 0,
         .recordCount = 0, .eof = 1},
        {.name = "insert at the second row", .before = [](RecordSet& rs) { rs.open(); rs.next(); },
         .action = [](RecordSet& rs) { rs.insert(); }, .events = kInsertEvents, .state = Insert, .recNo = 2,
         .recordCount = 3},
        {.name = "append", .before = Open, .action = [](RecordSet& rs) { rs.append(); }, .events = kInsertEvents,
         .state = Insert, .recNo = 4, .recordCount = 3},
        {.name = "edit", .before = Open, .action = [](RecordSet& rs) { rs.edit(); }, .events = {"BeforeEdit"},
         .state = Edit, .recNo = 1, .recordCount = 3},
        {.name = "edit while editing does nothing", .before = [](RecordSet& rs) { rs.open(); rs.edit(); },
         .action = [](RecordSet& rs) { rs.edit(); }, .state = Edit, .recNo = 1, .recordCount = 3},
        {.name = "edit on an empty record set starts an insert", .emptyResult = true, .before = Open,
         .action = [](RecordSet& rs) { rs.edit(); }, .events = kInsertEvents, .state = Insert, .recNo = 1,
         .recordCount = 0},
        {.name = "post of an edit", .before = [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         .action = [](RecordSet& rs) { rs.post(); }, .events = {"BeforePost", "AfterPost"}, .state = Browse,
         .recNo = 1, .recordCount = 3},
        {.name = "post of an insert",
         .before = [](RecordSet& rs) { rs.open(); rs.append(); rs.fieldByName("CODE").setAsString("D"); },
         .action = [](RecordSet& rs) { rs.post(); }, .events = {"BeforePost", "AfterPost"}, .state = Browse,
         .recNo = 4, .recordCount = 4},
        {.name = "post outside edit and insert", .before = Open, .action = [](RecordSet& rs) { rs.post(); },
         .state = Browse, .recNo = 1, .recordCount = 3, .error = "Dataset not in edit or insert mode"},
        {.name = "post without a required value",
         .before = [](RecordSet& rs) { rs.open(); rs.insert(); SetName(rs); },
         .action = [](RecordSet& rs) { rs.post(); },
         .events = {"BeforePost", "OnPostError: Field 'CODE' must have a value"}, .state = Insert, .recNo = 1,
         .recordCount = 3, .error = "Field 'CODE' must have a value"},
        {.name = "cancel of an insert", .before = [](RecordSet& rs) { rs.open(); rs.next(); rs.insert(); },
         .action = [](RecordSet& rs) { rs.cancel(); }, .events = kCancelInsertEvents, .state = Browse, .recNo = 2,
         .recordCount = 3},
        {.name = "cancel of an edit", .before = [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         .action = [](RecordSet& rs) { rs.cancel(); }, .events = {"BeforeCancel", "AfterCancel"}, .state = Browse,
         .recNo = 1, .recordCount = 3},
        {.name = "cancel in browse does nothing", .before = Open, .action = [](RecordSet& rs) { rs.cancel(); },
         .state = Browse, .recNo = 1, .recordCount = 3},
        {.name = "delete", .before = [](RecordSet& rs) { rs.open(); rs.next(); },
         .action = [](RecordSet& rs) { rs.remove(); },
         .events = {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, .state = Browse, .recNo = 2,
         .recordCount = 2},
        {.name = "delete of the last row", .before = [](RecordSet& rs) { rs.open(); rs.last(); },
         .action = [](RecordSet& rs) { rs.remove(); },
         .events = {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, .state = Browse, .recNo = 2,
         .recordCount = 2},
        {.name = "delete while inserting is a cancel", .before = [](RecordSet& rs) { rs.open(); rs.insert(); },
         .action = [](RecordSet& rs) { rs.remove(); }, .events = kCancelInsertEvents, .state = Browse, .recNo = 1,
         .recordCount = 3},
        {.name = "delete while editing deletes the row",
         .before = [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         .action = [](RecordSet& rs) { rs.remove(); },
         .events = {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, .state = Browse, .recNo = 1,
         .recordCount = 2},
        {.name = "delete on an empty record set", .emptyResult = true, .before = Open,
         .action = [](RecordSet& rs) { rs.remove(); }, .state = Browse, .recNo = 0, .recordCount = 0,
         .error = "Cannot perform this operation on an empty dataset"},
        {.name = "next with a modified edit posts it first",
         .before = [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         .action = [](RecordSet& rs) { rs.next(); }, .events = Then({"BeforePost", "AfterPost"}, kScrollEvents),
         .state = Browse, .recNo = 2, .recordCount = 3},
        {.name = "next with an unmodified edit cancels it first",
         .before = [](RecordSet& rs) { rs.open(); rs.edit(); }, .action = [](RecordSet& rs) { rs.next(); },
         .events = Then({"BeforeCancel", "AfterCancel"}, kScrollEvents), .state = Browse, .recNo = 2,
         .recordCount = 3},
        {.name = "next with an untouched new row drops it", .before = [](RecordSet& rs) { rs.open(); rs.insert(); },
         .action = [](RecordSet& rs) { rs.next(); }, .events = Then(kCancelInsertEvents, kScrollEvents),
         .state = Browse, .recNo = 2, .recordCount = 3},
        {.name = "next on the last row only sets end-of-data", .before = [](RecordSet& rs) { rs.open(); rs.last(); },
         .action = [](RecordSet& rs) { rs.next(); }, .state = Browse, .recNo = 3, .recordCount = 3, .eof = 1},
        {.name = "prior on the first row", .before = Open, .action = [](RecordSet& rs) { rs.prior(); },
         .state = Browse, .recNo = 1, .recordCount = 3},
        {.name = "first on the first row", .before = Open, .action = [](RecordSet& rs) { rs.first(); },
         .events = kScrollEvents, .state = Browse, .recNo = 1, .recordCount = 3, .eof = 0},
        {.name = "last", .before = Open, .action = [](RecordSet& rs) { rs.last(); }, .events = kScrollEvents,
         .state = Browse, .recNo = 3, .recordCount = 3, .eof = 0},
        {.name = "move to a row", .before = Open, .action = [](RecordSet& rs) { rs.moveTo(3); },
         .events = kScrollEvents, .state = Browse, .recNo = 3, .recordCount = 3},
        {.name = "locate a row", .before = Open,
         .action = [](RecordSet& rs) { EXPECT_TRUE(rs.locate("NAME", "item B")); }, .events = kScrollEvents,
         .state = Browse, .recNo = 2, .recordCount = 3},
        {.name = "locate without a match stays", .before = Open,
         .action = [](RecordSet& rs) { EXPECT_FALSE(rs.locate("NAME", "ITEM B")); }, .state = Browse, .recNo = 1,
         .recordCount = 3},
        {.name = "insert with a modified edit pending",
         .before = [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         .action = [](RecordSet& rs) { rs.insert(); }, .events = Then({"BeforePost", "AfterPost"}, kInsertEvents),
         .state = Insert, .recNo = 1, .recordCount = 3},
        {.name = "refresh fires no scroll", .before = [](RecordSet& rs) { rs.open(); rs.moveTo(2); },
         .action = [](RecordSet& rs) { rs.refresh(); }, .state = Browse, .recNo = 2, .recordCount = 3},
        {.name = "apply with nothing pending", .before = Open,
         .action = [](RecordSet& rs) { EXPECT_EQ(rs.applyUpdates(0), 0); }, .state = Browse, .recNo = 1,
         .recordCount = 3},
        {.name = "close", .before = Open, .action = [](RecordSet& rs) { rs.close(); }, .events = {"BeforeClose"},
         .state = Inactive, .recNo = 0, .recordCount = 0},
        {.name = "close of a closed record set", .before = [](RecordSet& rs) { rs.open(); rs.close(); },
         .action = [](RecordSet& rs) { rs.close(); }, .state = Inactive, .recNo = 0, .recordCount = 0},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record set per case, so no cursor, state or cache carries over.
        rstest::ItemSet set(db_->location);
        // Set before the before step can open the record set.
        if (c.emptyResult) set.rs.setCommandText(kEmptySelect);
        EventLog log;
        // Attached before the before step, so the handlers are in place whenever it opens.
        log.attach(set.rs);
        if (c.before) c.before(set.rs);
        // Clears what the before step logged, so only the action's events are compared.
        log.names.clear();
        // An expected error must come with exactly this text. The checks below still run and
        // describe what the failure left behind.
        if (c.error) {
            try {
                c.action(set.rs);
                ADD_FAILURE() << "no error";
            } catch (const platform::EDatabaseError& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        } else {
            c.action(set.rs);
        }
        EXPECT_EQ(log.names, c.events);
        EXPECT_EQ(set.rs.state(), c.state);
        EXPECT_EQ(set.rs.recNo(), c.recNo);
        EXPECT_EQ(set.rs.recordCount(), c.recordCount);
        // End-of-data is checked only where the case sets it.
        if (c.eof >= 0) {
            EXPECT_EQ(set.rs.eof(), c.eof == 1);
        }
    }
}

// A BeforePost handler that cancels stops the post. The log shows BeforePost, then the
// cancel-insert events and no AfterPost. The new row is gone, three rows remain and nothing is
// pending.
TEST_F(RecordSetEvents, ABeforePostHandlerThatCancelsStopsThePost) {
    rstest::ItemSet set(db_->location);
    EventLog log;
    log.attach(set.rs);
    set.rs.open();
    set.rs.insert();
    // Assigning replaces whatever handler sat in BeforePost, so this one logs the name itself.
    set.rs.BeforePost = [&](RecordSet& rs) {
        log.names.push_back("BeforePost");
        rs.cancel();
    };
    log.names.clear();
    set.rs.post();
    const std::vector<std::string> expected = Then({"BeforePost"}, kCancelInsertEvents);
    EXPECT_EQ(log.names, expected);
    EXPECT_EQ(set.rs.state(), DataSetState::Browse);
    EXPECT_EQ(set.rs.recordCount(), 3);
    EXPECT_EQ(set.rs.changeCount(), 0);
}

// AfterInsert writes CODE and NAME, so the fresh row counts as modified. Moving with next then
// posts it rather than dropping it.
TEST_F(RecordSetEvents, ValuesWrittenByAfterInsertMakeTheNewRowWorthPosting) {
    rstest::ItemSet set(db_->location);
    EventLog log;
    log.attach(set.rs);
    set.rs.AfterInsert = [&](RecordSet& rs) {
        log.names.push_back("AfterInsert");
        rs.fieldByName("CODE").setAsString("AA");
        rs.fieldByName("NAME").setAsString("default name");
    };
    set.rs.open();
    set.rs.insert();
    EXPECT_TRUE(set.rs.modified());
    log.names.clear();
    set.rs.next();  // completes the change: a modified row is posted, not dropped
    EXPECT_EQ(log.names, Then({"BeforePost", "AfterPost"}, kScrollEvents));
    EXPECT_EQ(set.rs.recordCount(), 4);
    EXPECT_EQ(set.rs.changeCount(), 1);
    // The insert happened on row 1, so AA leads the column.
    EXPECT_EQ(rstest::Column(set.rs, "CODE"), (std::vector<std::string>{"AA", "A", "B", "C"}));
}

// Edit on an empty result opens an insert with the insert events. The post then leaves the one row
// N1.
TEST_F(RecordSetEvents, EditOnAnEmptyRecordSetInsertsWithTheInsertEvents) {
    rstest::ItemSet set(db_->location);
    set.rs.setCommandText(kEmptySelect);
    EventLog log;
    log.attach(set.rs);
    set.rs.open();
    EXPECT_TRUE(set.rs.eof());
    set.rs.edit();
    EXPECT_EQ(log.names, kInsertEvents);
    set.rs.fieldByName("CODE").setAsString("N1");
    set.rs.post();
    EXPECT_EQ(set.rs.recordCount(), 1);
    EXPECT_EQ(set.rs.fieldByName("CODE").asString(), "N1");
}

// A bound control that writes its unsaved text when told to.
struct TypingLink : data::DataLink {
    explicit TypingLink(RecordSet& rs) : rs(rs) {}
    // Writes the pending text into NAME once, then clears it so a later request writes nothing,
    // and counts every request.
    void updateData() override {
        ++updates;
        if (!pending.empty()) {
            rs.fieldByName("NAME").setAsString(pending);
            pending.clear();
        }
    }
    // The remaining overrides log each notification by name.
    void activeChanged() override { log.push_back("active"); }
    void dataSetChanged() override { log.push_back("dataSet"); }
    void recordChanged() override { log.push_back("record"); }
    void stateChanged() override { log.push_back("state"); }
    RecordSet& rs;
    std::string pending;
    int updates = 0;
    std::vector<std::string> log;
};

TEST_F(RecordSetEvents, BoundControlsWriteTheirTextBeforeAPostAndHearEveryChange) {
    rstest::ItemSet set(db_->location);
    TypingLink link(set.rs);
    set.rs.addLink(&link);
    set.rs.open();
    set.rs.edit();
    link.pending = "typed";
    // The post asks links for their data first, so the typed text is already in NAME when the row
    // is stored.
    set.rs.post();
    EXPECT_EQ(set.rs.fieldByName("NAME").asString(), "typed");
    EXPECT_EQ(set.rs.changeCount(), 1);

    // Completing a change asks for the text too: the text alone makes the
    // row modified, so the move posts it.
    set.rs.edit();
    // The edit changed no field, so only the text written while next completes it makes the row
    // modified, and next posts it. first returns to row 1 to read it.
    link.pending = "typed again";
    set.rs.next();
    set.rs.first();
    EXPECT_EQ(set.rs.fieldByName("NAME").asString(), "typed again");
    // Over the two posts and the moves, at least three requests for the text are expected.
    EXPECT_GE(link.updates, 3);

    link.log.clear();
    set.rs.edit();
    set.rs.fieldByName("QTY").setAsString("5");
    set.rs.cancel();
    set.rs.close();
    // Edit, field change, cancel and close yield exactly these five notifications, in this order.
    EXPECT_EQ(link.log, (std::vector<std::string>{"state", "record", "state", "dataSet", "active"}));
    set.rs.removeLink(&link);
    set.rs.open();
    // Once removed, the link hears nothing from the reopen.
    EXPECT_EQ(link.log.size(), 5u);
}

}  // namespace
