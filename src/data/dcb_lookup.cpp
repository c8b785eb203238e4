#include "data/dcb_lookup.h"

#include <algorithm>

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
    Reopen(dcb, StandardDescriptionLookup(), {description});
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
    Reopen(dcb, kDcbSelect);
    return matches;
}

int CompareAsServerSorts(std::string_view a, std::string_view b) {
    const size_t length = std::max(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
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
    // Lower bound over record numbers 1..rows.
    int lo = 1, hi = rows + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareAsServerSorts(rs.displayTextAt(mid, field), text) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    rs.moveTo(std::min(lo, rows));
}

}  // namespace data
