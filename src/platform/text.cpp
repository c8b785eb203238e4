/*
 * Converts text between UTF-8 and the suite's single-byte code page: ForEachCharacter decodes
 * UTF-8 into characters, which ToCodePage and InCodePage map to bytes. Going the other way,
 * FromCodePage gives each byte's character and AppendUtf8 encodes it. The case helpers touch only
 * the ASCII letters and leave every other byte as it is.
 */
#include "platform/text.h"

#include <cstdint>
#include <optional>

#include "platform/code_page.h"

namespace platform {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx (0x80 to 0xBF).
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Calls each(character) for every character of a UTF-8 text, and
// each(std::nullopt) for a stray or truncated byte (then carries on with the
// next byte, so one bad byte does not swallow good text).
template <typename Each>
void ForEachCharacter(std::string_view utf8, Each each) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            each(std::optional<char32_t>(lead));
            ++i;
            continue;
        }
        // A lead byte matching none of these patterns leaves length at 0, so the byte counts as
        // stray. Continuation bytes 0x80 to 0xBF and the bytes 0xF8 to 0xFF are such leads.
        std::size_t length = 0;
        std::uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        }
        // Example: "é" is C3 A9. C3 gives length 2 and code 0x03, and A9 adds 0x29, so the code is
        // (3 << 6) | 0x29 = 0xE9. A lone C3 at the end fails the size check instead.
        bool complete = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; complete && k < length; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if (!IsContinuation(c))
                complete = false;
            else
                code = (code << 6) | (c & 0x3F);
        }
        if (!complete) {
            each(std::optional<char32_t>());
            // Only the lead byte is skipped, so "E2 82" with nothing after it reports two bad
            // bytes. E2 fails first, and then 82 fails as a lead byte.
            ++i;
            continue;
        }
        each(std::optional<char32_t>(code));
        i += length;
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    // Example: 0xE9 becomes 0xC0 | (0xE9 >> 6) = C3, then 0x80 | 0x29 = A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Latin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    ForEachCharacter(utf8, [&](std::optional<char32_t> c) {
        const std::optional<unsigned char> byte = c ? ToCodePage(*c) : std::nullopt;
        // Each bad byte and each unmappable character gives exactly one '?'.
        out += byte ? static_cast<char>(*byte) : '?';
    });
    return out;
}

bool FitsCodePage(std::string_view utf8) {
    bool fits = true;
    // Once fits is false it stays false. An empty text fits.
    ForEachCharacter(utf8, [&](std::optional<char32_t> c) { fits = fits && c && InCodePage(*c); });
    return fits;
}

std::string Utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    // Each input byte yields one character, which AppendUtf8 writes as one to three UTF-8 bytes.
    for (char ch : text) AppendUtf8(out, FromCodePage(static_cast<unsigned char>(ch)));
    return out;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    // Texts of different lengths differ at once; otherwise both sides are upper-cased on a-z only,
    // byte by byte.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace platform
