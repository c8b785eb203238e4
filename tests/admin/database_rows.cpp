/*
 * Collects the contents of every user table of a database as text, so that two databases can be
 * compared with plain equality. AllRows first lists the table names, then reads each table through
 * the same transaction and turns every row into one line of "COLUMN=value " pairs built by Shown.
 * The lines of each table are sorted, so the order the engine returns rows in does not matter.
 * TablesWithRows then counts the tables whose list of lines is not empty.
 */
#include "database_rows.h"

#include <algorithm>

namespace admintest {

namespace {

// Each alternative of the value gets its own form: null as "<null>", text in single quotes so that
// an empty string differs from null, a decimal as units and scale (units 1250, scale 2 gives
// "1250e-2"), dates and timestamps by their day numbers. Text blobs are read through the caller's
// transaction.
std::string Shown(fb::Transaction& transaction, const fb::Value& value) {
    struct Visitor {
        fb::Transaction& transaction;
        std::string operator()(std::monostate) const { return "<null>"; }
        std::string operator()(const std::string& text) const { return "'" + text + "'"; }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        std::string operator()(const fb::Decimal& d) const {
            return std::to_string(d.units) + "e-" + std::to_string(d.scale);
        }
        std::string operator()(double real) const { return std::to_string(real); }
        std::string operator()(fb::Date date) const { return "d" + std::to_string(date.days); }
        std::string operator()(const fb::Timestamp& t) const {
            return "t" + std::to_string(t.days) + "." + std::to_string(t.time);
        }
        // An empty blob id is shown without reading anything.
        std::string operator()(const fb::BlobId& blob) const {
            return blob.empty() ? "<empty blob>" : "blob'" + fb::ReadTextBlob(transaction, blob) + "'";
        }
    };
    return std::visit(Visitor{transaction}, value);
}

}  // namespace

TableRows AllRows(fb::Attachment& attachment) {
    TableRows rows;
    fb::Transaction transaction(attachment);
    std::vector<std::string> tables;
    {
        // System tables and views are left out; the names are trimmed because the catalog column
        // is fixed-width and padded.
        fb::Statement statement(transaction,
                                "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) "
                                "= 0 and RDB$VIEW_BLR is null order by 1");
        statement.open();
        while (statement.fetch()) tables.emplace_back(statement.text(0));
    }
    for (const std::string& table : tables) {
        // The map entry is created before any fetch, so a table with no rows still appears, with
        // an empty list; TablesWithRows relies on that.
        std::vector<std::string>& lines = rows[table];
        fb::Statement statement(transaction, "select * from " + table);
        statement.open();
        while (statement.fetch()) {
            std::string line;
            for (size_t c = 0; c < statement.columns().size(); ++c)
                line += statement.columns()[c].name + "=" + Shown(transaction, statement.value(c)) + " ";
            lines.push_back(line);
        }
        // Sorting makes the comparison independent of the engine's row order.
        std::sort(lines.begin(), lines.end());
    }
    transaction.commit();
    return rows;
}

size_t TablesWithRows(const TableRows& rows) {
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [](const auto& table) { return !table.second.empty(); }));
}

}  // namespace admintest
