// The Firebird layer against real databases: the embedded engine and the
// server on 127.0.0.1:3050.
#include <gtest/gtest.h>

#include <ibase.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/firebird/client.h"
#include "data/recordset/sql_script.h"
#include "platform/text.h"
#include "support/database.h"
#include "support/engine.h"

namespace {

using fb::Value;

using testsupport::Engine;

// One fresh database per test, on the engine the test runs with.
class FirebirdTest : public testsupport::EngineTest {
protected:
    // Each test makes a fresh database on the engine it was instantiated with, so no test sees
    // another's tables.
    void SetUp() override { makeDatabase(); }
    fb::Attachment attach() { return db_->attach(); }
    std::string path() { return db_->path(); }
};

// Every value of a one-row select.
std::vector<Value> SelectRow(fb::Attachment& att, const std::string& sql, const std::vector<Value>& params = {}) {
    fb::Transaction tx(att);
    fb::Statement st(tx, sql);
    st.bindAll(params);
    st.open();
    std::vector<Value> row;
    // No row gives an empty vector, and callers must allow for that, as the count checks below do.
    if (!st.fetch()) return row;
    for (size_t i = 0; i < st.columns().size(); ++i) row.push_back(st.value(i));
    // Only one further fetch is tried; a second row fails the test but is not returned.
    EXPECT_FALSE(st.fetch()) << "more than one row: " << sql;
    return row;
}

// Both bounds are inclusive and values above 127 wrap into negative chars, so BytesFrom(1, 255)
// gives 255 bytes and BytesFrom(0xC0, 0xFF) gives 64.
std::string BytesFrom(unsigned first, unsigned last) {
    std::string bytes;
    for (unsigned c = first; c <= last; ++c) bytes += static_cast<char>(c);
    return bytes;
}

// The attachment uses the SYSDBA account and the database path as its name. The protocol context
// is null in-process and TCPv4 through the server.
TEST_P(FirebirdTest, AttachesWithTheProgramsAccountAndNoCharacterSet) {
    fb::Attachment att = attach();
    ASSERT_TRUE(att.attached());
    const std::vector<Value> row = SelectRow(
        att,
        "SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME'), CURRENT_USER, RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL'), "
        "a.MON$CHARACTER_SET_ID FROM MON$ATTACHMENTS a WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0], Value(path()));
    EXPECT_EQ(row[1], Value(std::string("SYSDBA")));
    // In-process for a path with no host, over TCP through the server.
    if (GetParam() == Engine::Embedded)
        EXPECT_TRUE(fb::IsNull(row[2]));
    else
        EXPECT_EQ(row[2], Value(std::string("TCPv4")));
    EXPECT_EQ(row[3], Value(int64_t{0})) << "character set NONE";
    // After detach the object reports itself unattached.
    att.detach();
    EXPECT_FALSE(att.attached());
}

// Columns of the round-trip table, in select order.
enum RoundTripColumn { kId, kChar, kVarchar, kSmall, kInteger, kBig, kNumeric, kDecimal, kDouble, kDate, kStamp, kMemo };

struct RoundTripCase {
    std::string label;
    std::vector<Value> bound;     // what the INSERT binds, kId..kMemo
    std::vector<Value> expected;  // what the SELECT gives back (the memo as text)
};

// The memo repeats the 255 bytes 1..255 until it reaches at least 150 KiB: 603 repetitions, 153765
// bytes.
std::vector<RoundTripCase> RoundTripCases() {
    const std::string memo = [] {
        // More than 100 KiB, every byte value but NUL, in many 32 KiB segments.
        std::string text;
        while (text.size() < 150 * 1024) text += BytesFrom(1, 255);
        return text;
    }();
    const std::string quoted = platform::Latin1("D'Água de Cheiro");
    // The last tenth-thousandth of a second in 1999, and the first one after midnight on a leap
    // day, test both ends of the time field.
    const fb::Timestamp lateStamp{fb::DateFromYmd(1999, 12, 31).days, fb::TimeFromHms(23, 59, 59, 9999)};
    const fb::Timestamp earlyStamp{fb::DateFromYmd(2024, 2, 29).days, fb::TimeFromHms(0, 0, 0, 1)};
    const Value null;
    // Where bound and expected differ, the server did the change. CHAR(5) pads with blanks ("x  "
    // comes back as "x    "), DECIMAL(15,2) rescales 0.5 from {5, 1} to {50, 2}, and the third
    // case has the server convert text into every type. An empty VARCHAR comes back empty, not
    // null.
    return {
        {"extremes",
         {int64_t{1}, std::string("ab"), quoted, int64_t{-32768}, int64_t{2147483647}, int64_t{INT64_MAX},
          fb::Decimal{123456712345678, 8}, fb::Decimal{-1234567890123, 2}, 0.1, fb::DateFromYmd(2024, 2, 29),
          lateStamp, memo},
         {int64_t{1}, std::string("ab   "), quoted, int64_t{-32768}, int64_t{2147483647}, int64_t{INT64_MAX},
          fb::Decimal{123456712345678, 8}, fb::Decimal{-1234567890123, 2}, 0.1, fb::DateFromYmd(2024, 2, 29),
          lateStamp, memo}},
        {"high bytes, trailing blanks, rescaled decimal",
         {int64_t{2}, std::string("x  "), BytesFrom(0xC0, 0xFF), int64_t{0}, int64_t{-1}, int64_t{INT64_MIN + 1},
          fb::Decimal{-1, 8}, fb::Decimal{5, 1}, -1e300, fb::Date{0}, earlyStamp, BytesFrom(0x80, 0xFF)},
         {int64_t{2}, std::string("x    "), BytesFrom(0xC0, 0xFF), int64_t{0}, int64_t{-1}, int64_t{INT64_MIN + 1},
          fb::Decimal{-1, 8}, fb::Decimal{50, 2}, -1e300, fb::Date{0}, earlyStamp, BytesFrom(0x80, 0xFF)}},
        {"text converted by the server",
         {int64_t{3}, std::string("  z"), std::string(""), std::string("12"), std::string("-7"),
          std::string("9000000000"), std::string("1234567.12345678"), std::string("-0.01"),
          std::string("2.5"), std::string("2000-01-01"), std::string("2000-01-01 12:34:56.7891"),
          std::string("")},
         {int64_t{3}, std::string("  z  "), std::string(""), int64_t{12}, int64_t{-7}, int64_t{9000000000},
          fb::Decimal{123456712345678, 8}, fb::Decimal{-1, 2}, 2.5, fb::DateFromYmd(2000, 1, 1),
          fb::Timestamp{fb::DateFromYmd(2000, 1, 1).days, fb::TimeFromHms(12, 34, 56, 7891)}, std::string("")}},
        {"nulls",
         {int64_t{4}, null, null, null, null, null, null, null, null, null, null, null},
         {int64_t{4}, null, null, null, null, null, null, null, null, null, null, null}},
    };
}

TEST_P(FirebirdTest, EveryColumnTypeRoundTripsExactly) {
    fb::Attachment att = attach();
    att.executeImmediate(
        "CREATE TABLE ROUNDTRIP (ID INTEGER NOT NULL PRIMARY KEY, C CHAR(5), V VARCHAR(70), S SMALLINT, "
        "I INTEGER, B BIGINT, N NUMERIC(15,8), D DECIMAL(15,2), F DOUBLE PRECISION, DT DATE, TS TIMESTAMP, "
        "M BLOB SUB_TYPE TEXT)");
    const std::vector<RoundTripCase> cases = RoundTripCases();
    {
        fb::Transaction tx(att);
        fb::Statement insert(tx, "INSERT INTO ROUNDTRIP VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Twelve parameters, one per column, in the order of RoundTripColumn.
        ASSERT_EQ(insert.parameterCount(), 12u);
        for (const RoundTripCase& c : cases) {
            // One prepared insert is bound again for each case, so rebinding must fully replace
            // the previous values, nulls included.
            insert.bindAll(c.bound);
            EXPECT_EQ(insert.execute(), 1u) << c.label;
        }
        // Committed before the select runs in a transaction of its own.
        tx.commit();
    }

    fb::Transaction tx(att);
    fb::Statement select(tx, "SELECT ID, C, V, S, I, B, N, D, F, DT, TS, M FROM ROUNDTRIP ORDER BY ID");
    // Column descriptions are read before open, straight from the prepared statement.
    const std::vector<fb::Column>& columns = select.columns();
    ASSERT_EQ(columns.size(), 12u);
    EXPECT_EQ(columns[kChar].type, fb::ColumnType::Text);
    EXPECT_TRUE(columns[kChar].fixedChar);
    EXPECT_EQ(columns[kChar].length, 5u);
    EXPECT_FALSE(columns[kVarchar].fixedChar);
    EXPECT_EQ(columns[kVarchar].length, 70u);
    EXPECT_EQ(columns[kSmall].type, fb::ColumnType::SmallInt);
    EXPECT_EQ(columns[kInteger].type, fb::ColumnType::Integer);
    EXPECT_EQ(columns[kBig].type, fb::ColumnType::BigInt);
    EXPECT_EQ(columns[kNumeric].type, fb::ColumnType::Decimal);
    EXPECT_EQ(columns[kNumeric].scale, 8);
    EXPECT_EQ(columns[kDecimal].scale, 2);
    EXPECT_EQ(columns[kDouble].type, fb::ColumnType::Double);
    EXPECT_EQ(columns[kDate].type, fb::ColumnType::Date);
    EXPECT_EQ(columns[kStamp].type, fb::ColumnType::Timestamp);
    EXPECT_EQ(columns[kMemo].type, fb::ColumnType::Blob);
    // Sub-type 1 is Firebird's text blob, which is what SUB_TYPE TEXT declares.
    EXPECT_EQ(columns[kMemo].blobSubType, 1);
    EXPECT_EQ(columns[kVarchar].name, "V");
    EXPECT_EQ(columns[kVarchar].relation, "ROUNDTRIP");
    EXPECT_FALSE(columns[kId].nullable);

    select.open();
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(select.fetch());
        for (size_t col = 0; col < c.expected.size(); ++col) {
            SCOPED_TRACE("column " + columns[col].name);
            const Value& expected = c.expected[col];
            // The null flag is checked for every column, memo included, before its value.
            EXPECT_EQ(select.isNull(col), fb::IsNull(expected));
            // A memo is read through its blob id, not through value(), and is compared by size
            // first.
            if (col == kMemo && !fb::IsNull(expected)) {
                const std::string text = fb::ReadTextBlob(tx, select.blob(col));
                EXPECT_EQ(text.size(), std::get<std::string>(expected).size());
                // Compared with EXPECT_TRUE so that a mismatch does not print two texts of 150
                // KiB.
                EXPECT_TRUE(text == std::get<std::string>(expected)) << "memo text differs";
            } else {
                EXPECT_EQ(select.value(col), expected);
            }
        }
    }
    // Exactly one row per case, so there must be no fifth row.
    EXPECT_FALSE(select.fetch());
}

TEST_P(FirebirdTest, BoundTextWithApostropheFindsItsRow) {
    fb::Attachment att = attach();
    att.executeImmediate("CREATE TABLE NAMES (NAME VARCHAR(40))");
    // Text that would change the WHERE clause if it were pasted into the SQL. Bound as a
    // parameter, it must match only its own row, giving a count of 1, not 2.
    const std::string name = platform::Latin1("Arnica d'Ouro ' OR ''='");
    EXPECT_EQ(att.execute("INSERT INTO NAMES VALUES (?)", {name}), 1u);
    EXPECT_EQ(att.execute("INSERT INTO NAMES VALUES (?)", {std::string("other")}), 1u);
    const std::vector<Value> row = SelectRow(att, "SELECT COUNT(*), MIN(NAME) FROM NAMES WHERE NAME = ?", {name});
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], Value(int64_t{1}));
    EXPECT_EQ(row[1], Value(name));
}

