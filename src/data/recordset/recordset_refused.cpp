// Changes the server refused for good. Kept in the change log they would be
// sent, and refused, on every later apply, and they would stop every
// refresh; the rules decide what becomes of them: a new row whose key was
// taken gets another one, the rest are told and dropped.
#include <algorithm>

#include "data/recordset/recordset_impl.h"

namespace data {

int RecordSet::refusedChangeCount() const {
    const auto& changes = impl_->changes;
    return static_cast<int>(std::count_if(changes.begin(), changes.end(), [](const PendingChange& change) {
        return change.refusal != Refusal::None;
    }));
}

int RecordSet::renewTakenKeys(std::string_view fieldName, const std::function<std::string()>& freeValue) {
    Impl& d = *impl_;
    const size_t field = d.fieldIndex(fieldName);
    int renewed = 0;
    for (size_t i = 0; i < d.changes.size(); ++i) {
        PendingChange& change = d.changes[i];
        if (change.refusal != Refusal::KeyTaken || !change.current) continue;
        auto row = std::find_if(d.rows.begin(), d.rows.end(),
                                [&](const PackedRow& cached) { return cached.data() == change.current; });
        if (row == d.rows.end()) continue;
        std::vector<fb::Value> values = d.unpack(change.current);
        values[field] = freeValue();
        *row = d.pack(values);
        change.current = row->data();
        SetBlockChangeId(change.current, static_cast<uint32_t>(i + 1));
        change.refusal = Refusal::None;
        ++renewed;
    }
    if (renewed > 0) d.notify(&DataLink::dataSetChanged);
    return renewed;
}

int RecordSet::dropRefusedChanges() {
    Impl& d = *impl_;
    int dropped = 0;
    for (size_t i = d.changes.size(); i-- > 0;) {
        if (d.changes[i].refusal == Refusal::None) continue;
        d.eraseChange(i);
        ++dropped;
    }
    // The cache still holds those rows as they were typed, which no change
    // on the server will ever bring back: the next refresh reads every row.
    if (dropped > 0) d.mark.valid = false;
    return dropped;
}

}  // namespace data
