#pragma once
// The standard descriptions (table DCB): the automatic fill of a component's
// DCB code from the standard description that equals its description, and
// the nearest-match positioning the lookup panel runs on every keystroke.
#include <string>
#include <string_view>

#include "data/recordset/recordset.h"

namespace data {

// When the component has no DCB code yet and a standard description equals
// its COMPONENTE exactly (same bytes, letter case and blanks included), the
// component takes that row's code and is posted (an edit or insert already
// under way goes on as it is). The description travels as a bound parameter,
// so any text is looked up alike. The DCB record set is left open on the full
// list. Database errors travel on. Returns whether the code was filled.
bool FillDcbFromStandardDescription(RecordSet& componentes, RecordSet& dcb);

// How a user compares two names in a list: letter case and accents
// ignored (single-byte Windows-1252 text), the shorter text taken as padded
// with blanks. Negative, zero or positive like strcmp.
int CompareAsUserReads(std::string_view a, std::string_view b);

// Positions `rs` on the nearest row to `text` as the user reads the list:
// the row whose field is the smallest not less than `text` by
// CompareAsUserReads (the first of equal ones in the list's order), or the
// last row when none is; an empty text positions on the first row. The rows
// keep their own order; only where the list lands changes.
void PositionOnNearest(RecordSet& rs, std::string_view fieldName, std::string_view text);

}  // namespace data
