// Applying the change log against real refusals of the server, in-process
// and through the server: what is sent, what fails, what stays pending.
#include <algorithm>

#include "support/recordset_fixture.h"

namespace {

using data::RecordSet;
using data::UpdateMode;
using rstest::Engine;

// Each test gets a fresh database for the engine parameter, or is skipped with the reason.
class RecordSetApply : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        std::string reason;
        db_ = rstest::TestDatabase::make(GetParam(), reason);
        if (!db_) GTEST_SKIP() << reason;
    }

    // Baseline rows are named "item <code>" with QTY 1. Later checks use that name to tell "not
    // applied" from "applied".
    void resetItems(const std::vector<std::string>& codes) {
        db_->exec("DELETE FROM ITEM");
        for (const std::string& code : codes) db_->addItem(code, "item " + code, int64_t{1});
    }

    std::string serverName(const std::string& code) {
        const fb::Value v = db_->query("SELECT NAME FROM ITEM WHERE CODE = ?", {code});
        if (fb::IsNull(v)) return "<none>";
        return std::get<std::string>(v);
    }

    int64_t serverCount() { return std::get<int64_t>(db_->query("SELECT COUNT(*) FROM ITEM")); }

    std::unique_ptr<rstest::TestDatabase> db_;
};

void EditName(RecordSet& rs, const std::string& code, const std::string& name) {
    // A failed ASSERT here ends only this helper. The calling test keeps going.
    ASSERT_TRUE(rs.locate("CODE", code)) << code;
    rs.edit();
    rs.fieldByName("NAME").setAsString(name);
    rs.post();
}

void AppendRow(RecordSet& rs, const std::string& code) {
    // Only CODE and NAME are set, and the name "new <code>" is what the server checks expect after
    // apply.
    rs.append();
    rs.fieldByName("CODE").setAsString(code);
    rs.fieldByName("NAME").setAsString("new " + code);
    rs.post();
}

TEST_P(RecordSetApply, FailedChangesCountAgainstTheLimitAndStayPending) {
    struct Case {
        int maxErrors;
        int failures;
        int pending;
        bool committed;
    };
    // Five changes; the second (a duplicate key) and the fourth (a row
    // another workstation deleted) fail.
    const std::vector<Case> cases = {
        {-1, 2, 2, true},
        {0, 1, 5, false},
        {1, 2, 5, false},
        {2, 2, 2, true},
    };
    // The limit decides whether anything is committed. With -1 both failures are counted and the
    // rest committed. With 0, apply stops after the first failure and rolls back, leaving all 5
    // pending. With 1, the second failure exceeds the limit, so all 5 stay pending. With 2, both
    // failures fit the limit, so 3 are committed and 2 stay pending.
    for (const Case& c : cases) {
        SCOPED_TRACE("maximum errors " + std::to_string(c.maxErrors));
        // Rows are reset every pass because an earlier pass may have committed changes.
        resetItems({"A", "B", "C", "D", "E"});
        rstest::ItemSet set(db_->location);
        RecordSet& rs = set.rs;
        rs.open();
        EditName(rs, "A", "A2");
        // B already exists on the server, so this insert is the duplicate-key failure.
        AppendRow(rs, "B");
        ASSERT_TRUE(rs.locate("CODE", "C"));
        rs.remove();
        EditName(rs, "D", "D2");
        AppendRow(rs, "F");
        // The row is deleted behind our back after our edit of D, so that edit finds no row.
        db_->exec("DELETE FROM ITEM WHERE CODE = 'D'");
        // The five changes are: edit A, insert B, delete C, edit D, insert F.
        ASSERT_EQ(rs.changeCount(), 5);

        EXPECT_EQ(rs.applyUpdates(c.maxErrors), c.failures);
        EXPECT_EQ(rs.changeCount(), c.pending);
        ASSERT_EQ(rs.applyErrors().size(), static_cast<size_t>(c.failures));
        EXPECT_NE(rs.applyErrors()[0].find("PRIMARY"), std::string::npos) << rs.applyErrors()[0];
        if (c.failures > 1) {
            EXPECT_EQ(rs.applyErrors()[1], "Record not found or changed by another user");
        }
        EXPECT_EQ(serverName("A"), c.committed ? "A2" : "item A");
        EXPECT_EQ(serverName("C"), c.committed ? "<none>" : "item C");
        EXPECT_EQ(serverName("F"), c.committed ? "new F" : "<none>");
        // In every case the server keeps the original B, because the duplicate insert never
        // succeeds.
        EXPECT_EQ(serverName("B"), "item B");
        if (c.committed) {
            // Only the two refused changes remain in the log, in the order they were made.
            EXPECT_EQ(rs.pendingValues("CODE"), (std::vector<std::string>{"B", "D"}));
        }

        // A refused change blocks every refresh until the record set is closed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                rs.refresh();
                ADD_FAILURE() << "refresh with changes pending";
            } catch (const platform::EDatabaseError& e) {
                EXPECT_STREQ(e.what(), "Must apply updates before refreshing data");
            }
        }
        // Closing and reopening drops the change log. Refresh is then allowed and shows exactly
        // the server's rows.
        rs.close();
        rs.open();
        EXPECT_EQ(rs.changeCount(), 0);
        rs.refresh();
        EXPECT_EQ(rs.recordCount(), serverCount());
    }
}

