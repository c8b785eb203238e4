// What a user is told about changes the server refused: the values of one
// field in the rows whose changes are still pending.
#include "data/recordset/recordset_impl.h"

namespace data {

std::vector<std::string> RecordSet::pendingValues(std::string_view fieldName, bool refusedOnly) const {
    Impl& d = *impl_;
    const size_t field = d.fieldIndex(fieldName);
    std::vector<std::string> values;
    for (const PendingChange& change : d.changes) {
        if (refusedOnly && change.refusal == Refusal::None) continue;
        const std::byte* row = change.kind == ChangeKind::Delete ? change.original.data() : change.current;
        if (!row) continue;
        values.push_back(d.textOf(d.cell(row, field), field));
    }
    return values;
}

}  // namespace data
