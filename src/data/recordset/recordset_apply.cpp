// Sending the change log to the server: one INSERT, UPDATE or DELETE per
// pending change, in the order the changes were made, in one transaction.
// Values always travel as bound parameters.
//
// A commit that breaks off with the connection leaves its outcome unknown:
// the server may have committed before the answer was lost. Those changes
// stay pending, marked unsure with what was sent; the next apply first
// looks on the server whether what was sent is there, so that a change is
// never sent twice, and sends only what is not.
#include <algorithm>

#include "data/recordset/recordset_impl.h"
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

std::vector<size_t> RecordSet::Impl::nonMemoFields() const {
    std::vector<size_t> compared;
    for (size_t f = 0; f < fields.size(); ++f)
        if (inUpdateTable[f] && fields[f].type != FieldType::Memo) compared.push_back(f);
    return compared;
}

std::vector<size_t> RecordSet::Impl::keyFields() const {
    // Without key columns, every column but blobs rather than every row of
    // the table.
    std::vector<size_t> compared;
    for (size_t f = 0; f < fields.size(); ++f)
        if (inUpdateTable[f] && fields[f].key) compared.push_back(f);
    return compared.empty() ? nonMemoFields() : compared;
}

std::vector<size_t> RecordSet::Impl::whereFields() const {
    // The key columns (key only) or every column but blobs (all columns).
    return self.provider_->updateMode == UpdateMode::KeyOnly ? keyFields() : nonMemoFields();
}

std::string RecordSet::Impl::whereClause(const std::byte* row, const std::vector<size_t>& compared,
                                         std::vector<fb::Value>& params, fb::Transaction& tx) {
    // A null compares with IS NULL: "=" never matches a null, so the row
    // would never be found.
    std::string where;
    for (size_t f : compared) {
        where += where.empty() ? " WHERE " : " AND ";
        const fb::Value value = cell(row, f);
        if (fb::IsNull(value)) {
            where += Quoted(columnNames[f]) + " IS NULL";
        } else {
            where += Quoted(columnNames[f]) + " = ?";
            params.push_back(resolved(value, f, &tx));
        }
    }
    return where;
}

std::vector<size_t> RecordSet::Impl::changedFields(const std::byte* now, const std::byte* before, fb::Transaction& tx) {
    std::vector<size_t> changed;
    for (size_t f = 0; f < fields.size(); ++f) {
        if (!inUpdateTable[f]) continue;
        const fb::Value a = cell(now, f);
        const fb::Value b = cell(before, f);
        const bool same = fields[f].type == FieldType::Memo ? SameMemo(*this, a, b, f, tx) : a == b;
        if (!same) changed.push_back(f);
    }
    return changed;
}

bool RecordSet::Impl::sendChange(fb::Transaction& tx, const PendingChange& change, std::string& error) {
    if (updateTable.empty()) {
        error = "Unable to find the table to update in the select";
        return false;
    }
    const std::string table = Quoted(updateTable);
    std::string sql;
    std::vector<fb::Value> params;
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
            fb::Statement& statement = connection->prepared(tx, sql);
            statement.bindAll(params);
            statement.execute();
            return true;
        }
        case ChangeKind::Update: {
            std::string sets;
            for (size_t f : changedFields(change.current, change.original.data(), tx)) {
                sets += (sets.empty() ? "" : ", ") + Quoted(columnNames[f]) + " = ?";
                params.push_back(resolved(cell(change.current, f), f, &tx));
            }
            if (sets.empty()) return true;  // posted without a changed value: nothing to send
            sql = "UPDATE " + table + " SET " + sets + whereClause(change.original.data(), whereFields(), params, tx);
            break;
        }
        case ChangeKind::Delete:
            sql = "DELETE FROM " + table + whereClause(change.original.data(), whereFields(), params, tx);
            break;
    }
    // A row found by its key is one row at most: the statement returns the
    // key, whose absence says the row was not found, so no second question
    // (how many rows changed) travels.
    const std::byte* original = change.original.data();
    std::vector<size_t> keys;
    for (size_t f = 0; f < fields.size(); ++f)
        if (inUpdateTable[f] && fields[f].key) keys.push_back(f);
    bool returning = self.provider_->updateMode == UpdateMode::KeyOnly && !keys.empty();
    for (size_t f : keys) returning = returning && !fb::IsNull(cell(original, f));
    if (returning) sql += " RETURNING " + Quoted(columnNames[keys.front()]);
    // The same change of the same columns is the same statement: prepared
    // once on the connection, sent again with new values.
    fb::Statement& statement = connection->prepared(tx, sql);
    statement.bindAll(params);
    if (returning ? !statement.executeFindsRow() : statement.execute() == 0) {
        error = kNotFound;
        return false;
    }
    return true;
}

