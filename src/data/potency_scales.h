#pragma once
// The four homeopathic potency scales in one table: each scale's lot table,
// the title of its grid's first column and its grid; the lot record sets of
// a data module, one per scale of the table; and the order in which each
// routine that treats all four visits them. Everything that walks the four
// scales goes through here.
#include <array>
#include <cstddef>

#include "data/recordset/recordset.h"

namespace data {

// The scales, in the order of their grids on the record panel: D and CH on
// the upper row, LM and FC/K below.
enum class Scale { D, CH, LM, FC };

struct PotencyScale {
    Scale scale;
    const char* title;  // title of the grid's first column (the potency)
    const char* table;
    const char* grid;   // the grid's name on the record panel
    // What follows the lot select stored in the record set. Only CH's is
    // ordered; the component rules replace all four before any is opened.
    const char* storedOrder;
};

inline constexpr std::array<PotencyScale, 4> kPotencyScales{{
    {Scale::D, "D", "HDH", "DBGridHDH", ""},
    {Scale::CH, "CH", "HCH", "DBGridHCH", " order by DINAMIZACAO"},
    {Scale::LM, "LM", "HLM", "DBGridHLM", ""},
    {Scale::FC, "FC/K", "HFC", "DBGridHFC", ""},
}};

constexpr const PotencyScale& ScaleOf(Scale scale) { return kPotencyScales[static_cast<size_t>(scale)]; }

// The order in which a routine visits the four scales. The routines do not
// agree, and each keeps its own.
using ScaleOrder = std::array<Scale, 4>;
// The grids: their places, their tab order.
inline constexpr ScaleOrder kPanelOrder{Scale::D, Scale::CH, Scale::LM, Scale::FC};
// Removing the lots without a potency.
inline constexpr ScaleOrder kPurgeOrder{Scale::D, Scale::CH, Scale::LM, Scale::FC};
// Moving to another component: pending lots posted, then the lots reloaded.
inline constexpr ScaleOrder kLotMoveOrder{Scale::CH, Scale::D, Scale::LM, Scale::FC};
// The sort order set after a component is stored.
inline constexpr ScaleOrder kSortAfterStoreOrder{Scale::CH, Scale::FC, Scale::LM, Scale::D};
// Posting and closing the lots when the window closes.
inline constexpr ScaleOrder kCloseOrder{Scale::CH, Scale::D, Scale::LM, Scale::FC};
// Loading the supplier pick lists of the grids.
inline constexpr ScaleOrder kPickListOrder{Scale::D, Scale::CH, Scale::LM, Scale::FC};

// The lot record set of one scale with its parts, named after the scale's
// table as a data module names its parts (SQLDS_HCH, DSP_HCH, CDS_HCH,
// DS_HCH).
struct PotencyLotSet {
    PotencyLotSet(const PotencyScale& scale, Connection* connection);
    PotencyLotSet(const PotencyLotSet&) = delete;
    PotencyLotSet& operator=(const PotencyLotSet&) = delete;

    SqlPart sql;
    Provider provider;
    RecordSet records;
    DataSource source;
};

// The lot record sets of a data module: one for each scale of kPotencyScales.
class PotencyLots {
public:
    explicit PotencyLots(Connection* connection);

    PotencyLotSet& operator[](Scale scale) { return sets_[static_cast<size_t>(scale)]; }
    // The record sets in the given order.
    std::array<RecordSet*, 4> inOrder(const ScaleOrder& order);
    // The scale whose lots `records` holds; null for any other record set.
    const PotencyScale* scaleOf(const RecordSet& records) const;

private:
    std::array<PotencyLotSet, kPotencyScales.size()> sets_;
};

}  // namespace data
