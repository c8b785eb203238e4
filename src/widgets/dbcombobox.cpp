#include "widgets/dbcombobox.h"

#include <QLineEdit>
#include <QTimer>

#include "platform/messages.h"
#include "widgets/cancelbuttons.h"
#include "widgets/hooks.h"
#include "widgets/latin1.h"

namespace widgets {

namespace {

bool IsWindowOrPopupReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent) { init(); }

DBComboBox::DBComboBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    init();
}

void DBComboBox::init() {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(this, &QComboBox::activated, this, [this](int index) { itemChosen(index); });
    // Adding the first item makes it current; the box must go on showing
    // the field.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { showField(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { showField(); });
    link_.onDataChange = [this] { showField(); };
    link_.onUpdateData = [this] {
        if (std::optional<data::Field> f = link_.field()) f->setAsString(text());
    };
}

void DBComboBox::setDataSource(data::DataSource* source) { link_.setDataSource(source); }

void DBComboBox::setDataField(const std::string& fieldName) { link_.setFieldName(fieldName); }

void DBComboBox::setItems(const std::vector<std::string>& items) {
    showing_ = true;
    clear();
    for (const std::string& item : items) addItem(FromLatin1(item));
    showing_ = false;
    showField();
}

void DBComboBox::appendItem(const std::string& item) { addItem(FromLatin1(item)); }

std::vector<std::string> DBComboBox::items() const {
    std::vector<std::string> result;
    for (int i = 0; i < count(); ++i) result.push_back(ToLatin1(itemText(i)));
    return result;
}

std::string DBComboBox::text() const { return ToLatin1(currentText()); }

void DBComboBox::showField() {
    if (link_.isModified()) return;  // the user's text stays until written or reset
    const bool wasShowing = showing_;
    showing_ = true;
    const QString shown = FromLatin1(link_.text(focused_));
    const int index = findText(shown);
    if (currentIndex() != index) setCurrentIndex(index);
    if (currentText() != shown) setEditText(shown);
    showing_ = wasShowing;
}

void DBComboBox::userEdited() {
    if (showing_) return;
    if (!link_.editing()) {
        const QString changed = currentText();
        bool editing = false;
        Guarded([&] { editing = link_.edit(); });
        if (!editing) {
            link_.reset();
            return;
        }
        if (currentText() != changed) {
            showing_ = true;
            setEditText(changed);
            showing_ = false;
        }
    }
    link_.modified();
}

void DBComboBox::itemChosen(int index) {
    if (showing_ || index < 0) return;
    const QString chosen = itemText(index);
    if (!link_.editing()) {
        bool editing = false;
        Guarded([&] { editing = link_.edit(); });
        if (!editing) {
            link_.reset();
            return;
        }
    }
    showing_ = true;
    if (currentIndex() != index) setCurrentIndex(index);
    if (currentText() != chosen) setEditText(chosen);
    showing_ = false;
    link_.modified();
    emit clicked();
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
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
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    if (IsTextChangingKey(*event)) {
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
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusInEvent(QFocusEvent* event) {
    const bool entering = !focused_ || !IsWindowOrPopupReason(event->reason());
    focused_ = true;
    if (entering) showField();
    QComboBox::focusInEvent(event);
    if (entering) emit entered();
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    if (IsWindowOrPopupReason(event->reason())) {
        QComboBox::focusOutEvent(event);
        return;
    }
    try {
        link_.updateRecord();
    } catch (const std::exception& e) {
        QComboBox::focusOutEvent(event);
        ReportError(e);
        QTimer::singleShot(0, this, [this] { setFocus(); });
        return;
    }
    QComboBox::focusOutEvent(event);
    focused_ = false;
    showField();
    emit exited();
}

}  // namespace widgets
