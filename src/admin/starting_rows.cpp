/*
 * Fills the COTDOLAR and UNIDADES tables of a main database. Each table is filled only when it
 * counts no rows, so a second setup adds nothing. ParseAdjustmentFactor turns the typed factor
 * into a count of hundredths with scale 2, and Shown writes such a value back with a decimal comma
 * for the report.
 */
#include "admin/starting_rows.h"

#include <ostream>

#include "admin/admin_error.h"
#include "platform/text.h"

namespace admin {

namespace {

// The units of measure a compounding pharmacy works with.
const char* const kStartingUnits[] = {"%", "cap", "g", "gts", "kg", "L", "mcg", "mg", "ml", "UI", "un"};

constexpr int kFactorScale = 2;
// With at most 13 whole digits and 2 decimals, units stay below 10^15, so the digit loops below
// cannot overflow int64_t.
constexpr size_t kFactorIntegerDigits = 13;  // DECIMAL(15,2)

int64_t CountRows(data::Connection& connection, const std::string& sql) {
    int64_t rows = 0;
    connection.use([&](fb::Attachment& attachment) {
        fb::Transaction transaction(attachment);
        fb::Statement statement(transaction, sql);
        statement.open();
        rows = statement.fetch() ? statement.integer(0) : 0;
        statement.closeCursor();
        transaction.commit();
    });
    return rows;
}

// Pads with zeros until there is a digit before the comma: units 525 give "5,25", and units 5 give
// "005", shown as "0,05".
std::string Shown(const fb::Decimal& value) {
    std::string digits = std::to_string(value.units);
    while (digits.size() <= static_cast<size_t>(value.scale)) digits.insert(0, "0");
    return digits.substr(0, digits.size() - value.scale) + "," + digits.substr(digits.size() - value.scale);
}

}  // namespace

fb::Decimal ParseAdjustmentFactor(std::string_view text) {
    const std::string shown = "\"" + platform::Utf8(text) + "\"";
    const auto refuse = [&]() -> fb::Decimal {
        throw AdminError("o fator de ajuste " + shown +
                         " não é um número maior que zero com no máximo duas casas decimais (por exemplo 5,25)");
    };
    // Only the first '.' or ',' splits the text: "1,2,3" leaves the fraction "2,3", which is
    // refused for its comma. An empty text, "-1" and "5." are refused as well.
    const size_t point = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digitsOnly = [](std::string_view part) {
        for (char c : part)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (whole.empty() || whole.size() > kFactorIntegerDigits || !digitsOnly(whole)) return refuse();
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > kFactorScale || !digitsOnly(fraction)))
        return refuse();
    int64_t units = 0;
    for (char c : whole) units = units * 10 + (c - '0');
    // A short fraction is padded to two digits: "5.2" gives 520 and "5" gives 500.
    for (int i = 0; i < kFactorScale; ++i)
        units = units * 10 + (static_cast<size_t>(i) < fraction.size() ? fraction[i] - '0' : 0);
    // "0", "0,00" and "000" all reach zero and are refused.
    if (units == 0) return refuse();
    return fb::Decimal{units, kFactorScale};
}

void StoreStartingRows(data::Connection& mainDatabase, const fb::Decimal& factor, std::ostream& out) {
    if (CountRows(mainDatabase, "select count(*) from COTDOLAR") == 0) {
        mainDatabase.executeDirect("insert into COTDOLAR (COTDOLAR) values (?)", {factor});
        out << "fator de ajuste " << Shown(factor) << " gravado em COTDOLAR\n";
    }
    if (CountRows(mainDatabase, "select count(*) from UNIDADES") == 0) {
        for (const char* unit : kStartingUnits)
            mainDatabase.executeDirect("insert into UNIDADES (UNIDADE) values (?)", {std::string(unit)});
        out << "unidades de medida gravadas em UNIDADES: " << std::size(kStartingUnits) << "\n";
    }
}

}  // namespace admin
