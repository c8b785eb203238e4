/*
 * Prepares SQL through Firebird's object API, binds `Value` variants as parameters and decodes
 * result rows out of a raw message buffer. The constructor prepares the statement in a
 * transaction, reads the input and output metadata into `Slot` lists and sizes the row buffer.
 * `bind` only stores values; `execute`, `executeFindsRow` and `open` rebuild an input message
 * shaped by those values, so the server converts each one to its parameter's type. `fetch` and
 * row-returning executions fill the row, and the typed accessors read it at slot offsets after
 * checking the null indicator. `Impl` owns every interface handle and ends them quietly when it is
 * destroyed.
 */
#include <cstring>
#include <utility>

#include "data/firebird/status.h"
#include "platform/text.h"

namespace fb {

namespace {

using Firebird::IMessageMetadata;

// The longest text a VARCHAR parameter carries.
constexpr size_t kMaxVarchar = 32765;

// The SQL type without the "nullable" bit the older API kept in it.
unsigned BaseType(unsigned type) { return type & ~1u; }

// `memcpy` reads from any offset whatever its alignment; message offsets come from server
// metadata.
template <class T>
T Read(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The counterpart of `Read`: it copies the bytes of `value` to any offset of a message buffer.
template <class T>
void Write(unsigned char* at, const T& value) {
    std::memcpy(at, &value, sizeof value);
}

// Scaled integers become `Decimal`, for example `SQL_LONG` with scale -2 is `Decimal` while scale
// 0 is `Integer`. Types not listed, `SQL_BOOLEAN` among them, map to `Other`.
ColumnType TypeOf(unsigned type, int scale) {
    switch (type) {
        case SQL_TEXT:
        case SQL_VARYING: return ColumnType::Text;
        case SQL_SHORT: return scale < 0 ? ColumnType::Decimal : ColumnType::SmallInt;
        case SQL_LONG: return scale < 0 ? ColumnType::Decimal : ColumnType::Integer;
        case SQL_INT64: return scale < 0 ? ColumnType::Decimal : ColumnType::BigInt;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return ColumnType::Double;
        case SQL_TYPE_DATE: return ColumnType::Date;
        case SQL_TYPE_TIME: return ColumnType::Time;
        case SQL_TIMESTAMP: return ColumnType::Timestamp;
        case SQL_BLOB: return ColumnType::Blob;
        default: return ColumnType::Other;
    }
}

// Where one column or parameter sits in a message buffer.
struct Slot {
    // The base type, with the nullable bit already cleared by `BaseType`.
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    // Negative for exact decimals: -2 means two digits after the point.
    int scale = 0;
    // Byte offset of the value inside the message buffer.
    unsigned offset = 0;
    // Offset of the `ISC_SHORT` null indicator; a nonzero value there means null.
    unsigned nullOffset = 0;
};

// A null metadata pointer gives an empty list, so a statement without parameters or without output
// has no slots. The errors of the six calls for one slot are checked together after the last of
// them.
std::vector<Slot> SlotsOf(detail::Status& status, IMessageMetadata* meta) {
    std::vector<Slot> slots;
    if (!meta) return slots;
    const unsigned count = meta->getCount(status.get());
    status.check();
    for (unsigned i = 0; i < count; ++i) {
        Slot slot;
        slot.type = BaseType(meta->getType(status.get(), i));
        slot.subType = meta->getSubType(status.get(), i);
        slot.length = meta->getLength(status.get(), i);
        slot.scale = meta->getScale(status.get(), i);
        slot.offset = meta->getOffset(status.get(), i);
        slot.nullOffset = meta->getNullOffset(status.get(), i);
        status.check();
        slots.push_back(slot);
    }
    return slots;
}

// How a bound value travels: its own type, so the server converts it to
// the parameter's (text to a date, a decimal to another scale...). A null
// keeps the parameter's type.
struct Coercion {
    // The type, length and scale declared for one parameter in the message that is sent.
    unsigned type;
    unsigned length;
    int scale;
};

// Text "ABC" travels as `SQL_VARYING` of length 3, and empty text declares length 1 while its
// written prefix still says 0. `Decimal{12345,2}` travels as `SQL_INT64` with scale -2, so the
// server reads 123.45.
Coercion CoercionFor(const Value& value, const Slot& parameter) {
    struct Visitor {
        const Slot& p;
        Coercion operator()(std::monostate) const { return {p.type, p.length, p.scale}; }
        Coercion operator()(const std::string& s) const {
            return {SQL_VARYING, static_cast<unsigned>(s.empty() ? 1 : s.size()), 0};
        }
        Coercion operator()(int64_t) const { return {SQL_INT64, sizeof(int64_t), 0}; }
        Coercion operator()(const Decimal& d) const { return {SQL_INT64, sizeof(int64_t), -d.scale}; }
        Coercion operator()(double) const { return {SQL_DOUBLE, sizeof(double), 0}; }
        Coercion operator()(const Date&) const { return {SQL_TYPE_DATE, sizeof(ISC_DATE), 0}; }
        Coercion operator()(const Timestamp&) const { return {SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0}; }
        Coercion operator()(const BlobId&) const { return {SQL_BLOB, sizeof(ISC_QUAD), 0}; }
    };
    return std::visit(Visitor{parameter}, value);
}

// Writes at `at` in the layout that `CoercionFor` declared: VARCHAR is a 2-byte length followed by
// the bytes. A null writes nothing and leaves the zeroed buffer as it is.
void WriteValue(unsigned char* at, const Value& value) {
    struct Visitor {
        unsigned char* at;
        void operator()(std::monostate) const {}
        void operator()(const std::string& s) const {
            Write(at, static_cast<ISC_USHORT>(s.size()));
            std::memcpy(at + sizeof(ISC_USHORT), s.data(), s.size());
        }
        void operator()(int64_t v) const { Write(at, static_cast<ISC_INT64>(v)); }
        void operator()(const Decimal& d) const { Write(at, static_cast<ISC_INT64>(d.units)); }
        void operator()(double v) const { Write(at, v); }
        void operator()(const Date& d) const { Write(at, static_cast<ISC_DATE>(d.days)); }
        void operator()(const Timestamp& t) const {
            ISC_TIMESTAMP ts{static_cast<ISC_DATE>(t.days), static_cast<ISC_TIME>(t.time)};
            Write(at, ts);
        }
        void operator()(const BlobId& id) const { Write(at, detail::QuadOf(id)); }
    };
    std::visit(Visitor{at}, value);
}

// Statements whose parameters can only be compared with columns (a select's
// or a delete's conditions): no bound value of theirs is ever stored.
bool ComparesOnly(unsigned statementType) {
    // Only these statement kinds allow `matchesNothing` to skip the server.
    return statementType == isc_info_sql_stmt_select || statementType == isc_info_sql_stmt_select_for_upd ||
           statementType == isc_info_sql_stmt_delete;
}

// A text longer than the text parameter it is bound to can hold. Blanks at
// its end do not count: the server drops them without complaint.
bool WiderThan(const Value& value, const Slot& parameter) {
    // Only text bound to a CHAR or VARCHAR parameter is measured; every other case returns false.
    const auto* text = std::get_if<std::string>(&value);
    if (!text || (parameter.type != SQL_TEXT && parameter.type != SQL_VARYING)) return false;
    // "AB  " gives 1 + 1 = 2. Empty text and all-blank text both give 0.
    const size_t significant = text->find_last_not_of(' ') + 1;  // npos + 1 == 0: all blanks
    // Text is single-byte, so its byte count is compared directly with the declared length.
    return significant > parameter.length;
}

}  // namespace

struct Statement::Impl {
    std::string sql;  // as prepared, for the messages of its failures

