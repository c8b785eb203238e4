#include "widgets/dbedit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "widgets/editmask.h"
#include "widgets/hooks.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace widgets {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), FieldControl(this) { init(); }

DBEdit::DBEdit(const QString& name, QWidget* parent) : QLineEdit(parent), FieldControl(this) {
    setObjectName(name);
    init();
}

void DBEdit::init() {
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lengthBefore_ = text.size(); });
    bind([this] { showField(); }, [this] { writeField(); });
    setRefocused([this] { selectAll(); });
}

void DBEdit::setMaxLength(int characters) { maxLength_ = characters < 0 ? 0 : characters; }

int DBEdit::effectiveMaxLength() const {
    if (maxLength_ > 0) return maxLength_;
    const data::FieldDef* def = link_.fieldDef();
    if (def && def->type == data::FieldType::String && def->size > 0) return def->size;
    return 0;
}

void DBEdit::applyMask() {
    const data::FieldDef* def = link_.fieldDef();
    const QString mask = focused_ && def ? QtInputMask(def->editMask) : QString();
    if (inputMask() != mask) setInputMask(mask);
}

void DBEdit::showField() {
    if (link_.isModified()) return;  // the user's text stays until written or dropped
    showing_ = true;
    applyMask();
    const QString text = FromWindows1252(link_.text(focused_));
    if (inputMask().isEmpty()) {
        if (text != QLineEdit::text()) setText(text);
    } else {
        // A masked text always goes through setText, which would put the
        // cursor at the end: where nothing changed, it stays where it was.
        const QString before = displayText();
        const int cursor = cursorPosition(), start = selectionStart(), length = selectedText().size();
        setText(text);
        if (displayText() == before) {
            if (start >= 0)
                setSelection(start, length);
            else
                setCursorPosition(cursor);
        }
    }
    showing_ = false;
}

void DBEdit::writeField() {
    // A masked date goes as typed ("15/03/24"; an untouched mask is empty).
    if (std::optional<data::Field> f = link_.field()) f->setAsString(ToWindows1252(text()));
}

bool DBEdit::roomFor(qsizetype characters) const {
    const int limit = effectiveMaxLength();
    return limit <= 0 || !inputMask().isEmpty() || text().size() - selectedText().size() + characters <= limit;
}

void DBEdit::userEdited() {
    if (showing_) return;
    // A drop or the context menu's paste: only what the code page holds.
    const QString kept = KeepWindows1252(text());
    if (kept != text()) {
        const int cursor = cursorPosition() - static_cast<int>(text().size() - kept.size());
        setText(kept);
        setCursorPosition(cursor < 0 ? 0 : cursor);
    }
    // A drop or the context menu's paste past the limit is taken back.
    const int limit = effectiveMaxLength();
    if (limit > 0 && inputMask().isEmpty() && text().size() > limit && text().size() > lengthBefore_) {
        undo();
        return;
    }
    // A change that came without a key press (the context menu's paste).
    userChanged([this] { return text(); }, [this](const QString& changed) { setText(changed); });
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (IsOtherDecimalSeparator(link_.fieldDef(), *event)) {
        QKeyEvent regional = RegionalSeparatorKey(*event);
        keyPressEvent(&regional);
        event->setAccepted(regional.isAccepted());
        return;
    }
    if (TypesOutsideWindows1252(*event)) {
        event->accept();
        return;
    }
    if (takeKey(event, !isReadOnly(), [this] { selectAll(); })) return;
    if (!isReadOnly() && IsTextChangingKey(*event)) {
        // The record set is in edit now. The character limit holds for
        // typing only: a longer text already there stays whole and may be
        // shortened.
        if (IsPrintableKey(*event) && !roomFor(event->text().size())) {
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            const qsizetype room = inputMask().isEmpty()
                                       ? RoomFor(effectiveMaxLength(), text().size(), selectedText().size())
                                       : -1;
            const QString pasted = TakePasted(QGuiApplication::clipboard()->text(), room);
            if (!pasted.isEmpty()) insert(pasted);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    if (focusIn(event->reason(), [&] { QLineEdit::focusInEvent(event); })) emit entered();
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    if (focusOut(event->reason(), [&] { QLineEdit::focusOutEvent(event); })) emit exited();
}

}  // namespace widgets
