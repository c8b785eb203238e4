// A refresh that reads only the rows changed since the last read leaves the
// same cache a read of every row gives: the same rows in the same order,
// the same current row, the same events. Another workstation inserts,
// updates (the order's column too) and deletes rows, some in transactions
// that were still running when the cache was read, between this
// workstation's own posts; after every refresh the cache is compared with
// a record set opened afresh.
#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "netproxy/tcp_proxy.h"
#include "support/recordset_fixture.h"

namespace {

using data::RecordSet;
using data::RefreshKind;
using rstest::ItemSet;
using rstest::TestDatabase;
using testsupport::Engine;

// The rows a negative quantity takes out of the select, and renames move
// through its order.
const char* const kSelect =
    "select CODE, NAME, QTY, PRICE, WEIGHT, DUE, STAMP, NOTES from ITEM where QTY >= ? order by NAME";
// More than the fewest rows a record set keeps a mark for.
constexpr int kRows = 200;

std::string CodeOf(int n) { return "C" + std::to_string(n); }

// Every value of every row, in order, as the record set keeps it.
std::vector<std::vector<fb::Value>> Cache(RecordSet& rs) {
    std::vector<std::vector<fb::Value>> rows;
    for (int r = 1; r <= rs.displayRowCount(); ++r) {
        std::vector<fb::Value> row;
        for (size_t f = 0; f < rs.fieldCount(); ++f) row.push_back(rs.valueAt(r, f));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Where two caches differ first, told briefly; empty when they are equal.
std::string FirstDifference(RecordSet& mine, RecordSet& fresh) {
    const auto a = Cache(mine), b = Cache(fresh);
    for (size_t r = 0; r < std::min(a.size(), b.size()); ++r)
        for (size_t f = 0; f < a[r].size(); ++f)
            if (a[r][f] != b[r][f])
                return "row " + std::to_string(r + 1) + ", " + mine.fieldDefs()[f].name + ": " +
                       mine.displayTextAt(static_cast<int>(r + 1), 0) + " here, " +
                       fresh.displayTextAt(static_cast<int>(r + 1), 0) + " in a fresh open";
    if (a.size() != b.size()) return std::to_string(a.size()) + " rows here, " + std::to_string(b.size()) + " in a fresh open";
    return {};
}

std::string CodeAt(RecordSet& rs, int recNo) {
    const fb::Value v = rs.valueAt(recNo, 0);
    return fb::IsNull(v) ? std::string() : std::get<std::string>(v);
}

class IncrementalRefresh : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        std::string reason;
        db_ = TestDatabase::make(GetParam(), reason);
        if (!db_) GTEST_SKIP() << reason;
        for (int i = 0; i < kRows; ++i) insertElsewhere(fb::Value{});
    }

    // Another workstation's insert, committed at once or inside `tx`.
    void insertElsewhere(const fb::Value& notes, fb::Transaction* tx = nullptr) {
        const int n = next_++;
        run("INSERT INTO ITEM (CODE, NAME, QTY, PRICE, NOTES) VALUES (?, ?, ?, ?, ?)",
            {CodeOf(n), uniqueName(), int64_t{n % 7}, fb::Decimal{n * 125, 2}, notes}, tx);
    }

    std::string uniqueName() { return "N" + std::to_string(random_() % 90000 + 10000) + "-" + std::to_string(next_++); }

    uint64_t run(const std::string& sql, const std::vector<fb::Value>& params, fb::Transaction* tx) {
        if (!tx) return db_->exec(sql, params);
        fb::Statement st(*tx, sql);
        st.bindAll(params);
        return st.execute();
    }

    std::vector<std::string> codesOnServer() {
        std::vector<std::string> codes;
        fb::Transaction tx(db_->other);
        fb::Statement st(tx, "select CODE from ITEM");
        st.open();
        while (st.fetch()) codes.emplace_back(st.text(0));
        tx.commit();
        return codes;
    }

    // A row no running transaction holds.
    std::string anyCode() {
        std::vector<std::string> codes = codesOnServer();
        codes.erase(std::remove(codes.begin(), codes.end(), held_), codes.end());
        return codes[random_() % codes.size()];
    }

    // A change in a transaction left running: the row it touches is held
    // until it commits, and the other changes keep away from it.
    std::string changeInRunning(fb::Transaction& tx) {
        held_ = anyCode();
        switch (random_() % 3) {
            case 0:
                run("UPDATE ITEM SET NAME = ? WHERE CODE = ?", {uniqueName(), held_}, &tx);
                return "rename";
            case 1: run("DELETE FROM ITEM WHERE CODE = ?", {held_}, &tx); return "delete";
            default: insertElsewhere(fb::Value{}, &tx); return "insert";
        }
    }

    // A random change of another workstation; what kind, for the tally.
    std::string changeElsewhere(fb::Transaction* tx = nullptr) {
        switch (random_() % 6) {
            case 0: insertElsewhere(random_() % 2 ? fb::Value{std::string("ficha ") + uniqueName()} : fb::Value{}, tx);
                return "insert";
            case 1: run("UPDATE ITEM SET NAME = ? WHERE CODE = ?", {uniqueName(), anyCode()}, tx); return "rename";
            case 2:
                run("UPDATE ITEM SET PRICE = PRICE + 1, WEIGHT = ? WHERE CODE = ?",
                    {static_cast<double>(random_() % 1000) / 8, anyCode()}, tx);
                return "update";
            case 3:
                // Out of the select (a negative quantity) or back into it.
                run("UPDATE ITEM SET QTY = ? WHERE CODE = ?", {int64_t{static_cast<int>(random_() % 5) - 2}, anyCode()},
                    tx);
                return "leave or enter";
            case 4: run("UPDATE ITEM SET NOTES = ? WHERE CODE = ?", {std::string("nova ") + uniqueName(), anyCode()}, tx);
                return "memo";
            default: run("DELETE FROM ITEM WHERE CODE = ?", {anyCode()}, tx); return "delete";
        }
    }

    // This workstation's own change through the record set, applied.
    void changeHere(ItemSet& mine) {
        RecordSet& rs = mine.rs;
        rs.moveTo(static_cast<int>(random_() % static_cast<unsigned>(rs.recordCount())) + 1);
        switch (random_() % 3) {
            case 0:
                rs.edit();
                rs.fieldByName("NAME").setAsString(uniqueName());
                rs.post();
                break;
            case 1:
                rs.append();
                rs.fieldByName("CODE").setAsString(CodeOf(next_++));
                rs.fieldByName("NAME").setAsString(uniqueName());
                rs.fieldByName("QTY").setAsString("3");
                rs.post();
                break;
            default: rs.remove(); break;
        }
        ASSERT_EQ(rs.applyUpdates(-1), 0) << (rs.applyErrors().empty() ? "" : rs.applyErrors().front());
    }

    // The refresh keeps the cache a fresh open gives, and the current row:
    // the same one when it is still there (no scroll events), otherwise the
    // row at its old position (a move, with its events).
    void refreshAndCompare(ItemSet& mine, const std::string& round) {
        RecordSet& rs = mine.rs;
        const std::string currentCode = CodeAt(rs, rs.recNo());
        const int currentRecNo = rs.recNo();
        std::vector<std::string> events;
        rs.BeforeScroll = [&](RecordSet&) { events.push_back("BeforeScroll"); };
        rs.AfterScroll = [&](RecordSet&) { events.push_back("AfterScroll"); };
        rs.AfterRefresh = [&](RecordSet&) { events.push_back("AfterRefresh"); };
        rs.refresh();
        rs.BeforeScroll = rs.AfterScroll = rs.AfterRefresh = nullptr;

        ItemSet fresh(db_->location, data::UpdateMode::KeyOnly, rstest::ItemFields(), kSelect);
        fresh.sql.params = mine.sql.params;
        fresh.rs.open();
        ASSERT_EQ(FirstDifference(rs, fresh.rs), "") << round;

        std::optional<int> stillThere;
        for (int r = 1; r <= fresh.rs.recordCount(); ++r)
            if (CodeAt(fresh.rs, r) == currentCode) stillThere = r;
        if (stillThere) {
            EXPECT_EQ(rs.recNo(), *stillThere) << round;
            EXPECT_EQ(events, std::vector<std::string>{"AfterRefresh"}) << round;
        } else {
            EXPECT_EQ(rs.recNo(), std::clamp(currentRecNo, 1, fresh.rs.recordCount())) << round;
            EXPECT_EQ(events, (std::vector<std::string>{"BeforeScroll", "AfterScroll", "AfterRefresh"})) << round;
        }
        fresh.rs.close();
    }

    std::unique_ptr<TestDatabase> db_;
    std::string held_;
    std::mt19937 random_{20261213};
    int next_ = 1;
};

TEST_P(IncrementalRefresh, EqualsAFreshOpenAfterEveryMixOfChanges) {
    ItemSet mine(db_->location, data::UpdateMode::KeyOnly, rstest::ItemFields(), kSelect);
    mine.sql.params = {int64_t{0}};
    mine.rs.open();
    std::map<std::string, int> tally;
    int changesOnly = 0;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        const std::string name = "round " + std::to_string(round);
        // Some changes come from a transaction that is still running when
        // the cache is read, and commits after it.
        std::optional<fb::Transaction> running;
        if (round % 4 == 1) {
            running.emplace(db_->other);
            ++tally["before the read, " + changeInRunning(*running)];
        }
        const int elsewhere = static_cast<int>(random_() % 4);
        for (int i = 0; i < elsewhere; ++i) ++tally[changeElsewhere()];
        if (round % 3 == 0 && !running) {
            changeHere(mine);
            ++tally["here"];
        }
        // Several of another workstation's changes in one transaction.
        if (round % 5 == 2) {
            fb::Transaction together(db_->other);
            for (int i = 0; i < 3; ++i) ++tally["together, " + changeElsewhere(&together)];
            together.commit();
        }
        refreshAndCompare(mine, name);
        if (mine.rs.lastRefreshKind() == RefreshKind::Changes) ++changesOnly;
        if (running) {
            running->commit();
            running.reset();
            held_.clear();
            refreshAndCompare(mine, name + ", after the running transaction committed");
            if (mine.rs.lastRefreshKind() == RefreshKind::Changes) ++changesOnly;
        }
        if (HasFatalFailure()) return;
    }
    for (const char* kind : {"insert", "rename", "update", "leave or enter", "memo", "delete", "here"})
        EXPECT_GT(tally[kind], 0) << kind;
    EXPECT_GT(tally["before the read, delete"] + tally["before the read, rename"] + tally["before the read, insert"], 0);
    // Nothing here is unsure: every refresh read only the changed rows.
    EXPECT_EQ(changesOnly, kRounds + kRounds / 4);
}