    // A failed call on this statement: the failure names the operation and
    // the statement.
    void check(detail::Status& status, const char* operation) const {
        // Unlike `status.check()`, the thrown error carries the operation's name and this
        // statement's SQL.
        if (status.failed()) throw status.error().withStatement(platform::Latin1(operation), sql);
    }
    // Supplies the master for every `Status` and for the quiet closing calls.
    Library* lib = nullptr;
    Firebird::IStatement* statement = nullptr;
    // Kept so that `buildInput` can start a new metadata builder from it for each execution.
    IMessageMetadata* inputShape = nullptr;  // as the server described the parameters
    // Rebuilt on every execution, because the bound values' types can change between runs.
    IMessageMetadata* input = nullptr;       // as the bound values travel
    IMessageMetadata* output = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    unsigned type = 0;  // isc_info_sql_stmt_*
    std::vector<Slot> parameters;
    // One value per parameter. Each starts as null until it is bound.
    std::vector<Value> values;
    std::vector<unsigned char> inputBuffer;
    std::vector<Column> columns;
    std::vector<Slot> outputSlots;
    // The output message buffer, reused across fetches. Views returned by `text` point into it.
    std::vector<unsigned char> row;
    // True only after a successful fetch or a row-returning execution. `closeCursor` clears it.
    bool hasRow = false;