// A compared value wider than its column matches nothing and raises no error, while trailing
// blanks past the width still match. Storing a value that is too wide is refused.
TEST_P(FirebirdTest, ComparedTextWiderThanItsColumnMatchesNothing) {
    fb::Attachment att = attach();
    att.executeImmediate("CREATE TABLE SHORT_CODES (CODE VARCHAR(13), FIXED CHAR(13), NAME VARCHAR(20))");
    const std::string thirteen = "1234567890123";
    att.execute("INSERT INTO SHORT_CODES VALUES (?, ?, ?)", {thirteen, thirteen, std::string("thirteen")});
    const std::string fourteen = thirteen + "4", twenty = thirteen + "4567890";
    struct Case {
        const char* name;
        std::string sql;
        std::string value;
        int64_t rows;
    };
    const std::vector<Case> cases = {
        {"a value that fits", "SELECT COUNT(*) FROM SHORT_CODES WHERE CODE = ?", thirteen, 1},
        {"blanks past the width", "SELECT COUNT(*) FROM SHORT_CODES WHERE CODE = ?", thirteen + "   ", 1},
        {"14 characters", "SELECT COUNT(*) FROM SHORT_CODES WHERE CODE = ?", fourteen, 0},
        {"20 characters", "SELECT COUNT(*) FROM SHORT_CODES WHERE CODE = ?", twenty, 0},
        {"fixed-width column", "SELECT COUNT(*) FROM SHORT_CODES WHERE FIXED = ?", fourteen, 0},
        {"pattern", "SELECT COUNT(*) FROM SHORT_CODES WHERE CODE LIKE ?", fourteen + "%", 0},
        {"beginning", "SELECT COUNT(*) FROM SHORT_CODES WHERE CODE STARTING WITH ?", fourteen, 0},
        {"upper-cased column", "SELECT COUNT(*) FROM SHORT_CODES WHERE UPPER(CODE) = ?", fourteen, 0},
    };
    for (const Case& c : cases) {
        // A select that can match nothing gives no row at all, not a count.
        const std::vector<Value> row = SelectRow(att, c.sql, {c.value});
        // No row counts as zero matches, the same as a row holding 0.
        EXPECT_EQ(row.empty() ? int64_t{0} : std::get<int64_t>(row[0]), c.rows) << c.name;
    }
    // A delete by a code too wide for the column deletes nothing.
    EXPECT_EQ(att.execute("DELETE FROM SHORT_CODES WHERE CODE = ?", {fourteen}), 0u);
    // The 13-character row survived the delete.
    EXPECT_EQ(SelectRow(att, "SELECT COUNT(*) FROM SHORT_CODES"), std::vector<Value>{int64_t{1}});
    // A value to be stored is still refused: storing it would cut it.
    const std::vector<std::pair<std::string, std::vector<Value>>> stores = {
        {"INSERT INTO SHORT_CODES (CODE) VALUES (?)", {fourteen}},
        {"UPDATE SHORT_CODES SET CODE = ? WHERE NAME = ?", {fourteen, std::string("thirteen")}},
    };
    for (const auto& [sql, params] : stores) {
        try {
            att.execute(sql, params);
            ADD_FAILURE() << "stored a value wider than its column: " << sql;
        } catch (const fb::Error& e) {
            // The refusal carries isc_string_truncation, whether the value comes from an insert or
            // an update.
            EXPECT_TRUE(e.hasCode(isc_string_truncation)) << e.what();
        }
    }
    // The refused update left the stored code as it was.
    EXPECT_EQ(SelectRow(att, "SELECT CODE FROM SHORT_CODES"), std::vector<Value>{thirteen});
}

