/*
 * Reads QKeyEvents for the data-aware controls: whether a key counts as a typed character, whether
 * it changes text, and which characters a numeric field takes. It also rewrites the non-regional
 * decimal separator as the regional one. WindowTakesKey runs before a control's own handling,
 * first offering Escape to the window's cancel button, then offering typed characters to the
 * program's hook.
 */
#include "widgets/keys.h"

#include <QKeySequence>

#include "platform/regional.h"
#include "widgets/cancelbuttons.h"

namespace widgets {

namespace {

// Any of these held makes a key a command rather than typed text; Shift is not among them, so
// capitals still print.
constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

bool IsCharacterKey(const QKeyEvent& key) {
    // Any key that carries text counts, except Delete, which is excluded even when it carries
    // text.
    if (key.text().isEmpty() || key.key() == Qt::Key_Delete) return false;
    return true;
}

bool IsPrintableKey(const QKeyEvent& key) {
    if (key.modifiers() & kCommandModifiers) return false;
    const QString text = key.text();
    // Only the first character is tested, so Enter, Tab and other control characters fail here.
    return !text.isEmpty() && text.at(0).isPrint();
}

bool IsTextChangingKey(const QKeyEvent& key) {
    if (IsPrintableKey(key)) return true;
    switch (key.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            break;
    }
    // The edit shortcuts change the text without typing a printable character, so they are matched
    // through the platform's key bindings.
    return key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) ||
           key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo);
}

bool FieldAcceptsChar(const data::FieldDef& def, QChar c) {
    const bool digitOrSign = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                             c == QLatin1Char('-');
    // Comma and period are both accepted alongside the regional separator, because
    // IsOtherDecimalSeparator later turns the other one into the regional one.
    const bool separator = c == QLatin1Char(platform::DecimalSeparator()) || c == QLatin1Char(',') ||
                           c == QLatin1Char('.');
    switch (def.type) {
        case data::FieldType::SmallInt:
        case data::FieldType::Integer:
            return digitOrSign;
        case data::FieldType::Decimal:
            return digitOrSign || separator;
        case data::FieldType::Float:
            return digitOrSign || separator || c == QLatin1Char('E') || c == QLatin1Char('e');
        default:
            return true;
    }
}

bool IsOtherDecimalSeparator(const data::FieldDef* def, const QKeyEvent& key) {
    // With ',' as the regional separator, typing '.' into a Decimal field gives true and typing
    // ',' gives false; integer fields never qualify.
    if (!def || (def->type != data::FieldType::Decimal && def->type != data::FieldType::Float)) return false;
    if (!IsPrintableKey(key) || key.text().size() != 1) return false;
    const QChar c = key.text().at(0);
    return (c == QLatin1Char(',') || c == QLatin1Char('.')) && c != QLatin1Char(platform::DecimalSeparator());
}

QKeyEvent RegionalSeparatorKey(const QKeyEvent& key) {
    const char separator = platform::DecimalSeparator();
    // The key code follows the separator; any separator other than ',' or '.' keeps the original
    // code. Auto-repeat and count carry over.
    const int code = separator == ',' ? Qt::Key_Comma : separator == '.' ? Qt::Key_Period : key.key();
    return QKeyEvent(key.type(), code, key.modifiers(), QString(QLatin1Char(separator)), key.isAutoRepeat(),
                     static_cast<quint16>(key.count()));
}

bool IsPlainEscape(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Keys that are not characters never reach the hook, and an empty hook discards nothing.
bool HookDiscards(const KeyPressHook& hook, QKeyEvent& key) { return IsCharacterKey(key) && hook && hook(key); }

bool WindowTakesKey(QWidget* control, QKeyEvent& key, const KeyPressHook& hook) {
    // Because of the short-circuit, an Escape taken by the cancel button never reaches the hook.
    return (IsPlainEscape(key) && PressCancelButton(control)) || HookDiscards(hook, key);
}

}  // namespace widgets
