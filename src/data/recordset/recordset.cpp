// States, moves, changes and their events. The order of events here is what
// every record rule of the program relies on: a handler sees the record set
// exactly as the comments below describe it at that moment.
#include <algorithm>

#include "data/recordset/recordset_impl.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace data {

namespace {

// Error texts raised by the checks below; the header quotes the closed-dataset and no-index texts
// as the errors callers get.
const char* const kNotEditing = "Dataset not in edit or insert mode";
const char* const kEmptyDataSet = "Cannot perform this operation on an empty dataset";
const char* const kClosedDataSet = "Cannot perform this operation on a closed dataset";
const char* const kNoIndex = "No index currently active";

}  // namespace

// fields starts as a copy of the declared list; openWith copies declared into it again at each
// open, so fields taken from an earlier select do not carry over.
RecordSet::Impl::Impl(RecordSet& owner, std::vector<FieldDef> declaredFields)
    : self(owner), declared(std::move(declaredFields)), fields(declared) {}

void RecordSet::Impl::checkActive() const {
    if (state == DataSetState::Inactive) throw platform::EDatabaseError(kClosedDataSet);
}

void RecordSet::Impl::checkEditing() const {
    if (!editing()) throw platform::EDatabaseError(kNotEditing);
}

// An unset event is skipped, so handlers are optional everywhere.
void RecordSet::Impl::fire(const Event& event) {
    if (event) event(self);
}

// Each link is told from a copy of the list; a link removed by an earlier one during the loop is
// skipped by the find check, and a link added during the loop is not told this time.
void RecordSet::Impl::notify(void (DataLink::*what)()) {
    // A link may remove itself or others while it is told.
    const std::vector<DataLink*> snapshot = links;
    for (DataLink* link : snapshot)
        if (std::find(links.begin(), links.end(), link) != links.end()) (link->*what)();
}

// Linear search ignoring ASCII case; with two fields of the same name the first wins. Throws
// rather than returning a sentinel, unlike findFieldDef.
size_t RecordSet::Impl::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (platform::EqualsIgnoreAsciiCase(fields[i].name, name)) return i;
    throw platform::EDatabaseError("Field '" + std::string(name) + "' not found");
}

// BeforeScroll fires before the empty check, so on an empty set it fires alone. The index is
// clamped: with 5 rows, 7 becomes 4 and -3 becomes 0. eof is cleared and bof set only on row 0.
void RecordSet::Impl::scrollTo(long index) {
    fire(self.BeforeScroll);
    if (rows.empty()) return;
    cur = std::clamp(index, 0L, static_cast<long>(rows.size()) - 1);
    eof = false;
    bof = cur == 0;
    notify(&DataLink::dataSetChanged);
    fire(self.AfterScroll);
}

// shrink_to_fit gives the row storage back, so cacheBytes drops after a close; cur -1 with eof and
// bof both true is the empty state that every move checks.
void RecordSet::Impl::dropCache() {
    rows.clear();
    rows.shrink_to_fit();
    changes.clear();
    buffer.clear();
    blobTexts.clear();
    posted.clear();
    cur = -1;
    eof = bof = true;
    modified = false;
}

// ---------------------------------------------------------------------------

RecordSet::RecordSet(std::string name, SqlPart& sql, Provider& provider, std::vector<FieldDef> fields)
    : name_(std::move(name)), sql_(&sql), provider_(&provider), impl_(std::make_unique<Impl>(*this, std::move(fields))) {}

// Only the connection taken by openWith is released; no handler or link is told.
RecordSet::~RecordSet() {
    // Going away is no close: no BeforeClose, only the connection let go.
    if (impl_->connection) impl_->connection->release();
}

void RecordSet::setCommandText(const std::string& sql) { sql_->commandText = sql; }

// setSelect closes first, so BeforeClose fires and pending changes are dropped before the new text
// and values are stored.
void RecordSet::reopen(const std::string& select, std::vector<fb::Value> params) {
    setSelect(select, std::move(params));
    open();
}

void RecordSet::setSelect(const std::string& select, std::vector<fb::Value> params) {
    close();
    setCommandText(select);
    sql_->params = std::move(params);
}

