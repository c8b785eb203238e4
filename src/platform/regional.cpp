#include "platform/regional.h"

#include <langinfo.h>

#include <clocale>

namespace platform {

namespace {

bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

char FirstFormatSeparator(std::string_view format, char fallback) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%') {
            // Skip the whole conversion, glibc flags and E/O modifiers
            // included ("%-d", "%Ey"), so a flag is never taken for a separator.
            ++i;
            while (i < format.size() && std::string_view("-_0^#EO123456789").find(format[i]) != std::string_view::npos)
                ++i;
            continue;
        }
        // Bytes above 127 belong to multi-byte characters (for instance the
        // CJK date words) and cannot serve as a single-byte separator.
        if (IsAsciiAlphanumeric(c) || static_cast<unsigned char>(c) >= 0x80) continue;
        return c;
    }
    return fallback;
}

void InitRegionalSettings() { std::setlocale(LC_ALL, ""); }

char DecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point) return '.';
    const char first = conventions->decimal_point[0];
    if (first == '\0' || static_cast<unsigned char>(first) >= 0x80) return '.';
    return first;
}

char DateSeparator() {
    const char* format = nl_langinfo(D_FMT);
    return FirstFormatSeparator(format ? format : "", '/');
}

char TimeSeparator() {
    const char* format = nl_langinfo(T_FMT);
    return FirstFormatSeparator(format ? format : "", ':');
}

}  // namespace platform
