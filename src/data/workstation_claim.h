#pragma once
// The claim of a user's workstation at log-in: his row of the suite's
// workstations table is marked in use, with the moment of the claim.
#include <ctime>
#include <optional>
#include <string>

#include "data/recordset/recordset.h"

namespace data {

struct ClaimedWorkstation {
    std::string code;          // the station's first two characters
    std::string databaseName;  // DATBASNAM as stored (may be empty)
};

// "Ultima atividade: dd/mm/yy hh:nn:ss" with the regional separators: what a
// claimed row's ATCAIXA tells the suite's other programs.
std::string ActivityStamp(const std::tm& when);

// Marks the ESTACOES row of `user` (a name in capitals; the stored one is
// compared in capitals too) in use: EMUSO "S" and ATCAIXA the activity stamp
// of now, stored on the server at once. Nothing when the user has no row.
// A select or mark the server refuses is raised as platform::EDatabaseError
// with its reason. `stations` (the workstations record set) is closed on
// every way out, so that a refused mark is dropped with it.
std::optional<ClaimedWorkstation> ClaimWorkstation(RecordSet& stations, const std::string& user);

}  // namespace data
