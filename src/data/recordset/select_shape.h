#pragma once
// What a record set's select reads, when it is simple enough for a refresh
// to ask the server only for the rows that changed: a plain select of
// columns from one table, with an optional condition on the row's own
// columns and an optional order by plain columns. Anything else (a join, a
// subquery, a grouping, a function of the moment such as CURRENT_DATE, a
// row limit, `*`) is no plain select, and such a record set always reads
// every row again.
#include <string>
#include <vector>

namespace data {

struct OrderColumn {
    std::string name;  // as written (a quoted name keeps its quotes)
    bool descending = false;
};

struct SelectShape {
    bool plain = false;
    std::string columns;  // the select list as written
    std::string table;    // as written
    std::string where;    // the condition as written; empty without one
    std::vector<OrderColumn> orderBy;
    size_t whereParameters = 0;  // the "?" of the condition
};

SelectShape ShapeOf(const std::string& select);

// The select with each "?" written as a named variable ":PREFIXn" (n from
// 0), for a select that runs inside a block; empty when the text cannot be
// read safely (comments).
std::string WithNamedParameters(const std::string& select, const std::string& prefix);

// The name of a column as the server describes it: a quoted name without
// its quotes, any other in capitals.
std::string ColumnNameOf(const std::string& written);

}  // namespace data