bool RecordSet::active() const { return impl_->state != DataSetState::Inactive; }
DataSetState RecordSet::state() const { return impl_->state; }

// The rows come from the record set's own select through fetchRows; everything else is shared with
// openWithRows via openWith.
void RecordSet::open() { impl_->openWith([](Impl& d) { d.rows = d.fetchRows(); }); }

// plan maps each field to its column in `columns`, so declared fields may be fewer or in another
// order than the select's. Null values are skipped, leaving the cleared builder's cell null; a row
// shorter than a mapped column makes at() throw, which openWith undoes.
void RecordSet::openWithRows(const std::vector<fb::Column>& columns, const std::vector<std::vector<fb::Value>>& rows) {
    impl_->openWith([&](Impl& d) {
        d.setupFields(columns);
        d.mark.valid = false;
        RowBuilder builder(*d.layout);
        std::vector<fb::Value> converted(d.fields.size());
        for (const std::vector<fb::Value>& values : rows) {
            builder.clear();
            for (size_t f = 0; f < d.fields.size(); ++f) {
                const fb::Value& value = values.at(d.plan[f].column);
                if (fb::IsNull(value)) continue;
                converted[f] = ToFieldValue(d.fields[f], value);
                EncodeValue(builder, d.fields[f], f, converted[f]);
            }
            d.rows.push_back(builder.build());
        }
    });
}

// Opening an active set does nothing. The connection is acquired before loading and released again
// on any failure, with the cache, layout and undeclared fields undone, so the set stays Inactive.
// On success: Browse, sorted by the order field names, first row current, activeChanged, then
// AfterScroll without a BeforeScroll and only when there is a row.
void RecordSet::Impl::openWith(const std::function<void(Impl&)>& load) {
    Impl& d = *this;
    RecordSet& self = d.self;
    if (self.active()) return;
    Connection* connection = self.sql_->connection;
    if (!connection) throw platform::EDatabaseError(self.name_ + ": Missing SQLConnection property");
    connection->acquire();
    d.connection = connection;
    try {
        d.fields = d.declared;
        load(d);
        d.resolveIndexFields();
    } catch (...) {
        d.dropCache();
        d.layout.reset();
        if (d.declared.empty()) d.fields.clear();
        d.connection = nullptr;
        connection->release();
        throw;
    }
    d.state = DataSetState::Browse;
    d.sortRows();
    d.cur = d.rows.empty() ? -1 : 0;
    d.eof = d.rows.empty();
    d.bof = true;
    d.notify(&DataLink::activeChanged);
    if (!d.rows.empty()) d.fire(self.AfterScroll);
}

// The second active check covers a BeforeClose handler that closed the set itself. The connection
// is released after the state is Inactive, and activeChanged comes last so links see a closed set.
// Fields taken from the select are cleared; declared fields stay.
void RecordSet::close() {
    Impl& d = *impl_;
    if (!active()) return;
    d.fire(BeforeClose);
    if (!active()) return;  // a handler closed it already
    d.dropCache();
    d.mark.valid = false;
    d.state = DataSetState::Inactive;
    if (d.declared.empty()) d.fields.clear();
    d.layout.reset();
    d.plan.clear();
    Connection* connection = d.connection;
    d.connection = nullptr;
    if (connection) connection->release();
    d.notify(&DataLink::activeChanged);
}

// Moves ----------------------------------------------------------------------
//
// Every move first completes a pending change. Then BeforeScroll, the move
// and AfterScroll, also when the position stays (first on the first row, a
// grid clicking the current row). Two calls are no move and fire nothing:
// next on the last row only sets end-of-data and prior on the first row only
// sets beginning-of-data; neither does any move on an empty record set.

void RecordSet::first() {
    // checkBrowseMode may post or cancel a pending change, firing its events, before the empty
    // check.
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.rows.empty()) {
        d.eof = d.bof = true;
        return;
    }
    d.scrollTo(0);
}

void RecordSet::next() {
    // On the last row cur stays put and only eof is set, with no events.
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.rows.empty() || d.cur + 1 >= static_cast<long>(d.rows.size())) {
        d.eof = true;
        return;
    }
    d.scrollTo(d.cur + 1);
}

