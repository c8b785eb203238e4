#include "widgets/dbmemo.h"

#include <QTimer>

#include "widgets/hooks.h"
#include "widgets/latin1.h"

namespace widgets {

namespace {

bool IsWindowOrPopupReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

QString ShownText(const std::string& stored) {
    QString text = FromLatin1(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) { init(); }

DBMemo::DBMemo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    init();
}

void DBMemo::init() {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
    link_.onDataChange = [this] { showField(); };
    link_.onUpdateData = [this] {
        if (std::optional<data::Field> f = link_.field()) f->setAsString(text());
    };
}

void DBMemo::setDataSource(data::DataSource* source) { link_.setDataSource(source); }

void DBMemo::setDataField(const std::string& fieldName) { link_.setFieldName(fieldName); }

std::string DBMemo::text() const {
    QString text = toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToLatin1(text);
}

void DBMemo::showField() {
    if (link_.isModified()) return;  // the user's text stays until written or dropped
    const QString shown = ShownText(link_.text(focused_));
    if (shown == toPlainText()) return;
    showing_ = true;
    setPlainText(shown);
    showing_ = false;
}

bool DBMemo::beginChange() {
    bool editing = false;
    return Guarded([&] { editing = link_.edit(); }) && editing;
}

void DBMemo::userEdited() {
    if (showing_) return;
    if (!link_.editing()) {
        const QString changed = toPlainText();
        if (!beginChange()) {
            link_.reset();
            return;
        }
        if (toPlainText() != changed) {
            showing_ = true;
            setPlainText(changed);
            showing_ = false;
        }
    }
    link_.modified();
}

void DBMemo::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !beginChange()) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (IsCharacterKey(*event) && keyPressHook_ && keyPressHook_(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        link_.reset();
        event->accept();
        return;
    }
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReadOnly() && (newLine || IsTextChangingKey(*event)) && !beginChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusInEvent(QFocusEvent* event) {
    const bool entering = !focused_ || !IsWindowOrPopupReason(event->reason());
    focused_ = true;
    if (entering) showField();
    QPlainTextEdit::focusInEvent(event);
    if (entering) emit entered();
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    if (IsWindowOrPopupReason(event->reason())) {
        QPlainTextEdit::focusOutEvent(event);
        return;
    }
    try {
        link_.updateRecord();
    } catch (const std::exception& e) {
        QPlainTextEdit::focusOutEvent(event);
        ReportError(e);
        QTimer::singleShot(0, this, [this] { setFocus(); });
        return;
    }
    QPlainTextEdit::focusOutEvent(event);
    focused_ = false;
    showField();
    emit exited();
}

}  // namespace widgets
