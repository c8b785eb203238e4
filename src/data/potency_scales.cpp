#include "data/potency_scales.h"

namespace data {

std::array<RecordSet*, 4> LotRecordSets(TDM& dm, const ScaleOrder& order) {
    std::array<RecordSet*, 4> lots{};
    for (size_t i = 0; i < order.size(); ++i) lots[i] = &(dm.*ScaleOf(order[i]).lots);
    return lots;
}

}  // namespace data