// On the first row cur stays put and only bof is set, with no events.
void RecordSet::prior() {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.rows.empty() || d.cur <= 0) {
        d.bof = true;
        return;
    }
    d.scrollTo(d.cur - 1);
}

// Like first: an empty set only sets eof and bof.
void RecordSet::last() {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.rows.empty()) {
        d.eof = d.bof = true;
        return;
    }
    d.scrollTo(static_cast<long>(d.rows.size()) - 1);
}

bool RecordSet::eof() const { return impl_->eof; }
bool RecordSet::bof() const { return impl_->bof; }

// An insert puts an empty placeholder into rows at once, so it is not counted: 5 rows plus one
// being inserted gives rows.size() 6 and 5 here.
int RecordSet::recordCount() const {
    const Impl& d = *impl_;
    const size_t inserting = d.state == DataSetState::Insert ? 1 : 0;
    return static_cast<int>(d.rows.size() - inserting);
}

int RecordSet::displayRowCount() const { return static_cast<int>(impl_->rows.size()); }

// cur is 0-based and -1 when empty: cur -1 gives 0, cur 2 gives 3.
int RecordSet::recNo() const { return impl_->cur < 0 ? 0 : static_cast<int>(impl_->cur + 1); }

// recNo 0 or below goes to the first row and one past the end to the last, through the clamp in
// scrollTo.
void RecordSet::moveTo(int recNo) {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.rows.empty()) return;
    d.scrollTo(static_cast<long>(recNo) - 1);
}

// Compares the text form of each cached cell in the current order, first match wins; any edit was
// completed by checkBrowseMode, so no buffer is involved. Not found moves nothing and fires
// nothing.
bool RecordSet::locate(std::string_view fieldName, std::string_view value) {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    const size_t field = d.fieldIndex(fieldName);
    for (size_t i = 0; i < d.rows.size(); ++i) {
        if (d.textOf(d.cell(d.rows[i].data(), field), field) == value) {
            d.scrollTo(static_cast<long>(i));
            return true;
        }
    }
    return false;
}

// Same names ignoring case are no change. On a closed set the names are only kept and resolved at
// the next open. On an open set bad names restore the previous order and rethrow with the rows
// untouched; a good order resorts and tells links without scroll events.
void RecordSet::setIndexFieldNames(const std::string& fieldNames) {
    Impl& d = *impl_;
    if (platform::EqualsIgnoreAsciiCase(fieldNames, d.indexFieldNames)) return;
    if (!active()) {
        d.indexFieldNames = fieldNames;
        d.indexFields.clear();
        return;
    }
    checkBrowseMode();
    const std::string previous = d.indexFieldNames;
    d.indexFieldNames = fieldNames;
    try {
        d.resolveIndexFields();
    } catch (...) {
        d.indexFieldNames = previous;
        d.resolveIndexFields();
        throw;
    }
    d.sortRows();
    d.notify(&DataLink::dataSetChanged);
}

const std::string& RecordSet::indexFieldNames() const { return impl_->indexFieldNames; }

