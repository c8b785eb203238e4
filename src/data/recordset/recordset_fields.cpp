// Field values: how each type is kept in a packed row, read as text, integer
// or number, shown, and written from what a user typed.
#include <bit>
#include <cmath>
#include <charconv>

#include "data/recordset/field_convert.h"
#include "data/recordset/recordset_impl.h"
#include "platform/errors.h"
#include "platform/regional.h"

namespace data {

namespace {

// Packs a blob id into one 64-bit number, high half above low half, so the id fits a row's fixed
// slot and can key the blobTexts cache. For example, high 1 and low 2 give 0x0000000100000002.
// BlobFromKey splits the number back into the same two halves.
uint64_t BlobKey(fb::BlobId id) { return (static_cast<uint64_t>(id.high) << 32) | id.low; }
fb::BlobId BlobFromKey(uint64_t key) { return fb::BlobId{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}; }

// Puts the days in the upper 32 bits and the time in the lower 32. The days pass through uint32_t
// so that a negative day count does not sign-extend over the time half. TimestampFromKey casts
// back through int32_t, so days of -1 become 0xFFFFFFFF above the time and return as -1.
uint64_t TimestampKey(fb::Timestamp t) { return (static_cast<uint64_t>(static_cast<uint32_t>(t.days)) << 32) | t.time; }
fb::Timestamp TimestampFromKey(uint64_t key) {
    return fb::Timestamp{static_cast<int32_t>(static_cast<uint32_t>(key >> 32)), static_cast<uint32_t>(key)};
}

// These helpers only throw EConvertError. Being [[noreturn]], they can end a value-returning
// function without a return statement.
[[noreturn]] void NotInteger(const std::string& text) {
    throw platform::EConvertError("'" + text + "' is not a valid integer value");
}
[[noreturn]] void NotFloat(const std::string& text) {
    throw platform::EConvertError("'" + text + "' is not a valid floating point value");
}
[[noreturn]] void NotConvertible(const FieldDef& field) {
    throw platform::EConvertError("Invalid value for field '" + field.name + "'");
}

// Any value as the program writes it in a text.
std::string PlainText(const fb::Value& value, const FieldDef& field) {
    // Returns strings unchanged. Numbers take the regional decimal separator, and dates and
    // timestamps take the regional date and time separators. A blob id or null has no branch here
    // and raises NotConvertible, so textOf resolves memo ids before it gets here.
    const char sep = platform::DecimalSeparator();
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<fb::Decimal>(&value)) return convert::FormatDecimal(*d, sep);
    if (const auto* r = std::get_if<double>(&value)) return convert::FormatFloat(*r, sep);
    if (const auto* dt = std::get_if<fb::Date>(&value)) return convert::FormatDate(*dt, platform::DateSeparator());
    if (const auto* ts = std::get_if<fb::Timestamp>(&value))
        return convert::FormatTimestamp(*ts, platform::DateSeparator(), platform::TimeSeparator());
    NotConvertible(field);
}

// Divides the units by ten to the scale. With scale 2, 12345 units give 12345 / 100 = 123.45.
double DecimalToDouble(fb::Decimal d) { return static_cast<double>(d.units) / static_cast<double>(fb::PowerOfTen(d.scale)); }

// Yields units at the field's own scale, whatever scale the input had. An integer counts as a
// decimal of scale 0, so 7 for a scale-2 field becomes 700 units. A failed Rescale or parse is
// reported, never truncated silently.
fb::Decimal ToDecimal(const FieldDef& field, const fb::Value& value) {
    int64_t units = 0;
    if (const auto* i = std::get_if<int64_t>(&value)) {
        if (!convert::Rescale(fb::Decimal{*i, 0}, field.scale, units)) NotConvertible(field);
    } else if (const auto* d = std::get_if<fb::Decimal>(&value)) {
        if (!convert::Rescale(*d, field.scale, units)) NotConvertible(field);
    } else if (const auto* r = std::get_if<double>(&value)) {
        // Through the 15 significant digits a double holds for sure.
        char buf[64];
        // Scientific notation with 14 digits after the point gives 15 significant digits: 0.1
        // becomes "1.00000000000000e-01". That text is parsed with '.', not the regional
        // separator, because to_chars always writes '.'. Infinities and NaN are rejected by the
        // isfinite test before parsing.
        auto res = std::to_chars(buf, buf + sizeof buf, *r, std::chars_format::scientific, 14);
        if (!std::isfinite(*r) || !convert::ParseDecimal(std::string_view(buf, static_cast<size_t>(res.ptr - buf)),
                                                         field.scale, '.', units))
            NotConvertible(field);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        // Typed text uses the regional decimal separator. A failure names the text rather than the
        // field.
        if (!convert::ParseDecimal(*s, field.scale, platform::DecimalSeparator(), units)) NotFloat(*s);
    } else {
        NotConvertible(field);
    }
    return fb::Decimal{units, field.scale};
}

// A date becomes midnight of its day, and a double goes through the date-time number conversion.
// Text is parsed with the regional date separator and the current year. The parse error wording
// depends on whether the field holds only a date.
fb::Timestamp ToTimestamp(const FieldDef& field, const fb::Value& value) {
    if (const auto* ts = std::get_if<fb::Timestamp>(&value)) return *ts;
    if (const auto* d = std::get_if<fb::Date>(&value)) return fb::Timestamp{d->days, 0};
    if (const auto* r = std::get_if<double>(&value)) return convert::FromDateTimeNumber(*r);
    if (const auto* s = std::get_if<std::string>(&value)) {
        fb::Timestamp when;
        bool hasTime = false;
        if (!convert::ParseDateTime(*s, platform::DateSeparator(), convert::CurrentYear(), when, hasTime)) {
            if (field.type == FieldType::Date) throw platform::EConvertError("'" + *s + "' is not a valid date");
            throw platform::EConvertError("'" + *s + "' is not a valid date and time");
        }
        return when;
    }
    NotConvertible(field);
}

}  // namespace

