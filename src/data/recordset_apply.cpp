// Sending the change log to the server: one INSERT, UPDATE or DELETE per
// pending change, in the order the changes were made, in one transaction.
// Values always travel as bound parameters.
#include <algorithm>

#include "data/recordset_impl.h"
#include "platform/errors.h"

namespace data {

namespace {

const char* const kNotFound = "Record not found or changed by another user";

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

// The memo column of two rows holds the same text.
bool SameMemo(RecordSet::Impl& d, const fb::Value& now, const fb::Value& before, size_t field, fb::Transaction& tx) {
    if (fb::IsNull(now) || fb::IsNull(before)) return fb::IsNull(now) == fb::IsNull(before);
    const auto* idNow = std::get_if<fb::BlobId>(&now);
    const auto* idBefore = std::get_if<fb::BlobId>(&before);
    if (idNow && idBefore) return *idNow == *idBefore;
    return std::get<std::string>(d.resolved(now, field, &tx)) == std::get<std::string>(d.resolved(before, field, &tx));
}

}  // namespace

bool RecordSet::Impl::sendChange(fb::Transaction& tx, const PendingChange& change, std::string& error) {
    if (updateTable.empty()) {
        error = "Unable to find the table to update in the select";
        return false;
    }
    const std::string table = Quoted(updateTable);
    std::string sql;
    std::vector<fb::Value> params;

    // WHERE: the key columns (key only) or every column but blobs (all
    // columns), with their values as first read. A null compares with IS
    // NULL: "=" never matches a null, so the row would never be found. Without
    // key columns a key-only update falls back to every column rather than
    // touch every row of the table.
    auto whereClause = [&](const std::byte* original) {
        std::vector<size_t> compared;
        if (self.provider_->updateMode == UpdateMode::KeyOnly)
            for (size_t f = 0; f < fields.size(); ++f)
                if (inUpdateTable[f] && fields[f].key) compared.push_back(f);
        if (compared.empty())
            for (size_t f = 0; f < fields.size(); ++f)
                if (inUpdateTable[f] && fields[f].type != FieldType::Memo) compared.push_back(f);
        std::string where;
        for (size_t f : compared) {
            where += where.empty() ? " WHERE " : " AND ";
            const fb::Value value = cell(original, f);
            if (fb::IsNull(value)) {
                where += Quoted(columnNames[f]) + " IS NULL";
            } else {
                where += Quoted(columnNames[f]) + " = ?";
                params.push_back(resolved(value, f, &tx));
            }
        }
        return where;
    };

    switch (change.kind) {
        case ChangeKind::Insert: {
            std::string names, marks;
            for (size_t f = 0; f < fields.size(); ++f) {
                if (!inUpdateTable[f]) continue;
                names += (names.empty() ? "" : ", ") + Quoted(columnNames[f]);
                marks += marks.empty() ? "?" : ", ?";
                params.push_back(resolved(cell(change.current, f), f, &tx));
            }
            sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
            fb::Statement statement(tx, sql);
            statement.bindAll(params);
            statement.execute();
            return true;
        }
        case ChangeKind::Update: {
            std::string sets;
            const std::byte* original = change.original.data();
            for (size_t f = 0; f < fields.size(); ++f) {
                if (!inUpdateTable[f]) continue;
                const fb::Value now = cell(change.current, f);
                const fb::Value before = cell(original, f);
                const bool same = fields[f].type == FieldType::Memo ? SameMemo(*this, now, before, f, tx) : now == before;
                if (same) continue;
                sets += (sets.empty() ? "" : ", ") + Quoted(columnNames[f]) + " = ?";
                params.push_back(resolved(now, f, &tx));
            }
            if (sets.empty()) return true;  // posted without a changed value: nothing to send
            sql = "UPDATE " + table + " SET " + sets + whereClause(original);
            break;
        }
        case ChangeKind::Delete:
            sql = "DELETE FROM " + table + whereClause(change.original.data());
            break;
    }
    fb::Statement statement(tx, sql);
    statement.bindAll(params);
    if (statement.execute() == 0) {
        error = kNotFound;
        return false;
    }
    return true;
}

void RecordSet::Impl::settle(const std::vector<char>& succeeded) {
    std::vector<PendingChange> remaining;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (succeeded[i]) {
            // Sent: the row as it is now is what the server holds.
            if (changes[i].current) SetBlockChangeId(changes[i].current, 0);
        } else {
            remaining.push_back(std::move(changes[i]));
        }
    }
    changes = std::move(remaining);
    for (size_t i = 0; i < changes.size(); ++i)
        if (changes[i].current) SetBlockChangeId(changes[i].current, static_cast<uint32_t>(i + 1));
}

int RecordSet::applyUpdates(int maxErrors) {
    Impl& d = *impl_;
    d.applyErrors.clear();
    if (!active()) return 0;
    checkBrowseMode();
    if (d.changes.empty()) return 0;

    fb::Transaction tx(d.connection->attachment());
    std::vector<char> succeeded(d.changes.size(), 0);
    int failures = 0;
    for (size_t i = 0; i < d.changes.size(); ++i) {
        std::string error;
        bool sent = false;
        try {
            sent = d.sendChange(tx, d.changes[i], error);
        } catch (const platform::Error& e) {
            // A refusal of the server (duplicate key, lock conflict, a value
            // it cannot take) fails this change only; Firebird undoes the
            // failed statement and the transaction goes on.
            error = e.what();
        }
        if (sent) {
            succeeded[i] = 1;
            continue;
        }
        ++failures;
        d.applyErrors.push_back(error);
        if (maxErrors >= 0 && failures > maxErrors) {
            tx.rollback();  // every change stays pending
            return failures;
        }
    }
    tx.commit();
    d.settle(succeeded);
    return failures;
}

}  // namespace data
