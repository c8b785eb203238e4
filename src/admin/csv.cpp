/*
 * Turns database values into CSV text and writes it to a file. CsvField formats one fb::Value
 * according to the alternative it holds, using DecimalWithComma and DateText for numbers and
 * dates. CsvFile writes the byte-order mark when it opens, then joins each row's fields with ";"
 * and quotes them where needed. close must be called to learn whether the data reached the disk.
 */
#include "admin/csv.h"

#include <cmath>
#include <cstdio>

#include "admin/admin_error.h"
#include "platform/text.h"

namespace admin {

namespace {

std::string Quoted(const std::string& field) {
    // A field is quoted only for a separator, quote or line break, or a blank at either end; an
    // empty field stays bare. For example, 5" tubo becomes "5"" tubo".
    const bool needsQuotes = field.find_first_of(";\"\r\n") != std::string::npos ||
                             (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needsQuotes) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string DecimalWithComma(const fb::Decimal& value) {
    // Example: units -1250 and scale 2 give magnitude 1250 and power 100, so the whole part is
    // "12" and the fraction "50" trims to "5", giving "-12,5". With scale 0 no comma is written.
    const bool negative = value.units < 0;
    // Magnitude as unsigned: the most negative 64-bit value has no positive twin.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.units) : static_cast<uint64_t>(value.units);
    const uint64_t power = static_cast<uint64_t>(fb::PowerOfTen(value.scale));
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / power);
    if (value.scale > 0) {
        std::string fraction = std::to_string(magnitude % power);
        // The remainder is left-padded to scale digits: units 5 with scale 3 gives "5", which
        // becomes "005" and then "0,005".
        fraction.insert(0, static_cast<size_t>(value.scale) - fraction.size(), '0');
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        if (!fraction.empty()) text += "," + fraction;
    }
    return text;
}

std::string DateText(fb::Date date) {
    int year = 0, month = 0, day = 0;
    fb::YmdFromDate(date, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    return text;
}

std::string CsvField(const fb::Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::string& text) const { return platform::Utf8(text); }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        std::string operator()(const fb::Decimal& decimal) const { return DecimalWithComma(decimal); }
        std::string operator()(double real) const {
            char text[64];
            // %.15g keeps up to 15 significant digits and drops trailing zeros; it may switch to
            // an exponent form such as 1e+20, and any '.' it writes becomes a comma.
            std::snprintf(text, sizeof text, "%.15g", real);
            std::string result = text;
            for (char& c : result)
                if (c == '.') c = ',';
            return result;
        }
        std::string operator()(fb::Date date) const { return DateText(date); }
        std::string operator()(const fb::Timestamp& stamp) const {
            std::string text = DateText(fb::Date{stamp.days});
            // Only an exact midnight omits the time; seconds' fractions are never written.
            if (stamp.time == 0) return text;
            int hour = 0, minute = 0, second = 0, fraction = 0;
            fb::HmsFromTime(stamp.time, hour, minute, second, fraction);
            char time[16];
            std::snprintf(time, sizeof time, " %02d:%02d:%02d", hour, minute, second);
            return text + time;
        }
        // A blob is written as an empty field, the same as null.
        std::string operator()(const fb::BlobId&) const { return ""; }
    };
    return std::visit(Visitor{}, value);
}

CsvFile::CsvFile(const std::string& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw AdminError("não foi possível criar o arquivo " + path + " (a pasta existe? há permissão?)");
    out_ << "\xEF\xBB\xBF";
}

void CsvFile::row(const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out_ << ';';
        out_ << Quoted(fields[i]);
    }
    out_ << "\r\n";
}

void CsvFile::close() {
    out_.flush();
    out_.close();
    // The stream's state is checked after close, so a failed final flush is reported too.
    if (out_.fail()) throw AdminError("não foi possível gravar o arquivo " + path_ + " (disco cheio?)");
}

}  // namespace admin
