#pragma once
// The lookups of the registry at scale: moving the component record set
// with its scroll rules (the synonyms and the four potency-lot record sets
// reloaded on every move), the name search's statements, and their floor,
// one primary-key select of one component.
#include <string>

#include "data/firebird/client.h"

namespace data {
class RecordSet;
class TDM;
}  // namespace data

namespace bench {

// The code FillComponents gives to its `number`th component (from 1).
std::string Code(int number);

// The rows the lookups visit, spread through a table of `rows` rows: the
// i-th point select's and the i-th search's (from 1).
inline int PointSelectRow(int i, int rows) { return 1 + (i * 7919) % rows; }
inline int SearchRow(int i, int rows) { return 1 + (i * 104729) % rows; }

// The floor of the lookups: one select of one COMPONEN row by its key
// through the Firebird layer, prepared, run and fetched in a transaction of
// its own, as a record set does when it opens.
void PointSelect(fb::Attachment& attachment, const std::string& code);

// What the name search looks for at a row of Componentes: the component's
// name less its last character (a prefix of a few names), and the
// beginning of its synonyms.
struct SearchTerms {
    std::string name;
    std::string synonym;
};
// Moves `componentes` to `recNo` (its scroll rules run) and reads the terms there.
SearchTerms SearchTermsAt(data::RecordSet& componentes, int recNo);

// The name search's two statements: names, then synonyms.
void NameSearch(data::TDM& dm, const SearchTerms& terms);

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
