/*
 * Converts between code-page bytes and QString by mapping each character through
 * platform/code_page.h; OutsideWindows1252 and WithinWindows1252 test each code point with
 * InCodePage.
 */
#include "widgets/windows1252.h"

#include "platform/code_page.h"

namespace widgets {

QString FromWindows1252(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    // Each byte becomes exactly one QChar, so the result has as many characters as the input has
    // bytes.
    for (char byte : text) out += QChar(static_cast<char16_t>(platform::FromCodePage(static_cast<unsigned char>(byte))));
    return out;
}

std::string ToWindows1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // toUcs4 turns a surrogate pair into one code point; a code point with no byte adds nothing.
    for (char32_t c : text.toUcs4())
        if (const std::optional<unsigned char> byte = platform::ToCodePage(c)) out += static_cast<char>(*byte);
    return out;
}

QList<char32_t> OutsideWindows1252(const QString& text) {
    QList<char32_t> outside;
    for (char32_t c : text.toUcs4())
        if (!platform::InCodePage(c) && !outside.contains(c)) outside.append(c);
    return outside;
}

QString WithinWindows1252(const QString& text) {
    QList<uint> kept;
    for (char32_t c : text.toUcs4())
        if (platform::InCodePage(c)) kept.append(c);
    // The uint list is read as char32_t code points to build the result.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

}  // namespace widgets
