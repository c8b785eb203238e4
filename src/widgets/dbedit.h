#pragma once
// DBEdit: an edit box bound to one field of the current row of a record set.
// Outside editing it shows the field's display text ("0.00" format); while it
// has the focus it shows the plain text for typing. Typing into it while the
// record set browses first puts the record set into edit (an insert when it
// is empty); the typed text reaches the field when the box loses the focus
// and whenever the record set posts or completes a pending change.
#include <QLineEdit>
#include <string>

#include "widgets/fieldcontrol.h"

namespace widgets {

class DBEdit : public QLineEdit, public FieldControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    DBEdit(const QString& name, QWidget* parent);

    // Characters the user can type; 0 (the default) means the width of a
    // text field, or no limit. Text already longer (set by the program or
    // read from the field) is shown whole; only typing is limited.
    // (Hides QLineEdit::setMaxLength: call it through DBEdit.)
    void setMaxLength(int characters);
    int maxLength() const { return maxLength_; }
    int effectiveMaxLength() const;

    // The text the user typed that is not yet in the field (not QLineEdit's).
    using FieldControl::isModified;

signals:
    // The box got the focus (after it shows the field's plain text).
    void entered();
    // The focus moved to another control of the window, after the typed text
    // was written into the field.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init();
    void showField();
    void userEdited();
    void writeField();
    void applyMask();
    bool roomFor(qsizetype characters) const;

    int maxLength_ = 0;
    qsizetype lengthBefore_ = 0;  // length of the text before the change being made
};

}  // namespace widgets
