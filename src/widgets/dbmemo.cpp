/*
 * Shows a text field of the current row in a multi-line editor and writes what the user types
 * back, through the shared FieldControl steps. Stored text is converted from Windows-1252 with CR
 * LF line ends into line-feed text for display. text() converts it back for the write step bound
 * in init(). Typing, pasting and textChanged all pass through beginChange or userChanged, so the
 * record set enters edit before the shown text differs from the field. Focus changes go through
 * focusIn and focusOut, which decide when entered() and exited() are emitted.
 */
#include "widgets/dbmemo.h"

#include <QMimeData>

#include "widgets/cancelbuttons.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace widgets {

namespace {

QString ShownText(const std::string& stored) {
    QString text = FromWindows1252(stored);
    // toPlainText separates lines with "\n", so without this step showField would never find a
    // stored CR LF value equal to the shown one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), FieldControl(this) { init(); }

DBMemo::DBMemo(const QString& name, QWidget* parent) : QPlainTextEdit(parent), FieldControl(this) {
    setObjectName(name);
    init();
}

void DBMemo::init() {
    // Tab moves the focus instead of inserting a tab character, so the memo takes its place in the
    // window's tab order.
    setTabChangesFocus(true);
    // This also fires for setPlainText in showField; userChanged ignores those calls because
    // showing() has set showing_ around them.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
    bind([this] { showField(); },
         [this] {
             // When the link has no field, nothing is written.
             if (std::optional<data::Field> f = link_.field()) f->setAsString(text());
         });
}

std::string DBMemo::text() const {
    QString text = toPlainText();
    // This reverses ShownText: "a\nb" becomes "a\r\nb" before conversion to Windows-1252 bytes.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToWindows1252(text);
}

void DBMemo::showField() {
    if (link_.isModified()) return;  // the user's text stays until written or dropped
    const QString shown = ShownText(link_.text(focused_));
    // Skipping an equal text avoids setPlainText, which would reset the cursor and fire
    // textChanged for nothing.
    if (shown == toPlainText()) return;
    showing([&] { setPlainText(shown); });
}

void DBMemo::userEdited() {
    // userChanged may reshow the field when it enters edit; the two lambdas let it read the user's
    // text first and put it back afterwards.
    userChanged([this] { return toPlainText(); }, [this](const QString& changed) { setPlainText(changed); });
}

void DBMemo::insertFromMimeData(const QMimeData* source) {
    // If the record set cannot enter edit, the whole paste is dropped.
    if (isReadOnly() || !beginChange()) return;
    // Only plain text, and only what the code page holds.
    QMimeData kept;
    // Only the filtered plain text is handed on, so no other format in source reaches the base
    // class.
    kept.setText(TakePasted(source->text(), -1));
    QPlainTextEdit::insertFromMimeData(&kept);
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    // Keys that would type a character outside Windows-1252, and keys the program's hook discards,
    // are swallowed before any other step.
    if (TypesOutsideWindows1252(*event) || hookDiscards(*event)) {
        event->accept();
        return;
    }
    // Only a plain Escape, with the option on and a cancel button that took it, ends here;
    // otherwise Escape falls through to the next branch.
    if (escapeToCancel_ && IsPlainEscape(*event) && PressCancelButton(this)) {
        event->accept();
        return;
    }
    // Any Escape, modifiers included, drops the typed text through link_.reset(), which shows the
    // field again.
    if (event->key() == Qt::Key_Escape) {
        link_.reset();
        event->accept();
        return;
    }
    // Return and Enter add a line in the memo, so they count as text-changing keys and must also
    // put the record set into edit first.
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReadOnly() && (newLine || IsTextChangingKey(*event)) && !beginChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusInEvent(QFocusEvent* event) {
    // The base handler runs inside focusIn, after the field has been shown on a real entry.
    if (focusIn(event->reason(), [&] { QPlainTextEdit::focusInEvent(event); })) emit entered();
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    if (focusOut(event->reason(), [&] { QPlainTextEdit::focusOutEvent(event); })) emit exited();
}

}  // namespace widgets
