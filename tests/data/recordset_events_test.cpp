// The events each record-set operation fires, and their order: every record
// rule of the program is a handler that relies on exactly this sequence.
#include <functional>

#include "recordset_fixture.h"

namespace {

using data::DataSetState;
using data::RecordSet;
using rstest::EventLog;

// No seeded item has the code 'none', so a record set opened on this select has no rows.
const char* const kEmptySelect = "select CODE, NAME, QTY, PRICE, WEIGHT, DUE, STAMP, NOTES from ITEM where CODE = 'none'";

// One row of the event table. before prepares the record set while its events are discarded,
// action is the step whose events are compared, and the remaining fields give the state, position
// and count it must leave behind.
struct EventCase {
    const char* name;
    bool emptyResult;                                   // open on a select without rows
    std::function<void(RecordSet&)> before;             // not recorded
    std::function<void(RecordSet&)> action;             // recorded
    std::vector<std::string> events;
    DataSetState state;
    int recNo;
    int recordCount;
    // Null means the action must not throw at all.
    const char* error = nullptr;                        // the action fails with this text
    // The default -1 leaves end-of-data unchecked, because only some cases state it.
    int eof = -1;                                       // 0 / 1: end-of-data afterwards
};

void Open(RecordSet& rs) { rs.open(); }
void SetName(RecordSet& rs) { rs.fieldByName("NAME").setAsString("changed"); }

// Insert and append both move to a new row, so a scroll pair sits inside the insert pair.
// Cancelling an insert moves back in the same way.
const std::vector<std::string> kInsertEvents = {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll"};
const std::vector<std::string> kCancelInsertEvents = {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"};
const std::vector<std::string> kScrollEvents = {"BeforeScroll", "AfterScroll"};

// a is taken by value, so the appended copy is returned and the constant event lists stay
// unchanged.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RecordSetEvents : public ::testing::Test {
protected:
    // The three items A, B and C are seeded once for the whole suite. Every case builds its own
    // ItemSet, and the expected count of 3 in each one depends on no case applying a change to the
    // database.
    static void SetUpTestSuite() {
        std::string reason;
        // release hands ownership to the static raw pointer, which TearDownTestSuite deletes and
        // clears.
        db_ = rstest::TestDatabase::make(rstest::Where::Embedded, reason).release();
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
    // A worked row: "insert at the second row" opens and steps to row 2 in before, so only
    // insert's own events are compared. The new row then takes recNo 2 while recordCount stays 3
    // until a post. Likewise append sits at recNo 4 of 3, and deleting the last of three rows
    // leaves recNo 2 of 2.
    const std::vector<EventCase> cases = {
        {"open", false, nullptr, Open, {"AfterScroll"}, Browse, 1, 3, nullptr, 0},
        {"open on an empty result", true, nullptr, Open, {}, Browse, 0, 0, nullptr, 1},
        {"insert at the second row", false, [](RecordSet& rs) { rs.open(); rs.next(); },
         [](RecordSet& rs) { rs.insert(); }, kInsertEvents, Insert, 2, 3},
        {"append", false, Open, [](RecordSet& rs) { rs.append(); }, kInsertEvents, Insert, 4, 3},
        {"edit", false, Open, [](RecordSet& rs) { rs.edit(); }, {"BeforeEdit"}, Edit, 1, 3},
        {"edit while editing does nothing", false, [](RecordSet& rs) { rs.open(); rs.edit(); },
         [](RecordSet& rs) { rs.edit(); }, {}, Edit, 1, 3},
        {"edit on an empty record set starts an insert", true, Open, [](RecordSet& rs) { rs.edit(); }, kInsertEvents,
         Insert, 1, 0},
        {"post of an edit", false, [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         [](RecordSet& rs) { rs.post(); }, {"BeforePost", "AfterPost"}, Browse, 1, 3},
        {"post of an insert", false,
         [](RecordSet& rs) { rs.open(); rs.append(); rs.fieldByName("CODE").setAsString("D"); },
         [](RecordSet& rs) { rs.post(); }, {"BeforePost", "AfterPost"}, Browse, 4, 4},
        {"post outside edit and insert", false, Open, [](RecordSet& rs) { rs.post(); }, {}, Browse, 1, 3,
         "Dataset not in edit or insert mode"},
        {"post without a required value", false, [](RecordSet& rs) { rs.open(); rs.insert(); SetName(rs); },
         [](RecordSet& rs) { rs.post(); },
         {"BeforePost", "OnPostError: Field 'CODE' must have a value"}, Insert, 1, 3,
         "Field 'CODE' must have a value"},
        {"cancel of an insert", false, [](RecordSet& rs) { rs.open(); rs.next(); rs.insert(); },
         [](RecordSet& rs) { rs.cancel(); }, kCancelInsertEvents, Browse, 2, 3},
        {"cancel of an edit", false, [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         [](RecordSet& rs) { rs.cancel(); }, {"BeforeCancel", "AfterCancel"}, Browse, 1, 3},
        {"cancel in browse does nothing", false, Open, [](RecordSet& rs) { rs.cancel(); }, {}, Browse, 1, 3},
        {"delete", false, [](RecordSet& rs) { rs.open(); rs.next(); }, [](RecordSet& rs) { rs.remove(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, Browse, 2, 2},
        {"delete of the last row", false, [](RecordSet& rs) { rs.open(); rs.last(); },
         [](RecordSet& rs) { rs.remove(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, Browse,
         2, 2},
        {"delete while inserting is a cancel", false, [](RecordSet& rs) { rs.open(); rs.insert(); },
         [](RecordSet& rs) { rs.remove(); }, kCancelInsertEvents, Browse, 1, 3},
        {"delete while editing deletes the row", false, [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         [](RecordSet& rs) { rs.remove(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, Browse, 1,
         2},
        {"delete on an empty record set", true, Open, [](RecordSet& rs) { rs.remove(); }, {}, Browse, 0, 0,
         "Cannot perform this operation on an empty dataset"},
        {"next with a modified edit posts it first", false, [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         [](RecordSet& rs) { rs.next(); }, Then({"BeforePost", "AfterPost"}, kScrollEvents), Browse, 2, 3},
        {"next with an unmodified edit cancels it first", false, [](RecordSet& rs) { rs.open(); rs.edit(); },
         [](RecordSet& rs) { rs.next(); }, Then({"BeforeCancel", "AfterCancel"}, kScrollEvents), Browse, 2, 3},
        {"next with an untouched new row drops it", false, [](RecordSet& rs) { rs.open(); rs.insert(); },
         [](RecordSet& rs) { rs.next(); }, Then(kCancelInsertEvents, kScrollEvents), Browse, 2, 3},
        {"next on the last row only sets end-of-data", false, [](RecordSet& rs) { rs.open(); rs.last(); },
         [](RecordSet& rs) { rs.next(); }, {}, Browse, 3, 3, nullptr, 1},
        {"prior on the first row", false, Open, [](RecordSet& rs) { rs.prior(); }, {}, Browse, 1, 3},
        {"first on the first row", false, Open, [](RecordSet& rs) { rs.first(); }, kScrollEvents, Browse, 1, 3,
         nullptr, 0},
        {"last", false, Open, [](RecordSet& rs) { rs.last(); }, kScrollEvents, Browse, 3, 3, nullptr, 0},
        {"move to a row", false, Open, [](RecordSet& rs) { rs.moveTo(3); }, kScrollEvents, Browse, 3, 3},
        {"locate a row", false, Open, [](RecordSet& rs) { EXPECT_TRUE(rs.locate("NAME", "item B")); },
         kScrollEvents, Browse, 2, 3},
        {"locate without a match stays", false, Open, [](RecordSet& rs) { EXPECT_FALSE(rs.locate("NAME", "ITEM B")); },
         {}, Browse, 1, 3},
        {"insert with a modified edit pending", false, [](RecordSet& rs) { rs.open(); rs.edit(); SetName(rs); },
         [](RecordSet& rs) { rs.insert(); }, Then({"BeforePost", "AfterPost"}, kInsertEvents), Insert, 1, 3},
        {"refresh fires no scroll", false, [](RecordSet& rs) { rs.open(); rs.moveTo(2); },
         [](RecordSet& rs) { rs.refresh(); }, {}, Browse, 2, 3},
        {"apply with nothing pending", false, Open, [](RecordSet& rs) { EXPECT_EQ(rs.applyUpdates(0), 0); }, {},
         Browse, 1, 3},
        {"close", false, Open, [](RecordSet& rs) { rs.close(); }, {"BeforeClose"}, Inactive, 0, 0},
        {"close of a closed record set", false, [](RecordSet& rs) { rs.open(); rs.close(); },
         [](RecordSet& rs) { rs.close(); }, {}, Inactive, 0, 0},
    };
    // Each case gets a fresh record set and a fresh log, so no state carries over from an earlier
    // case.
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        rstest::ItemSet set(db_->location);
        // The command text must change before before runs, since open is called inside it.
        if (c.emptyResult) set.rs.setCommandText(kEmptySelect);
        EventLog log;
        log.attach(set.rs);
        if (c.before) c.before(set.rs);
        // Clearing here drops whatever the set-up steps fired, so only the action's events are
        // compared.
        log.names.clear();
        // An expected error must come as EDatabaseError with exactly that text. The checks of
        // events, state, position and count below run in both branches, so they also pin down what
        // a failed action leaves.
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
        // Only cases that set eof to 0 or 1 check it. 1 means end-of-data must be true afterwards.
        if (c.eof >= 0) {
            EXPECT_EQ(set.rs.eof(), c.eof == 1);
        }
    }
}

// The handler records its own name in the log. Calling cancel inside BeforePost turns the post
// into a cancel of the insert: no AfterPost, three rows, and nothing pending.
TEST_F(RecordSetEvents, ABeforePostHandlerThatCancelsStopsThePost) {
    rstest::ItemSet set(db_->location);
    EventLog log;
    log.attach(set.rs);
    set.rs.open();
    set.rs.insert();
    set.rs.BeforePost = [&](RecordSet& rs) {
        log.names.push_back("BeforePost");
        rs.cancel();
    };
    log.names.clear();
    set.rs.post();
    // After the handler's BeforePost come the full cancel-insert events, scroll pair included.
    const std::vector<std::string> expected = Then({"BeforePost"}, kCancelInsertEvents);
    EXPECT_EQ(log.names, expected);
    EXPECT_EQ(set.rs.state(), DataSetState::Browse);
    EXPECT_EQ(set.rs.recordCount(), 3);
    EXPECT_EQ(set.rs.changeCount(), 0);
}

// Values set in AfterInsert already make the new row modified. So the later move posts it, where
// an untouched insert would be dropped.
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
    // The insert was made on the first row, so the posted row comes before A in the column.
    EXPECT_EQ(rstest::Column(set.rs, "CODE"), (std::vector<std::string>{"AA", "A", "B", "C"}));
}

TEST_F(RecordSetEvents, EditOnAnEmptyRecordSetInsertsWithTheInsertEvents) {
    rstest::ItemSet set(db_->location);
    set.rs.setCommandText(kEmptySelect);
    EventLog log;
    log.attach(set.rs);
    set.rs.open();
    EXPECT_TRUE(set.rs.eof());
    // On an empty result, edit starts an insert and fires the insert events, not BeforeEdit. After
    // the post the set holds just the new row.
    set.rs.edit();
    EXPECT_EQ(log.names, kInsertEvents);
    set.rs.fieldByName("CODE").setAsString("N1");
    set.rs.post();
    EXPECT_EQ(set.rs.recordCount(), 1);
    EXPECT_EQ(set.rs.fieldByName("CODE").asString(), "N1");
}

// A bound control that writes its unsaved text when told to.
struct TypingLink : data::DataLink {
    // The link keeps a reference to the record set, which must outlive it, so updateData can write
    // into a field.
    explicit TypingLink(RecordSet& rs) : rs(rs) {}
    // updateData writes the pending text to NAME and then clears it, so a second call writes
    // nothing. updates counts every call, even empty ones.
    void updateData() override {
        ++updates;
        if (!pending.empty()) {
            rs.fieldByName("NAME").setAsString(pending);
            pending.clear();
        }
    }
    // Each notification only appends its tag, so the test can check their exact order.
    void activeChanged() override { log.push_back("active"); }
    void dataSetChanged() override { log.push_back("dataSet"); }
    void recordChanged() override { log.push_back("record"); }
    void stateChanged() override { log.push_back("state"); }
    RecordSet& rs;
    // Text the control holds but has not yet written to the field.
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
    // The post first asks the link for its data, so NAME holds the pending text although the test
    // never set the field.
    set.rs.post();
    EXPECT_EQ(set.rs.fieldByName("NAME").asString(), "typed");
    EXPECT_EQ(set.rs.changeCount(), 1);

    // Completing a change asks for the text too: the text alone makes the
    // row modified, so the move posts it.
    set.rs.edit();
    link.pending = "typed again";
    // next asks the link as well. The pending text alone makes the edit modified, so next posts it
    // instead of cancelling. first then goes back to read the stored value.
    set.rs.next();
    set.rs.first();
    EXPECT_EQ(set.rs.fieldByName("NAME").asString(), "typed again");
    // The count has only a lower bound, since one step may ask the link more than once.
    EXPECT_GE(link.updates, 3);

    link.log.clear();
    set.rs.edit();
    set.rs.fieldByName("QTY").setAsString("5");
    set.rs.cancel();
    set.rs.close();
    // An edit, a field change, a cancel and a close must give exactly these five notifications in
    // this order.
    EXPECT_EQ(link.log, (std::vector<std::string>{"state", "record", "state", "dataSet", "active"}));
    set.rs.removeLink(&link);
    set.rs.open();
    // The log still holds five entries, so a removed link hears nothing from the new open.
    EXPECT_EQ(link.log.size(), 5u);
}

}  // namespace