TEST_P(IncrementalRefresh, CurrentRowDeletedElsewhereGivesWayToTheRowAtItsPlace) {
    ItemSet mine(db_->location, data::UpdateMode::KeyOnly, rstest::ItemFields(), kSelect);
    mine.sql.params = {int64_t{0}};
    mine.rs.open();
    mine.rs.moveTo(40);
    const std::string deleted = CodeAt(mine.rs, 40);
    const std::string next = CodeAt(mine.rs, 41);
    db_->exec("DELETE FROM ITEM WHERE CODE = ?", {deleted});
    refreshAndCompare(mine, "deleted");
    EXPECT_EQ(mine.rs.lastRefreshKind(), RefreshKind::Changes);
    EXPECT_EQ(mine.rs.recNo(), 40);
    EXPECT_EQ(mine.rs.fieldByName("CODE").asString(), next);
}

TEST_P(IncrementalRefresh, CurrentRowRenamedElsewhereStaysCurrentAtItsNewPlace) {
    ItemSet mine(db_->location, data::UpdateMode::KeyOnly, rstest::ItemFields(), kSelect);
    mine.sql.params = {int64_t{0}};
    mine.rs.open();
    mine.rs.moveTo(3);
    const std::string renamed = CodeAt(mine.rs, 3);
    db_->exec("UPDATE ITEM SET NAME = ? WHERE CODE = ?", {std::string("ZZZ ultimo"), renamed});
    refreshAndCompare(mine, "renamed");
    EXPECT_EQ(mine.rs.lastRefreshKind(), RefreshKind::Changes);
    EXPECT_EQ(mine.rs.recNo(), mine.rs.recordCount());
    EXPECT_EQ(mine.rs.fieldByName("CODE").asString(), renamed);
    EXPECT_EQ(mine.rs.fieldByName("NAME").asString(), "ZZZ ultimo");
}

