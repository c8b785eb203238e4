#include "data/recordset/read_together.h"

#include <algorithm>

#include "data/recordset/select_shape.h"

namespace data {

namespace {

// The type of a block's variable that holds a column or parameter exactly;
// empty for one a block cannot hold as the select gives it (blobs: a memo
// is read later by its id, which must be the row's own).
std::string SqlTypeOf(const fb::Column& c) {
    switch (c.type) {
        case fb::ColumnType::Text:
            return std::string(c.fixedChar ? "CHAR(" : "VARCHAR(") + std::to_string(std::max(1u, c.length)) + ")";
        case fb::ColumnType::SmallInt: return "SMALLINT";
        case fb::ColumnType::Integer: return "INTEGER";
        case fb::ColumnType::BigInt: return "BIGINT";
        case fb::ColumnType::Decimal: {
            const int precision = c.length == 2 ? 4 : c.length == 4 ? 9 : 18;
            return "NUMERIC(" + std::to_string(precision) + ", " + std::to_string(c.scale) + ")";
        }
        case fb::ColumnType::Double: return "DOUBLE PRECISION";
        case fb::ColumnType::Date: return "DATE";
        case fb::ColumnType::Time: return "TIME";
        case fb::ColumnType::Timestamp: return "TIMESTAMP";
        case fb::ColumnType::Blob:
        case fb::ColumnType::Other: break;
    }
    return {};
}

// A text value longer than its parameter: a select alone finds nothing for
// it, a block's parameter would refuse it.
bool Wider(const fb::Value& value, const fb::Column& parameter) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text || parameter.type != fb::ColumnType::Text) return false;
    return text->find_last_not_of(' ') + 1 > parameter.length;
}

struct Part {
    RecordSet* rs = nullptr;
    std::vector<fb::Column> columns;
    std::vector<fb::Column> parameters;
    std::vector<std::vector<fb::Value>> rows;
    bool read = false;
};

// Whether a select can run inside the block: every column and parameter of
// a type a block's variable holds exactly, no value wider than its
// parameter, and a text whose "?" can be told apart.
bool Fits(const Part& part) {
    const std::vector<fb::Value>& values = part.rs->sqlPart().params;
    if (values.size() != part.parameters.size()) return false;
    if (WithNamedParameters(part.rs->sqlPart().commandText, "P").empty()) return false;
    for (size_t p = 0; p < values.size(); ++p)
        if (SqlTypeOf(part.parameters[p]).empty() || Wider(values[p], part.parameters[p])) return false;
    for (const fb::Column& column : part.columns)
        if (SqlTypeOf(column).empty()) return false;
    return true;
}

// The block that runs the selects in turn, each row tagged with the number
// of its select: EXECUTE BLOCK (P0_0 ... = ?, ...) RETURNS (RS$SET INTEGER,
// C0_0 ..., ...) AS BEGIN RS$SET = 0; FOR <select 0> INTO :C0_0, ... DO
// SUSPEND; ... END.
std::string BlockFor(const std::vector<Part*>& parts) {
    std::string inputs, outputs = "RS$SET INTEGER", body;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string prefix = "P" + std::to_string(i) + "_";
        for (size_t p = 0; p < parts[i]->parameters.size(); ++p)
            inputs += (inputs.empty() ? "" : ", ") + prefix + std::to_string(p) + " " +
                      SqlTypeOf(parts[i]->parameters[p]) + " = ?";
        std::string into;
        for (size_t c = 0; c < parts[i]->columns.size(); ++c) {
            const std::string name = "C" + std::to_string(i) + "_" + std::to_string(c);
            outputs += ", " + name + " " + SqlTypeOf(parts[i]->columns[c]);
            into += (into.empty() ? ":" : ", :") + name;
        }
        body += " RS$SET = " + std::to_string(i) + "; FOR " +
                WithNamedParameters(parts[i]->rs->sqlPart().commandText, prefix) + " INTO " + into + " DO SUSPEND;";
    }
    return "EXECUTE BLOCK" + (inputs.empty() ? std::string() : " (" + inputs + ")") + " RETURNS (" + outputs +
           ") AS BEGIN" + body + " END";
}

// Reads, in one transaction, the rows of every part that fits in a block
// (marking them read); the others are left to open by themselves.
void ReadTogether(Connection& connection, std::vector<Part>& parts) {
    connection.use([&](fb::Attachment& attachment) {
        fb::Transaction tx(attachment, connection.bounds().lockWaitSeconds, fb::Isolation::SnapshotReadOnly);
        std::vector<Part*> fitting;
        std::vector<fb::Value> values;
        try {
            // Each select described by itself (prepared once per attachment):
            // the record sets take their fields and their table from it.
            for (Part& part : parts) {
                fb::Statement& alone = connection.prepared(tx, part.rs->sqlPart().commandText);
                part.columns = alone.columns();
                part.parameters = alone.parameters();
                if (!Fits(part)) continue;
                fitting.push_back(&part);
                values.insert(values.end(), part.rs->sqlPart().params.begin(), part.rs->sqlPart().params.end());
            }
            if (fitting.size() < 2) return;
            fb::Statement& statement = connection.prepared(tx, BlockFor(fitting));
            statement.bindAll(values);
            statement.open();
            std::vector<size_t> offsets(fitting.size() + 1, 1);
            for (size_t i = 0; i < fitting.size(); ++i) offsets[i + 1] = offsets[i] + fitting[i]->columns.size();
            while (statement.fetch()) {
                const auto set = static_cast<size_t>(statement.integer(0));
                if (set >= fitting.size()) continue;
                std::vector<fb::Value> row;
                for (size_t c = offsets[set]; c < offsets[set + 1]; ++c) row.push_back(statement.value(c));
                fitting[set]->rows.push_back(std::move(row));
                connection.progress();
            }
        } catch (const fb::Error& error) {
            // Refused here (a select the block cannot hold after all): each
            // is opened by itself instead, where a refusal of its own is told.
            if (error.isConnectionLost()) throw;
            for (Part& part : parts) part.rows.clear();
            return;
        }
        tx.commit();
        for (Part* part : fitting) part->read = true;
    });
}

}  // namespace

void OpenTogether(const std::vector<RecordSet*>& sets) {
    std::vector<Part> parts;
    Connection* connection = sets.empty() ? nullptr : sets.front()->sqlPart().connection;
    for (RecordSet* rs : sets) {
        if (rs->active() || !connection || rs->sqlPart().connection != connection) continue;
        parts.emplace_back();
        parts.back().rs = rs;
    }
    if (parts.size() >= 2) ReadTogether(*connection, parts);
    // In the order given, as opening them one after the other would.
    for (RecordSet* rs : sets) {
        auto part = std::find_if(parts.begin(), parts.end(), [rs](const Part& p) { return p.rs == rs; });
        if (part != parts.end() && part->read) {
            rs->openWithRows(part->columns, part->rows);
        } else {
            rs->open();
        }
    }
}

}  // namespace data
