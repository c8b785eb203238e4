#pragma once
// Edit masks of fields ("!99/99/00;1;_") as Qt input masks. A date typed
// through the mask is written with Field::setAsString, which reads the
// two-digit year and takes an untouched mask for an empty date.
#include <QString>
#include <string>

namespace widgets {

// The field's mask as a QLineEdit input mask: the leading "!" and the
// save-literals part are dropped, the mask characters and the blank stay;
// "/" and ":" stand for the regional date and time separators, as in the
// field's edit text ("!99/99/00;1;_" gives "99/99/00;_" where dates are
// written with "/"). Empty for no mask.
QString QtInputMask(const std::string& editMask);

}  // namespace widgets
