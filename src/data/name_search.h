#pragma once
// The statements of the search by the beginning of a name: component names
// first, synonyms when no name matches. The text typed travels as a bound
// parameter, so an apostrophe (D'arnica) is just a character; % and _ typed
// by the user keep their pattern meaning ("%montana" finds names that
// contain "montana"). Each select also asks for the literal beginning of
// the pattern with STARTING WITH, which the server answers from the index on
// the name column; a pattern that begins with % or _ has no such beginning
// and is answered by reading the table.
#include <string>
#include <string_view>

#include "data/recordset/recordset.h"

namespace data {

// The text of a LIKE pattern before its first % or _.
std::string LikePrefix(std::string_view pattern);

// Opens `compNome` with the "HOM" components whose name begins with `text`,
// in name order (columns CODIGO, COMPONENTE, GRUPO, UNID).
void OpenComponentNameSearch(RecordSet& compNome, const std::string& text);

// Opens `sinoNome` with the "HOM" synonyms that begin with `text`, in
// synonym order (columns CODIGO, APELIDO, GRUPO).
void OpenSynonymSearch(RecordSet& sinoNome, const std::string& text);

// Both at once, in one statement and one transaction: the window looks at
// the synonyms only when no name matches, and asking for both together
// costs the network the turns of one select.
void OpenNameSearch(RecordSet& compNome, RecordSet& sinoNome, const std::string& text);

}  // namespace data
