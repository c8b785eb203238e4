/*
 * An editable QComboBox bound through FieldControl to one field. showField puts the field's text
 * into the box, and the bound write callback stores the box's text back with setAsString.
 * userEdited, itemChosen and keyPressEvent turn typing, list choices and pastes into edits kept to
 * the code page and the field's width. Changes the program makes itself run inside showing(), so
 * itemChosen can ignore them through showing_.
 */
#include "widgets/dbcombobox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace widgets {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), FieldControl(this) { init(); }

DBComboBox::DBComboBox(const QString& name, QWidget* parent) : QComboBox(parent), FieldControl(this) {
    setObjectName(name);
    init();
}

void DBComboBox::init() {
    setEditable(true);
    // Enter never adds the typed text to the list as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(this, &QComboBox::activated, this, [this](int index) { itemChosen(index); });
    // Adding the first item makes it current; the box must go on showing
    // the field.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { showField(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { showField(); });
    // The first callback shows the field and the second writes it; with no field available nothing
    // is written.
    bind([this] { showField(); },
         [this] {
             if (std::optional<data::Field> f = link_.field()) f->setAsString(text());
         });
}

void DBComboBox::setItems(const std::vector<std::string>& items) {
    showing([&] {
        clear();
        for (const std::string& item : items) addItem(FromWindows1252(item));
    });
    // Clearing and adding fire rowsRemoved and rowsInserted, and each calls showField; this last
    // call leaves the field's text showing after the whole fill.
    showField();
}

void DBComboBox::appendItem(const std::string& item) { addItem(FromWindows1252(item)); }

std::vector<std::string> DBComboBox::items() const {
    std::vector<std::string> result;
    for (int i = 0; i < count(); ++i) result.push_back(ToWindows1252(itemText(i)));
    return result;
}

std::string DBComboBox::text() const { return ToWindows1252(currentText()); }

void DBComboBox::showField() {
    if (link_.isModified()) return;  // the user's text stays until written or reset
    showing([this] {
        const QString shown = FromWindows1252(link_.text(focused_));
        // findText gives -1 for a text that is not an item. The index then becomes -1, and
        // setEditText still puts the field's text in the edit line.
        const int index = findText(shown);
        if (currentIndex() != index) setCurrentIndex(index);
        if (currentText() != shown) setEditText(shown);
    });
}

int DBComboBox::maxLength() const {
    const data::FieldDef* def = link_.fieldDef();
    // Only String fields with a positive size set a limit: a String of size 20 gives 20, and a
    // field of any other type gives 0.
    return def && def->type == data::FieldType::String && def->size > 0 ? def->size : 0;
}

void DBComboBox::userEdited() {
    // A drop: only what the code page holds.
    const QString kept = KeepWindows1252(currentText());
    if (kept != currentText()) setEditText(kept);
    userChanged([this] { return currentText(); }, [this](const QString& changed) { setEditText(changed); });
}

void DBComboBox::itemChosen(int index) {
    // A negative index and choices made while the box is being filled or shown are ignored.
    if (showing_ || index < 0) return;
    const QString chosen = itemText(index);
    if (!link_.editing() && !beginChange()) {
        // When the record set cannot enter edit, the choice is dropped through link_.reset() and
        // nothing is marked modified.
        link_.reset();
        return;
    }
    showing([&] {
        if (currentIndex() != index) setCurrentIndex(index);
        if (currentText() != chosen) setEditText(chosen);
    });
    // Once the link is modified, showField leaves the chosen text alone until it is written or
    // reset.
    link_.modified();
    emit clicked();
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
    // A key that would type a character outside the code page is swallowed.
    if (TypesOutsideWindows1252(*event)) {
        event->accept();
        return;
    }
    if (takeKey(event, true, [this] { lineEdit()->selectAll(); })) return;
    // The typed text goes up to the field's width (a longer item chosen
    // from the list is the program's, not typed).
    QLineEdit* line = lineEdit();
    const qsizetype room = RoomFor(maxLength(), line->text().size(), line->selectedText().size());
    // A negative room means no limit. Otherwise a printable key whose text is longer than the room
    // is swallowed; with room 0, that is any character.
    if (IsPrintableKey(*event) && room >= 0 && room < event->text().size()) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The paste is always consumed, so QComboBox never pastes the whole clipboard; only what
        // TakePasted returns is inserted.
        const QString pasted = TakePasted(QGuiApplication::clipboard()->text(), room);
        if (!pasted.isEmpty()) line->insert(pasted);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusInEvent(QFocusEvent* event) {
    // entered and exited are emitted only when FieldControl's focus handling returns true.
    if (focusIn(event->reason(), [&] { QComboBox::focusInEvent(event); })) emit entered();
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    if (focusOut(event->reason(), [&] { QComboBox::focusOutEvent(event); })) emit exited();
}

}  // namespace widgets