TEST_P(RecordSetApply, AppliedChangesBecomeTheNewOriginals) {
    resetItems({"A", "B"});
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    // After a successful apply the log is empty, so the next edit starts from "first".
    EditName(rs, "A", "first");
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(rs.changeCount(), 0);
    // A second edit of the same row finds it by its applied values.
    EditName(rs, "A", "second");
    AppendRow(rs, "C");
    EditName(rs, "C", "edited before apply");
    ASSERT_TRUE(rs.locate("CODE", "B"));
    rs.remove();
    // There are three changes, not four. The edit of C is folded into its still-pending insert,
    // and the other two are the edit of A and the delete of B.
    EXPECT_EQ(rs.changeCount(), 3);
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(serverName("A"), "second");
    EXPECT_EQ(serverName("C"), "edited before apply");
    EXPECT_EQ(serverName("B"), "<none>");
    // An inserted row deleted before apply never reaches the server.
    AppendRow(rs, "X");
    // An insert deleted before apply cancels out and leaves no change at all.
    rs.remove();
    EXPECT_EQ(rs.changeCount(), 0);
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(serverName("X"), "<none>");
}

TEST_P(RecordSetApply, ADeletedRowIsFoundByTheValuesFirstRead) {
    for (UpdateMode mode : {UpdateMode::KeyOnly, UpdateMode::AllColumns}) {
        resetItems({"A", "B"});
        rstest::ItemSet set(db_->location, mode);
        RecordSet& rs = set.rs;
        rs.open();
        // Editing and then deleting B leaves a single delete. It must find the row by "item B",
        // the value first read, and not by the edited name.
        EditName(rs, "B", "edited, then deleted");
        rs.remove();
        EXPECT_EQ(rs.changeCount(), 1);
        EXPECT_EQ(rs.applyUpdates(0), 0);
        EXPECT_EQ(serverName("B"), "<none>");
        EXPECT_EQ(serverCount(), 1);
    }
}