    // The cursor is closed before the statement is freed. The metadata references are released
    // last.
    ~Impl() {
        closeCursor();
        detail::EndQuietly(statement, lib, [](Firebird::IStatement& h, auto* status) { h.free(status); });
        detail::ReleaseQuietly(input);
        detail::ReleaseQuietly(inputShape);
        detail::ReleaseQuietly(output);
    }

    void closeCursor() noexcept {
        hasRow = false;
        // `EndQuietly` nulls the cursor, so a later `fetch` returns false.
        detail::EndQuietly(cursor, lib, [](Firebird::IResultSet& h, auto* status) { h.close(status); });
    }

    // Builds one `Column` per output slot. The negative scale becomes a positive digit count, and
    // the blob subtype is kept only for blobs.
    void describeColumns(detail::Status& status) {
        outputSlots = SlotsOf(status, output);
        for (unsigned i = 0; i < outputSlots.size(); ++i) {
            const Slot& slot = outputSlots[i];
            Column column;
            column.name = output->getAlias(status.get(), i);
            column.relation = output->getRelation(status.get(), i);
            column.nullable = output->isNullable(status.get(), i);
            status.check();
            column.type = TypeOf(slot.type, slot.scale);
            column.fixedChar = slot.type == SQL_TEXT;
            column.length = slot.length;
            column.scale = slot.scale < 0 ? -slot.scale : 0;
            column.blobSubType = slot.type == SQL_BLOB ? slot.subType : 0;
            columns.push_back(std::move(column));
        }
        // Without output metadata the row is empty. Otherwise it spans the whole message, null
        // indicators included, zero-filled.
        const unsigned length = output ? output->getMessageLength(status.get()) : 0;
        status.check();
        row.assign(length, 0);
    }

    // Lays the bound values out in a message of their own types.
    void buildInput(detail::Status& status) {
        // Drops the previous execution's input metadata before building the new one.
        detail::ReleaseQuietly(input);
        inputBuffer.clear();
        if (parameters.empty()) return;
        // `Owned` releases the builder even when a later check throws.
        detail::Owned<Firebird::IMetadataBuilder> builder(inputShape->getBuilder(status.get()));
        status.check();
        for (unsigned i = 0; i < parameters.size(); ++i) {
            // Only type, length and scale are overridden. The builder started from `inputShape`,
            // so the parameter count stays the server's.
            const Coercion c = CoercionFor(values[i], parameters[i]);
            builder->setType(status.get(), i, c.type);
            status.check();
            builder->setLength(status.get(), i, c.length);
            status.check();
            builder->setScale(status.get(), i, c.scale);
            status.check();
        }
        input = builder->getMetadata(status.get());
        status.check();
        const unsigned length = input->getMessageLength(status.get());
        status.check();
        inputBuffer.assign(length, 0);
        // Offsets are read from the new metadata, not from `parameters`, because the layout
        // follows the values' types.
        for (unsigned i = 0; i < parameters.size(); ++i) {
            const unsigned offset = input->getOffset(status.get(), i);
            const unsigned nullOffset = input->getNullOffset(status.get(), i);
            status.check();
            const bool null = IsNull(values[i]);
            // -1 marks a null and 0 a present value.
            Write(inputBuffer.data() + nullOffset, static_cast<ISC_SHORT>(null ? -1 : 0));
            WriteValue(inputBuffer.data() + offset, values[i]);
        }
    }

