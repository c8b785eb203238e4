#pragma once
// Text inside the program is single-byte Latin-1; Qt works in Unicode. Every
// control converts here, at the widget boundary, and nowhere else.
#include <QString>
#include <string>
#include <string_view>

namespace widgets {

inline QString FromLatin1(std::string_view latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string ToLatin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace widgets
