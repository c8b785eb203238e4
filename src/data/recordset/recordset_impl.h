#pragma once
// Inside of the cached record set, shared by its source files: the packed
// rows, the change log, the row being edited and the field conversions.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/recordset/recordset.h"
#include "data/recordset/row_store.h"

namespace data {

// A value converted to the form a field keeps: String and Memo text as
// std::string (a memo not yet read as its BlobId), SmallInt and Integer as
// int64_t, Decimal as fb::Decimal at the field's scale, Float as double, Date
// as fb::Date, DateTime as fb::Timestamp. Throws platform::EConvertError when
// the value cannot become the field's type.
fb::Value ToFieldValue(const FieldDef& field, const fb::Value& value);
// The same for a text typed by a user ("" and an untouched date mask give null).
fb::Value TextToFieldValue(const FieldDef& field, const std::string& text);

// Puts a value already in the field's form into a row being packed; a text
// is held by reference until the row is built.
void EncodeValue(RowBuilder& builder, const FieldDef& field, size_t column, const fb::Value& value);

enum class ChangeKind { Insert, Update, Delete };

// One entry of the change log. Rows are referred to by the address of their
// block, which stays put while the row moves in the cache.
// How the server answered a change it did not take on the last apply.
enum class Refusal {
    None,      // taken, not sent yet, or refused for now (a row another workstation holds)
    Lasting,   // sending it again cannot succeed: the row gone, a check or trigger refusal
    KeyTaken,  // an insert whose key another workstation stored meanwhile
};

struct PendingChange {
    PendingChange(ChangeKind k, const std::byte* row, PackedRow firstRead)
        : kind(k), current(row), original(std::move(firstRead)) {}

    ChangeKind kind;
    const std::byte* current = nullptr;  // Insert, Update: the row as it is now (owned by the cache)
    PackedRow original;                  // Update, Delete: the row as first read
    // Sent in a transaction whose commit broke off with the connection: the
    // server may hold it or not. What was sent, to look for it there.
    bool unsure = false;
    ChangeKind sentKind = ChangeKind::Insert;
    PackedRow sent;  // the row as sent (Insert, Update)
    Refusal refusal = Refusal::None;
};

// How a field is read from its select column while loading.
enum class ColumnReader { Text, Integer, DecimalSame, DecimalRescale, Float, Date, Timestamp, Blob, Generic };

struct ColumnPlan {
    size_t column = 0;
    ColumnReader reader = ColumnReader::Generic;
};

// What the last read of every row leaves to tell, at the next refresh,
// which rows may have changed since: every row written by a transaction
// numbered below `bound` was already committed when that read's snapshot
// began, so the read saw it as it still is.
struct ReadMark {
    bool valid = false;
    uint64_t bound = 0;
    uint64_t attachment = 0;  // the connection's attachment number at the read
    std::string sql;          // the select and its values that were read
    std::vector<fb::Value> params;
};

// The rows a refresh leaves, in order: each taken from the cache or from
// the rows the refresh read.
struct RowSource {
    bool read = false;
    size_t index = 0;
};

struct RecordSet::Impl {
    Impl(RecordSet& owner, std::vector<FieldDef> declaredFields);

    RecordSet& self;
    std::vector<FieldDef> declared;  // as the record set was built
    std::vector<FieldDef> fields;    // in force: declared, or taken from the select
    std::unique_ptr<RowLayout> layout;
    std::vector<ColumnPlan> plan;
    // Where changes go: the table the fields come from, the fields of that
    // table and their column names.
    std::string updateTable;
    std::vector<bool> inUpdateTable;
    std::vector<std::string> columnNames;

    std::vector<PackedRow> rows;  // in order; while inserting, one empty slot at cur
    std::vector<PendingChange> changes;
    std::vector<fb::Value> buffer;  // the row being edited or inserted
    DataSetState state = DataSetState::Inactive;
    long cur = -1;
    bool eof = true, bof = true, modified = false;
    std::string indexFieldNames;
    std::vector<size_t> indexFields;
    std::unordered_map<uint64_t, std::string> blobTexts;  // memo texts read so far, by blob id
    std::vector<DataLink*> links;
    std::vector<std::string> applyErrors;
    Connection* connection = nullptr;  // held while open

    // Opens with the rows `load` puts in `rows` (fields set up by it).
    void openWith(const std::function<void(Impl&)>& load);