namespace {

// Position of the first row whose first order column is not less than the
// value (rows are in that order).
size_t LowerBound(RecordSet::Impl& d, const PackedRow& key) {
    // Binary search on the first order field only. With first-field values 1,3,3,5: key 3 gives 1,
    // key 4 gives 3, key 6 gives 4 (rows.size()).
    const size_t field = d.indexFields.front();
    size_t lo = 0, hi = d.rows.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (d.compareCells(d.rows[mid].data(), key.data(), field) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// A packed row of nulls except the first order field, converted from the text, so compareCells
// compares it like a cached row.
PackedRow KeyRow(RecordSet::Impl& d, std::string_view value) {
    const size_t field = d.indexFields.front();
    std::vector<fb::Value> values(d.fields.size());
    values[field] = TextToFieldValue(d.fields[field], std::string(value));
    return d.pack(values);
}

}  // namespace

// Finds the first of a run of equal rows; a miss leaves the position and fires nothing.
bool RecordSet::findKey(std::string_view value) {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.indexFields.empty()) throw platform::EDatabaseError(kNoIndex);
    const PackedRow key = KeyRow(d, value);
    const size_t at = LowerBound(d, key);
    if (at == d.rows.size() || d.compareCells(d.rows[at].data(), key.data(), d.indexFields.front()) != 0)
        return false;
    d.scrollTo(static_cast<long>(at));
    return true;
}

// A key above every row gives rows.size() from LowerBound, which min turns into the last row.
void RecordSet::findNearest(std::string_view value) {
    Impl& d = *impl_;
    d.checkActive();
    checkBrowseMode();
    if (d.indexFields.empty()) throw platform::EDatabaseError(kNoIndex);
    if (d.rows.empty()) return;
    const PackedRow key = KeyRow(d, value);
    const size_t at = LowerBound(d, key);
    d.scrollTo(static_cast<long>(std::min(at, d.rows.size() - 1)));
}

// Fields ----------------------------------------------------------------------

size_t RecordSet::fieldCount() const { return impl_->fields.size(); }

// Field keeps only this pointer and the index, so a handle is meaningful only while the field list
// stays as it is.
Field RecordSet::field(size_t index) {
    if (index >= impl_->fields.size())
        throw platform::EDatabaseError("Field index out of range");
    return Field(this, index);
}

Field RecordSet::fieldByName(std::string_view name) { return Field(this, impl_->fieldIndex(name)); }

// Returns nullptr for a missing name instead of throwing like fieldByName.
const FieldDef* RecordSet::findFieldDef(std::string_view name) const {
    for (const FieldDef& f : impl_->fields)
        if (platform::EqualsIgnoreAsciiCase(f.name, name)) return &f;
    return nullptr;
}

const std::vector<FieldDef>& RecordSet::fieldDefs() const { return impl_->fields; }

// Out-of-range rows or fields give an empty text; the row being edited or inserted shows its
// buffer, not its stored cell.
std::string RecordSet::displayTextAt(int recNo, size_t fieldIndex) const {
    Impl& d = *impl_;
    const long index = static_cast<long>(recNo) - 1;
    if (index < 0 || index >= static_cast<long>(d.rows.size()) || fieldIndex >= d.fields.size()) return {};
    if (d.editing() && index == d.cur) return d.displayOf(d.buffer[fieldIndex], fieldIndex);
    return d.displayOf(d.cell(d.rows[static_cast<size_t>(index)].data(), fieldIndex), fieldIndex);
}

// An empty PackedRow (the placeholder of an unposted insert) has no change id and gives false; a
// nonzero id means the row has an entry in the change log.
bool RecordSet::pendingAt(int recNo) const {
    const Impl& d = *impl_;
    const long index = static_cast<long>(recNo) - 1;
    if (index < 0 || index >= static_cast<long>(d.rows.size()) || !d.rows[static_cast<size_t>(index)]) return false;
    return d.rows[static_cast<size_t>(index)].changeId() != 0;
}

// Same row rules as displayTextAt, returning the raw value; outside the rows a default Value.
fb::Value RecordSet::valueAt(int recNo, size_t fieldIndex) const {
    const Impl& d = *impl_;
    const long index = static_cast<long>(recNo) - 1;
    if (index < 0 || index >= static_cast<long>(d.rows.size()) || fieldIndex >= d.fields.size()) return {};
    if (d.editing() && index == d.cur) return d.buffer[fieldIndex];
    return d.cell(d.rows[static_cast<size_t>(index)].data(), fieldIndex);
}

// Changes ---------------------------------------------------------------------

void RecordSet::Impl::insertRow(bool append) {
    checkActive();
    self.checkBrowseMode();
    fire(self.BeforeInsert);
    fire(self.BeforeScroll);
    const long at = append || rows.empty() ? static_cast<long>(rows.size()) : std::max(cur, 0L);
    rows.insert(rows.begin() + at, PackedRow());
    cur = at;
    buffer.assign(fields.size(), fb::Value{});
    state = DataSetState::Insert;
    modified = false;
    eof = bof = false;
    notify(&DataLink::stateChanged);
    notify(&DataLink::dataSetChanged);
    fire(self.AfterInsert);
    fire(self.AfterScroll);
}

void RecordSet::insert() { impl_->insertRow(false); }
void RecordSet::append() { impl_->insertRow(true); }

// Editing an empty set becomes an insert. A BeforeEdit handler that started its own change or
// deleted the last row ends this call. The buffer is the current row unpacked; the cached row
// stays as read until post.
void RecordSet::edit() {
    Impl& d = *impl_;
    if (d.editing()) return;
    d.checkActive();
    if (recordCount() == 0) {
        insert();
        return;
    }
    checkBrowseMode();
    d.fire(BeforeEdit);
    if (d.editing() || d.rows.empty()) return;  // a handler started a change of its own
    d.buffer = d.unpack(d.rows[static_cast<size_t>(d.cur)].data());
    d.state = DataSetState::Edit;
    d.modified = false;
    d.notify(&DataLink::stateChanged);
}

// change ids are 1-based positions in changes. A new insert logs Insert with no original; the
// first edit of a row logs Update and moves the read row in as its original; an edit of a logged
// row only repoints its entry. With 2 entries, a new insert becomes entry 3 with id 3. Required
// fields are checked before anything changes.
void RecordSet::Impl::storeRow() {
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].required && fb::IsNull(buffer[f]))
            throw platform::EDatabaseError("Field '" + fields[f].name + "' must have a value");
    PackedRow block = pack(buffer);
    PackedRow& slot = rows[static_cast<size_t>(cur)];
    if (state == DataSetState::Insert) {
        changes.push_back(PendingChange{ChangeKind::Insert, block.data(), PackedRow()});
        block.setChangeId(static_cast<uint32_t>(changes.size()));
    } else if (const uint32_t id = slot.changeId(); id == 0) {
        changes.push_back(PendingChange{ChangeKind::Update, block.data(), std::move(slot)});
        block.setChangeId(static_cast<uint32_t>(changes.size()));
    } else {
        changes[id - 1].current = block.data();
        block.setChangeId(id);
    }
    slot = std::move(block);
}

