#include "widgets/dbedit.h"

#include <QDate>
#include <QTimer>
#include <QValidator>

#include "platform/messages.h"
#include "widgets/cancelbuttons.h"
#include "widgets/editmask.h"
#include "widgets/hooks.h"
#include "widgets/latin1.h"

namespace widgets {

namespace {

// Limits typing, not the text: a text already longer than the limit stays
// whole and may be shortened, as an edit box with a character limit does.
class TypingLimit : public QValidator {
public:
    explicit TypingLimit(DBEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        const int limit = edit_->effectiveMaxLength();
        if (limit <= 0 || input.size() <= limit || input.size() <= edit_->text().size()) return Acceptable;
        return Invalid;
    }

private:
    DBEdit* edit_;
};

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
    lengthLimit_ = new TypingLimit(this);
    setValidator(lengthLimit_);
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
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
    showing_ = true;
    applyMask();
    const data::FieldDef* def = link_.fieldDef();
    std::string shown;
    if (focused_ && def && !def->editMask.empty() &&
        (def->type == data::FieldType::Date || def->type == data::FieldType::DateTime)) {
        if (std::optional<data::Field> f = link_.field(); f && !link_.text(true).empty()) shown = MaskedDateText(*f);
    } else {
        shown = link_.text(focused_);
    }
    const QString text = FromLatin1(shown);
    if (!inputMask().isEmpty() || text != QLineEdit::text()) setText(text);
    showing_ = false;
}

void DBEdit::writeField() {
    std::optional<data::Field> f = link_.field();
    if (!f) return;
    const data::FieldDef& def = f->def();
    if (!inputMask().isEmpty() && (def.type == data::FieldType::Date || def.type == data::FieldType::DateTime)) {
        f->setAsString(FieldTextFromMaskedDate(displayText(), MaskBlank(inputMask()), QDate::currentDate().year()));
    } else {
        f->setAsString(ToLatin1(text()));
    }
}

void DBEdit::userEdited() {
    if (showing_) return;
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
