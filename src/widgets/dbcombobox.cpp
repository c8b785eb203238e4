#include "widgets/dbcombobox.h"

#include <QLineEdit>

#include "widgets/latin1.h"

namespace widgets {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), FieldControl(this) { init(); }

DBComboBox::DBComboBox(const QString& name, QWidget* parent) : QComboBox(parent), FieldControl(this) {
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
    bind([this] { showField(); },
         [this] {
             if (std::optional<data::Field> f = link_.field()) f->setAsString(text());
         });
}

void DBComboBox::setItems(const std::vector<std::string>& items) {
    showing([&] {
        clear();
        for (const std::string& item : items) addItem(FromLatin1(item));
    });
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
    showing([this] {
        const QString shown = FromLatin1(link_.text(focused_));
        const int index = findText(shown);
        if (currentIndex() != index) setCurrentIndex(index);
        if (currentText() != shown) setEditText(shown);
    });
}

void DBComboBox::userEdited() {
    userChanged([this] { return currentText(); }, [this](const QString& changed) { setEditText(changed); });
}

void DBComboBox::itemChosen(int index) {
    if (showing_ || index < 0) return;
    const QString chosen = itemText(index);
    if (!link_.editing() && !beginChange()) {
        link_.reset();
        return;
    }
    showing([&] {
        if (currentIndex() != index) setCurrentIndex(index);
        if (currentText() != chosen) setEditText(chosen);
    });
    link_.modified();
    emit clicked();
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
    if (takeKey(event, true, [this] { lineEdit()->selectAll(); })) return;
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusInEvent(QFocusEvent* event) {
    if (focusIn(event->reason(), [&] { QComboBox::focusInEvent(event); })) emit entered();
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    if (focusOut(event->reason(), [&] { QComboBox::focusOutEvent(event); })) emit exited();
}

}  // namespace widgets
