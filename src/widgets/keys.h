#pragma once
// How the data-aware controls read a key press: which keys are "typed
// characters" (what a key handler of the program sees), which ones change the
// text of a control (and so must first put the record set into edit), and
// which characters a field of a given type accepts.
#include <QKeyEvent>
#include <functional>

class QWidget;

#include "data/recordset/recordset.h"

namespace widgets {

// A key handler of the program: sees each typed character of a control before
// the control does; returning true discards the key.
using KeyPressHook = std::function<bool(QKeyEvent& key)>;

// A key that produces a character: letters, digits, blanks, Enter (13),
// Backspace (8), Escape (27), Tab (9) and control letters. Arrows, function
// keys and Delete are not characters.
bool IsCharacterKey(const QKeyEvent& key);

// A key that changes the text of an edit box: a printable character,
// Backspace, Delete, cut, paste, undo and redo.
bool IsTextChangingKey(const QKeyEvent& key);

// Whether a field of the given type accepts the printable character typed:
// whole numbers take digits and signs; decimals also a decimal separator
// ("," or "."); floating point also an exponent; text and dates take anything.
bool FieldAcceptsChar(const data::FieldDef& def, QChar c);

// A "," or "." typed into a decimal or floating-point field that is not the
// regional decimal separator: the field takes it as the regional one (a
// price typed with either separator means the same amount).
bool IsOtherDecimalSeparator(const data::FieldDef* def, const QKeyEvent& key);
// The same key press typing the regional decimal separator.
QKeyEvent RegionalSeparatorKey(const QKeyEvent& key);

// The key of a printable character without Ctrl, Alt or Meta.
bool IsPrintableKey(const QKeyEvent& key);

// Escape with no modifier (the keypad's counts as none).
bool IsPlainEscape(const QKeyEvent& key);

// The program's key handler saw a typed character and discarded it.
bool HookDiscards(const KeyPressHook& hook, QKeyEvent& key);

// What comes before a control's own use of a key: a plain Escape presses the
// cancel button of the control's window, where one can take it, and the
// program's key handler sees a typed character. Returns true when the key was
// taken so (the control must not use it).
bool WindowTakesKey(QWidget* control, QKeyEvent& key, const KeyPressHook& hook);

}  // namespace widgets
