// Loading rows from the select into the packed cache, and keeping them in
// the sort order.
#include <algorithm>
#include <bit>
#include <optional>

#include "data/recordset/field_convert.h"
#include "data/recordset/recordset_impl.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace data {

namespace {

// Builds a field from a select column when the record set declares none. Integer and BigInt both
// become Integer, since either fits the 64-bit slot; a decimal gets size 18 and the column's own
// scale.
FieldDef FieldFromColumn(const fb::Column& column) {
    FieldDef f;
    f.name = column.name;
    f.required = !column.nullable;
    switch (column.type) {
        case fb::ColumnType::Text:
            f.type = FieldType::String;
            f.size = static_cast<int>(column.length);
            break;
        case fb::ColumnType::SmallInt: f.type = FieldType::SmallInt; break;
        case fb::ColumnType::Integer:
        case fb::ColumnType::BigInt: f.type = FieldType::Integer; break;
        case fb::ColumnType::Decimal:
            f.type = FieldType::Decimal;
            f.size = 18;
            f.scale = column.scale;
            break;
        case fb::ColumnType::Double: f.type = FieldType::Float; break;
        case fb::ColumnType::Date: f.type = FieldType::Date; break;
        case fb::ColumnType::Timestamp: f.type = FieldType::DateTime; break;
        case fb::ColumnType::Blob: f.type = FieldType::Memo; break;
        // A time or other column is kept as text of size 0. ReaderFor then picks Generic for it
        // because the column is not Text, so ToFieldValue converts each value while loading.
        case fb::ColumnType::Time:
        case fb::ColumnType::Other:
            f.type = FieldType::String;
            f.size = 0;
            break;
    }
    return f;
}

// String and Memo get their own slot kinds; every other type is held as one 64-bit fixed value,
// which buildRow and compareCells encode and decode per type.
SlotKind KindOf(FieldType type) {
    switch (type) {
        case FieldType::String: return SlotKind::Text;
        case FieldType::Memo: return SlotKind::Memo;
        default: return SlotKind::Fixed;
    }
}

bool IsIntegerColumn(fb::ColumnType type) {
    return type == fb::ColumnType::SmallInt || type == fb::ColumnType::Integer || type == fb::ColumnType::BigInt;
}

// A direct reader is chosen only when the column already delivers the form the field keeps;
// anything else goes through ToFieldValue. Example: a Decimal field of scale 2 reads a scale 2
// column as DecimalSame, and a scale 4 or integer column as DecimalRescale.
ColumnReader ReaderFor(const FieldDef& field, const fb::Column& column) {
    switch (field.type) {
        case FieldType::String:
            return column.type == fb::ColumnType::Text ? ColumnReader::Text : ColumnReader::Generic;
        case FieldType::SmallInt:
        case FieldType::Integer:
            if (IsIntegerColumn(column.type)) return ColumnReader::Integer;
            // A decimal column of scale 0 holds whole numbers, so an integer field can read it as
            // an integer without conversion.
            if (column.type == fb::ColumnType::Decimal && column.scale == 0) return ColumnReader::Integer;
            return ColumnReader::Generic;
        case FieldType::Decimal:
            if (column.type == fb::ColumnType::Decimal)
                return column.scale == field.scale ? ColumnReader::DecimalSame : ColumnReader::DecimalRescale;
            if (IsIntegerColumn(column.type)) return ColumnReader::DecimalRescale;
            return ColumnReader::Generic;
        case FieldType::Float:
            return column.type == fb::ColumnType::Double ? ColumnReader::Float : ColumnReader::Generic;
        case FieldType::Date:
            return column.type == fb::ColumnType::Date ? ColumnReader::Date : ColumnReader::Generic;
        case FieldType::DateTime:
            return column.type == fb::ColumnType::Timestamp ? ColumnReader::Timestamp : ColumnReader::Generic;
        case FieldType::Memo:
            return column.type == fb::ColumnType::Blob ? ColumnReader::Blob : ColumnReader::Generic;
    }
    return ColumnReader::Generic;
}

// Matches names ignoring ASCII case; when two columns match, the first one wins.
std::optional<size_t> FindColumn(const std::vector<fb::Column>& columns, const std::string& name) {
    for (size_t c = 0; c < columns.size(); ++c)
        if (platform::EqualsIgnoreAsciiCase(columns[c].name, name)) return c;
    return std::nullopt;
}

}  // namespace