bool RecordSet::Impl::sentIsStored(fb::Transaction& tx, const PendingChange& change) {
    if (updateTable.empty()) return false;
    const std::string table = Quoted(updateTable);
    std::vector<fb::Value> params;
    if (change.sentKind == ChangeKind::Delete) {
        // Stored when the row is gone.
        fb::Statement statement(
            tx, "SELECT COUNT(*) FROM " + table + whereClause(change.original.data(), whereFields(), params, tx));
        statement.bindAll(params);
        statement.open();
        const bool gone = statement.fetch() && statement.integer(0) == 0;
        statement.closeCursor();
        return gone;
    }
    // Stored when the row holds what was sent: the row found by its key
    // with the values sent (every value of an insert, the changed ones of
    // an update).
    const std::byte* sent = change.sent.data();
    std::vector<size_t> compared = whereFields();
    std::vector<size_t> memos;
    const std::vector<size_t> sentFields =
        change.sentKind == ChangeKind::Insert ? std::vector<size_t>{} : changedFields(sent, change.original.data(), tx);
    for (size_t f = 0; f < fields.size(); ++f) {
        if (!inUpdateTable[f]) continue;
        const bool wasSent = change.sentKind == ChangeKind::Insert ||
                             std::find(sentFields.begin(), sentFields.end(), f) != sentFields.end();
        if (!wasSent) continue;
        if (fields[f].type == FieldType::Memo) {
            memos.push_back(f);
        } else if (std::find(compared.begin(), compared.end(), f) == compared.end()) {
            compared.push_back(f);
        }
    }
    std::string columns = "1";
    for (size_t f : memos) columns += ", " + Quoted(columnNames[f]);
    fb::Statement statement(tx, "SELECT " + columns + " FROM " + table + whereClause(sent, compared, params, tx));
    statement.bindAll(params);
    statement.open();
    bool stored = false;
    while (!stored && statement.fetch()) {
        stored = true;
        for (size_t i = 0; i < memos.size() && stored; ++i) {
            const fb::Value mine = resolved(cell(sent, memos[i]), memos[i], &tx);
            if (statement.isNull(i + 1)) {
                stored = fb::IsNull(mine);
            } else {
                stored = !fb::IsNull(mine) &&
                         fb::ReadTextBlob(tx, statement.blob(i + 1)) == std::get<std::string>(mine);
            }
        }
    }
    statement.closeCursor();
    return stored;
}

std::string RecordSet::Impl::memoOnServer(fb::Transaction& tx, const std::byte* row, size_t field) {
    std::vector<fb::Value> params;
    fb::Statement statement(tx, "SELECT " + Quoted(columnNames[field]) + " FROM " + Quoted(updateTable) +
                                    whereClause(row, keyFields(), params, tx));
    statement.bindAll(params);
    statement.open();
    std::string text;
    if (statement.fetch() && !statement.isNull(0)) text = fb::ReadTextBlob(tx, statement.blob(0));
    statement.closeCursor();
    return text;
}

void RecordSet::Impl::resolveUnsure(fb::Transaction& tx, std::vector<char>& done) {
    for (size_t i = 0; i < changes.size(); ++i) {
        PendingChange& change = changes[i];
        if (!change.unsure) continue;
        const bool stored = sentIsStored(tx, change);
        change.unsure = false;
        if (stored) {
            if (change.sentKind == ChangeKind::Delete) {
                done[i] = 1;
            } else {
                // The server holds the row as sent: what changed since then
                // is an update from there (nothing, when nothing changed).
                if (change.kind != ChangeKind::Delete) change.kind = ChangeKind::Update;
                change.original = std::move(change.sent);
            }
        } else if (change.kind == ChangeKind::Delete && change.sentKind == ChangeKind::Insert) {
            done[i] = 1;  // inserted and deleted here, never stored: nothing to send
        }
        change.sent = PackedRow();
    }
}

void RecordSet::Impl::markUnsure(const std::vector<char>& sent) {
    for (size_t i = 0; i < changes.size(); ++i) {
        if (!sent[i]) continue;
        PendingChange& change = changes[i];
        change.unsure = true;
        change.sentKind = change.kind;
        if (change.current) change.sent = pack(unpack(change.current));
    }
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

    // done: the server holds the change (sent and committed, or found there).
    std::vector<char> done(d.changes.size(), 0);
    int failures = 0;
    try {
        d.connection->use([&](fb::Attachment& attachment) {
            fb::Transaction tx(attachment, d.connection->bounds().lockWaitSeconds);
            d.resolveUnsure(tx, done);
            std::vector<char> sent(d.changes.size(), 0);
            for (PendingChange& change : d.changes) change.refusal = Refusal::None;
            for (size_t i = 0; i < d.changes.size(); ++i) {
                if (done[i]) continue;
                std::string error;
                // The row gone or changed elsewhere (an update or delete that
                // finds nothing) cannot succeed later either.
                Refusal refusal = Refusal::Lasting;
                try {
                    sent[i] = d.sendChange(tx, d.changes[i], error);
                } catch (const fb::Error& e) {
                    // A broken connection ends the whole apply; the server
                    // rolls the transaction back and every change stays pending.
                    if (e.isConnectionLost()) throw;
                    // A refusal of the server (duplicate key, lock conflict, a
                    // value it cannot take) fails this change only; Firebird
                    // undoes the failed statement and the transaction goes on.
                    // Only a row another transaction holds may pass later.
                    error = e.what();
                    refusal = e.isLockConflict() ? Refusal::None
                              : e.isKeyTaken() && d.changes[i].kind == ChangeKind::Insert ? Refusal::KeyTaken
                                                                                           : Refusal::Lasting;
                } catch (const platform::Error& e) {
                    error = e.what();
                }
                if (!sent[i]) d.changes[i].refusal = refusal;
                d.connection->progress();
                if (sent[i]) continue;
                ++failures;
                d.applyErrors.push_back(error);
                if (maxErrors >= 0 && failures > maxErrors) {
                    tx.rollback();  // every change stays pending
                    return;
                }
            }
            try {
                tx.commit();
            } catch (const fb::Error&) {
                // Whether the server committed is unknown when the connection
                // broke; a commit it refused rolled everything back.
                d.markUnsure(sent);
                throw;
            }
            for (size_t i = 0; i < sent.size(); ++i) done[i] = done[i] || sent[i];
        });
    } catch (...) {
        d.settle(done);
        throw;
    }
    d.settle(done);
    return failures;
}

void RecordSet::applyAndRefresh(int maxErrors) {
    applyUpdates(maxErrors);
    refresh();
}

}  // namespace data