// Turns any incoming value into the one variant alternative that the field's type stores.
// EncodeValue and cell rely on that alternative. Null stays null for every type.
fb::Value ToFieldValue(const FieldDef& field, const fb::Value& value) {
    if (fb::IsNull(value)) return {};
    switch (field.type) {
        case FieldType::String: {
            std::string text = PlainText(value, field);
            // Longer texts are cut to the field's size, as a bound control
            // would have stopped the typing there.
            if (field.size > 0 && text.size() > static_cast<size_t>(field.size)) text.resize(static_cast<size_t>(field.size));
            return text;
        }
        case FieldType::SmallInt:
        case FieldType::Integer: {
            if (const auto* i = std::get_if<int64_t>(&value)) return *i;
            // Decimals and doubles are rounded half to even, so 2.5 gives 2 and 3.5 gives 4. The
            // result is not checked against the smaller SmallInt range here.
            if (const auto* d = std::get_if<fb::Decimal>(&value)) return convert::RoundHalfEven(*d);
            if (const auto* r = std::get_if<double>(&value)) return convert::RoundHalfEven(*r);
            if (const auto* s = std::get_if<std::string>(&value)) {
                int64_t n = 0;
                if (!convert::ParseWholeNumber(*s, n)) NotInteger(*s);
                return n;
            }
            NotConvertible(field);
        }
        case FieldType::Decimal: return ToDecimal(field, value);
        case FieldType::Float: {
            if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
            if (const auto* d = std::get_if<fb::Decimal>(&value)) return DecimalToDouble(*d);
            if (const auto* r = std::get_if<double>(&value)) return *r;
            if (const auto* s = std::get_if<std::string>(&value)) {
                double x = 0;
                if (!convert::ParseFloat(*s, platform::DecimalSeparator(), x)) NotFloat(*s);
                return x;
            }
            NotConvertible(field);
        }
        // Only the day survives; any time of day in the converted timestamp is dropped.
        case FieldType::Date: return fb::Date{ToTimestamp(field, value).days};
        case FieldType::DateTime: return ToTimestamp(field, value);
        // A blob id is kept as is, so its text is read only when asked for. Any other value is
        // stored as its plain text, which EncodeValue packs with a zero id.
        case FieldType::Memo:
            if (const auto* id = std::get_if<fb::BlobId>(&value)) return *id;
            return PlainText(value, field);
    }
    NotConvertible(field);
}