// Without declared fields there is one field per column, in select order. With declared fields,
// each one must name a column or EDatabaseError is thrown. The row layout follows field order, so
// it is rebuilt here before planColumns runs.
void RecordSet::Impl::setupFields(const std::vector<fb::Column>& columns) {
    if (declared.empty()) {
        fields.clear();
        for (const fb::Column& column : columns) fields.push_back(FieldFromColumn(column));
    } else {
        fields = declared;
        for (FieldDef& field : fields) {
            const auto column = FindColumn(columns, field.name);
            if (!column) throw platform::EDatabaseError("Field '" + field.name + "' not found");
            const fb::Column& c = columns[*column];
            // A decimal keeps the scale its column stores, so no digit is
            // ever lost between the server and the cache.
            if (field.type == FieldType::Decimal && c.type == fb::ColumnType::Decimal) field.scale = c.scale;
            // A declared string of size 0 takes its column's length.
            if (field.type == FieldType::String && field.size == 0 && c.type == fb::ColumnType::Text)
                field.size = static_cast<int>(c.length);
        }
    }
    std::vector<SlotKind> kinds;
    for (const FieldDef& field : fields) kinds.push_back(KindOf(field.type));
    layout = std::make_unique<RowLayout>(std::move(kinds));
    planColumns(columns);
}

// Runs again on every fetch of an open record set, because a freshly prepared statement can put
// the fields at other column positions. updateTable keeps the first non-empty relation among the
// fields' columns.
void RecordSet::Impl::planColumns(const std::vector<fb::Column>& columns) {
    plan.assign(fields.size(), ColumnPlan{});
    inUpdateTable.assign(fields.size(), false);
    columnNames.assign(fields.size(), std::string());
    updateTable.clear();
    for (size_t f = 0; f < fields.size(); ++f) {
        const auto column = FindColumn(columns, fields[f].name);
        if (!column) throw platform::EDatabaseError("Field '" + fields[f].name + "' not found");
        plan[f].column = *column;
        plan[f].reader = ReaderFor(fields[f], columns[*column]);
        columnNames[f] = columns[*column].name;
        if (updateTable.empty()) updateTable = columns[*column].relation;
    }
    // Changes go to the table of the first field that comes from a table;
    // fields of other tables (a join) and expressions are read only.
    for (size_t f = 0; f < fields.size(); ++f)
        inUpdateTable[f] = !updateTable.empty() && columns[plan[f].column].relation == updateTable;
}

// Runs the fetch inside the connection's use call, which supplies the attachment to read through.
std::vector<PackedRow> RecordSet::Impl::fetchRows() {
    std::vector<PackedRow> fetched;
    connection->use([&](fb::Attachment& attachment) { fetched = fetchRows(attachment); });
    return fetched;
}

