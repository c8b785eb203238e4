#pragma once
// Text inside the program is single-byte, in the suite's code page
// (Windows-1252, platform/code_page.h); Qt works in Unicode. Every control
// converts here, at the widget boundary, and nowhere else.
#include <QList>
#include <QString>
#include <string>
#include <string_view>

namespace widgets {

QString FromWindows1252(std::string_view text);

// A character the code page cannot hold is left out, never stored as "?";
// the controls do not let one in (widgets/text_entry.h).
std::string ToWindows1252(const QString& text);

// The characters of `text` the code page cannot hold, each once, in order.
QList<char32_t> OutsideWindows1252(const QString& text);

// `text` without those characters.
QString WithinWindows1252(const QString& text);

}  // namespace widgets