    // A compared value wider than its column equals none of the column's
    // values, so the statement can match no row. The server would refuse to
    // convert it instead ("string right truncation"): a code of 14
    // characters looked up in a column of 13 is simply not there.
    bool matchesNothing() const {
        // Only select and delete statements qualify. An insert or update with too-wide text still
        // reaches the server.
        if (!ComparesOnly(type)) return false;
        for (size_t i = 0; i < parameters.size(); ++i)
            if (WiderThan(values[i], parameters[i])) return true;
        return false;
    }

    // The column index is validated before the current row is checked. Each accessor goes through
    // here, directly or via `data`, before it reads `outputSlots[col]`.
    const Slot& slotFor(size_t col) const {
        if (col >= outputSlots.size())
            throw Error("Firebird: coluna " + std::to_string(col) + " inexistente (a consulta tem " +
                        std::to_string(outputSlots.size()) + ")");
        if (!hasRow) throw Error("Firebird: nenhuma linha atual para ler a coluna " + columns[col].name);
        return outputSlots[col];
    }

    bool isNull(size_t col) const {
        const Slot& slot = slotFor(col);
        // Reads the null indicator only; the value bytes are not touched.
        return Read<ISC_SHORT>(row.data() + slot.nullOffset) != 0;
    }

    // The column's data, or null when the value is null.
    const unsigned char* data(size_t col) const {
        const Slot& slot = slotFor(col);
        // A nonzero null indicator returns null, so callers see null rather than the stale bytes
        // of a previous row.
        if (Read<ISC_SHORT>(row.data() + slot.nullOffset) != 0) return nullptr;
        return row.data() + slot.offset;
    }

    static void requireActive(const Transaction& tx) {
        if (!tx.active()) throw Error(platform::Latin1("Firebird: a transação já terminou"));
    }