// Empty text clears the field to null instead of storing an empty string or failing a number
// parse.
fb::Value TextToFieldValue(const FieldDef& field, const std::string& text) {
    if (text.empty()) return {};
    const bool isDate = field.type == FieldType::Date || field.type == FieldType::DateTime;
    // Checked only for date types, whose masks leave separators in an otherwise empty control.
    if (isDate && convert::IsBlankMaskText(text)) return {};  // "  /  /  " from an untouched mask
    return ToFieldValue(field, text);
}

// The value must already be the alternative that ToFieldValue gives for the type. Otherwise
// std::get throws bad_variant_access. A null value writes nothing, which leaves the column unset
// in the built row.
void EncodeValue(RowBuilder& builder, const FieldDef& field, size_t column, const fb::Value& value) {
    if (fb::IsNull(value)) return;
    switch (field.type) {
        case FieldType::String: builder.setText(column, std::get<std::string>(value)); break;
        case FieldType::SmallInt:
        case FieldType::Integer: builder.setFixed(column, static_cast<uint64_t>(std::get<int64_t>(value))); break;
        case FieldType::Decimal: builder.setFixed(column, static_cast<uint64_t>(std::get<fb::Decimal>(value).units)); break;
        // Storing the raw bit pattern makes the double round-trip exactly through cell.
        case FieldType::Float: builder.setFixed(column, std::bit_cast<uint64_t>(std::get<double>(value))); break;
        case FieldType::Date:
            // Days are sign-extended to 64 bits; cell narrows them back to int32_t.
            builder.setFixed(column, static_cast<uint64_t>(static_cast<int64_t>(std::get<fb::Date>(value).days)));
            break;
        case FieldType::DateTime: builder.setFixed(column, TimestampKey(std::get<fb::Timestamp>(value))); break;
        // A memo holds either a nonzero blob key with no text, or key 0 with text typed here and
        // not yet read back from the server. cell tells them apart by that key.
        case FieldType::Memo:
            if (const auto* id = std::get_if<fb::BlobId>(&value)) {
                builder.setMemo(column, BlobKey(*id), {});
            } else {
                builder.setMemo(column, 0, std::get<std::string>(value));
            }
            break;
    }
}

// Impl: values of rows ----------------------------------------------------------

fb::Value RecordSet::Impl::cell(const std::byte* row, size_t field) const {
    // Reverses EncodeValue for one column. A null row pointer and a null column both give a null
    // value, so callers can pass a missing original row.
    if (!row || layout->isNull(row, field)) return {};
    const FieldDef& def = fields[field];
    switch (def.type) {
        case FieldType::String: return std::string(layout->text(row, field));
        case FieldType::SmallInt:
        case FieldType::Integer: return static_cast<int64_t>(layout->fixed(row, field));
        case FieldType::Decimal: return fb::Decimal{static_cast<int64_t>(layout->fixed(row, field)), def.scale};
        case FieldType::Float: return std::bit_cast<double>(layout->fixed(row, field));
        case FieldType::Date: return fb::Date{static_cast<int32_t>(static_cast<int64_t>(layout->fixed(row, field)))};
        case FieldType::DateTime: return TimestampFromKey(layout->fixed(row, field));
        case FieldType::Memo: {
            // A nonzero key gives the blob id without reading its text; zero means the row carries
            // the text itself.
            const uint64_t id = layout->fixed(row, field);
            if (id != 0) return BlobFromKey(id);
            return std::string(layout->text(row, field));
        }
    }
    return {};
}