TEST_P(RecordSetApply, KeyOnlyOverwritesAnotherUsersChangeAndAllColumnsRefusesIt) {
    struct Case {
        const char* what;
        UpdateMode mode;
        const char* otherStatement;  // another workstation, after our open
        bool deleteRow;              // our change: delete instead of edit
        int failures;
    };
    // Key only finds the row by CODE alone, so another user's update does not stop our edit or
    // delete. All columns also compares the other columns, so that update makes ours fail. A
    // deleted row fails in both modes.
    const std::vector<Case> cases = {
        {"key only, other changed the row", UpdateMode::KeyOnly, "UPDATE ITEM SET QTY = 7 WHERE CODE = 'B'", false, 0},
        {"all columns, other changed the row", UpdateMode::AllColumns, "UPDATE ITEM SET QTY = 7 WHERE CODE = 'B'", false,
         1},
        {"all columns, nobody else", UpdateMode::AllColumns, nullptr, false, 0},
        {"key only, other deleted the row", UpdateMode::KeyOnly, "DELETE FROM ITEM WHERE CODE = 'B'", false, 1},
        {"all columns, other deleted the row", UpdateMode::AllColumns, "DELETE FROM ITEM WHERE CODE = 'B'", false, 1},
        {"key only delete, other changed the row", UpdateMode::KeyOnly, "UPDATE ITEM SET QTY = 7 WHERE CODE = 'B'",
         true, 0},
        {"all columns delete, other changed the row", UpdateMode::AllColumns,
         "UPDATE ITEM SET QTY = 7 WHERE CODE = 'B'", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetItems({"A", "B"});
        rstest::ItemSet set(db_->location, c.mode);
        RecordSet& rs = set.rs;
        rs.open();
        if (c.otherStatement) db_->exec(c.otherStatement);
        if (c.deleteRow) {
            ASSERT_TRUE(rs.locate("CODE", "B"));
            rs.remove();
        } else {
            EditName(rs, "B", "mine");
        }
        // With -1 no failure stops the apply, so the count equals the number of refused changes.
        // Those stay pending, which makes changeCount equal to the failures.
        EXPECT_EQ(rs.applyUpdates(-1), c.failures);
        EXPECT_EQ(rs.changeCount(), c.failures);
        if (c.failures == 1) {
            EXPECT_EQ(rs.applyErrors().at(0), "Record not found or changed by another user");
        }
        if (c.failures == 0 && !c.deleteRow) {
            EXPECT_EQ(serverName("B"), "mine");
            // Only the changed column is sent: the other user's quantity stays.
            const int64_t qty = std::get<int64_t>(db_->query("SELECT QTY FROM ITEM WHERE CODE = 'B'"));
            EXPECT_EQ(qty, c.otherStatement ? 7 : 1);
        }
    }
}

TEST_P(RecordSetApply, ANullOriginalValueStillFindsItsRowWithAllColumns) {
    // Both rows leave every column but CODE null. In SQL, "= NULL" matches nothing, so the
    // all-columns lookup has to match these nulls another way.
    db_->exec("INSERT INTO ITEM (CODE) VALUES ('N')");
    db_->exec("INSERT INTO ITEM (CODE) VALUES ('M')");
    rstest::ItemSet set(db_->location, UpdateMode::AllColumns);
    RecordSet& rs = set.rs;
    rs.open();
    ASSERT_TRUE(rs.locate("CODE", "N"));
    rs.edit();
    rs.fieldByName("QTY").setAsString("5");
    rs.post();
    ASSERT_TRUE(rs.locate("CODE", "M"));
    rs.remove();
    EXPECT_EQ(rs.applyUpdates(-1), 0) << (rs.applyErrors().empty() ? "" : rs.applyErrors()[0]);
    EXPECT_EQ(std::get<int64_t>(db_->query("SELECT QTY FROM ITEM WHERE CODE = 'N'")), 5);
    EXPECT_EQ(serverCount(), 1);
}

TEST_P(RecordSetApply, EveryTypeOfValueFindsItsRowWithAllColumns) {
    const fb::Timestamp stamp{fb::DateFromYmd(2025, 11, 3).days, fb::TimeFromHms(14, 15, 16, 1234)};
    // The row fills every column: a decimal with 8 places, the double 0.1 + 0.2 (not exactly 0.3),
    // a date, a timestamp with a fraction, and a memo. Each must compare equal to what was read.
    db_->exec("INSERT INTO ITEM VALUES ('F', 'full', 3, ?, ?, ?, ?, ?)",
              {fb::Decimal{123456789012345, 8}, 0.1 + 0.2, fb::DateFromYmd(2026, 2, 28), stamp,
               std::string("memo text, left out of the comparison")});
    rstest::ItemSet set(db_->location, UpdateMode::AllColumns);
    RecordSet& rs = set.rs;
    rs.open();
    // Right after open, the current row is F, the only row.
    rs.edit();
    rs.fieldByName("NAME").setAsString("fully found");
    rs.post();
    EXPECT_EQ(rs.applyUpdates(-1), 0) << (rs.applyErrors().empty() ? "" : rs.applyErrors()[0]);
    EXPECT_EQ(serverName("F"), "fully found");
    EXPECT_EQ(std::get<fb::Timestamp>(db_->query("SELECT STAMP FROM ITEM")), stamp);
    // The delete finds the row through the values just applied, not the ones first read.
    rs.remove();
    EXPECT_EQ(rs.applyUpdates(-1), 0);
    EXPECT_EQ(serverCount(), 0);
}

TEST_P(RecordSetApply, ValuesTravelAsParametersWhateverTheyHold) {
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    // The name holds apostrophes and SQL text. It must be stored exactly as typed, which only
    // holds if it is sent as a value.
    const std::string name = "O'Neil'); DELETE FROM ITEM; --";
    // The insert and the edit before apply reach the server as one row holding the final name.
    AppendRow(rs, "Q'1");
    EditName(rs, "Q'1", name);
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(serverName("Q'1"), name);
    ASSERT_TRUE(rs.locate("CODE", "Q'1"));
    rs.remove();
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(serverCount(), 0);
}

TEST_P(RecordSetApply, MemoTextsAreReadWhenAskedForAndWrittenAsBlobs) {
    std::string big(100000, 'x');
    // A letter every 97 positions makes any cut, shift or partial read show up as a mismatch.
    for (size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>('a' + i % 26);
    db_->exec("INSERT INTO ITEM (CODE, NOTES) VALUES ('A', ?)", {big});
    db_->exec("INSERT INTO ITEM (CODE) VALUES ('B')");
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    const size_t beforeReading = rs.cacheBytes();
    // The memo is not fetched with the rows; the cache stays small until the field is read.
    EXPECT_LT(beforeReading, 10000u) << "the memo text came with the rows";
    EXPECT_EQ(rs.fieldByName("NOTES").asString(), big);
    EXPECT_GE(rs.cacheBytes(), beforeReading + big.size());
    // The lower-case name finds the same field, and the value comes from the cache rather than a
    // second read.
    EXPECT_EQ(rs.fieldByName("notes").asString(), big) << "read once, then kept";

    // Written: longer than one blob segment, through edit, post and apply.
    std::string written(70000, 'y');
    // Distinct first and last characters show whether either end of the stored text was cut.
    written[0] = 'W';
    written.back() = 'Z';
    rs.edit();
    rs.fieldByName("NOTES").setAsString(written);
    rs.post();
    EXPECT_EQ(rs.fieldByName("NOTES").asString(), written);
    // This moves to row B for the short memo.
    rs.next();
    rs.edit();
    rs.fieldByName("NOTES").setAsString("short note");
    rs.post();
    // gtest builds the message only on failure, so at(0) is reached only when errors exist.
    EXPECT_EQ(rs.applyUpdates(0), 0) << rs.applyErrors().at(0);
    EXPECT_EQ(std::get<std::string>(db_->query("SELECT NOTES FROM ITEM WHERE CODE = 'A'")), written);
    EXPECT_EQ(std::get<std::string>(db_->query("SELECT NOTES FROM ITEM WHERE CODE = 'B'")), "short note");
    // After refresh, row A's memo is read back from the server.
    rs.refresh();
    rs.first();
    EXPECT_EQ(rs.fieldByName("NOTES").asString(), written);

    // An edit that leaves the memo alone does not send it.
    rs.edit();
    rs.fieldByName("NAME").setAsString("renamed");
    rs.post();
    // Another user changes the memo after our post. Since the apply keeps that change, NOTES was
    // not part of our update.
    db_->exec("UPDATE ITEM SET NOTES = 'changed elsewhere' WHERE CODE = 'A'");
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(std::get<std::string>(db_->query("SELECT NOTES FROM ITEM WHERE CODE = 'A'")), "changed elsewhere");

    // A new row with a memo, and clearing one.
    rs.append();
    rs.fieldByName("CODE").setAsString("C");
    rs.fieldByName("NOTES").setAsString("new row note");
    rs.post();
    ASSERT_TRUE(rs.locate("CODE", "B"));
    rs.edit();
    // Clearing the memo must store null on the server, not an empty text.
    rs.fieldByName("NOTES").clear();
    rs.post();
    EXPECT_EQ(rs.applyUpdates(0), 0);
    EXPECT_EQ(std::get<std::string>(db_->query("SELECT NOTES FROM ITEM WHERE CODE = 'C'")), "new row note");
    EXPECT_TRUE(fb::IsNull(db_->query("SELECT NOTES FROM ITEM WHERE CODE = 'B'")));
}

TEST_P(RecordSetApply, DecimalsStayExactThroughEditApplyAndRefresh) {
    struct Case {
        const char* typed;
        int64_t units;  // of 10^-8, as the server then holds it
        const char* read;
        const char* shown;
    };
    // Typed text is kept to 8 places, rounding half away from zero: 0.000000015 becomes 2 units
    // and reads back as 0.00000002. asString drops trailing zeros. displayText rounds to two
    // places, so -2.005 shows as -2.01 and 9999999.99999999 as 10000000.00.
    const std::vector<Case> cases = {
        {"1", 100000000, "1", "1.00"},
        {"1234567.12345678", 123456712345678, "1234567.12345678", "1234567.12"},
        {"0.3", 30000000, "0.3", "0.30"},
        {"-2.005", -200500000, "-2.005", "-2.01"},
        {"0.000000015", 2, "0.00000002", "0.00"},
        {"9999999.99999999", 999999999999999, "9999999.99999999", "10000000.00"},
    };
    rstest::ItemSet set(db_->location);
    RecordSet& rs = set.rs;
    rs.open();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].typed);
        rs.append();
        rs.fieldByName("CODE").setAsString("D" + std::to_string(i));
        rs.fieldByName("PRICE").setAsString(cases[i].typed);
        rs.post();
        EXPECT_EQ(rs.fieldByName("PRICE").asString(), cases[i].read);
    }
    // Every case must reach the server, because the checks below look each row up there and after
    // refresh.
    ASSERT_EQ(rs.applyUpdates(0), 0);
    rs.refresh();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].typed);
        const std::string code = "D" + std::to_string(i);
        const fb::Value onServer = db_->query("SELECT PRICE FROM ITEM WHERE CODE = ?", {code});
        // The server value is compared as Decimal{units, 8}, so no binary rounding can slip in.
        EXPECT_EQ(std::get<fb::Decimal>(onServer), (fb::Decimal{cases[i].units, 8}));
        ASSERT_TRUE(rs.locate("CODE", code));
        EXPECT_EQ(rs.fieldByName("PRICE").asString(), cases[i].read);
        EXPECT_EQ(rs.fieldByName("PRICE").displayText(), cases[i].shown);
    }
}

INSTANTIATE_TEST_SUITE_P(, RecordSetApply, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
