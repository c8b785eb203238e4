#pragma once
// The supplier list file "dados\Fornec.txt" under the program folder: the
// suppliers' names in name order, one a line, as the server returns them
// (Latin-1, not trimmed; an empty name gives an empty line), every line ending
// with CR LF. Rewritten whole at every activation of the registry window and
// read back into the potency grids' supplier pick lists.
#include <string>
#include <vector>

#include "data/recordset/recordset.h"

namespace data {

// The supplier record set's statement from the first activation on: the
// exact search and the nearest match of the supplier check work on NOME.
extern const char* const kSuppliersByNameSelect;

// The file's place: <program folder>dados/Fornec.txt.
std::string SupplierListPath();

// Reopens `forneced` on kSuppliersByNameSelect, writes one line per row to
// `path` (created, or emptied when it exists) and closes the record set.
// A file that cannot be written raises EInOutError naming the file and the
// reason in the program's language; the record set is closed then too.
void WriteSupplierNames(RecordSet& forneced, const std::string& path);

// The lines of the file in order, without their line ends; an empty file
// gives none. A file that cannot be read raises EInOutError as above.
std::vector<std::string> ReadSupplierNames(const std::string& path);

}  // namespace data
