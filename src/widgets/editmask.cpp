/*
 * Turns a field edit mask into a QLineEdit input mask: it keeps the mask characters and the blank,
 * and swaps unescaped "/" and ":" for the regional separators.
 */
#include "widgets/editmask.h"

#include <QStringList>

#include "platform/regional.h"
#include "widgets/windows1252.h"

namespace widgets {

QString QtInputMask(const std::string& editMask) {
    if (editMask.empty()) return {};
    const QStringList parts = FromWindows1252(editMask).split(QLatin1Char(';'));
    QString characters = parts.value(0);
    if (characters.startsWith(QLatin1Char('!'))) characters.remove(0, 1);
    QString mask;
    bool escaped = false;
    for (QChar c : characters) {
        if (!escaped && c == QLatin1Char('/'))
            c = QLatin1Char(platform::DateSeparator());
        else if (!escaped && c == QLatin1Char(':'))
            c = QLatin1Char(platform::TimeSeparator());
        // A backslash escapes only the next character: "\/" keeps a literal "/", and after "\\"
        // the following character is unescaped again.
        escaped = !escaped && c == QLatin1Char('\\');
        mask += c;
    }
    // With no third part, or an empty one, the blank is a space: "99:99;1" gives "99:99; " with
    // ":" replaced by the regional time separator.
    const QString blank = parts.size() >= 3 && !parts.at(2).isEmpty() ? parts.at(2).left(1) : QStringLiteral(" ");
    return mask + QLatin1Char(';') + blank;
}

}  // namespace widgets