TEST_P(FirebirdTest, ChangesReportTheRowsTheyAffected) {
    fb::Attachment att = attach();
    att.executeImmediate("CREATE TABLE COUNTED (ID INTEGER, GRP VARCHAR(3))");
    // IDs 1 to 3 go in HOM and 4 and 5 in ALO. The update then makes 11, 12 and 13, and so ID > 12
    // deletes only 13, which leaves four rows for the last delete.
    for (int id = 1; id <= 5; ++id)
        att.execute("INSERT INTO COUNTED VALUES (?, ?)", {int64_t{id}, std::string(id <= 3 ? "HOM" : "ALO")});
    struct Case {
        std::string sql;
        std::vector<Value> params;
        uint64_t rows;
    };
    const std::vector<Case> cases = {
        {"UPDATE COUNTED SET ID = ID + 10 WHERE GRP = ?", {std::string("HOM")}, 3},
        {"UPDATE COUNTED SET ID = ID WHERE GRP = ?", {std::string("XXX")}, 0},
        {"DELETE FROM COUNTED WHERE ID > ?", {int64_t{12}}, 1},
        {"DELETE FROM COUNTED", {}, 4},
    };
    // An update that matches nothing reports 0, even though it sets a column to itself.
    for (const Case& c : cases) EXPECT_EQ(att.execute(c.sql, c.params), c.rows) << c.sql;
}

