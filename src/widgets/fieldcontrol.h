#pragma once
// What every control bound to one field of the current row has in common (the
// edit box, the combo box and the memo): the public members the windows use,
// and the rules of the focus and of typing that the user relies on alike in
// all of them. A control derives from its Qt widget first and from
// FieldControl second, and hands its own steps (showing the field, writing
// its text) to bind().
//
// Leaving a control writes what was typed into the field; when the record
// set refuses the text, the error is reported and the focus comes back to the
// control, so the user can correct it. Focus that goes to another window or to
// a popup (a menu, a message box) is no leaving: nothing is written then.
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "data/recordset/recordset.h"
#include "widgets/fieldlink.h"
#include "widgets/keys.h"

namespace widgets {

class FieldControl {
public:
    FieldControl(const FieldControl&) = delete;
    FieldControl& operator=(const FieldControl&) = delete;

    void setDataSource(data::DataSource* source) { link_.setDataSource(source); }
    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const std::string& fieldName) { link_.setFieldName(fieldName); }
    const std::string& dataField() const { return link_.fieldName(); }
    std::optional<data::Field> field() const { return link_.field(); }

    // The text the user typed that is not yet in the field.
    bool isModified() const { return link_.isModified(); }
    // Writes the typed text into the field now; errors travel on.
    void updateRecord() { link_.updateRecord(); }
    // Drops the typed text and shows the field again.
    void reset() { link_.reset(); }

    // The program's key handler (sees typed characters first; may discard).
    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }

protected:
    // control: the widget that is this control.
    explicit FieldControl(QWidget* control) : control_(control) {}
    ~FieldControl() = default;

    // show: shows the field in the control (called whenever the row or the
    // state changes, and on entering and leaving); write: writes the
    // control's text into field().
    void bind(std::function<void()> show, std::function<void()> write);
    // What to do after the focus came back on an error, besides taking it.
    void setRefocused(std::function<void()> refocused) { refocused_ = std::move(refocused); }

    // The focus arrived; base is the widget's own handler. Returns whether
    // the user entered the control (the control then emits entered()).
    bool focusIn(Qt::FocusReason reason, const std::function<void()>& base);
    // The focus is going; base is the widget's own handler. Returns whether
    // the user left the control with its text written (the control then
    // emits exited()).
    bool focusOut(Qt::FocusReason reason, const std::function<void()>& base);

    // The key steps of a one-line control (edit box, combo box), before the
    // widget's own: Escape presses the window's cancel button, or else drops
    // what was typed and selects the text (selectAll); the program's key
    // handler sees typed characters; a key that changes the text first puts
    // the record set into edit (only when canType). Returns true when the key
    // was dealt with here (the event is accepted).
    bool takeKey(QKeyEvent* event, bool canType, const std::function<void()>& selectAll);
    // The program's key handler saw a typed character and discarded it.
    bool hookDiscards(QKeyEvent& event) const;
    // Before a typed key changes the text: a character the field does not
    // take is refused with a beep; then the record set enters edit. Returns
    // whether the key may change the text.
    bool beginTyping(const QKeyEvent& event);
    // Puts the record set into edit (an insert when it is empty); an error is
    // reported. Returns whether the text may change now.
    bool beginChange();

    // The user changed the text without a key that put the record set into
    // edit first (the context menu's paste, a drop): the record set enters
    // edit now and the changed text stays (current reads it, restore puts it
    // back after entering edit showed the field); when the record set cannot
    // enter edit, the field is shown again.
    void userChanged(const std::function<QString()>& current, const std::function<void(const QString&)>& restore);

    // Runs a change of the shown text made by the control itself, which is
    // not typing.
    void showing(const std::function<void()>& change);

    FieldLink link_;
    bool focused_ = false;
    bool showing_ = false;

private:
    QWidget* control_;
    KeyPressHook keyPressHook_;
    std::function<void()> show_;
    std::function<void()> refocused_;
};

}  // namespace widgets
