#pragma once
// Field definitions written short, for the record sets the tests declare.
#include "data/recordset.h"

namespace testsupport {

inline data::FieldDef Def(const char* name, data::FieldType type, int size = 0, int scale = 0) {
    data::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}

}  // namespace testsupport