TEST_P(FirebirdTest, RefusedStatementCarriesTheServersTextAndCodes) {
    fb::Attachment att = attach();
    att.executeImmediate("CREATE TABLE KEYED (ID INTEGER NOT NULL, CONSTRAINT PK_KEYED PRIMARY KEY (ID))");
    att.execute("INSERT INTO KEYED VALUES (?)", {int64_t{7}});
    try {
        att.execute("INSERT INTO KEYED VALUES (?)", {int64_t{7}});
        FAIL() << "a duplicate key was accepted";
    } catch (const fb::Error& e) {
        // The type name is EDatabaseError. The text is the server's lines, then a blank gap and a
        // line naming the operation and the statement, with the parameter marker rather than its
        // value.
        EXPECT_EQ(e.typeName(), "EDatabaseError");
        // The server's text, then what was being done to which statement.
        EXPECT_EQ(std::string(e.what()),
                  "violation of PRIMARY or UNIQUE KEY constraint \"PK_KEYED\" on table \"KEYED\"\n"
                  "-Problematic key value is (\"ID\" = 7)\r\rComando (executar): INSERT INTO KEYED VALUES (?)");
        EXPECT_TRUE(e.hasCode(isc_unique_key_violation));
        // A key violation does not count as a lock conflict.
        EXPECT_FALSE(e.isLockConflict());
    }
    // The failed statement's transaction was rolled back: one row remains.
    EXPECT_EQ(SelectRow(att, "SELECT COUNT(*) FROM KEYED"), std::vector<Value>{int64_t{1}});

    try {
        att.executeImmediate("SELECT FROM NOWHERE");
        FAIL() << "bad SQL was accepted";
    } catch (const fb::Error& e) {
        // Bad SQL carries isc_dsql_error and the server's parser text.
        EXPECT_TRUE(e.hasCode(isc_dsql_error)) << e.what();
        EXPECT_NE(std::string(e.what()).find("Token unknown"), std::string::npos) << e.what();
    }
}

