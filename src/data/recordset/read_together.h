#pragma once
// Record sets read together: several selects on one connection sent as one
// statement in one transaction, so that opening them costs the network the
// turns of one (begin, the rows, commit) instead of those of each. The
// registry's move reopens a component's synonyms and its four lot tables
// this way, and the name search its names and synonyms.
#include <vector>

#include "data/recordset/recordset.h"

namespace data {

// Opens every record set of `sets` (closed, each with its select and
// values set) with the rows its own select gives, in its own order, with
// the same fields and events as open(). Record sets on another connection
// than the first's, or whose select cannot be run inside a block (memo
// columns, a comment, a value wider than its parameter), are opened one
// by one.
void OpenTogether(const std::vector<RecordSet*>& sets);

}  // namespace data