// While a record is edited, the edit buffer wins over the cached row, so fields show typed values.
// Without a current row, such as in an empty set, the result is null rather than an error. Only
// the field index is checked.
fb::Value RecordSet::Impl::currentCell(size_t field) const {
    if (field >= fields.size()) throw platform::EDatabaseError("Field index out of range");
    if (editing()) return buffer[field];
    if (cur < 0 || cur >= static_cast<long>(rows.size())) return {};
    return cell(rows[static_cast<size_t>(cur)].data(), field);
}

// unpack and pack are inverses. pack(unpack(row)), as markUnsure uses it, builds a separate packed
// row holding the same values.
std::vector<fb::Value> RecordSet::Impl::unpack(const std::byte* row) const {
    std::vector<fb::Value> values(fields.size());
    for (size_t f = 0; f < fields.size(); ++f) values[f] = cell(row, f);
    return values;
}

// Every value must already have its field type's alternative, as EncodeValue requires.
PackedRow RecordSet::Impl::pack(const std::vector<fb::Value>& values) const {
    RowBuilder builder(*layout);
    for (size_t f = 0; f < fields.size(); ++f) EncodeValue(builder, fields[f], f, values[f]);
    return builder.build();
}

// Texts are cached by blob key, so each blob is read from the server at most once. With a caller's
// transaction, the read happens inside it, as apply does for its comparisons. Otherwise a short
// transaction of its own is opened and committed.
const std::string& RecordSet::Impl::memoText(fb::BlobId id, size_t field, fb::Transaction* tx) {
    const uint64_t key = BlobKey(id);
    if (auto found = blobTexts.find(key); found != blobTexts.end()) return found->second;
    // Memo texts are read when first asked for, not with the rows: most are
    // never looked at, and each one is a separate read from the server.
    std::string text;
    if (tx) {
        text = readMemo(*tx, id, field);
    } else {
        // Without a connection, nothing can be read.
        if (!connection) throw platform::EDatabaseError(std::string("Cannot perform this operation on a closed dataset"));
        connection->use([&](fb::Attachment& attachment) {
            fb::Transaction own(attachment, connection->bounds().lockWaitSeconds);
            text = readMemo(own, id, field);
            own.commit();
        });
    }
    return blobTexts.emplace(key, std::move(text)).first->second;
}

// Only a blob-gone error leads to the fallback; any other error propagates unchanged.
std::string RecordSet::Impl::readMemo(fb::Transaction& tx, fb::BlobId id, size_t field) {
    try {
        return fb::ReadTextBlob(tx, id);
    } catch (const fb::Error& e) {
        if (!e.isBlobGone()) throw;
        // The id came with the row. Since then another workstation replaced
        // the text and the server collected the old version with its blob:
        // the row's text as it is now, found by the row's key, is the one
        // to show and to compare a change with.
        const std::byte* row = rowHoldingMemo(field, id);
        // The fallback selects from the update table by the row's key. Without a known row, update
        // table or column in it, the original error is rethrown.
        if (!row || !inUpdateTable[field] || updateTable.empty()) throw;
        return memoOnServer(tx, row, field);
    }
}

// Pending changes' originals are searched before the cached rows, and the first row whose column
// holds the key wins. nullptr means no held row carries this id.
const std::byte* RecordSet::Impl::rowHoldingMemo(size_t field, fb::BlobId id) const {
    // A pending change's original holds the key as the server knows it; the
    // row in the cache may carry an edited key already.
    const uint64_t key = BlobKey(id);
    auto holds = [&](const std::byte* row) {
        return row && !layout->isNull(row, field) && layout->fixed(row, field) == key;
    };
    for (const PendingChange& change : changes)
        if (holds(change.original.data())) return change.original.data();
    for (const PackedRow& row : rows)
        if (holds(row.data())) return row.data();
    return nullptr;
}