// Controls write their text first, then BeforePost, which may cancel. moves is true for an insert,
// a row already posted since the mark was read, or any read-order field that changed; only such
// rows go into posted. On a storeRow failure OnPostError runs and the set stays in Edit or Insert.
// placeRow then gives the row its place in the order.
void RecordSet::post() {
    Impl& d = *impl_;
    d.checkEditing();
    d.notify(&DataLink::updateData);
    d.fire(BeforePost);
    if (!d.editing()) return;  // a BeforePost handler cancelled the change
    // Does the row change its place in the order the mark was read in?
    const std::byte* before = d.rows[static_cast<size_t>(d.cur)].data();
    bool moves = d.state == DataSetState::Insert || d.posted.count(before) > 0;
    for (const auto& [field, descending] : d.readOrder) moves = moves || d.cell(before, field) != d.buffer[field];
    try {
        d.storeRow();
    } catch (const std::exception& error) {
        if (OnPostError) OnPostError(*this, error);
        throw;
    }
    if (d.mark.valid && moves) d.posted.insert(d.rows[static_cast<size_t>(d.cur)].data());
    d.cur = d.placeRow(d.cur);
    d.state = DataSetState::Browse;
    d.modified = false;
    d.buffer.clear();
    d.notify(&DataLink::stateChanged);
    d.notify(&DataLink::dataSetChanged);
    d.fire(AfterPost);
}

// Cancelling an insert removes its placeholder, which counts as a move (BeforeScroll,
// AfterScroll). Inserted at index 4 of 5 rows, after the erase 4 rows remain and cur becomes
// min(4, 3) = 3. eof and bof end both true only when the set is empty.
void RecordSet::cancel() {
    Impl& d = *impl_;
    if (!d.editing()) return;
    const bool inserting = d.state == DataSetState::Insert;
    d.fire(BeforeCancel);
    if (inserting) d.fire(BeforeScroll);
    if (!d.editing()) return;  // a handler ended the change already
    if (inserting) {
        d.rows.erase(d.rows.begin() + d.cur);
        d.cur = d.rows.empty() ? -1 : std::min(d.cur, static_cast<long>(d.rows.size()) - 1);
    }
    d.buffer.clear();
    d.state = DataSetState::Browse;
    d.modified = false;
    d.eof = d.bof = d.rows.empty();
    d.notify(&DataLink::stateChanged);
    d.notify(&DataLink::dataSetChanged);
    d.fire(AfterCancel);
    if (inserting) d.fire(AfterScroll);
}