TEST_P(FirebirdTest, RowHeldByAnotherAttachmentIsALockConflict) {
    fb::Attachment first = attach();
    first.executeImmediate("CREATE TABLE HELD (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)");
    first.execute("INSERT INTO HELD VALUES (1, 0)", {});
    fb::Attachment second = attach();

    // Waiting one second for the row, and not waiting at all.
    for (int lockTimeout : {1, 0}) {
        SCOPED_TRACE("lock timeout " + std::to_string(lockTimeout));
        fb::Transaction holder(first);
        fb::Statement(holder, "UPDATE HELD SET N = N + 1 WHERE ID = 1").execute();

        // The second argument is the lock timeout. After one second the holder has still not
        // committed, so both the waiting and the non-waiting transaction end in the same conflict.
        fb::Transaction waiter(second, lockTimeout);
        try {
            fb::Statement(waiter, "UPDATE HELD SET N = 100 WHERE ID = 1").execute();
            ADD_FAILURE() << "the second update took a row another transaction holds";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.what();
            // The exact codes in their order, as the client library reports them.
            EXPECT_EQ(e.codes(), (std::vector<intptr_t>{isc_deadlock, isc_update_conflict, isc_concurrent_transaction}))
                << e.what();
        }
        holder.commit();
        waiter.rollback();
    }
    EXPECT_EQ(SelectRow(second, "SELECT N FROM HELD"), std::vector<Value>{int64_t{2}});
}

TEST_P(FirebirdTest, EmptyAndMultiSegmentBlobsReadWhole) {
    fb::Attachment att = attach();
    fb::Transaction tx(att);
    // Sizes of 0, 1, exactly 32 KiB, one byte past it and 200 KiB, so that reading crosses the 32
    // KiB segment boundary and the empty case is covered too.
    for (size_t size : {size_t{0}, size_t{1}, size_t{32 * 1024}, size_t{32 * 1024 + 1}, size_t{200 * 1024}}) {
        std::string text(size, 'a');
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
        const fb::BlobId id = fb::WriteTextBlob(tx, text);
        // Even an empty text gets a blob id.
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(fb::ReadTextBlob(tx, id) == text) << "size " << size;
    }
}

