#pragma once
// The link of a control bound to one field (edit box, combo box, memo). It
// knows whether the control holds text the user typed that is not yet in the
// field, and writes it when the control asks (losing the focus) or when the
// record set asks (post and every completion of a pending change).
#include <functional>
#include <optional>
#include <string>

#include "widgets/controllink.h"

namespace widgets {

class FieldLink {
public:
    FieldLink();

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setFieldName(std::string name);
    const std::string& fieldName() const { return fieldName_; }

    data::RecordSet* dataSet() const { return link_.dataSet(); }
    bool active() const { return link_.active(); }
    // The bound field, when the record set is open and has it.
    const data::FieldDef* fieldDef() const;
    std::optional<data::Field> field() const;
    // Bound to an open record set that has the field.
    bool canModify() const { return fieldDef() != nullptr; }
    bool editing() const { return link_.editing(); }

    // Before the user changes the text: puts a browsing record set into edit
    // (an insert when it is empty). Record-set errors travel on. Returns
    // whether the text may change now.
    bool edit();

    // The field of the current row as the control shows it: the display text
    // outside editing, the edit text (a masked date as "dd/mm/yy") while the
    // control has the focus. Empty with no current row.
    std::string text(bool forEditing) const;

    // The user changed the text of the control.
    void modified();
    bool isModified() const { return modified_; }
    // Drops what the user typed and shows the field again.
    void reset();
    // Writes what the user typed into the field now; errors travel on.
    void updateRecord();

    // What the control does: show the field again, note a state change, and
    // write its text into field().
    std::function<void()> onDataChange, onEditingChange, onUpdateData;

private:
    bool hasRow() const;
    std::string fieldText() const;
    void dataChanged(bool keepUnsavedText);

    ControlLink link_;
    std::string fieldName_;
    bool modified_ = false;
    bool editing_ = false;
    bool updating_ = false;
    std::string baseline_;  // the field's text when the user began typing
};

}  // namespace widgets