    // Because it never returns, the accessors' `switch` defaults may end without a return value.
    [[noreturn]] void wrongType(size_t col, const char* wanted) const {
        throw Error(platform::Latin1("Firebird: a coluna ") + columns[col].name + platform::Latin1(" não é ") +
                    platform::Latin1(wanted));
    }
};

// The statement is prepared in the attachment's dialect. `PREPARE_PREFETCH_METADATA` asks for the
// metadata together with the prepare.
Statement::Statement(Transaction& tx, const std::string& sql) : impl_(std::make_unique<Impl>()), tx_(&tx) {
    Impl::requireActive(tx);
    Attachment& att = tx.attachment();
    impl_->lib = &att.library();
    impl_->sql = sql;
    detail::Status status(impl_->lib->master());
    impl_->statement = att.handle()->prepare(status.get(), tx.handle(), static_cast<unsigned>(sql.size()),
                                             sql.data(), static_cast<unsigned>(att.dialect()),
                                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    // A failed prepare throws with "preparar" and the SQL. The calls after it use plain
    // `status.check()`.
    impl_->check(status, "preparar");
    impl_->type = impl_->statement->getType(status.get());
    status.check();
    impl_->inputShape = impl_->statement->getInputMetadata(status.get());
    status.check();
    impl_->output = impl_->statement->getOutputMetadata(status.get());
    status.check();
    impl_->parameters = SlotsOf(status, impl_->inputShape);
    // Executing without any binding therefore sends every parameter as null.
    impl_->values.assign(impl_->parameters.size(), Value{});
    impl_->describeColumns(status);
}

// The moved-from statement keeps a null `impl_` and a null transaction, so only destruction or
// assignment fits it afterwards.
Statement::Statement(Statement&& other) noexcept
    : impl_(std::move(other.impl_)), tx_(std::exchange(other.tx_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The replaced `Impl` is destroyed here, ending its cursor and statement handles.
        impl_ = std::move(other.impl_);
        tx_ = std::exchange(other.tx_, nullptr);
    }
    return *this;
}

Statement::~Statement() = default;

const std::vector<Column>& Statement::columns() const { return impl_->columns; }

// The cursor belongs to the old transaction and is closed. Whether the new transaction is active
// is checked only when the statement runs.
void Statement::setTransaction(Transaction& tx) {
    impl_->closeCursor();
    tx_ = &tx;
}

const std::string& Statement::sql() const { return impl_->sql; }

size_t Statement::parameterCount() const { return impl_->parameters.size(); }

// Describes the parameters from the server's shape. Name, relation and nullability are left at
// their defaults.
std::vector<Column> Statement::parameters() const {
    std::vector<Column> described;
    for (const Slot& slot : impl_->parameters) {
        Column column;
        column.type = TypeOf(slot.type, slot.scale);
        column.fixedChar = slot.type == SQL_TEXT;
        column.length = slot.length;
        column.scale = slot.scale < 0 ? -slot.scale : 0;
        column.blobSubType = slot.type == SQL_BLOB ? slot.subType : 0;
        described.push_back(column);
    }
    return described;
}

// A text bound to a BLOB parameter is written at once as a new blob in the current transaction,
// and its `BlobId` is stored. Other mismatches, such as a double bound to a date, are left to the
// server's conversion at execution.
void Statement::bind(size_t index, const Value& value) {
    if (index >= impl_->parameters.size())
        throw Error(platform::Latin1("Firebird: parâmetro ") + std::to_string(index) + " inexistente (a ordem tem " +
                    std::to_string(impl_->parameters.size()) + ")");
    if (impl_->parameters[index].type == SQL_BLOB) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            impl_->values[index] = WriteTextBlob(*tx_, *text);
            return;
        }
        // Apart from text, a blob parameter accepts only null or an existing `BlobId`.
        if (!IsNull(value) && !std::holds_alternative<BlobId>(value))
            throw Error(platform::Latin1("Firebird: o parâmetro ") + std::to_string(index) +
                        platform::Latin1(" é um blob e só aceita texto"));
    } else if (const auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxVarchar) {
        // Longer text travels only as a blob; the length prefix could not hold it.
        throw Error(platform::Latin1("Firebird: texto de ") + std::to_string(text->size()) +
                    platform::Latin1(" bytes longo demais para o parâmetro ") + std::to_string(index));
    }
    impl_->values[index] = value;
}

void Statement::bindAll(const std::vector<Value>& values) {
    // The counts must match exactly. If a `bind` fails partway, the values before it remain bound.
    if (values.size() != impl_->parameters.size())
        throw Error(platform::Latin1("Firebird: a ordem tem ") + std::to_string(impl_->parameters.size()) +
                    platform::Latin1(" parâmetros e foram dados ") + std::to_string(values.size()));
    for (size_t i = 0; i < values.size(); ++i) bind(i, values[i]);
}

// Returns the server's affected-record count, or 0 without contacting the server when
// `matchesNothing` holds. Any open cursor is closed first, since the row buffer is reused.
uint64_t Statement::execute() {
    impl_->closeCursor();
    impl_->requireActive(*tx_);
    if (impl_->matchesNothing()) return 0;
    detail::Status status(impl_->lib->master());
    impl_->buildInput(status);
    // Statements that give back one row (EXECUTE PROCEDURE, RETURNING) leave
    // it readable through the accessors.
    const bool returnsRow = !impl_->outputSlots.empty();
    // When output columns exist, the single returned row lands in `row`. A null input buffer is
    // passed when there are no parameters.
    impl_->statement->execute(status.get(), tx_->handle(), impl_->input,
                              impl_->inputBuffer.empty() ? nullptr : impl_->inputBuffer.data(),
                              returnsRow ? impl_->output : nullptr, returnsRow ? impl_->row.data() : nullptr);
    impl_->check(status, "executar");
    impl_->hasRow = returnsRow;
    const ISC_UINT64 changed = impl_->statement->getAffectedRecords(status.get());
    status.check();
    return changed;
}

// Without output columns, this reports whether any record was affected. With them, it reports
// whether the first output column is non-null, so a returned key of null counts as not found.
bool Statement::executeFindsRow() {
    if (impl_->outputSlots.empty()) return execute() > 0;
    impl_->closeCursor();
    impl_->requireActive(*tx_);
    detail::Status status(impl_->lib->master());
    impl_->buildInput(status);
    impl_->statement->execute(status.get(), tx_->handle(), impl_->input,
                              impl_->inputBuffer.empty() ? nullptr : impl_->inputBuffer.data(), impl_->output,
                              impl_->row.data());
    impl_->check(status, "executar");
    impl_->hasRow = true;
    // `isNull(0)` needs `hasRow`, which is set just above.
    return !impl_->isNull(0);
}

// Opens a cursor that delivers rows in the output shape. When `matchesNothing` holds, the cursor
// stays null and the first `fetch` returns false.
void Statement::open() {
    impl_->closeCursor();
    impl_->requireActive(*tx_);
    if (impl_->matchesNothing()) return;  // no cursor: the first fetch ends
    detail::Status status(impl_->lib->master());
    impl_->buildInput(status);
    impl_->cursor = impl_->statement->openCursor(status.get(), tx_->handle(), impl_->input,
                                                 impl_->inputBuffer.empty() ? nullptr : impl_->inputBuffer.data(),
                                                 impl_->output, 0);
    impl_->check(status, "abrir");
}

bool Statement::fetch() {
    if (!impl_->cursor) return false;
    detail::Status status(impl_->lib->master());
    // Cleared before the call, so a fetch that throws leaves no readable stale row.
    impl_->hasRow = false;
    const int result = impl_->cursor->fetchNext(status.get(), impl_->row.data());
    impl_->check(status, "ler");
    // Any result other than OK, such as no more data, ends the cursor and makes later fetches
    // return false.
    if (result == Firebird::IStatus::RESULT_OK) {
        impl_->hasRow = true;
        return true;
    }
    impl_->closeCursor();
    return false;
}

void Statement::closeCursor() { impl_->closeCursor(); }

bool Statement::isNull(size_t col) const { return impl_->isNull(col); }

std::string_view Statement::text(size_t col) const {
    // `data` validates `col` and the current row before `outputSlots[col]` is indexed.
    const unsigned char* at = impl_->data(col);
    const Slot& slot = impl_->outputSlots[col];
    if (slot.type != SQL_TEXT && slot.type != SQL_VARYING) impl_->wrongType(col, "texto");
    // Null gives an empty view, just as empty text does; `isNull` tells them apart.
    if (!at) return {};
    // CHAR values come back at their full declared length, trailing blanks included. Views stay
    // valid only until the row buffer is next overwritten.
    if (slot.type == SQL_TEXT) return {reinterpret_cast<const char*>(at), slot.length};
    const auto length = Read<ISC_USHORT>(at);
    return {reinterpret_cast<const char*>(at + sizeof(ISC_USHORT)), length};
}

int64_t Statement::integer(size_t col) const {
    const unsigned char* at = impl_->data(col);
    // Null reads as 0. The scale is ignored, so NUMERIC(9,2) 123.45 returns 12345.
    switch (impl_->outputSlots[col].type) {
        case SQL_SHORT: return at ? Read<ISC_SHORT>(at) : 0;
        case SQL_LONG: return at ? Read<ISC_LONG>(at) : 0;
        case SQL_INT64: return at ? Read<ISC_INT64>(at) : 0;
        default: impl_->wrongType(col, "um inteiro");
    }
}

Decimal Statement::decimal(size_t col) const {
    // Non-integer column types throw inside `integer`. A null gives `Decimal{0, scale}`.
    const int64_t units = integer(col);
    const int scale = impl_->outputSlots[col].scale;
    // Units 12345 with slot scale -2 become `Decimal{12345, 2}`.
    return Decimal{units, scale < 0 ? -scale : 0};
}

double Statement::real(size_t col) const {
    const unsigned char* at = impl_->data(col);
    const Slot& slot = impl_->outputSlots[col];
    switch (slot.type) {
        // Null reads as 0.0, and a float is widened to double.
        case SQL_FLOAT: return at ? Read<float>(at) : 0.0;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return at ? Read<double>(at) : 0.0;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const double units = static_cast<double>(integer(col));
            // Units 12345 with scale -2 give 12345 / 100 = 123.45.
            return slot.scale < 0 ? units / static_cast<double>(PowerOfTen(-slot.scale)) : units;
        }
        default: impl_->wrongType(col, "um número");
    }
}