// The fields and layout must be in place before buildRow runs. markRead needs indexFields and this
// transaction's numbers, so it runs before the commit.
std::vector<PackedRow> RecordSet::Impl::fetchRows(fb::Attachment& attachment) {
    // One snapshot: the rows agree with each other, and with the bound
    // below, however long the fetch takes while others commit.
    fb::Transaction tx(attachment, connection->bounds().lockWaitSeconds, fb::Isolation::SnapshotReadOnly);
    fb::Statement& statement = connection->prepared(tx, self.sql_->commandText);
    statement.bindAll(self.sql_->params);
    if (state == DataSetState::Inactive) {
        setupFields(statement.columns());
        resolveIndexFields();  // the order the rows will be kept in tells whether changes alone can be read
    } else {
        planColumns(statement.columns());
    }
    statement.open();
    std::vector<PackedRow> fetched;
    // Reserves at least the size of the previous result, so a refresh of a large set seldom
    // regrows the vector.
    fetched.reserve(std::max<size_t>(rows.size(), 64));
    RowBuilder builder(*layout);
    // One conversion slot per field is reused for every row. EncodeValue holds a text by reference
    // until build, so the converted value must live in this vector rather than in a temporary.
    std::vector<fb::Value> converted(fields.size());
    while (statement.fetch()) {
        fetched.push_back(buildRow(statement, builder, converted));
        // Rows still coming: the server answers.
        if (fetched.size() % 256 == 0) connection->progress();
    }
    markRead(tx, fetched.size());
    tx.commit();
    fetched.shrink_to_fit();
    return fetched;
}

// builder.clear leaves every slot null, so a null column is simply skipped. Each fixed reader
// stores the bits that compareCells and cell decode for that field type.
PackedRow RecordSet::Impl::buildRow(const fb::Statement& statement, RowBuilder& builder,
                                    std::vector<fb::Value>& converted) const {
    builder.clear();
    const size_t count = fields.size();
    for (size_t f = 0; f < count; ++f) {
        const size_t c = plan[f].column;
        if (statement.isNull(c)) continue;
        switch (plan[f].reader) {
            case ColumnReader::Text: builder.setText(f, statement.text(c)); break;
            case ColumnReader::Integer: builder.setFixed(f, static_cast<uint64_t>(statement.integer(c))); break;
            case ColumnReader::DecimalSame:
                // The column's scale equals the field's, so the scaled integer units are stored as
                // they come.
                builder.setFixed(f, static_cast<uint64_t>(statement.decimal(c).units));
                break;
            case ColumnReader::Float: builder.setFixed(f, std::bit_cast<uint64_t>(statement.real(c))); break;
            case ColumnReader::Date:
                builder.setFixed(f, static_cast<uint64_t>(static_cast<int64_t>(statement.date(c).days)));
                break;
            case ColumnReader::Timestamp: {
                const fb::Timestamp t = statement.timestamp(c);
                // Day in the high 32 bits and time in the low 32 bits. Example: day 1 with time 5
                // is stored as 0x0000000100000005.
                builder.setFixed(f, (static_cast<uint64_t>(static_cast<uint32_t>(t.days)) << 32) | t.time);
                break;
            }
            case ColumnReader::Blob: {
                const fb::BlobId id = statement.blob(c);
                // The memo is stored as its 64-bit blob id with no text; the text is read later,
                // on demand, into blobTexts.
                builder.setMemo(f, (static_cast<uint64_t>(id.high) << 32) | id.low, {});
                break;
            }
            case ColumnReader::DecimalRescale:
            case ColumnReader::Generic:
                converted[f] = ToFieldValue(fields[f], statement.value(c));
                EncodeValue(builder, fields[f], f, converted[f]);
                break;
        }
    }
    return builder.build();
}

// Splits indexFieldNames on ';' and trims spaces around each name. Example: " Name; Code;" gives
// Name then Code. Empty pieces are skipped, and an unknown name throws EDatabaseError from
// fieldIndex.
void RecordSet::Impl::resolveIndexFields() {
    indexFields.clear();
    std::string_view names = indexFieldNames;
    while (!names.empty()) {
        const size_t end = std::min(names.find(';'), names.size());
        std::string_view name = names.substr(0, end);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) indexFields.push_back(fieldIndex(name));
        // Steps past the separator, or past the whole remainder once the last piece has been
        // taken.
        names.remove_prefix(end == names.size() ? end : end + 1);
    }
}