INSTANTIATE_TEST_SUITE_P(, IncrementalRefresh, testsupport::BothEngines(), testsupport::EngineParamName);

// Which record sets read only what changed, and which read every row.
TEST(IncrementalRefreshFallback, WhatIsUnsureReadsEveryRow) {
    std::string reason;
    auto db = TestDatabase::make(Engine::Embedded, reason);
    ASSERT_TRUE(db) << reason;
    for (int i = 0; i < kRows; ++i)
        db->addItem(CodeOf(i), "N" + std::to_string(1000 + i), int64_t{i % 3}, fb::Decimal{i, 2});
    struct Case {
        const char* name;
        std::string select;
        std::vector<data::FieldDef> fields;
        RefreshKind kind;
    };
    std::vector<data::FieldDef> keyless = rstest::ItemFields();
    for (data::FieldDef& f : keyless) f.key = false;
    const std::vector<Case> cases = {
        {"plain select with order", "select CODE, NAME, QTY from ITEM order by NAME", rstest::ItemFields(),
         RefreshKind::Changes},
        {"condition on the row", "select CODE, NAME, QTY from ITEM where QTY > 0 order by NAME desc",
         rstest::ItemFields(), RefreshKind::Changes},
        {"no order", "select CODE, NAME, QTY from ITEM", rstest::ItemFields(), RefreshKind::Full},
        {"no key", "select CODE, NAME, QTY from ITEM order by NAME", keyless, RefreshKind::Full},
        {"value of the moment", "select CODE, NAME, QTY from ITEM where DUE < CURRENT_DATE or DUE is null order by NAME",
         rstest::ItemFields(), RefreshKind::Full},
        {"subquery",
         "select CODE, NAME, QTY from ITEM where QTY < (select count(*) from ITEM) order by NAME",
         rstest::ItemFields(), RefreshKind::Full},
        {"fewer rows than worth a mark", "select CODE, NAME, QTY from ITEM where QTY = 1 and CODE < 'C2' order by NAME",
         rstest::ItemFields(), RefreshKind::Full},
    };
    for (const Case& c : cases) {
        std::vector<data::FieldDef> fields;
        for (const data::FieldDef& f : c.fields)
            if (f.name == "CODE" || f.name == "NAME" || f.name == "QTY") fields.push_back(f);
        ItemSet mine(db->location, data::UpdateMode::KeyOnly, fields, c.select);
        mine.rs.open();
        db->exec("UPDATE ITEM SET NAME = NAME || 'x' WHERE CODE = 'C1'");
        mine.rs.refresh();
        EXPECT_EQ(mine.rs.lastRefreshKind(), c.kind) << c.name;
        ItemSet fresh(db->location, data::UpdateMode::KeyOnly, fields, c.select);
        fresh.rs.open();
        EXPECT_EQ(FirstDifference(mine.rs, fresh.rs), "") << c.name;
    }
}

