#include "widgets/dbedit.h"

#include <QTimer>
#include <QClipboard>
#include <QGuiApplication>

#include "platform/messages.h"
#include "widgets/cancelbuttons.h"
#include "widgets/editmask.h"
#include "widgets/hooks.h"
#include "widgets/latin1.h"

namespace widgets {

namespace {

bool IsWindowOrPopupReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) { init(); }

DBEdit::DBEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    init();
}

void DBEdit::init() {
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lengthBefore_ = text.size(); });
    link_.onDataChange = [this] { showField(); };
    link_.onUpdateData = [this] { writeField(); };
}

void DBEdit::setDataSource(data::DataSource* source) { link_.setDataSource(source); }

void DBEdit::setDataField(const std::string& fieldName) { link_.setFieldName(fieldName); }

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
    const QString text = FromLatin1(link_.text(focused_));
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
    if (std::optional<data::Field> f = link_.field()) f->setAsString(ToLatin1(text()));
}

bool DBEdit::roomFor(qsizetype characters) const {
    const int limit = effectiveMaxLength();
    return limit <= 0 || !inputMask().isEmpty() || text().size() - selectedText().size() + characters <= limit;
}

void DBEdit::userEdited() {
    if (showing_) return;
    // A drop or the context menu's paste past the limit is taken back.
    const int limit = effectiveMaxLength();
    if (limit > 0 && inputMask().isEmpty() && text().size() > limit && text().size() > lengthBefore_) {
        undo();
        return;
    }
    if (!link_.editing()) {
        // A change that came without a key press (the context menu's paste):
        // the record set enters edit now, and the text stays as changed.
        const QString changed = text();
        bool editing = false;
        Guarded([&] { editing = link_.edit(); });
        if (!editing) {
            link_.reset();
            return;
        }
        if (text() != changed) {
            showing_ = true;
            setText(changed);
            showing_ = false;
        }
    }
    link_.modified();
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (escape && PressCancelButton(this)) {
        event->accept();
        return;
    }
    if (IsCharacterKey(*event) && keyPressHook_ && keyPressHook_(*event)) {
        event->accept();
        return;
    }
    if (escape) {
        link_.reset();
        selectAll();
        event->accept();
        return;
    }
    if (!isReadOnly() && IsTextChangingKey(*event)) {
        const data::FieldDef* def = link_.fieldDef();
        if (IsPrintableKey(*event) && def && !FieldAcceptsChar(*def, event->text().at(0))) {
            platform::Beep();
            event->accept();
            return;
        }
        bool editing = false;
        if (!Guarded([&] { editing = link_.edit(); }) || !editing) {
            event->accept();
            return;
        }
        // The character limit holds for typing only: a longer text already
        // there stays whole and may be shortened.
        if (IsPrintableKey(*event) && !roomFor(event->text().size())) {
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste) && !roomFor(QGuiApplication::clipboard()->text().size())) {
            const int limit = effectiveMaxLength();
            const qsizetype room = limit - (text().size() - selectedText().size());
            if (room > 0) insert(QGuiApplication::clipboard()->text().left(room));
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    const bool entering = !focused_ || !IsWindowOrPopupReason(event->reason());
    focused_ = true;
    if (entering) showField();
    QLineEdit::focusInEvent(event);
    if (entering) emit entered();
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    if (IsWindowOrPopupReason(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    try {
        link_.updateRecord();
    } catch (const std::exception& e) {
        QLineEdit::focusOutEvent(event);
        ReportError(e);
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
        return;
    }
    QLineEdit::focusOutEvent(event);
    focused_ = false;
    showField();
    emit exited();
}

}  // namespace widgets