Date Statement::date(size_t col) const {
    const unsigned char* at = impl_->data(col);
    switch (impl_->outputSlots[col].type) {
        // Null gives day 0, which is 1858-11-17.
        case SQL_TYPE_DATE: return Date{at ? Read<ISC_DATE>(at) : 0};
        // A timestamp column yields only its date part.
        case SQL_TIMESTAMP: return Date{at ? Read<ISC_TIMESTAMP>(at).timestamp_date : 0};
        default: impl_->wrongType(col, "uma data");
    }
}

uint32_t Statement::time(size_t col) const {
    const unsigned char* at = impl_->data(col);
    switch (impl_->outputSlots[col].type) {
        case SQL_TYPE_TIME: return at ? Read<ISC_TIME>(at) : 0;
        // A timestamp column yields only its time of day.
        case SQL_TIMESTAMP: return at ? Read<ISC_TIMESTAMP>(at).timestamp_time : 0;
        default: impl_->wrongType(col, "uma hora");
    }
}

Timestamp Statement::timestamp(size_t col) const {
    const unsigned char* at = impl_->data(col);
    switch (impl_->outputSlots[col].type) {
        case SQL_TIMESTAMP: {
            if (!at) return {};
            const auto ts = Read<ISC_TIMESTAMP>(at);
            return Timestamp{ts.timestamp_date, ts.timestamp_time};
        }
        // A date-only column becomes a timestamp at midnight.
        case SQL_TYPE_DATE: return Timestamp{at ? Read<ISC_DATE>(at) : 0, 0};
        default: impl_->wrongType(col, "uma data e hora");
    }
}

