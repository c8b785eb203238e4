#pragma once
// Every row of every table of a database, for comparing two databases with
// SQL: tables by name, each row as one line of its values, rows sorted.
#include <map>
#include <string>
#include <vector>

#include "data/firebird/client.h"

namespace admintest {

using TableRows = std::map<std::string, std::vector<std::string>>;

TableRows AllRows(fb::Attachment& attachment);

// The number of tables with at least one row.
size_t TablesWithRows(const TableRows& rows);

}  // namespace admintest
