#pragma once
// A reader for the spreadsheet files the command writes, as a spreadsheet
// reads them: ";" between fields, fields in double quotes may hold ";",
// doubled quotes and line breaks; every record ends with CR LF. Whatever
// breaks those rules is reported, not guessed at.
#include <stdexcept>
#include <string>
#include <vector>

namespace admintest {

using CsvRecords = std::vector<std::vector<std::string>>;

// bytes: the whole file, byte-order mark included. Throws
// std::runtime_error on a missing mark, a bare line feed or carriage return
// outside quotes, a stray quote or an unterminated quoted field.
inline CsvRecords ReadCsv(const std::string& bytes) {
    const std::string mark = "\xEF\xBB\xBF";
    if (bytes.compare(0, mark.size(), mark) != 0) throw std::runtime_error("no UTF-8 byte-order mark");
    CsvRecords records;
    std::vector<std::string> record;
    std::string field;
    size_t i = mark.size();
    while (i < bytes.size()) {
        if (bytes[i] == '"' && field.empty()) {
            ++i;
            for (;;) {
                if (i >= bytes.size()) throw std::runtime_error("unterminated quoted field");
                if (bytes[i] == '"') {
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
            if (i < bytes.size() && bytes[i] != ';' && bytes[i] != '\r')
                throw std::runtime_error("text after a quoted field");
            continue;
        }
        const char c = bytes[i];
        if (c == ';') {
            record.push_back(field);
            field.clear();
            ++i;
        } else if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') throw std::runtime_error("CR without LF");
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
            i += 2;
        } else if (c == '\n') {
            throw std::runtime_error("a line feed without CR");
        } else if (c == '"') {
            throw std::runtime_error("a quote inside an unquoted field");
        } else {
            field += c;
            ++i;
        }
    }
    if (!field.empty() || !record.empty()) throw std::runtime_error("the last record does not end with CR LF");
    return records;
}

}  // namespace admintest