// Replaces a blob id by its text and passes every other value through. This lets statement
// parameters and Field::value carry text, never ids.
fb::Value RecordSet::Impl::resolved(const fb::Value& stored, size_t field, fb::Transaction* tx) {
    if (const auto* id = std::get_if<fb::BlobId>(&stored)) return memoText(*id, field, tx);
    return stored;
}

// Null gives an empty string. A memo id gives its text, read once and then cached.
std::string RecordSet::Impl::textOf(const fb::Value& stored, size_t field) {
    if (fb::IsNull(stored)) return {};
    if (const auto* id = std::get_if<fb::BlobId>(&stored)) return memoText(*id, field);
    return PlainText(stored, fields[field]);
}

// A display format applies only to numbers and dates. Integers are formatted as scale-0 decimals
// and dates as midnight timestamps. Text, memos, nulls and an empty format fall back to textOf.
std::string RecordSet::Impl::displayOf(const fb::Value& stored, size_t field) {
    const FieldDef& def = fields[field];
    if (def.displayFormat.empty() || fb::IsNull(stored)) return textOf(stored, field);
    const char sep = platform::DecimalSeparator();
    if (const auto* d = std::get_if<fb::Decimal>(&stored)) return convert::FormatNumberPattern(*d, def.displayFormat, sep);
    if (const auto* r = std::get_if<double>(&stored)) return convert::FormatNumberPattern(*r, def.displayFormat, sep);
    if (const auto* i = std::get_if<int64_t>(&stored))
        return convert::FormatNumberPattern(fb::Decimal{*i, 0}, def.displayFormat, sep);
    if (const auto* dt = std::get_if<fb::Date>(&stored))
        return convert::FormatDatePattern(fb::Timestamp{dt->days, 0}, def.displayFormat, platform::DateSeparator(),
                                          platform::TimeSeparator());
    if (const auto* ts = std::get_if<fb::Timestamp>(&stored))
        return convert::FormatDatePattern(*ts, def.displayFormat, platform::DateSeparator(), platform::TimeSeparator());
    return textOf(stored, field);
}

// Does no conversion, so callers convert first. Setting modified and notifying links happens on
// every write, even of an equal value.
void RecordSet::Impl::write(size_t field, fb::Value value) {
    checkEditing();
    buffer[field] = std::move(value);
    modified = true;
    notify(&DataLink::recordChanged);
}

// Field -----------------------------------------------------------------------

const FieldDef& Field::def() const {
    const auto& fields = rs_->impl_->fields;
    // Checked on every call, so a Field whose index is beyond the set's fields fails here instead
    // of reading out of range.
    if (index_ >= fields.size()) throw platform::EDatabaseError("Field index out of range");
    return fields[index_];
}

bool Field::isNull() const { return fb::IsNull(rs_->impl_->currentCell(index_)); }

std::string Field::asString() const {
    auto& d = *rs_->impl_;
    return d.textOf(d.currentCell(index_), index_);
}

// Null reads as 0. Dates and timestamps become their date-time number, floored to the day: a
// number of 45000.75 gives 45000. Text, including memo text, must parse as a whole number.
int64_t Field::asInteger() const {
    auto& d = *rs_->impl_;
    const fb::Value stored = d.currentCell(index_);
    if (fb::IsNull(stored)) return 0;
    if (const auto* i = std::get_if<int64_t>(&stored)) return *i;
    if (const auto* dec = std::get_if<fb::Decimal>(&stored)) return convert::RoundHalfEven(*dec);
    if (const auto* r = std::get_if<double>(&stored)) return convert::RoundHalfEven(*r);
    if (const auto* dt = std::get_if<fb::Date>(&stored))
        return static_cast<int64_t>(std::floor(convert::ToDateTimeNumber(fb::Timestamp{dt->days, 0})));
    if (const auto* ts = std::get_if<fb::Timestamp>(&stored))
        return static_cast<int64_t>(std::floor(convert::ToDateTimeNumber(*ts)));
    const std::string text = d.textOf(stored, index_);
    int64_t n = 0;
    if (!convert::ParseWholeNumber(text, n)) NotInteger(text);
    return n;
}

