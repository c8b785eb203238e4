// The grid's cell editor: a line, or a drop-down of the column's pick list,
// opened on the current row; the text typed in it reaches the field, and its
// keys reach the grid first.
#include "widgets/dbgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "platform/messages.h"
#include "widgets/dbgrid_parts.h"
#include "widgets/editmask.h"
#include "widgets/guard.h"
#include "widgets/hooks.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace widgets {

// Without a grid nothing is filtered; otherwise the grid sees each event first, and only its Base
// answer hands the event to the delegate's standard handling.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (!grid_) return false;
    switch (grid_->editorEvent(object, event)) {
        case DBGrid::EditorKey::Consume: return true;
        case DBGrid::EditorKey::Pass: return false;
        case DBGrid::EditorKey::Base: break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// A column with a pick list gets an editable drop-down that never adds typed text to its list; any
// other column gets a frameless line, limited by the field's edit mask or else by a string field's
// size. The grid then records it as the open editor of this column, not yet dirty.
QWidget* DBGrid::createCellEditor(QWidget* parent, const QModelIndex& index) {
    const GridColumn* column = columnAt(index.column());
    const data::FieldDef* def = fieldDefOf(index.column());
    QWidget* editor = nullptr;
    if (column && !column->pickList.empty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& line : column->pickList) combo->addItem(FromWindows1252(line));
        if (def && def->type == data::FieldType::String && def->size > 0) combo->lineEdit()->setMaxLength(def->size);
        // Only the user's typing marks the text dirty: textEdited is not emitted when the field's
        // text is loaded into the editor.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { editorDirty_ = true; });
        connect(combo, &QComboBox::activated, this, [this, combo](int chosen) {
            const QString text = combo->itemText(chosen);
            bool editing = false;
            // When the record set cannot be put into edit, the pick is ignored and nothing is
            // written.
            if (!Guard([&] { editing = link_.ensureEditing(); }) || !editing) return;
            if (combo->currentText() != text) combo->setEditText(text);
            editorDirty_ = true;
            delegate_->commit(combo);  // a line picked from the list is written at once
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (def && !def->editMask.empty())
            line->setInputMask(QtInputMask(def->editMask));
        else if (def && def->type == data::FieldType::String && def->size > 0)
            line->setMaxLength(def->size);  // typing stops there; a paste is cut with a word
        connect(line, &QLineEdit::textEdited, this, [this] { editorDirty_ = true; });
        editor = line;
    }
    // Without a context menu, pasting goes only through the key, which editorEvent cuts to the
    // room the line has left.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor_ = editor;
    editorColumn_ = index.column();
    editorDirty_ = false;
    return editor;
}

void DBGrid::loadCellEditor(QWidget* editor, const QModelIndex& index) {
    // Reloading the editor from the field, as when the row's data changes, never overwrites text
    // the user typed, nor loads a row other than the current one.
    if (editorDirty_ || index.row() != currentRow()) return;  // the user's text stays
    std::optional<size_t> fi = fieldIndexOf(index.column());
    if (!fi) return;
    QString text;
    try {
        text = FromWindows1252(dataSet()->field(*fi).editText());
    } catch (const std::exception&) {
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
        if (combo->currentText() != text) combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void DBGrid::writeEditor(QWidget* editor) {
    std::optional<size_t> fi = fieldIndexOf(editorColumn_);
    if (!fi) return;
    // A masked date goes as typed ("15/03/24"; an untouched mask is empty).
    std::string text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = ToWindows1252(combo->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = ToWindows1252(line->text());
    // setAsString may throw and leave the text dirty; saveCellEditor and commitEditor catch
    // through Guard, while updateData lets the error reach its caller.
    dataSet()->field(*fi).setAsString(text);
    editorDirty_ = false;
}

void DBGrid::updateData() {
    // Writes only typed text, and only while the record set is in edit; otherwise nothing happens.
    if (editor_ && editorDirty_ && link_.editing()) writeEditor(editor_);
}

void DBGrid::saveCellEditor(QWidget* editor, const QModelIndex& index) {
    if (!editorDirty_ || editor != editor_) return;
    // Text typed for a row that is no longer current, or after the pending change was posted or
    // cancelled, is dropped instead of written.
    if (index.row() != currentRow() || !link_.editing()) {
        editorDirty_ = false;
        return;
    }
    Guard([&] { writeEditor(editor); });
}

bool DBGrid::commitEditor() {
    // True when there is nothing to write; false only when the write failed, its error having gone
    // through Guard.
    if (!editor_ || !editorDirty_ || !link_.editing()) return true;
    return Guard([&] { writeEditor(editor_); });
}

void DBGrid::closeCellEditor(bool commit) {
    if (!editor_) return;
    // A failed write keeps the editor open with the user's text.
    if (commit && !commitEditor()) return;
    // With the flag cleared, any save reached while the editor closes writes nothing, so closing
    // without commit drops the text.
    editorDirty_ = false;
    QWidget* editor = editor_;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::editorDestroyed(QWidget* editor) {
    if (editor == editor_) {
        editor_ = nullptr;
        editorDirty_ = false;
        editorColumn_ = -1;
    }
}

// A key is refused when it types outside Windows-1252, when the column cannot be typed into, or
// when the field rejects the character (with a beep); otherwise it succeeds only if the record set
// enters edit.
bool DBGrid::beginTyping(QKeyEvent* key) {
    if (TypesOutsideWindows1252(*key)) return false;  // as a key that types nothing
    if (!canEditColumn(editor_ ? editorColumn_ : selectedIndex_)) return false;
    const data::FieldDef* def = fieldDefOf(editor_ ? editorColumn_ : selectedIndex_);
    if (IsPrintableKey(*key) && def && !FieldAcceptsChar(*def, key->text().at(0))) {
        platform::Beep();
        return false;
    }
    bool editing = false;
    return Guard([&] { editing = link_.ensureEditing(); }) && editing;
}

DBGrid::EditorKey DBGrid::editorEvent(QObject* object, QEvent* event) {
    if (object != editor_) return EditorKey::Base;
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box, another program or the pick list's popup: the
        // editor stays as it is.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return EditorKey::Pass;
        // The focus inside the editor, or in its own list (a popup window
        // whose parent is the editor), stays in the editor.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor_) return EditorKey::Pass;
        // The text is written first; if that fails the editor is still open, and it is then closed
        // without writing so the focus can leave.
        closeCellEditor(true);
        if (editor_) closeCellEditor(false);  // a text that cannot be written is dropped
        return EditorKey::Pass;
    }
    if (event->type() != QEvent::KeyPress) return EditorKey::Base;
    auto* key = static_cast<QKeyEvent*>(event);
    // The key that opened the editor is passed on untouched, so it types into the editor instead
    // of being handled as a grid key a second time.
    if (key == forwarded_) return EditorKey::Pass;  // the key that opened the editor

    // A plain Escape is taken before the window's key handler can claim it; Escape with modifiers
    // reaches the handler first.
    if (IsPlainEscape(*key)) {
        escapeKey();
        return EditorKey::Consume;
    }
    if (WindowTakesKey(this, *key, keyPressHook_)) return EditorKey::Consume;

    const Qt::KeyboardModifiers mods = Mods(key);
    switch (key->key()) {
        case Qt::Key_Escape:
            escapeKey();
            return EditorKey::Consume;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            closeCellEditor(true);
            if (!editor_) setFocus();
            return EditorKey::Consume;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            tabKey(key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return EditorKey::Consume;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Alt with these keys is left to the editor, where a drop-down opens its list.
            if (mods & Qt::AltModifier) break;
            gridKey(key);
            return EditorKey::Consume;
        case Qt::Key_Insert:
            if (mods != Qt::NoModifier) break;
            gridKey(key);
            return EditorKey::Consume;
        case Qt::Key_Delete:
            if (mods != Qt::ControlModifier) break;
            gridKey(key);
            return EditorKey::Consume;
        default:
            break;
    }
    if (IsOtherDecimalSeparator(fieldDefOf(editorColumn_), *key)) {
        QKeyEvent regional = RegionalSeparatorKey(*key);
        // The replacement key passes through this filter again and, no longer a foreign separator,
        // is handled like any typed character.
        QCoreApplication::sendEvent(editor_, &regional);
        return EditorKey::Consume;
    }
    // A key that would change the text first puts the record set into edit; if that is refused the
    // key is swallowed and the text stays as it was.
    if (IsTextChangingKey(*key) && !beginTyping(key)) return EditorKey::Consume;
    if (key->matches(QKeySequence::Paste)) {
        auto* combo = qobject_cast<QComboBox*>(editor_);
        QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor_);
        if (line) {
            // The clipboard text is cut to the room the line has left, so a paste never goes past
            // the line's length limit.
            const QString pasted = TakePasted(QGuiApplication::clipboard()->text(), RoomIn(*line));
            if (!pasted.isEmpty()) line->insert(pasted);
            return EditorKey::Consume;
        }
    }
    return EditorKey::Pass;
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opens = trigger == AllEditTriggers || (trigger & editTriggers()) != 0;
    // Opening an editor needs the current row and an editable column; other calls, and any while
    // the view is already editing, go to the base class unchecked.
    if (opens && state() != EditingState && (!canEditColumn(index.column()) || index.row() != currentRow()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DBGrid::openEditor() {
    if (!canEditColumn(selectedIndex_) || editor_) return;
    const QModelIndex target = model_->index(currentRow(), selectedIndex_);
    if (target.isValid()) QTableView::edit(target, AllEditTriggers, nullptr);
}

void DBGrid::typeIntoCell(QKeyEvent* key) {
    if (IsOtherDecimalSeparator(fieldDefOf(selectedIndex_), *key)) {
        QKeyEvent regional = RegionalSeparatorKey(*key);
        typeIntoCell(&regional);
        key->setAccepted(regional.isAccepted());
        return;
    }
    if (!beginTyping(key)) return;
    // The row may have just been inserted (typing into an empty grid).
    syncCurrent();
    const QModelIndex target = model_->index(currentRow(), selectedIndex_);
    if (!target.isValid()) return;
    // Marking the key lets editorEvent pass it on when QTableView hands it to the new editor.
    forwarded_ = key;
    QTableView::edit(target, AnyKeyPressed, key);
    forwarded_ = nullptr;
}

}  // namespace widgets
