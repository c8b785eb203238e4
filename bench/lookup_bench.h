#pragma once
// The lookups of the registry at scale: moving the component record set
// with its scroll rules (the synonyms and the four potency-lot record sets
// reloaded on every move), the name search's statements, and their floor,
// one primary-key select of one component.
#include <string>

#include "data/firebird/client.h"

namespace bench {

// Two synonyms and one lot in each of the four lot tables per component of
// FillComponents (codes 000001 to `components`).
void FillSynonymsAndLots(fb::Attachment& attachment, int components);

struct LookupFigures {
    double pointSelectMs = 0;  // median of one select of one COMPONEN row by its key
    double moveMs = 0;         // median of one move to the next component, scroll rules included
    double searchMs = 0;       // median of the name search's two statements for a prefix of a few rows
    int moves = 0;
    int searches = 0;
};

// Runs the registry's data module over the database at `location`.
LookupFigures MeasureLookups(const std::string& location, int moves);

}  // namespace bench
