/*
 * Builds one lot record set per entry of kPotencyScales, each named after its scale's table and
 * given that table's lot select plus the stored order. PotencyLots indexes them by the Scale's
 * value, which matches the table because kPotencyScales lists the scales in enum order.
 */
#include "data/potency_scales.h"

#include <string>
#include <utility>

#include "data/fields.h"
#include "data/stored_selects.h"

namespace data {

namespace {

// Builds each PotencyLotSet in place in the array, since the sets can be neither copied nor
// default-built.
template <size_t... I>
std::array<PotencyLotSet, sizeof...(I)> LotSetsOf(Connection* connection, std::index_sequence<I...>) {
    return {{PotencyLotSet(kPotencyScales[I], connection)...}};
}

}  // namespace

PotencyLotSet::PotencyLotSet(const PotencyScale& scale, Connection* connection)
    : sql{std::string("SQLDS_") + scale.table, connection, PotencyLotSelectFrom(scale.table) + scale.storedOrder},
      provider{std::string("DSP_") + scale.table, UpdateMode::KeyOnly},
      records{std::string("CDS_") + scale.table, sql, provider, fields::PotencyLot()},
      source{std::string("DS_") + scale.table, &records} {}

PotencyLots::PotencyLots(Connection* connection)
    : sets_(LotSetsOf(connection, std::make_index_sequence<kPotencyScales.size()>())) {}

std::array<RecordSet*, 4> PotencyLots::inOrder(const ScaleOrder& order) {
    std::array<RecordSet*, 4> lots{};
    for (size_t i = 0; i < order.size(); ++i) lots[i] = &(*this)[order[i]].records;
    return lots;
}

const PotencyScale* PotencyLots::scaleOf(const RecordSet& records) const {
    for (const PotencyScale& scale : kPotencyScales)
        if (&sets_[static_cast<size_t>(scale.scale)].records == &records) return &scale;
    return nullptr;
}

}  // namespace data
