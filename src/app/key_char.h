#pragma once
// The character a key press types, as the window's key handlers see it:
// 13 for Enter, 27 for Escape, the Latin-1 character otherwise, 0 for keys
// that type nothing (arrows, function keys).
#include <QKeyEvent>

namespace app {

inline constexpr char kEnterChar = 13;   // carriage return
inline constexpr char kEscapeChar = 27;

inline char KeyChar(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnterChar;
        case Qt::Key_Escape:
            return kEscapeChar;
        default:
            break;
    }
    const QString text = key.text();
    if (text.size() != 1 || text[0].unicode() > 0xFF) return 0;
    return static_cast<char>(text[0].unicode());
}

}  // namespace app
