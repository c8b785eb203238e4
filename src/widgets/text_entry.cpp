/*
 * Limits what a text control may take. EntryGuard is child and event filter of its QLineEdit. It
 * swallows keys that would type characters outside the code page and routes the paste shortcut
 * through TakePasted, using the room RoomIn reports. After any user edit it strips such characters
 * through KeepWindows1252. Both TakePasted and KeepWindows1252 tell the user what was left out
 * through platform::ShowMessage.
 */
#include "widgets/text_entry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>

#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/windows1252.h"

namespace widgets {

namespace {

// "U+4E2D, U+1F600": the message itself is code-page text, so the characters
// it names go by their numbers.
std::string CharacterNumbers(const QList<char32_t>& characters) {
    std::string numbers;
    for (char32_t c : characters) {
        if (!numbers.empty()) numbers += ", ";
        // Hex digits are upper-case and padded to at least four, so 0x3A9 prints as "U+03A9";
        // longer code points keep all their digits.
        numbers += "U+" + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')).toStdString();
    }
    return numbers;
}

std::string LeftOutCharacters(const QList<char32_t>& characters) {
    return platform::Latin1("Caracteres que não podem ser gravados foram deixados de fora do texto: ") +
           CharacterNumbers(characters) + ".";
}

std::string CutText(qsizetype length, qsizetype room) {
    // With no room left the whole paste is dropped; room 1 uses the singular. Length 12 with room
    // 5 gives "...12 caracteres e só couberam 5...".
    if (room <= 0)
        return platform::Latin1("O texto colado tem ") + std::to_string(length) +
               platform::Latin1(" caracteres e não cabe mais nada neste campo; ele foi deixado de fora.");
    return platform::Latin1("O texto colado tem ") + std::to_string(length) + platform::Latin1(" caracteres e só ") +
           (room == 1 ? platform::Latin1("coube 1") : platform::Latin1("couberam ") + std::to_string(room)) +
           platform::Latin1(" neste campo; o restante foi deixado de fora.");
}

class EntryGuard : public QObject {
public:
    // As a child of the box, the guard is deleted with it.
    explicit EntryGuard(QLineEdit* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
        // textEdited fires only for the user's edits, not for setText, so the replacement below
        // does not trigger this handler again; it catches drops and the context menu's paste.
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            const QString kept = KeepWindows1252(text);
            if (kept != text) box_->setText(kept);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key, so the box never sees it.
        if (TypesOutsideWindows1252(*key)) return true;
        // The guard inserts the paste itself, replacing the selection as insert() does; a
        // read-only box keeps its own handling.
        if (key->matches(QKeySequence::Paste) && !box_->isReadOnly()) {
            box_->insert(TakePasted(QGuiApplication::clipboard()->text(), RoomIn(*box_)));
            return true;
        }
        return false;
    }

private:
    QLineEdit* box_;
};

}  // namespace

bool TypesOutsideWindows1252(const QKeyEvent& key) { return !OutsideWindows1252(key.text()).isEmpty(); }

qsizetype RoomFor(int limit, qsizetype length, qsizetype selected) {
    // Limit 10, text length 8 with 3 selected gives 10 - (8 - 3) = 5; a text already past the
    // limit gives 0, and a limit of 0 or less gives -1.
    if (limit <= 0) return -1;
    const qsizetype room = limit - (length - selected);
    return room < 0 ? 0 : room;
}

qsizetype RoomIn(const QLineEdit& box) {
    // A masked box is treated as unlimited.
    if (!box.inputMask().isEmpty()) return -1;  // the mask holds the width
    return RoomFor(box.maxLength(), box.text().size(), box.selectedText().size());
}

QString TakePasted(const QString& text, qsizetype room) {
    const QList<char32_t> outside = OutsideWindows1252(text);
    // Characters are removed before the cut, so room counts only characters that are kept.
    QString kept = outside.isEmpty() ? text : WithinWindows1252(text);
    std::string told;
    if (!outside.isEmpty()) told = LeftOutCharacters(outside);
    if (room >= 0 && kept.size() > room) {
        // Both messages go in one box, joined by a carriage return.
        if (!told.empty()) told += "\r";
        told += CutText(kept.size(), room);
        kept.truncate(room);
    }
    if (!told.empty()) platform::ShowMessage(told);
    return kept;
}

QString KeepWindows1252(const QString& text) {
    const QList<char32_t> outside = OutsideWindows1252(text);
    // Text that is already within the code page comes back unchanged and without a message.
    if (outside.isEmpty()) return text;
    platform::ShowMessage(LeftOutCharacters(outside));
    return WithinWindows1252(text);
}

void GuardTextEntry(QLineEdit* box) { new EntryGuard(box); }

}  // namespace widgets
