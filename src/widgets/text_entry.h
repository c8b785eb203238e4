#pragma once
// What the user may put into a text control. The program stores text in the
// suite's code page and in columns of a fixed width; a control takes only
// what can be stored, and says so when it leaves something out:
// - a key that would type a character the code page cannot hold does nothing
//   (as a key that types nothing);
// - a pasted text loses such characters and whatever goes past the control's
//   width, and the user is told which characters and how much were left out;
// - nothing is ever stored as "?" or cut without a word.
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace widgets {

// A key that would type a character the code page cannot hold.
bool TypesOutsideWindows1252(const QKeyEvent& key);

// The characters a control still takes: `limit` (0 or less: no limit) less
// the text it has, the selection that the new text replaces excepted.
qsizetype RoomFor(int limit, qsizetype length, qsizetype selected);
// The same for a one-line box and its own maximum length.
qsizetype RoomIn(const QLineEdit& box);

// `text`, pasted or dropped into a control with `room` characters left
// (negative: no limit), as the control takes it: without the characters the
// code page cannot hold, cut to `room`. Tells the user what was left out.
QString TakePasted(const QString& text, qsizetype room);

// For a plain one-line box of the program (not bound to a field): keys that
// type characters outside the code page do nothing; a paste goes through
// TakePasted within the box's maximum length; text that came another way (a
// drop, the context menu) loses such characters, with the same word.
void GuardTextEntry(QLineEdit* box);

// Text that came into a control without a key (a drop, the context menu's
// paste): without the characters the code page cannot hold, the user told.
QString KeepWindows1252(const QString& text);

}  // namespace widgets
