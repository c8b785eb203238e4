// Refresh: the rows read again, either every row or only those changed
// since the record set last read them.
//
// Why asking for the changed rows is enough (Firebird 3). Every record
// version carries the number of the transaction that wrote it, which a
// select reads as the pseudo-column RDB$RECORD_VERSION; transaction numbers
// only grow. A read of every row runs in one snapshot transaction S, which
// sees exactly the versions committed before S started. The server tells S
// the oldest transaction that was still active when S started (the
// transaction info item isc_info_tra_oldest_active, which the monitoring
// table shows as MON$TRANSACTIONS.MON$OLDEST_ACTIVE): every transaction
// numbered below it had ended by then. The bound B = min(that number, S)
// therefore splits the versions in two:
//   - one written by a transaction numbered below B was committed (or rolled
//     back, and is then no version anyone sees) before S started, so S saw
//     it: the cache holds that row as it still is, or, when the row failed
//     the select's condition then, it still fails it (the condition looks at
//     the row's own columns only);
//   - every version S did not see (written by a transaction still running
//     when S started, or started later, this workstation's own apply
//     included) has a number of B or more.
// So a later snapshot R that reads the select's rows whose RDB$RECORD_VERSION
// is B or more gets every row inserted or updated since S, whoever did it
// and however long their transaction ran. Rows deleted since S, or changed
// so that the select no longer returns them, are not among them: R also
// counts the select's rows, and when the merged cache holds more, R reads
// the keys of the select to find which to drop. R's own bound is then the
// mark of the next refresh.
//
// Anything unsure reads every row instead: a select that is not a plain
// select of one table (see select_shape.h), no key fields, no known order,
// another attachment than the one the mark was read through (the
// connection was lost, or the database may have been restored with new
// transaction numbers), a transaction number lower than the mark, a count
// the merge does not reach, keys that repeat, or any failure of the server
// other than a lost connection.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "data/recordset/recordset_impl.h"
#include "data/recordset/select_shape.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace data {

namespace {

const char* const kApplyFirst = "Must apply updates before refreshing data";

// Below this many rows a read of every row costs no more than asking which
// changed: such record sets (a component's lots, a search's matches) keep
// no mark, which saves them the round trip that asks for the bound.
constexpr size_t kChangesFrom = 100;

template <class T>
void AppendBytes(std::string& out, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void AppendKey(std::string& out, const fb::Value& value) {
    out += static_cast<char>(value.index());
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const {}
        void operator()(const std::string& s) const {
            AppendBytes(out, static_cast<uint32_t>(s.size()));
            out += s;
        }
        void operator()(int64_t v) const { AppendBytes(out, v); }
        void operator()(const fb::Decimal& d) const {
            AppendBytes(out, d.units);
            AppendBytes(out, d.scale);
        }
        void operator()(double v) const { AppendBytes(out, v); }
        void operator()(const fb::Date& d) const { AppendBytes(out, d.days); }
        void operator()(const fb::Timestamp& t) const {
            AppendBytes(out, t.days);
            AppendBytes(out, t.time);
        }
        void operator()(const fb::BlobId& b) const {
            AppendBytes(out, b.high);
            AppendBytes(out, b.low);
        }
    };
    std::visit(Visitor{out}, value);
}

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// The select's rows written at or after the bound (a "?"), each followed by
// the count of all the select's rows, the oldest transaction active when
// this snapshot began, this transaction's number and the row's version. The
// one-row derived table comes first and the table is joined to it, so that
// the count and the numbers arrive even when no row changed (then one row
// whose table columns are all null).
std::string ChangesSelect(const SelectShape& shape) {
    const std::string condition = shape.where.empty() ? std::string() : " where " + shape.where;
    return "select " + shape.columns + ", RS$READ.RS$ROWS, RS$READ.RS$OLDEST, RS$READ.RS$TX, " + shape.table +
           ".RDB$RECORD_VERSION from (select (select count(*) from " + shape.table + condition +
           ") as RS$ROWS, RS$T.MON$OLDEST_ACTIVE as RS$OLDEST, CURRENT_TRANSACTION as RS$TX from MON$TRANSACTIONS "
           "RS$T where RS$T.MON$TRANSACTION_ID = CURRENT_TRANSACTION) RS$READ left join " +
           shape.table + " on " + (shape.where.empty() ? std::string() : "(" + shape.where + ") and ") + shape.table +
           ".RDB$RECORD_VERSION >= ?";
}

uint64_t BoundOf(uint64_t oldestActive, uint64_t transaction) {
    return oldestActive == 0 ? 0 : std::min(oldestActive, transaction);
}

}  // namespace