BlobId Statement::blob(size_t col) const {
    const unsigned char* at = impl_->data(col);
    if (impl_->outputSlots[col].type != SQL_BLOB) impl_->wrongType(col, "um blob");
    // A null gives the empty `BlobId` {0,0}.
    if (!at) return {};
    return detail::BlobIdOf(Read<ISC_QUAD>(at));
}

Value Statement::value(size_t col) const {
    // Null is checked first, so every branch below reads a present value.
    if (impl_->isNull(col)) return Value{};
    const Slot& slot = impl_->outputSlots[col];
    switch (impl_->columns[col].type) {
        case ColumnType::Text: return std::string(text(col));
        case ColumnType::SmallInt:
        case ColumnType::Integer:
        case ColumnType::BigInt: return integer(col);
        case ColumnType::Decimal: return decimal(col);
        case ColumnType::Double: return real(col);
        case ColumnType::Date: return date(col);
        case ColumnType::Time: return Timestamp{0, time(col)};  // a time of day alone: day 0
        case ColumnType::Timestamp: return timestamp(col);
        case ColumnType::Blob: return blob(col);
        case ColumnType::Other: break;
    }
    // Booleans are not in `ColumnType`; they come back as the integers 0 or 1.
    if (slot.type == SQL_BOOLEAN) return static_cast<int64_t>(Read<FB_BOOLEAN>(impl_->data(col)) ? 1 : 0);
    impl_->wrongType(col, "de um tipo conhecido");
}

}  // namespace fb