TEST(FirebirdStatement, MisuseIsAnErrorNotACrash) {
    testsupport::EmbeddedDatabase db;
    fb::Attachment att = db.attach();
    att.executeImmediate("CREATE TABLE T (ID INTEGER, NAME VARCHAR(10), M BLOB SUB_TYPE TEXT)");
    att.execute("INSERT INTO T VALUES (1, 'a', 'memo')", {});
    fb::Transaction tx(att);
    fb::Statement insert(tx, "INSERT INTO T VALUES (?, ?, ?)");
    fb::Statement select(tx, "SELECT ID, NAME, M FROM T");
    struct Case {
        std::string label;
        std::function<void()> misuse;
    };
    // The cases run in order, and the open and fetch in the case for text of an integer column
    // leave select on a row for the two cases after it. 40000 bytes is past what any VARCHAR
    // holds. The last case is refused by the server at execute, not at bind.
    const std::vector<Case> cases = {
        {"parameter past the end", [&] { insert.bind(3, int64_t{1}); }},
        {"too few values", [&] { insert.bindAll({int64_t{1}}); }},
        {"a number into a blob", [&] { insert.bind(2, int64_t{1}); }},
        {"text longer than any VARCHAR", [&] { insert.bind(1, std::string(40000, 'x')); }},
        {"reading before the first fetch", [&] { select.integer(0); }},
        {"text of an integer column", [&] { select.open(); select.fetch(); select.text(0); }},
        {"integer of a text column", [&] { select.integer(1); }},
        {"column past the end", [&] { select.isNull(3); }},
        {"a text into an integer the server cannot read",
         [&] { insert.bindAll({std::string("abc"), Value{}, Value{}}); insert.execute(); }},
    };
    for (const Case& c : cases) EXPECT_THROW(c.misuse(), fb::Error) << c.label;
    // The statements still work after the refusals.
    EXPECT_EQ(select.text(1), "a");
    EXPECT_EQ(fb::ReadTextBlob(tx, select.blob(2)), "memo");
    // 70000 bytes into the blob parameter is accepted, while 40000 into the VARCHAR parameter was
    // refused.
    insert.bindAll({int64_t{2}, std::string("b"), std::string(70000, 'm')});
    EXPECT_EQ(insert.execute(), 1u);

    // Once the transaction has ended, nothing runs on it any more.
    tx.commit();
    // Once the transaction is committed, everything built on it is refused: executing, opening,
    // preparing, writing a blob and committing again.
    EXPECT_THROW(insert.execute(), fb::Error);
    EXPECT_THROW(select.open(), fb::Error);
    EXPECT_THROW(fb::Statement(tx, "SELECT 1 FROM RDB$DATABASE"), fb::Error);
    EXPECT_THROW(fb::WriteTextBlob(tx, "x"), fb::Error);
    EXPECT_THROW(tx.commit(), fb::Error);

    // A transaction outlives an attachment object that was moved away.
    fb::Transaction last(att);
    fb::Attachment moved = std::move(att);
    // The moved-from object reports itself unattached. The rollback of a transaction begun through
    // it still succeeds, and the moved-to object stays attached.
    EXPECT_FALSE(att.attached());
    last.rollback();
    EXPECT_TRUE(moved.attached());
}

// FirebirdTest runs once per engine from BothEngines, each named by EngineParamName, with no
// prefix.
INSTANTIATE_TEST_SUITE_P(, FirebirdTest, testsupport::BothEngines(), testsupport::EngineParamName);

TEST(FirebirdCalendar, DaysCountFrom1858November17) {
    struct Case {
        int year, month, day;
        int32_t days;
    };
    // Days count from 1858-11-17 (the Modified Julian Day), so the day before is -1 and 1970-01-01
    // is 40587. The cases cover 1600-02-29, a leap day in a century year, 1900-03-01 after the
    // non-leap 1900, and both ends of years 1 to 9999.
    const Case cases[] = {{1858, 11, 17, 0},     {1858, 11, 16, -1},    {1970, 1, 1, 40587},
                          {2000, 1, 1, 51544},   {2024, 2, 29, 60369},  {1900, 3, 1, 15079},
                          {1600, 2, 29, -94494}, {9999, 12, 31, 2973483}, {1, 1, 1, -678575}};
    for (const Case& c : cases) {
        EXPECT_EQ(fb::DateFromYmd(c.year, c.month, c.day).days, c.days) << c.year << "-" << c.month << "-" << c.day;
        int y = 0, m = 0, d = 0;
        fb::YmdFromDate(fb::Date{c.days}, y, m, d);
        // Packed as yyyymmdd so that one comparison reports the whole date.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.days;
    }
}

TEST(FirebirdCalendar, TimeCountsTenThousandthsOfASecond) {
    // The unit is 1/10000 of a second, so a day has 24 × 3600 × 10000 = 864000000 units. The
    // three-argument form gives fraction 0.
    EXPECT_EQ(fb::TimeFromHms(0, 0, 0, 1), 1u);
    EXPECT_EQ(fb::TimeFromHms(0, 0, 1), 10000u);
    EXPECT_EQ(fb::TimeFromHms(23, 59, 59, 9999), 864000000u - 1);
    int h = 0, m = 0, s = 0, t = 0;
    // Splitting gives back the hours, minutes, seconds and fraction that went in.
    fb::HmsFromTime(fb::TimeFromHms(13, 7, 42, 123), h, m, s, t);
    EXPECT_EQ(std::vector<int>({h, m, s, t}), std::vector<int>({13, 7, 42, 123}));
}

