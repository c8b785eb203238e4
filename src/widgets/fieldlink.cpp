/*
 * FieldLink turns the notifications of its ControlLink into calls of onDataChange and
 * onEditingChange, and tracks text the user typed but that is not yet written: modified_ marks it,
 * baseline_ holds the field's text when typing began, and updating_ is set while onUpdateData
 * writes it. modified() opens that state, updateRecord() closes it by writing, and reset() and
 * dataChanged() close it by dropping the text and re-showing the field. When the record set asks
 * for the data, link_.onUpdateData routes the request to updateRecord.
 */
#include "widgets/fieldlink.h"

#include "platform/text.h"

namespace widgets {

FieldLink::FieldLink() {
    // The cached editing_ is brought up to date without firing onEditingChange, so the next state
    // change compares with the new state, and typed text is dropped.
    link_.onActiveChanged = [this] {
        editing_ = link_.editing();
        dataChanged(false);
    };
    link_.onDataSetChanged = [this] { dataChanged(false); };
    // A change of another field of the row must not throw away what the user
    // is typing here; a change of this field replaces it.
    link_.onRecordChanged = [this] { dataChanged(true); };
    // Only a switch between editing and not editing counts; the control learns of the switch
    // before it is re-shown.
    link_.onStateChanged = [this] {
        const bool now = link_.editing();
        if (now != editing_) {
            editing_ = now;
            modified_ = false;
            if (onEditingChange) onEditingChange();
            dataChanged(false);
        }
    };
    // A post or any other completion the record set asks for writes the pending text first.
    link_.onUpdateData = [this] { updateRecord(); };
}

void FieldLink::setDataSource(data::DataSource* source) { link_.setDataSource(source); }

void FieldLink::setFieldName(std::string name) {
    fieldName_ = std::move(name);
    // Binding another field drops what was typed and shows the new field's value.
    dataChanged(false);
}

const data::FieldDef* FieldLink::fieldDef() const {
    // The first definition whose name matches, ignoring ASCII case, wins.
    if (!link_.active() || fieldName_.empty()) return nullptr;
    for (const data::FieldDef& def : link_.dataSet()->fieldDefs())
        if (platform::EqualsIgnoreAsciiCase(def.name, fieldName_)) return &def;
    return nullptr;
}

std::optional<data::Field> FieldLink::field() const {
    const data::FieldDef* def = fieldDef();
    if (!def) return std::nullopt;
    const auto& defs = link_.dataSet()->fieldDefs();
    // The index is the definition's position, found by pointer subtraction from defs.data(); the
    // third definition gives index 2.
    return link_.dataSet()->field(static_cast<size_t>(def - defs.data()));
}

bool FieldLink::hasRow() const {
    data::RecordSet* rs = link_.dataSet();
    // An insert into an empty set still has a row to show, so a state other than Browse counts as
    // a row.
    return link_.active() && (rs->recordCount() > 0 || rs->state() != data::DataSetState::Browse);
}

std::string FieldLink::fieldText() const { return text(true); }

std::string FieldLink::text(bool forEditing) const {
    if (!hasRow()) return {};
    std::optional<data::Field> f = field();
    if (!f) return {};
    // A field that cannot produce its text shows as empty instead of throwing into the control's
    // refresh.
    try {
        return forEditing ? f->editText() : f->displayText();
    } catch (const std::exception&) {
        return {};
    }
}

bool FieldLink::edit() {
    if (!canModify()) return false;
    return link_.ensureEditing();
}

void FieldLink::modified() {
    // Only the first change after a clean state sets baseline_, so later keystrokes keep the text
    // the field had before any typing.
    if (modified_) return;
    modified_ = true;
    baseline_ = fieldText();
}

void FieldLink::reset() {
    modified_ = false;
    // reset() bypasses dataChanged(), so it re-shows the field even while updating_ is set.
    if (onDataChange) onDataChange();
}

void FieldLink::updateRecord() {
    if (!modified_) return;
    // With no bound field or no writer, the typed text is dropped without being written, because
    // modified_ is still cleared below.
    if (canModify() && onUpdateData) {
        // updating_ makes dataChanged() ignore the notifications raised by the write itself; on an
        // exception modified_ stays true, so the text can be written again.
        updating_ = true;
        try {
            onUpdateData();
        } catch (...) {
            updating_ = false;
            throw;
        }
        updating_ = false;
    }
    modified_ = false;
}

void FieldLink::dataChanged(bool keepUnsavedText) {
    if (updating_) return;
    // Suppose baseline_ is "10" and the user is typing "15". When another column changes,
    // fieldText() is still "10", so the typed text stays. When this field becomes "12", the text
    // is dropped and re-shown.
    if (modified_ && keepUnsavedText && fieldText() == baseline_) return;
    modified_ = false;
    if (onDataChange) onDataChange();
}

}  // namespace widgets
