#pragma once
// The standard descriptions (table DCB): the automatic fill of a component's
// DCB code from the standard description that equals its description, and
// the nearest-match positioning the lookup panel runs on every keystroke.
#include <string>
#include <string_view>

#include "data/recordset.h"

namespace data {

// When the component has no DCB code yet and a standard description equals
// its COMPONENTE exactly (same bytes, letter case and blanks included), the
// component takes that row's code and is posted (an edit or insert already
// under way goes on as it is). The description travels as a bound parameter,
// so any text is looked up alike. The DCB record set is left open on the full
// list. Database errors travel on. Returns whether the code was filled.
bool FillDcbFromStandardDescription(RecordSet& componentes, RecordSet& dcb);

// How the server orders DESCRICAO (character set NONE): the single-byte
// codes compared unsigned, the shorter text taken as padded with blanks.
// Negative, zero or positive like strcmp.
int CompareAsServerSorts(std::string_view a, std::string_view b);

// Positions `rs` (rows in server order of the field) on the first row whose
// field is not less than `text`, or on the last row when none is; an empty
// text positions on the first row. A binary search over the cached rows:
// the standard descriptions of a real pharmacy run to tens of thousands and
// the search runs on every keystroke.
void PositionOnNearest(RecordSet& rs, std::string_view fieldName, std::string_view text);

}  // namespace data