// Later entries are renumbered so each row's id stays its entry's position plus one: erasing the
// first of ids 1,2,3 makes the others 1 and 2.
void RecordSet::Impl::eraseChange(size_t index) {
    changes.erase(changes.begin() + static_cast<long>(index));
    for (size_t i = index; i < changes.size(); ++i)
        SetBlockChangeId(changes[i].current, static_cast<uint32_t>(i + 1));
}

// Deleting during an insert is a cancel. An unlogged row logs Delete with its block as original;
// an insert not marked unsure is only erased from the log; any other logged change becomes a
// Delete. A delete during an edit drops the edit, so only then stateChanged is sent.
void RecordSet::remove() {
    Impl& d = *impl_;
    if (d.state == DataSetState::Insert) {
        cancel();
        return;
    }
    d.checkActive();
    if (recordCount() == 0) throw platform::EDatabaseError(kEmptyDataSet);
    d.fire(BeforeDelete);
    d.fire(BeforeScroll);
    if (d.rows.empty() || d.cur < 0) return;
    const bool wasEditing = d.editing();
    PackedRow block = std::move(d.rows[static_cast<size_t>(d.cur)]);
    d.rows.erase(d.rows.begin() + d.cur);
    if (const uint32_t id = block.changeId(); id == 0) {
        d.changes.push_back(PendingChange{ChangeKind::Delete, nullptr, std::move(block)});
    } else if (d.changes[id - 1].kind == ChangeKind::Insert && !d.changes[id - 1].unsure) {
        d.eraseChange(id - 1);  // never reached the server: nothing to send
    } else {
        d.changes[id - 1].kind = ChangeKind::Delete;
        d.changes[id - 1].current = nullptr;
    }
    d.cur = d.rows.empty() ? -1 : std::min(d.cur, static_cast<long>(d.rows.size()) - 1);
    d.buffer.clear();
    d.state = DataSetState::Browse;
    d.modified = false;
    d.eof = d.bof = d.rows.empty();
    if (wasEditing) d.notify(&DataLink::stateChanged);
    d.notify(&DataLink::dataSetChanged);
    d.fire(AfterDelete);
    d.fire(AfterScroll);
}

bool RecordSet::modified() const { return impl_->modified; }

// updateData may itself end the change, hence the second editing check; modified decides between
// post and cancel.
void RecordSet::checkBrowseMode() {
    Impl& d = *impl_;
    d.checkActive();
    if (!d.editing()) return;
    d.notify(&DataLink::updateData);
    if (!d.editing()) return;
    if (d.modified) {
        post();
    } else {
        cancel();
    }
}

int RecordSet::changeCount() const { return static_cast<int>(impl_->changes.size()); }

const std::vector<std::string>& RecordSet::applyErrors() const { return impl_->applyErrors; }

// Links and memory ---------------------------------------------------------------

void RecordSet::addLink(DataLink* link) {
    // Null and duplicate links are ignored, so each link is told once.
    if (link && std::find(impl_->links.begin(), impl_->links.end(), link) == impl_->links.end())
        impl_->links.push_back(link);
}

void RecordSet::removeLink(DataLink* link) {
    auto& links = impl_->links;
    links.erase(std::remove(links.begin(), links.end(), link), links.end());
}

// An estimate: vector capacities plus each row's and original's allocation, and for each memo text
// its key, string object, capacity and a fixed 16 bytes.
size_t RecordSet::cacheBytes() const {
    const Impl& d = *impl_;
    size_t bytes = d.rows.capacity() * sizeof(PackedRow);
    for (const PackedRow& row : d.rows) bytes += row.allocatedBytes();
    bytes += d.changes.capacity() * sizeof(PendingChange);
    for (const PendingChange& change : d.changes) bytes += change.original.allocatedBytes();
    for (const auto& [id, text] : d.blobTexts) bytes += sizeof(id) + sizeof(text) + text.capacity() + 16;
    return bytes;
}

}  // namespace data