// Null reads as 0. Dates use the same date-time number as asInteger, but keep the fraction of the
// day.
double Field::asFloat() const {
    auto& d = *rs_->impl_;
    const fb::Value stored = d.currentCell(index_);
    if (fb::IsNull(stored)) return 0;
    if (const auto* i = std::get_if<int64_t>(&stored)) return static_cast<double>(*i);
    if (const auto* dec = std::get_if<fb::Decimal>(&stored)) return DecimalToDouble(*dec);
    if (const auto* r = std::get_if<double>(&stored)) return *r;
    if (const auto* dt = std::get_if<fb::Date>(&stored)) return convert::ToDateTimeNumber(fb::Timestamp{dt->days, 0});
    if (const auto* ts = std::get_if<fb::Timestamp>(&stored)) return convert::ToDateTimeNumber(*ts);
    const std::string text = d.textOf(stored, index_);
    double x = 0;
    if (!convert::ParseFloat(text, platform::DecimalSeparator(), x)) NotFloat(text);
    return x;
}

// Memo ids are resolved, so callers get the text and not the server's blob id.
fb::Value Field::value() const {
    auto& d = *rs_->impl_;
    return d.resolved(d.currentCell(index_), index_);
}

std::string Field::displayText() const {
    auto& d = *rs_->impl_;
    return d.displayOf(d.currentCell(index_), index_);
}

// A date field with an edit mask gets text shaped to that mask. A DateTime then shows its date
// only, since both patterns lack a time.
std::string Field::editText() const {
    auto& d = *rs_->impl_;
    const FieldDef& f = def();
    const fb::Value stored = d.currentCell(index_);
    const bool isDate = f.type == FieldType::Date || f.type == FieldType::DateTime;
    if (!isDate || f.editMask.empty() || fb::IsNull(stored)) return d.textOf(stored, index_);
    // The mask's year part tells two or four digits ("!99/99/00" -> dd/mm/yy).
    const std::string mask = f.editMask.substr(0, f.editMask.find(';'));
    const size_t lastSeparator = mask.rfind('/');
    // For "!99/99/00", the last '/' is at 6 of 9 characters, so 9 - 6 - 1 = 2 year digits and
    // "dd/mm/yy". A mask with no '/' gets four digits.
    const size_t yearDigits = lastSeparator == std::string::npos ? 4 : mask.size() - lastSeparator - 1;
    const fb::Timestamp when = f.type == FieldType::Date ? fb::Timestamp{std::get<fb::Date>(stored).days, 0}
                                                         : std::get<fb::Timestamp>(stored);
    return convert::FormatDatePattern(when, yearDigits <= 2 ? "dd/mm/yy" : "dd/mm/yyyy", platform::DateSeparator(),
                                      platform::TimeSeparator());
}

void Field::setAsString(const std::string& text) {
    auto& d = *rs_->impl_;
    // Checked before conversion, so a set that is not editing reports that rather than a
    // conversion error.
    d.checkEditing();
    d.write(index_, TextToFieldValue(def(), text));
}

void Field::setValue(const fb::Value& value) {
    auto& d = *rs_->impl_;
    d.checkEditing();
    d.write(index_, ToFieldValue(def(), value));
}

// A Float field stores the date-time number. Other types go through ToFieldValue: date types keep
// the timestamp, strings get its text, and Integer or Decimal fields raise NotConvertible.
void Field::setAsDateTime(fb::Timestamp when) {
    auto& d = *rs_->impl_;
    d.checkEditing();
    const FieldDef& f = def();
    if (f.type == FieldType::Float) {
        d.write(index_, convert::ToDateTimeNumber(when));
    } else {
        d.write(index_, ToFieldValue(f, when));
    }
}

// Writes null, which counts as a modification like any other write.
void Field::clear() {
    auto& d = *rs_->impl_;
    d.checkEditing();
    d.write(index_, fb::Value{});
}

}  // namespace data
