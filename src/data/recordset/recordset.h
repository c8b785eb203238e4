#pragma once
// The cached record set: a copy of the result of one select on one
// connection, with a change log that reaches the server only when told to
// apply it. States, operations, events and their order, error texts, apply
// and refresh follow the behaviour the suite's programs rely on; see the
// comments of each member.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/firebird/client.h"
#include "data/firebird/values.h"
#include "data/recordset/connection.h"

namespace data {

enum class FieldType { String, SmallInt, Integer, Decimal, Float, Date, DateTime, Memo };

// A declared field: belongs to the record set, not to its select.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;               // characters for String
    int scale = 0;              // digits after the point for Decimal
    bool required = false;      // refuses a post while empty
    bool key = false;           // identifies the row in key-only updates
    std::string displayFormat;  // "0.00": what a bound control shows outside editing
    std::string editMask;       // "!99/99/00;1;_": how a date is typed
};

enum class UpdateMode { KeyOnly, AllColumns };
// How a record set read its rows the last time: every row, or only the
// rows changed since its previous read, merged with those it kept.
enum class RefreshKind { Full, Changes };
enum class DataSetState { Inactive, Browse, Edit, Insert };

// The SQL part (SQLDS_*): the select text and the connection it runs on.
struct SqlPart {
    SqlPart() = default;
    SqlPart(std::string partName, Connection* conn, std::string select)
        : name(std::move(partName)), connection(conn), commandText(std::move(select)) {}

    std::string name;
    Connection* connection = nullptr;
    std::string commandText;
    // Values for the select's "?" placeholders, bound at every open and
    // refresh: typed or stored text never becomes part of the statement.
    std::vector<fb::Value> params;
};

// The provider (DSP_*): how changes go back to the server.
struct Provider {
    std::string name;
    UpdateMode updateMode = UpdateMode::KeyOnly;
};

// What a bound control hears from its record set.
class DataLink {
public:
    virtual ~DataLink() = default;
    virtual void activeChanged() {}   // opened or closed
    virtual void dataSetChanged() {}  // rows replaced, added or removed; or moved
    virtual void recordChanged() {}   // a value of the current row changed
    virtual void stateChanged() {}    // browse / edit / insert
    virtual void updateData() {}      // write unsaved text into the field now
};

class RecordSet;

// A handle on one field of the current row.
class Field {
public:
    Field(RecordSet* rs, size_t index) : rs_(rs), index_(index) {}
    const FieldDef& def() const;
    const std::string& name() const { return def().name; }
    size_t index() const { return index_; }

    bool isNull() const;
    // Null reads as "". Decimals and floats use the regional decimal
    // separator; dates "dd/mm/yyyy" with the regional date separator.
    std::string asString() const;
    // Null reads as 0; text must be a whole decimal number (EConvertError
    // otherwise); decimals and floats round half to even.
    int64_t asInteger() const;
    double asFloat() const;  // null reads as 0
    fb::Value value() const;
    // What a bound control shows outside editing (display format applied).
    std::string displayText() const;
    // What a bound control shows while editing: a date field with an edit
    // mask as the mask lays it out ("!99/99/00" gives "dd/mm/yy"), any other
    // field as asString().
    std::string editText() const;

    // Writing is allowed only in the edit and insert states; it marks the
    // row as modified. The text is converted to the field's type; the empty
    // text stores null.
    void setAsString(const std::string& text);
    void setValue(const fb::Value& value);
    void setAsDateTime(fb::Timestamp when);  // a date field keeps the date part
    void clear();

private:
    RecordSet* rs_;
    size_t index_;
};

class RecordSet {
public:
    using Event = std::function<void(RecordSet&)>;
    using ErrorEvent = std::function<void(RecordSet&, const std::exception&)>;

    // An empty field list takes the fields from the select's columns (plain
    // queries). Declared fields are matched to the select's columns by name,
    // ignoring case; one the select does not deliver fails the open ("Field
    // 'COR' not found"). A decimal field keeps the scale of its column.
    // Changes go to the table the fields come from (the columns' relation).
    RecordSet(std::string name, SqlPart& sql, Provider& provider, std::vector<FieldDef> fields);
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    const std::string& name() const { return name_; }
    SqlPart& sqlPart() const { return *sql_; }
    Provider& provider() const { return *provider_; }
    // Replaces the select; takes effect at the next open.
    void setCommandText(const std::string& sql);
    // Replaces the select and its parameters (closing first) and opens.
    void reopen(const std::string& select, std::vector<fb::Value> params = {});
    // The same without the open, for record sets opened together.
    void setSelect(const std::string& select, std::vector<fb::Value> params = {});

    // Events, fired in the documented order.
    Event BeforeClose, BeforeInsert, AfterInsert, BeforeEdit, BeforePost, AfterPost,
        BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, AfterRefresh;
    ErrorEvent OnPostError;

    // Reading and moving. Every move first completes a pending change, then
    // fires BeforeScroll, moves and fires AfterScroll, also when the row stays
    // the same (first on the first row, moveTo the current row). next on the
    // last row and prior on the first row are no move: they only set eof /
    // bof and fire nothing; nor does any move on an empty record set.
    // Operations other than close, applyUpdates and field reads fail on a
    // closed record set ("Cannot perform this operation on a closed dataset").
    void open();   // loads every row; AfterScroll when there is a row
    // The same, with the rows already read elsewhere (several record sets
    // read together): `columns` as the select describes them, each row's
    // values in that order.
    void openWithRows(const std::vector<fb::Column>& columns, const std::vector<std::vector<fb::Value>>& rows);
    void close();  // BeforeClose, then drops the cache and every pending change
    bool active() const;
    DataSetState state() const;
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    // Rows a grid shows: the cached rows plus a new row being inserted (which
    // the cache holds only once posted).
    int displayRowCount() const;
    int recNo() const;           // 1-based position of the current row; 0 when empty
    void moveTo(int recNo);      // a move like next/prior (grids)
    // Exact match of the whole text form (asString), letter case significant.
    bool locate(std::string_view fieldName, std::string_view value);
    // Ascending by the named field ("A;B" for several), stable, nulls first,
    // texts in byte order. Rows posted later take their place; the order
    // lasts across refresh, close and open. The current row stays current.
    void setIndexFieldNames(const std::string& fieldName);
    const std::string& indexFieldNames() const;
    // By the first field of the order (EDatabaseError "No index currently
    // active" without one); the text is converted to that field's type.
    bool findKey(std::string_view value);       // exact; stays put when not found
    void findNearest(std::string_view value);   // first row not less; else the last row