TEST(FirebirdCalendar, AgreesWithTheServersOwnCalendar) {
    testsupport::EmbeddedDatabase db;
    fb::Attachment att = db.attach();
    for (const char* text : {"1858-11-17", "1899-12-30", "1900-02-28", "1900-03-01", "2000-02-29", "2024-12-31",
                             "0001-01-01", "9999-12-31"}) {
        // The server parses the text, YmdFromDate splits its day number, and %04d formats it back,
        // so year 1 reads "0001". DateFromYmd must also give the server's own day number.
        const std::vector<Value> row = SelectRow(att, "SELECT CAST(? AS DATE) FROM RDB$DATABASE", {std::string(text)});
        ASSERT_EQ(row.size(), 1u);
        const auto* date = std::get_if<fb::Date>(&row[0]);
        ASSERT_NE(date, nullptr) << text;
        int y = 0, m = 0, d = 0;
        fb::YmdFromDate(*date, y, m, d);
        char back[16];
        std::snprintf(back, sizeof back, "%04d-%02d-%02d", y, m, d);
        EXPECT_EQ(std::string(back), text);
        EXPECT_EQ(fb::DateFromYmd(y, m, d), *date);
    }
}

TEST(FirebirdLibrary, AFileThatIsNoClientLibraryGivesAClearError) {
    struct Case {
        std::vector<std::string> candidates;
        std::vector<std::string> mentioned;  // pieces the error text must hold
    };
    const std::vector<Case> cases = {
        {{"/nonexistent/folder/libfbclient.so.2"}, {"/nonexistent/folder/libfbclient.so.2", "No such file"}},
        {{"/nonexistent/a.so", "/nonexistent/b.so"}, {"/nonexistent/a.so", "/nonexistent/b.so"}},
        {{"libc.so.6"}, {"libc.so.6", "fb_get_master_interface"}},
    };
    for (const Case& c : cases) {
        try {
            // Each failure starts with the same fixed prefix and names every candidate tried.
            // libc.so.6 loads, but it lacks fb_get_master_interface, and the message names that
            // symbol.
            fb::Library::load(c.candidates);
            ADD_FAILURE() << "loaded " << c.candidates.front();
        } catch (const fb::Error& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind(platform::Latin1("Não foi possível carregar a biblioteca cliente do Firebird: "), 0),
                      0u)
                << platform::Utf8(text);
            for (const std::string& piece : c.mentioned)
                EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << platform::Utf8(text);
        }
    }
}

TEST(FirebirdLibrary, TheSameFileIsLoadedOnce) {
    fb::Library& system = testsupport::SystemLibrary();
    // A missing first candidate is skipped. The second resolves to the file already loaded, and
    // the same Library object comes back, compared by address.
    EXPECT_EQ(&fb::Library::load({"/nonexistent/libfbclient.so.2", "libfbclient.so.2"}), &system);
    EXPECT_NE(system.master(), nullptr);
    EXPECT_NE(system.provider(), nullptr);
}

TEST(FirebirdAttach, AClosedPortIsRefusedWithTheNetworkError) {
    const std::string database = "127.0.0.1/" + std::to_string(testsupport::ClosedLoopbackPort()) + ":/x.fdb";
    try {
        // Unlike the connection-level test, the text here is exactly the client library's two
        // lines, with the second marked by "-".
        fb::Attachment::attach(testsupport::SystemLibrary(), database);
        FAIL() << "attached to " << database;
    } catch (const fb::Error& e) {
        // The client library's own text, every line of it.
        EXPECT_EQ(std::string(e.what()),
                  "Unable to complete network request to host \"127.0.0.1\".\n"
                  "-Failed to establish a connection.");
        EXPECT_EQ(e.codes(), (std::vector<intptr_t>{isc_network_error, isc_net_connect_err}));
        EXPECT_FALSE(e.isLockConflict());
    }
}

TEST(FirebirdAttach, AMissingFileIsRefused) {
    testsupport::TempDir dir;
    try {
        fb::Attachment::attach(testsupport::SystemLibrary(), dir.file("missing.fdb"));
        FAIL() << "attached to a missing file";
    } catch (const fb::Error& e) {
        // A missing file is an I/O error whose message holds the path.
        EXPECT_TRUE(e.hasCode(isc_io_error)) << e.what();
        EXPECT_NE(std::string(e.what()).find(dir.file("missing.fdb")), std::string::npos) << e.what();
    }
}