bool RecordSet::Impl::changesReadable(std::vector<std::pair<size_t, bool>>* order) const {
    if (!connection || fields.empty()) return false;
    const SelectShape shape = ShapeOf(self.sql_->commandText);
    if (!shape.plain || shape.whereParameters != self.sql_->params.size()) return false;
    bool keyed = false;
    for (const FieldDef& field : fields) {
        if (!field.key) continue;
        if (field.type == FieldType::Memo) return false;
        keyed = true;
    }
    if (!keyed) return false;
    std::vector<std::pair<size_t, bool>> fieldsInOrder;
    for (size_t f : indexFields) {
        if (fields[f].type == FieldType::Memo) return false;
        fieldsInOrder.emplace_back(f, false);
    }
    for (const OrderColumn& column : shape.orderBy) {
        const std::string name = ColumnNameOf(column.name);
        size_t f = 0;
        while (f < fields.size() && columnNames[f] != name) ++f;
        if (f == fields.size() || fields[f].type == FieldType::Memo) return false;
        fieldsInOrder.emplace_back(f, column.descending);
    }
    if (fieldsInOrder.empty()) return false;  // the server's own order: nothing to place a row by
    if (order) *order = std::move(fieldsInOrder);
    return true;
}

void RecordSet::Impl::markRead(fb::Transaction& tx, size_t rowCount) {
    mark.valid = false;
    if (rowCount < kChangesFrom || !changesReadable()) return;
    const fb::Transaction::Numbers numbers = tx.numbers();
    const uint64_t bound = BoundOf(numbers.oldestActive, numbers.id);
    if (bound == 0) return;
    mark = ReadMark{true, bound, connection->attachmentNumber(), self.sql_->commandText, self.sql_->params};
    changesReadable(&readOrder);
}

std::string RecordSet::Impl::keyOf(const std::byte* row) const {
    std::string key;
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].key) AppendKey(key, cell(row, f));
    return key;
}

bool RecordSet::Impl::readChanges(fb::Attachment& attachment, std::vector<PackedRow>& read,
                                  std::vector<RowSource>& sources) {
    std::vector<std::pair<size_t, bool>> order;
    if (!changesReadable(&order)) return false;
    const SelectShape shape = ShapeOf(self.sql_->commandText);
    const std::vector<fb::Value>& params = self.sql_->params;

    fb::Transaction tx(attachment, connection->bounds().lockWaitSeconds, fb::Isolation::SnapshotReadOnly);
    fb::Statement& statement = connection->prepared(tx, ChangesSelect(shape));
    const std::vector<fb::Column>& columns = statement.columns();
    // The select's own columns first, where the cache's plan expects them.
    if (columns.size() < 4) return false;
    const size_t extra = columns.size() - 4;
    for (size_t f = 0; f < fields.size(); ++f)
        if (plan[f].column >= extra || columns[plan[f].column].name != columnNames[f]) return false;
    std::vector<fb::Value> values;
    for (int copy = 0; copy < 2; ++copy) values.insert(values.end(), params.begin(), params.end());
    values.emplace_back(static_cast<int64_t>(mark.bound));
    statement.bindAll(values);
    statement.open();
    RowBuilder builder(*layout);
    std::vector<fb::Value> converted(fields.size());
    uint64_t serverRows = 0, oldestActive = 0, transaction = 0;
    bool answered = false;
    while (statement.fetch()) {
        if (!answered) {
            serverRows = static_cast<uint64_t>(statement.integer(extra));
            oldestActive = static_cast<uint64_t>(statement.integer(extra + 1));
            transaction = static_cast<uint64_t>(statement.integer(extra + 2));
            answered = true;
        }
        if (statement.isNull(extra + 3)) continue;  // no row changed
        read.push_back(buildRow(statement, builder, converted));
        if (read.size() % 256 == 0) connection->progress();
    }
    const uint64_t bound = BoundOf(oldestActive, transaction);
    if (!answered || bound == 0 || transaction < mark.bound) return false;

    auto less = [&](const std::byte* a, const std::byte* b) {
        for (const auto& [field, descending] : order)
            if (const int c = compareCells(a, b, field); c != 0) return descending ? c > 0 : c < 0;
        return false;
    };
    // The changed rows replace the cached rows with their keys. One whose
    // place in the order did not change keeps its place among the rows it
    // equals there (the server keeps a row it updates where it was stored,
    // and rows equal in the order come in that order).
    std::unordered_map<std::string, size_t> changedKeys;
    for (size_t i = 0; i < read.size(); ++i)
        if (!changedKeys.emplace(keyOf(read[i].data()), i).second) return false;
    std::vector<char> gone(rows.size(), 0);
    std::vector<long> inPlace(rows.size(), -1);
    std::vector<char> placed(read.size(), 0);
    size_t kept = rows.size();
    std::unordered_set<std::string> cachedKeys;
    cachedKeys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string key = keyOf(rows[i].data());
        if (const auto found = changedKeys.find(key); found != changedKeys.end()) {
            gone[i] = 1;
            --kept;
            const std::byte* now = read[found->second].data();
            if (!posted.count(rows[i].data()) && !less(now, rows[i].data()) && !less(rows[i].data(), now)) {
                inPlace[i] = static_cast<long>(found->second);
                placed[found->second] = 1;
            }
        }
        if (!cachedKeys.insert(std::move(key)).second) return false;
    }
    if (kept + read.size() < serverRows) return false;
    if (kept + read.size() > serverRows) {
        // Rows deleted, or changed so that the select no longer returns
        // them: the keys of the select's rows tell which.
        std::string keyColumns;
        std::vector<size_t> keyFields;
        for (size_t f = 0; f < fields.size(); ++f) {
            if (!fields[f].key) continue;
            keyColumns += (keyColumns.empty() ? "" : ", ") + Quoted(columnNames[f]);
            keyFields.push_back(f);
        }
        fb::Statement& keys = connection->prepared(
            tx, "select " + keyColumns + " from " + shape.table + (shape.where.empty() ? "" : " where " + shape.where));
        keys.bindAll(params);
        keys.open();
        std::unordered_set<std::string> present;
        present.reserve(static_cast<size_t>(serverRows));
        std::string key;
        while (keys.fetch()) {
            key.clear();
            for (size_t i = 0; i < keyFields.size(); ++i)
                AppendKey(key, ToFieldValue(fields[keyFields[i]], keys.value(i)));
            present.insert(key);
            if (present.size() % 4096 == 0) connection->progress();
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (gone[i] || present.count(keyOf(rows[i].data()))) continue;
            gone[i] = 1;
            --kept;
        }
        if (kept + read.size() != serverRows) return false;
    }
    tx.commit();

    // The cache keeps its order; any other changed row goes after the rows
    // it equals in the order, as a posted row does.
    std::vector<size_t> changed;
    for (size_t i = 0; i < read.size(); ++i)
        if (!placed[i]) changed.push_back(i);
    std::stable_sort(changed.begin(), changed.end(),
                     [&](size_t x, size_t y) { return less(read[x].data(), read[y].data()); });
    sources.clear();
    sources.reserve(kept + read.size());
    size_t c = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (gone[i] && inPlace[i] < 0) continue;
        const RowSource here = inPlace[i] >= 0 ? RowSource{true, static_cast<size_t>(inPlace[i])} : RowSource{false, i};
        const std::byte* row = here.read ? read[here.index].data() : rows[i].data();
        while (c < changed.size() && less(read[changed[c]].data(), row)) sources.push_back({true, changed[c++]});
        sources.push_back(here);
    }
    for (; c < changed.size(); ++c) sources.push_back({true, changed[c]});
    mark.bound = bound;
    readOrder = std::move(order);
    if (sources.size() < kChangesFrom) mark.valid = false;
    return true;
}