    // Fields.
    size_t fieldCount() const;
    Field field(size_t index);
    Field fieldByName(std::string_view name);       // EDatabaseError when missing
    const FieldDef* findFieldDef(std::string_view name) const;
    const std::vector<FieldDef>& fieldDefs() const;
    // A cell of any row (1 to displayRowCount()), as a grid shows it
    // (display format applied).
    std::string displayTextAt(int recNo, size_t fieldIndex) const;
    // The value of a cell of any row, as the field keeps it (the edited
    // value on the row being changed; null outside the rows). A memo not yet
    // read comes as its blob id. Reaches the row directly, without a move.
    fb::Value valueAt(int recNo, size_t fieldIndex) const;
    // The row holds a change the server has not stored yet (sent while it
    // was out of reach, or refused for now).
    bool pendingAt(int recNo) const;

    // Changing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();  // delete
    bool modified() const;
    // Completes a pending change: bound controls write their text, then the
    // row is posted when modified and cancelled when not.
    void checkBrowseMode();

    // Sends the change log in one transaction; returns the failed changes.
    int applyUpdates(int maxErrors);
    // Applies with the given maximum error count, then refreshes: how record
    // sets send each post and delete to the server at once.
    void applyAndRefresh(int maxErrors);
    int changeCount() const;  // changes still pending
    // Why each change of the last applyUpdates failed, in the order sent
    // (the server's text, or "Record not found or changed by another user").
    const std::vector<std::string>& applyErrors() const;
    // The values of one field in the rows whose changes are still pending
    // (a refused insert or edit shows its new value, a refused delete the
    // value it had), in the order the changes were made.
    // refusedOnly: only the changes refused for good on the last apply.
    std::vector<std::string> pendingValues(std::string_view fieldName, bool refusedOnly = false) const;
    // The changes of the last applyUpdates the server refused for good: the
    // row gone or changed elsewhere, a key another workstation stored, a
    // check or trigger refusal. A row held by another transaction or a lost
    // connection is no refusal for good: those may pass on a later apply.
    int refusedChangeCount() const;
    // Gives each refused insert whose key was taken the value `freeValue`
    // returns for that field, to be sent again; how many were given one.
    int renewTakenKeys(std::string_view fieldName, const std::function<std::string()>& freeValue);
    // Drops the changes refused for good from the change log (their rows are
    // as the server holds them after the next refresh); how many.
    int dropRefusedChanges();
    // Completes a pending change, fails with "Must apply updates before
    // refreshing data" while changes are pending, then reads the rows again.
    // The current row stays current (found by its key fields), or, when it
    // is gone, the row at its old position; when another row (or none)
    // becomes current that is a move: BeforeScroll fires before the rows
    // change and AfterScroll after. AfterRefresh ends every refresh that
    // read the rows.
    //
    // A refresh asks the server only for the rows changed since the record
    // set last read them (by any workstation: inserted, updated, deleted)
    // when its select is a plain select of one table with key fields and a
    // known order, and the last read was through the same attachment; the
    // result is the one a read of every row gives. Otherwise, or when
    // anything is unsure, it reads every row.
    void refresh();
    RefreshKind lastRefreshKind() const;

    // Telling the user what the server did not store.
    // How every such message begins: "Não foi possível gravar no servidor as
    // alterações " + what + " " and the values of `field` in the rows still
    // pending, each in double quotes (what: "do componente", "dos
    // sinônimos", ...). refusedOnly: the rows of the changes refused for good
    // on the last apply.
    std::string notStoredMessage(const std::string& what, std::string_view field, bool refusedOnly = false) const;
    // The server's reasons for the changes the last apply did not store, as a
    // message's last lines ("\r\rErro: ..."); `raised` instead when not empty.
    std::string applyReasons(const std::string& raised = "") const;
    // After an apply: tells the changes the server refused for good (which
    // rows, its reasons: "... Elas foram descartadas.") and drops them, since
    // sent again they would be refused again and, pending, they would stop
    // every refresh. `notStored` begins the message (notStoredMessage's text
    // for the refused rows). False when nothing was refused for good.
    bool tellRefusedAndDrop(const std::string& notStored);
    // Before the record set drops what it has not stored (it is about to be
    // closed or reopened): sends it once more, since the server may answer
    // again, and tells the user what is still not stored ("... Elas foram
    // descartadas." with the reason). Raises nothing.
    void storeOrTellDropped(const std::string& what, std::string_view field);

    // Bound controls.
    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    // Memory the cache holds for its rows (benchmark).
    size_t cacheBytes() const;

    struct Impl;

private:
    friend class Field;
    std::string name_;
    SqlPart* sql_;
    Provider* provider_;
    std::unique_ptr<Impl> impl_;
};

// The data source (DS_*): what controls and grids bind to.
struct DataSource {
    std::string name;
    RecordSet* dataSet = nullptr;
};

}  // namespace data
