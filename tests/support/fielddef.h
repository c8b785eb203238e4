#pragma once
// Field definitions written short, for the record sets the tests declare.
#include "data/recordset/recordset.h"

namespace testsupport {

inline data::FieldDef Def(const char* name, data::FieldType type, int size = 0, int scale = 0) {
    data::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}

// The key field of a table: required, and what finds the row again.
inline data::FieldDef KeyDef(const char* name, data::FieldType type, int size = 0) {
    data::FieldDef f = Def(name, type, size);
    f.required = f.key = true;
    return f;
}

// An amount kept as DECIMAL(15,8) and shown with two decimal places.
inline data::FieldDef MoneyDef(const char* name) {
    data::FieldDef f = Def(name, data::FieldType::Decimal, 15, 8);
    f.displayFormat = "0.00";
    return f;
}

// A date shown and typed as day/month/two-digit year.
inline data::FieldDef ShortDateDef(const char* name) {
    data::FieldDef f = Def(name, data::FieldType::Date);
    f.displayFormat = "dd/mm/yy";
    f.editMask = "!99/99/00;1;_";
    return f;
}

}  // namespace testsupport
