#pragma once
// The four homeopathic potency scales in one table: each scale's lot table,
// its record set with the record set's parts, its grid and the title of the
// grid's first column; and the order in which each routine that treats all
// four visits them. Everything that walks the four scales goes through here.
#include <array>

#include "data/tdm.h"

namespace data {

// The scales, in the order of their grids on the record panel: D and CH on
// the upper row, LM and FC/K below.
enum class Scale { D, CH, LM, FC };

struct PotencyScale {
    Scale scale;
    const char* title;  // title of the grid's first column (the potency)
    const char* table;
    const char* grid;   // the grid's name on the record panel
    SqlPart TDM::*sqlPart;
    Provider TDM::*provider;
    RecordSet TDM::*lots;
    DataSource TDM::*source;
};

inline constexpr std::array<PotencyScale, 4> kPotencyScales{{
    {Scale::D, "D", "HDH", "DBGridHDH", &TDM::SQLDS_HDH, &TDM::DSP_HDH, &TDM::CDS_HDH, &TDM::DS_HDH},
    {Scale::CH, "CH", "HCH", "DBGridHCH", &TDM::SQLDS_HCH, &TDM::DSP_HCH, &TDM::CDS_HCH, &TDM::DS_HCH},
    {Scale::LM, "LM", "HLM", "DBGridHLM", &TDM::SQLDS_HLM, &TDM::DSP_HLM, &TDM::CDS_HLM, &TDM::DS_HLM},
    {Scale::FC, "FC/K", "HFC", "DBGridHFC", &TDM::SQLDS_HFC, &TDM::DSP_HFC, &TDM::CDS_HFC, &TDM::DS_HFC},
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

// The lot record sets of a data module in the given order.
std::array<RecordSet*, 4> LotRecordSets(TDM& dm, const ScaleOrder& order);

}  // namespace data