void RecordSet::refresh() {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (!d.changes.empty()) throw platform::EDatabaseError(kApplyFirst);
    const bool hadRow = d.cur >= 0 && d.cur < static_cast<long>(d.rows.size());
    std::vector<fb::Value> identity;
    if (hadRow) identity = d.identityOf(d.rows[static_cast<size_t>(d.cur)].data());

    std::vector<PackedRow> read;
    std::vector<RowSource> sources;
    bool changesOnly = false;
    try {
        d.connection->use([&](fb::Attachment& attachment) {
            const bool marked = d.mark.valid && d.mark.attachment == d.connection->attachmentNumber() &&
                                d.mark.sql == sql_->commandText && d.mark.params == sql_->params;
            if (marked) {
                try {
                    changesOnly = d.readChanges(attachment, read, sources);
                } catch (const fb::Error& error) {
                    if (error.isConnectionLost()) throw;
                    changesOnly = false;  // the server could not answer the question: read every row
                }
            }
            if (!changesOnly) {
                read = d.fetchRows(attachment);
                d.sortRows(read);
                sources.clear();
                for (size_t i = 0; i < read.size(); ++i) sources.push_back({true, i});
            }
        });
    } catch (...) {
        d.mark.valid = false;
        throw;
    }
    d.lastRead = changesOnly ? RefreshKind::Changes : RefreshKind::Full;
    auto rowAt = [&](const RowSource& s) { return s.read ? read[s.index].data() : d.rows[s.index].data(); };

    // The row that was current stays current wherever the new result puts
    // it; when it is gone, the row at its old position takes its place.
    long position = -1;
    if (!sources.empty()) {
        position = std::clamp(d.cur, 0L, static_cast<long>(sources.size()) - 1);
        if (hadRow)
            for (size_t i = 0; i < sources.size(); ++i)
                if (d.identityOf(rowAt(sources[i])) == identity) {
                    position = static_cast<long>(i);
                    break;
                }
    }
    // Another row becoming current is a move, so the rules that follow the
    // current row (the synonyms and lots of a component) run for it.
    const bool moved = position >= 0 ? !hadRow || d.identityOf(rowAt(sources[static_cast<size_t>(position)])) != identity
                                     : hadRow;
    if (moved) d.fire(BeforeScroll);
    std::vector<PackedRow> fresh;
    fresh.reserve(sources.size());
    for (const RowSource& s : sources) fresh.push_back(std::move(s.read ? read[s.index] : d.rows[s.index]));
    d.rows = std::move(fresh);
    d.blobTexts.clear();
    d.posted.clear();
    d.cur = position;
    d.eof = d.bof = d.rows.empty();
    d.notify(&DataLink::dataSetChanged);
    if (moved) d.fire(AfterScroll);
    d.fire(AfterRefresh);
}

RefreshKind RecordSet::lastRefreshKind() const { return impl_->lastRead; }

}  // namespace data