TEST(SqlScript, SplitsOnSemicolonsOutsideQuotesAndComments) {
    struct Case {
        std::string script;
        std::vector<std::string> statements;
    };
    // Empty statements are dropped. Semicolons inside quotes or double-quoted names stay. Each
    // comment becomes one blank and each statement is trimmed. Traced: " A " + " " + " B" trims to
    // "A   B", with three blanks.
    const std::vector<Case> cases = {
        {"", {}},
        {" ;; ;\n", {}},
        {"SELECT 1 FROM RDB$DATABASE", {"SELECT 1 FROM RDB$DATABASE"}},
        {"A;\nB ;  C", {"A", "B", "C"}},
        {"INSERT INTO T VALUES ('a;b', 'it''s; fine');", {"INSERT INTO T VALUES ('a;b', 'it''s; fine')"}},
        {"CREATE TABLE \"X;Y\" (A INTEGER);", {"CREATE TABLE \"X;Y\" (A INTEGER)"}},
        {"-- a comment; with a semicolon\nA; -- trailing; comment\n", {"A"}},
        {"/* block; comment */ A /* inner; */ B; /* only a comment; */", {"A   B"}},
        {"INSERT INTO T VALUES ('--not a comment', '/*nor this*/');",
         {"INSERT INTO T VALUES ('--not a comment', '/*nor this*/')"}},
    };
    for (const Case& c : cases) EXPECT_EQ(data::SplitSqlScript(c.script), c.statements) << c.script;
}

TEST(SqlScript, RunsSchemaAndDataInOrder) {
    testsupport::EmbeddedDatabase db;
    fb::Attachment att = db.attach();
    // SET SQL DIALECT and COMMIT WORK are accepted in the script. The index and the update run
    // after the commit, in script order.
    data::RunSqlScript(att,
                       "SET SQL DIALECT 3;\n"
                       "CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(10));\n"
                       "INSERT INTO A VALUES (1, 'one;');\n"
                       "INSERT INTO A VALUES (2, 'two');\n"
                       "COMMIT WORK;\n"
                       "CREATE INDEX A_T ON A (T);\n"
                       "UPDATE A SET T = 'dois' WHERE ID = 2;\n");
    // MAX(T) is 'one;' because 'o' sorts after 'd', and the semicolon inside the literal survived
    // the split.
    EXPECT_EQ(SelectRow(att, "SELECT COUNT(*), MAX(T) FROM A"),
              (std::vector<Value>{int64_t{2}, std::string("one;")}));
    EXPECT_EQ(SelectRow(att, "SELECT T FROM A WHERE ID = 2"), std::vector<Value>{std::string("dois")});
}

TEST(SqlScript, AFailingStatementIsNamedInTheError) {
    testsupport::EmbeddedDatabase db;
    fb::Attachment att = db.attach();
    try {
        data::RunSqlScript(att, "CREATE TABLE B (ID INTEGER);\nINSERT INTO NOWHERE VALUES (1);\n");
        FAIL() << "the script ran";
    } catch (const fb::Error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("NOWHERE"), std::string::npos) << text;
        // The error names both the missing table and the whole statement that failed.
        EXPECT_NE(text.find("INSERT INTO NOWHERE VALUES (1)"), std::string::npos) << text;
    }
}

}  // namespace

namespace {

// The project's own scripts load through the test databases: each set of
// scripts and a table it fills.
struct ScriptSet {
    std::vector<std::string> scripts;
    std::string table;
};

const std::vector<ScriptSet>& ProjectScriptSets() {
    // Built once, on first call. Each set lists its scripts in load order, schema first.
    static const std::vector<ScriptSet> sets = {
        {{"schema.sql", "demo.sql"}, "COMPONEN"},
        {{"tutorial.sql", "tutorial-demo.sql"}, "TUTORIAL"},
    };
    return sets;
}

int64_t RowCount(fb::Attachment& att, const std::string& table) {
    const std::vector<Value> row = SelectRow(att, "SELECT COUNT(*) FROM " + table);
    // -1 when the count gave no row.
    return row.size() == 1 ? std::get<int64_t>(row[0]) : -1;
}

TEST(TestDatabases, ProjectScriptsLoadEmbedded) {
    for (const ScriptSet& set : ProjectScriptSets()) {
        SCOPED_TRACE(set.scripts.front());
        // Each set loads into a fresh embedded database of its own.
        testsupport::EmbeddedDatabase db(set.scripts);
        fb::Attachment att = db.attach();
        EXPECT_GT(RowCount(att, set.table), 0);
    }
}

TEST(TestDatabases, ProjectScriptsLoadThroughTheServer) {
    for (const ScriptSet& set : ProjectScriptSets()) {
        SCOPED_TRACE(set.scripts.front());
        std::string reason;
        auto db = testsupport::ServerDatabase::createOrSkipReason(reason, set.scripts);
        // GTEST_SKIP returns from the test body, so without a server every set is skipped, not
        // just the first.
        if (!db) GTEST_SKIP() << reason;
        fb::Attachment att = db->attach();
        EXPECT_GT(RowCount(att, set.table), 0);
    }
}

}  // namespace