// A connection lost and made again: the mark was read through another
// attachment, so the refresh reads every row, and finds what changed
// meanwhile.
TEST(IncrementalRefreshFallback, AfterALostConnectionEveryRowIsRead) {
    std::string reason;
    auto db = TestDatabase::make(Engine::Server, reason);
    if (!db) GTEST_SKIP() << reason;
    for (int i = 0; i < kRows; ++i) db->addItem(CodeOf(i), "N" + std::to_string(1000 + i), int64_t{1});
    netproxy::TcpProxy proxy(3050);
    ItemSet mine(proxy.through(db->location), data::UpdateMode::KeyOnly, rstest::ItemFields(), rstest::kItemSelect);
    data::ServerBounds bounds;
    bounds.attach = std::chrono::seconds(5);
    mine.connection.setBounds(bounds);
    mine.rs.open();
    mine.rs.refresh();
    EXPECT_EQ(mine.rs.lastRefreshKind(), RefreshKind::Changes);

    proxy.cut();
    db->exec("DELETE FROM ITEM WHERE CODE = 'C5'");
    db->exec("UPDATE ITEM SET NAME = 'mudou' WHERE CODE = 'C6'");
    EXPECT_THROW(mine.rs.refresh(), data::ServerUnreachable);
    proxy.restore();
    mine.rs.refresh();
    EXPECT_EQ(mine.rs.lastRefreshKind(), RefreshKind::Full);
    ItemSet fresh(db->location);
    fresh.rs.open();
    EXPECT_EQ(FirstDifference(mine.rs, fresh.rs), "");
    EXPECT_EQ(mine.rs.recordCount(), kRows - 1);
    // The read of every row left a new mark on the new attachment.
    db->exec("UPDATE ITEM SET NAME = 'de novo' WHERE CODE = 'C7'");
    mine.rs.refresh();
    EXPECT_EQ(mine.rs.lastRefreshKind(), RefreshKind::Changes);
    fresh.rs.refresh();
    EXPECT_EQ(FirstDifference(mine.rs, fresh.rs), "");
}

}  // namespace
