#pragma once
// Edit masks of fields ("!99/99/00;1;_") as Qt input masks, and the text of a
// date typed through such a mask. A masked date holds a two-digit year; the
// century is the one that puts the year within 50 years before and 49 after
// the current year (24 typed in 2025 is 2024, 80 is 1980).
#include <QString>
#include <string>

#include "data/recordset.h"

namespace widgets {

// The field's mask as a QLineEdit input mask: the leading "!" and the
// save-literals part are dropped, the mask characters and the blank stay
// ("!99/99/00;1;_" gives "99/99/00;_"). Empty for no mask.
QString QtInputMask(const std::string& editMask);

// The blank character of a Qt input mask ("99/99/00;_" gives '_').
QChar MaskBlank(const QString& qtMask);

// A date field as typed through its mask: "dd/mm/yy" ("" when null).
std::string MaskedDateText(const data::Field& field);

// The text a masked date editor shows (blanks as the mask's blank character)
// as the field's text "dd/mm/yyyy" with the regional date separator; "" when
// nothing was typed. EConvertError "'<text>' is not a valid date" when the
// day, month or year is missing or the date does not exist.
std::string FieldTextFromMaskedDate(const QString& shown, QChar blank, int currentYear);

// The full year for a two-digit year typed in currentYear.
int YearFromTwoDigits(int twoDigits, int currentYear);

}  // namespace widgets