    bool editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }
    void checkActive() const;
    void checkEditing() const;
    void fire(const Event& event);
    void notify(void (DataLink::*what)());
    size_t fieldIndex(std::string_view name) const;  // EDatabaseError when missing

    // Loading (recordset_load.cpp).
    void setupFields(const std::vector<fb::Column>& columns);
    void planColumns(const std::vector<fb::Column>& columns);
    std::vector<PackedRow> fetchRows();  // through the connection, watched
    std::vector<PackedRow> fetchRows(fb::Attachment& attachment);
    PackedRow buildRow(const fb::Statement& statement, RowBuilder& builder, std::vector<fb::Value>& converted) const;
    void resolveIndexFields();

    // Refreshing only what changed (recordset_refresh.cpp).
    ReadMark mark;
    RefreshKind lastRead = RefreshKind::Full;
    std::vector<std::pair<size_t, bool>> readOrder;  // changesReadable's order at the mark
    // Rows posted since the last read whose place in that order the post
    // changed (their blocks): a post leaves a row where it was typed unless
    // the record set has index fields, so their place is found again when
    // they come back from the server.
    std::unordered_set<const std::byte*> posted;
    // The fields of the select's order (the index fields first, then its
    // ORDER BY), false for descending; empty when the order of its rows is
    // not known here or cannot be reproduced.
    bool changesReadable(std::vector<std::pair<size_t, bool>>* order = nullptr) const;
    // Inside the read's transaction: remembers the bound of what it read.
    void markRead(fb::Transaction& tx, size_t rowCount);
    std::string keyOf(const std::byte* row) const;
    // Reads the rows changed since the mark and merges them with the cache
    // into `sources`; false when it cannot be sure (the caller reads every
    // row instead).
    bool readChanges(fb::Attachment& attachment, std::vector<PackedRow>& read, std::vector<RowSource>& sources);

    // Values.
    fb::Value cell(const std::byte* row, size_t field) const;  // a memo as BlobId or its written text
    fb::Value currentCell(size_t field) const;                  // the edited row or the current row
    std::vector<fb::Value> unpack(const std::byte* row) const;
    PackedRow pack(const std::vector<fb::Value>& values) const;
    const std::string& memoText(fb::BlobId id, size_t field, fb::Transaction* tx = nullptr);
    std::string readMemo(fb::Transaction& tx, fb::BlobId id, size_t field);
    const std::byte* rowHoldingMemo(size_t field, fb::BlobId id) const;  // a pending change's original first
    fb::Value resolved(const fb::Value& stored, size_t field, fb::Transaction* tx = nullptr);  // memo read
    std::string textOf(const fb::Value& stored, size_t field);
    std::string displayOf(const fb::Value& stored, size_t field);
    void write(size_t field, fb::Value value);

    // Order.
    int compareCells(const std::byte* a, const std::byte* b, size_t field);
    int compareRows(const std::byte* a, const std::byte* b);
    void sortRows();
    void sortRows(std::vector<PackedRow>& batch);  // rows not in the cache yet
    // The values that tell a row apart: its key fields, or without a key
    // every field but memos.
    std::vector<fb::Value> identityOf(const std::byte* row) const;
    long placeRow(long index);

    // Moves and changes.
    void scrollTo(long index);
    void insertRow(bool append);
    void storeRow();
    void eraseChange(size_t index);
    void dropCache();

    // Apply (recordset_apply.cpp).
    std::vector<size_t> nonMemoFields() const;  // every column of the update table but memos
    std::vector<size_t> keyFields() const;      // the key columns, or without them every column but memos
    std::vector<size_t> whereFields() const;
    std::string whereClause(const std::byte* row, const std::vector<size_t>& compared, std::vector<fb::Value>& params,
                            fb::Transaction& tx);
    std::vector<size_t> changedFields(const std::byte* now, const std::byte* before, fb::Transaction& tx);
    bool sendChange(fb::Transaction& tx, const PendingChange& change, std::string& error);
    bool sentIsStored(fb::Transaction& tx, const PendingChange& change);
    std::string memoOnServer(fb::Transaction& tx, const std::byte* row, size_t field);  // "" when the row is gone
    void resolveUnsure(fb::Transaction& tx, std::vector<char>& done);
    void markUnsure(const std::vector<char>& sent);
    void settle(const std::vector<char>& succeeded);
};

}  // namespace data