// Returns -1, 0 or 1, with a null sorting before any value. The default branch covers SmallInt,
// Integer, Decimal and Date as signed 64-bit numbers; decimals compare directly because every row
// of a field has the same scale.
int RecordSet::Impl::compareCells(const std::byte* a, const std::byte* b, size_t field) {
    const bool aNull = layout->isNull(a, field), bNull = layout->isNull(b, field);
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);  // nulls first
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (fields[field].type) {
        case FieldType::String: {
            // Byte order of the single-byte codes, letter case significant.
            const int c = layout->text(a, field).compare(layout->text(b, field));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case FieldType::Float:
            return order(std::bit_cast<double>(layout->fixed(a, field)), std::bit_cast<double>(layout->fixed(b, field)));
        case FieldType::DateTime: {
            const uint64_t x = layout->fixed(a, field), y = layout->fixed(b, field);
            // The day is signed and the time unsigned, matching how buildRow packed them, so dates
            // before day 0 still sort first.
            const auto dx = static_cast<int32_t>(x >> 32), dy = static_cast<int32_t>(y >> 32);
            if (dx != dy) return order(dx, dy);
            return order(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        }
        case FieldType::Memo:
            // Memos compare by their text, which textOf may have to read, which is why this method
            // is not const.
            return order(textOf(cell(a, field), field), textOf(cell(b, field), field));
        default:
            return order(static_cast<int64_t>(layout->fixed(a, field)), static_cast<int64_t>(layout->fixed(b, field)));
    }
}

// Compares the index fields in order, and the first difference decides; with no index fields every
// pair of rows is equal.
int RecordSet::Impl::compareRows(const std::byte* a, const std::byte* b) {
    for (size_t field : indexFields)
        if (const int c = compareCells(a, b, field); c != 0) return c;
    return 0;
}

void RecordSet::Impl::sortRows(std::vector<PackedRow>& batch) {
    if (indexFields.empty() || batch.size() < 2) return;
    // A stable sort keeps the server's order among rows that are equal on the index fields.
    std::stable_sort(batch.begin(), batch.end(),
                     [this](const PackedRow& x, const PackedRow& y) { return compareRows(x.data(), y.data()) < 0; });
}

// Used by refresh to find the current row again in the new result.
std::vector<fb::Value> RecordSet::Impl::identityOf(const std::byte* row) const {
    std::vector<fb::Value> values;
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].key) values.push_back(cell(row, f));
    if (!values.empty()) return values;
    // Without a key, the whole row but its memos tells it apart.
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].type != FieldType::Memo) values.push_back(cell(row, f));
    return values;
}

void RecordSet::Impl::sortRows() {
    if (indexFields.empty() || rows.size() < 2) return;
    // The current row is remembered by its block address, which stays the same while the PackedRow
    // moves during the sort.
    const std::byte* current = cur >= 0 && cur < static_cast<long>(rows.size()) ? rows[static_cast<size_t>(cur)].data() : nullptr;
    sortRows(rows);
    if (current) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].data() == current) cur = static_cast<long>(i);
    }
}

// Re-places a row just changed at index, assuming every other row is in order, and returns its new
// index. Example: index fields give 1,3,5 and the first row becomes 4. It is no longer before 3,
// so it is taken out, leaving 3,5. upper_bound then puts it at position 1, which is returned.
long RecordSet::Impl::placeRow(long index) {
    if (indexFields.empty() || index < 0) return index;
    const auto i = static_cast<size_t>(index);
    const std::byte* row = rows[i].data();
    const bool afterPrevious = i == 0 || compareRows(rows[i - 1].data(), row) <= 0;
    const bool beforeNext = i + 1 == rows.size() || compareRows(row, rows[i + 1].data()) <= 0;
    // A row still in order with both neighbours stays where it is, even among equals.
    if (afterPrevious && beforeNext) return index;
    PackedRow taken = std::move(rows[i]);
    rows.erase(rows.begin() + index);
    // After the rows it equals: a row posted later comes later among equals.
    auto at = std::upper_bound(rows.begin(), rows.end(), taken, [this](const PackedRow& x, const PackedRow& y) {
        return compareRows(x.data(), y.data()) < 0;
    });
    at = rows.insert(at, std::move(taken));
    return static_cast<long>(at - rows.begin());
}

}  // namespace data
