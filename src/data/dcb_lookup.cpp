#include "data/dcb_lookup.h"

#include <algorithm>
#include <array>

#include "data/stored_selects.h"
#include "data/tdm.h"

namespace data {

namespace {

// The stored select's columns, for one description.
std::string StandardDescriptionLookup() {
    std::string select = kDcbSelect;
    select.erase(select.rfind(" order by "));
    return select + " where DESCRICAO = ?";
}

}  // namespace

bool FillDcbFromStandardDescription(RecordSet& componentes, RecordSet& dcb) {
    if (!componentes.fieldByName("DCB").asString().empty()) return false;
    const std::string description = componentes.fieldByName("COMPONENTE").asString();
    dcb.reopen(StandardDescriptionLookup(), {description});
    // The server compares with trailing blanks ignored; the fill wants the
    // very same text. An empty result never matches.
    const bool matches = dcb.recordCount() > 0 && !dcb.fieldByName("DESCRICAO").isNull() &&
                         dcb.fieldByName("DESCRICAO").asString() == description;
    if (matches) {
        const std::string code = dcb.fieldByName("DCB").asString();
        componentes.edit();
        componentes.fieldByName("DCB").setAsString(code);
        componentes.post();
    }
    dcb.reopen(kDcbSelect);
    return matches;
}

namespace {

// A single-byte (Windows-1252) character as the user reads it in a list:
// without letter case and without accents.
unsigned char PlainLetter(unsigned char c) {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
        for (int i = 'A'; i <= 'Z'; ++i) t[static_cast<size_t>(i)] = static_cast<unsigned char>(i - 'A' + 'a');
        // The accented letters of the code page, capital and small.
        const struct {
            const char* letters;
            char plain;
        } groups[] = {{"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", 'a'},
                      {"\xC7\xE7", 'c'},
                      {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e'},
                      {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i'},
                      {"\xD1\xF1", 'n'},
                      {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", 'o'},
                      {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u'},
                      {"\xDD\xFD\xFF\x9F", 'y'},
                      {"\x8A\x9A", 's'},
                      {"\x8E\x9E", 'z'}};
        for (const auto& group : groups)
            for (const char* c = group.letters; *c; ++c)
                t[static_cast<unsigned char>(*c)] = static_cast<unsigned char>(group.plain);
        return t;
    }();
    return table[c];
}

}  // namespace

int CompareAsUserReads(std::string_view a, std::string_view b) {
    const size_t length = std::max(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = PlainLetter(static_cast<unsigned char>(i < a.size() ? a[i] : ' '));
        const unsigned char y = PlainLetter(static_cast<unsigned char>(i < b.size() ? b[i] : ' '));
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void PositionOnNearest(RecordSet& rs, std::string_view fieldName, std::string_view text) {
    const int rows = rs.displayRowCount();
    if (rows == 0) return;
    if (text.empty()) {
        rs.moveTo(1);
        return;
    }
    const size_t field = rs.fieldByName(fieldName).index();
    // The rows are in the server's order, where capitals and accented
    // letters sort apart, so the order the user reads is not the list's
    // order: one pass finds the smallest row not less than the text, the
    // first of equal ones. Tens of thousands of rows take a few milliseconds.
    int best = 0;
    std::string bestText;
    for (int recNo = 1; recNo <= rows; ++recNo) {
        std::string candidate = rs.displayTextAt(recNo, field);
        if (CompareAsUserReads(candidate, text) < 0) continue;
        if (best == 0 || CompareAsUserReads(candidate, bestText) < 0) {
            best = recNo;
            bestText = std::move(candidate);
        }
    }
    rs.moveTo(best == 0 ? rows : best);
}

}  // namespace data
