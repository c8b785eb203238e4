#pragma once
// Comma-separated files as a Brazilian spreadsheet opens them without
// asking: ";" between fields, decimal comma, dates as dd/mm/yyyy, UTF-8
// with a byte-order mark, CR LF after every row, a field in double quotes
// (its quotes doubled) when it holds a separator, a quote, a line break or
// blanks at its ends.
#include <fstream>
#include <string>
#include <vector>

#include "data/firebird/values.h"

namespace admin {

// One field as written: Latin-1 text converted to UTF-8 once, numbers with
// a decimal comma and no thousands separator, dates as dd/mm/yyyy (with the
// time when it is not midnight), null as an empty field.
std::string CsvField(const fb::Value& value);
// A decimal's digits with a comma, trailing zeros after it dropped ("12,5", "3").
std::string DecimalWithComma(const fb::Decimal& value);
std::string DateText(fb::Date date);  // dd/mm/yyyy

class CsvFile {
public:
    // Creates (or empties) the file and writes the byte-order mark; throws
    // AdminError when it cannot.
    explicit CsvFile(const std::string& path);
    // fields: UTF-8, quoted here when needed.
    void row(const std::vector<std::string>& fields);
    // Flushes and reports a failed write (a full disk) as AdminError.
    void close();

private:
    std::string path_;
    std::ofstream out_;
};

}  // namespace admin
