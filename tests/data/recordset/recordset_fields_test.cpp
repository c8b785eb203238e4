// Reading and writing fields: texts, whole numbers rounded half to even,
// exact decimals, dates as users type them, and the errors of each.
#include <cstring>

#include "data/recordset/field_convert.h"
#include "support/recordset_fixture.h"

namespace {

using data::RecordSet;
namespace convert = data::convert;

// Shares one embedded database across the whole suite and gives each test an empty ITEM table with
// a new, unopened ItemSet.
class RecordSetFields : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string reason;
        // release() hands ownership to the static raw pointer, which TearDownTestSuite deletes;
        // the reason text is not used.
        db_ = rstest::TestDatabase::make(rstest::Engine::Embedded, reason).release();
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override {
        // Clears the table before the ItemSet is built, so each test sees only the rows it inserts
        // through oneRow.
        db_->exec("DELETE FROM ITEM");
        set_ = std::make_unique<rstest::ItemSet>(db_->location);
    }
    // A record set on one row holding the given values.
    RecordSet& oneRow(const std::string& columns, const std::vector<fb::Value>& values) {
        std::string marks;
        // Builds one placeholder per value, with commas only between them; for example, three
        // values give "?, ?, ?".
        for (size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
        // CODE is always 'R', and the caller's column list is bound in order to the values.
        db_->exec("INSERT INTO ITEM (CODE, " + columns + ") VALUES ('R', " + marks + ")", values);
        // Opens only after the insert, so the cache holds the new row.
        set_->rs.open();
        return set_->rs;
    }
    static rstest::TestDatabase* db_;
    std::unique_ptr<rstest::ItemSet> set_;
};

rstest::TestDatabase* RecordSetFields::db_ = nullptr;

TEST_F(RecordSetFields, IntegerReadsRoundHalfToEven) {
    struct Case {
        const char* column;
        fb::Value stored;
        int64_t expected;
    };
    // Prices have 8 decimal places: 250000000 is 2.5 and rounds to the even 2, 350000000 is 3.5
    // and rounds to 4, and 250000001 is just over the half and gives 3. A null reads as 0, and
    // text may carry leading spaces or leading zeros.
    const std::vector<Case> cases = {
        {"PRICE", fb::Decimal{250000000, 8}, 2},  {"PRICE", fb::Decimal{350000000, 8}, 4},
        {"PRICE", fb::Decimal{-250000000, 8}, -2}, {"PRICE", fb::Decimal{-350000000, 8}, -4},
        {"PRICE", fb::Decimal{250000001, 8}, 3},  {"PRICE", fb::Decimal{249999999, 8}, 2},
        {"PRICE", fb::Value{}, 0},                {"WEIGHT", 2.5, 2},
        {"WEIGHT", 3.5, 4},                       {"WEIGHT", fb::Value{}, 0},
        {"NAME", std::string("12"), 12},          {"NAME", std::string("-7"), -7},
        {"NAME", std::string("  42"), 42},        {"NAME", std::string("000120"), 120},
        {"QTY", int64_t{-5}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Each case needs a table with only its own row, and a closed set so that oneRow's open
        // reads it again.
        db_->exec("DELETE FROM ITEM");
        set_->rs.close();
        RecordSet& rs = oneRow(c.column, {c.stored});
        EXPECT_EQ(rs.fieldByName(c.column).asInteger(), c.expected);
    }
}

TEST_F(RecordSetFields, AnIntegerReadOfOtherTextFails) {
    // A trailing space fails here, although leading spaces are accepted when reading an integer;
    // the last text does not fit in 64 bits.
    for (const char* text : {"abc", "1.5", "12 ", "0x10", "$FF", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        db_->exec("DELETE FROM ITEM");
        set_->rs.close();
        RecordSet& rs = oneRow("NAME", {std::string(text)});
        try {
            rs.fieldByName("NAME").asInteger();
            ADD_FAILURE() << "read as an integer";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST_F(RecordSetFields, ValuesReadAsTextAndAsShown) {
    RecordSet& rs = oneRow("NAME, QTY, PRICE, WEIGHT, DUE, STAMP",
                           {std::string("Calendula"), int64_t{12}, fb::Decimal{267500000, 8}, 0.1,
                            fb::DateFromYmd(2026, 3, 7),
                            fb::Timestamp{fb::DateFromYmd(2025, 12, 31).days, fb::TimeFromHms(8, 5, 9)}});
    struct Case {
        const char* field;
        const char* text;
        const char* shown;
        double number;
    };
    // PRICE shows two decimals, so 2.675 is shown as 2.68, and DUE is shown with a two-digit year.
    // In asFloat, 66 days separate 31/12/2025 from 07/03/2026 (46088 - 46022), and the time adds
    // (8*3600+5*60+9)/86400 = 29109/86400 ≈ 0.336909722 of a day. A null NOTES reads as empty text
    // and 0.
    const std::vector<Case> cases = {
        {"NAME", "Calendula", "Calendula", 0},
        {"QTY", "12", "12", 12},
        {"PRICE", "2.675", "2.68", 2.675},
        {"WEIGHT", "0.1", "0.1", 0.1},
        {"DUE", "07/03/2026", "07/03/26", 46088},
        {"STAMP", "31/12/2025 08:05:09", "31/12/2025 08:05:09", 46022.336909722},
        {"NOTES", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        data::Field f = rs.fieldByName(c.field);
        EXPECT_EQ(f.asString(), c.text);
        EXPECT_EQ(f.displayText(), c.shown);
        // NAME holds plain text, so it is not read as a number.
        if (std::strcmp(c.field, "NAME") != 0) {
            EXPECT_NEAR(f.asFloat(), c.number, 1e-6);
        }
    }
    EXPECT_EQ(rs.fieldByName("DUE").editText(), "07/03/26");
    // Reads by row number and field index without moving the current row.
    EXPECT_EQ(rs.displayTextAt(1, rs.fieldByName("PRICE").index()), "2.68");
    // The lower-case name still finds PRICE, and the stored value stays an exact Decimal, not a
    // double.
    EXPECT_EQ(std::get<fb::Decimal>(rs.fieldByName("price").value()), (fb::Decimal{267500000, 8}));
}

TEST_F(RecordSetFields, FieldsAreFoundWhateverTheLetterCase) {
    RecordSet& rs = oneRow("NAME", {std::string("x")});
    EXPECT_EQ(rs.fieldByName("Name").index(), rs.fieldByName("NAME").index());
    EXPECT_EQ(rs.findFieldDef("qty")->name, "QTY");
    // findFieldDef reports a missing field with nullptr, while fieldByName throws EDatabaseError.
    EXPECT_EQ(rs.findFieldDef("none"), nullptr);
    try {
        rs.fieldByName("Codigo");
        ADD_FAILURE() << "found a field that is not there";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'Codigo' not found");
    }
}

TEST_F(RecordSetFields, WritingConvertsTheTextToTheFieldsType) {
    RecordSet& rs = oneRow("NAME", {std::string("x")});
    // Writing outside edit or insert mode throws, whatever the text.
    EXPECT_THROW(rs.fieldByName("NAME").setAsString("browse"), platform::EDatabaseError);
    try {
        rs.fieldByName("QTY").setAsString("1");
        ADD_FAILURE();
    } catch (const platform::EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
    }
    rs.edit();
    // Entering edit mode alone does not mark the record as modified.
    EXPECT_FALSE(rs.modified());
    const std::string tooLong(45, 'n');
    struct Case {
        const char* field;
        const char* typed;
        const char* read;  // nullptr: the write fails with `error`
        const char* error;
    };
    // Empty text writes null, and "1e2" is accepted. A comma is rejected because the tests run in
    // the C locale. "03" becomes 2003. A mask of blanks or underscores writes null. STAMP gains
    // ":00" seconds when they are left out, and shows no time when only a date is typed.
    const std::vector<Case> cases = {
        {"PRICE", "1", "1", nullptr},
        {"PRICE", "-0.5", "-0.5", nullptr},
        {"PRICE", "1e2", "100", nullptr},
        {"PRICE", "", "", nullptr},
        {"PRICE", "1,5", nullptr, "'1,5' is not a valid floating point value"},
        {"PRICE", "abc", nullptr, "'abc' is not a valid floating point value"},
        {"WEIGHT", "2.25", "2.25", nullptr},
        {"WEIGHT", "x", nullptr, "'x' is not a valid floating point value"},
        {"QTY", "17", "17", nullptr},
        {"QTY", "", "", nullptr},
        {"QTY", "1.5", nullptr, "'1.5' is not a valid integer value"},
        {"NAME", "", "", nullptr},
        {"NAME", tooLong.c_str(), nullptr, nullptr},  // cut to the field's size, below
        {"DUE", "31/12/2026", "31/12/2026", nullptr},
        {"DUE", "01/02/03", "01/02/2003", nullptr},
        {"DUE", "  /  /  ", "", nullptr},
        {"DUE", "__/__/__", "", nullptr},
        {"DUE", "30/02/26", nullptr, "'30/02/26' is not a valid date"},
        {"DUE", "12-2026", nullptr, "'12-2026' is not a valid date"},
        {"STAMP", "01/02/2026 13:14", "01/02/2026 13:14:00", nullptr},
        {"STAMP", "01/02/2026", "01/02/2026", nullptr},
        {"STAMP", "01/02/2026 25:00", nullptr, "'01/02/2026 25:00' is not a valid date and time"},
        {"NOTES", "some text", "some text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        data::Field f = rs.fieldByName(c.field);
        if (c.error) {
            try {
                f.setAsString(c.typed);
                ADD_FAILURE() << "written";
            } catch (const platform::EConvertError& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        } else if (c.read) {
            f.setAsString(c.typed);
            EXPECT_EQ(f.asString(), c.read);
            // The mask cases read back empty, so they count as null even though the typed text was
            // not empty.
            EXPECT_EQ(f.isNull(), std::string(c.typed).empty() || std::string(c.read).empty());
        } else {
            f.setAsString(c.typed);
            EXPECT_EQ(f.asString(), std::string(40, 'n'));
        }
    }
    EXPECT_TRUE(rs.modified());
    rs.fieldByName("PRICE").setAsString("1");
    // "1" is kept at the field's 8 decimal places: 1 × 10^8 = 100000000.
    EXPECT_EQ(std::get<fb::Decimal>(rs.fieldByName("PRICE").value()), (fb::Decimal{100000000, 8}));
    rs.fieldByName("QTY").setValue(fb::Decimal{350, 2});
    // 3.50 written to an integer field reads back as 4, rounded half to even.
    EXPECT_EQ(rs.fieldByName("QTY").asInteger(), 4);
    // cancel drops every change made in this edit and restores the posted "x".
    rs.cancel();
    EXPECT_EQ(rs.fieldByName("NAME").asString(), "x");
}

TEST_F(RecordSetFields, ADateFieldKeepsOnlyTheDateOfADateAndTime) {
    RecordSet& rs = oneRow("NAME", {std::string("x")});
    rs.edit();
    const fb::Timestamp when{fb::DateFromYmd(2026, 5, 17).days, fb::TimeFromHms(15, 30, 0)};
    rs.fieldByName("DUE").setAsDateTime(when);
    rs.fieldByName("STAMP").setAsDateTime(when);
    rs.post();
    // DUE drops the 15:30 time, while STAMP keeps it.
    EXPECT_EQ(std::get<fb::Date>(rs.fieldByName("DUE").value()), fb::DateFromYmd(2026, 5, 17));
    EXPECT_EQ(std::get<fb::Timestamp>(rs.fieldByName("STAMP").value()), when);
    ASSERT_EQ(rs.applyUpdates(0), 0);
    // Reads the stored column directly, to show that only the date reached the database.
    EXPECT_EQ(std::get<fb::Date>(db_->query("SELECT DUE FROM ITEM")), fb::DateFromYmd(2026, 5, 17));
}

TEST_F(RecordSetFields, ATwoDigitYearLandsWithinFiftyYearsOfNow) {
    const int now = convert::CurrentYear();
    RecordSet& rs = oneRow("NAME", {std::string("x")});
    rs.edit();
    // Each of these years has a distinct two-digit form inside the window from 50 years back to 49
    // years ahead.
    for (int year : {now - 50, now - 1, now, now + 1, now + 49}) {
        SCOPED_TRACE(year);
        char typed[16];
        // For example, 2026 gives "15/06/26".
        std::snprintf(typed, sizeof typed, "15/06/%02d", year % 100);
        rs.fieldByName("DUE").setAsString(typed);
        EXPECT_EQ(std::get<fb::Date>(rs.fieldByName("DUE").value()), fb::DateFromYmd(year, 6, 15));
        EXPECT_EQ(rs.fieldByName("DUE").editText(), typed);
    }
    EXPECT_EQ(convert::ExpandTwoDigitYear(75, 2026), 2075);
    // 76 would mean 2076, 50 years ahead of 2026, so it falls to the century before: 1976.
    EXPECT_EQ(convert::ExpandTwoDigitYear(76, 2026), 1976);
    EXPECT_EQ(convert::ExpandTwoDigitYear(0, 2026), 2000);
}

// The conversions with a comma as the regional decimal separator, as on the
// pharmacies' machines (the tests themselves run in the C locale).
TEST(FieldConversions, TheRegionalSeparatorIsUsedBothWays) {
    EXPECT_EQ(convert::FormatDecimal(fb::Decimal{150000000, 8}, ','), "1,5");
    EXPECT_EQ(convert::FormatDecimal(fb::Decimal{-5, 2}, ','), "-0,05");
    // Trailing zeros are dropped: 7.00 is written as "7", and -0.05 keeps its leading zero.
    EXPECT_EQ(convert::FormatDecimal(fb::Decimal{700, 2}, ','), "7");
    EXPECT_EQ(convert::FormatFloat(1234.5, ','), "1234,5");
    EXPECT_EQ(convert::FormatFloat(1e20, '.'), "1E20");
    // 1/3 is written with 15 significant digits.
    EXPECT_EQ(convert::FormatFloat(1.0 / 3, '.'), "0.333333333333333");
    EXPECT_EQ(convert::FormatNumberPattern(fb::Decimal{267500000, 8}, "0.00", ','), "2,68");
    EXPECT_EQ(convert::FormatNumberPattern(fb::Decimal{-267500000, 8}, "0.00", ','), "-2,68");
    // With ',' as the decimal separator, '.' groups the thousands: 1234567.89 becomes
    // "1.234.567,89".
    EXPECT_EQ(convert::FormatNumberPattern(fb::Decimal{123456789, 2}, "#,##0.00", ','), "1.234.567,89");
    EXPECT_EQ(convert::FormatNumberPattern(2.675, "0.00", '.'), "2.68");
    EXPECT_EQ(convert::FormatNumberPattern(0.0, "0.00", '.'), "0.00");
    int64_t units = 0;
    EXPECT_TRUE(convert::ParseDecimal("1,5", 8, ',', units));
    EXPECT_EQ(units, 150000000);
    EXPECT_FALSE(convert::ParseDecimal("1.5", 8, ',', units));
    // At 9 decimal places this needs 99999999999 × 10^9, about 10^20, which is more than an
    // int64_t holds (about 9.2 × 10^18).
    EXPECT_FALSE(convert::ParseDecimal("99999999999", 9, '.', units)) << "beyond 64 bits";
    double x = 0;
    EXPECT_TRUE(convert::ParseFloat("2,25", ',', x));
    EXPECT_EQ(x, 2.25);
    EXPECT_FALSE(convert::ParseFloat("2.25", ',', x));
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, and -1.5 gives -2.
    EXPECT_EQ(convert::RoundHalfEven(fb::Decimal{5, 1}), 0);
    EXPECT_EQ(convert::RoundHalfEven(fb::Decimal{15, 1}), 2);
    EXPECT_EQ(convert::RoundHalfEven(fb::Decimal{-15, 1}), -2);
    EXPECT_EQ(convert::RoundHalfEven(fb::Decimal{42, 0}), 42);
}

}  // namespace
