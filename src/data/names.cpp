/*
 * Writes component names in one form: NormalizeComponentName lower-cases, capitalises, then calls
 * StripAccents, which swaps accented letters through a table built at compile time.
 */
#include "data/names.h"

#include <array>

#include "platform/text.h"

namespace data {
namespace {

bool IsSmallAscii(char c) { return c >= 'a' && c <= 'z'; }
char ToCapital(char c) { return IsSmallAscii(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Latin-1 code -> replacement; 0 keeps the character. Only these letters are
// replaced: È, Ë, Ì, Ö and the like stay as they are.
constexpr std::array<char, 256> MakeAccentTable() {
    std::array<char, 256> t{};
    for (int c : {192, 193, 194, 195, 224, 225, 226, 227}) t[c] = 'a';
    for (int c : {199, 231}) t[c] = 'c';
    for (int c : {201, 202, 233, 234}) t[c] = 'e';
    for (int c : {205, 237}) t[c] = 'i';
    for (int c : {209, 241}) t[c] = 'n';
    for (int c : {211, 212, 213, 243, 244, 245}) t[c] = 'o';
    for (int c : {218, 219, 220, 250, 251, 252}) t[c] = 'u';
    return t;
}
constexpr std::array<char, 256> kAccents = MakeAccentTable();

}  // namespace

std::string StripAccents(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast keeps bytes above 127 from indexing the table with a negative number.
        const char plain = kAccents[static_cast<unsigned char>(c)];
        if (plain) c = plain;
    }
    return out;
}

std::string NormalizeComponentName(std::string_view name) {
    std::string s = platform::LowerAscii(name);
    if (!s.empty()) s[0] = ToCapital(s[0]);
    // For "VITAMINA c" the string is "vitamina c" by now, and s[9], 'c', becomes 'C'; requiring
    // ten characters keeps s[9] in range.
    if (s.size() >= 10 && platform::LowerAscii(s.substr(0, 8)) == "vitamina") s[9] = ToCapital(s[9]);
    return StripAccents(s);
}

}  // namespace data
