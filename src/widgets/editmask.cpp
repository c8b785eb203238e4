#include "widgets/editmask.h"

#include <QStringList>
#include <cstdio>

#include "platform/errors.h"
#include "platform/regional.h"
#include "widgets/latin1.h"

namespace widgets {

QString QtInputMask(const std::string& editMask) {
    if (editMask.empty()) return {};
    const QString mask = FromLatin1(editMask);
    const QStringList parts = mask.split(QLatin1Char(';'));
    QString characters = parts.value(0);
    if (characters.startsWith(QLatin1Char('!'))) characters.remove(0, 1);
    const QString blank = parts.size() >= 3 && !parts.at(2).isEmpty() ? parts.at(2).left(1) : QStringLiteral(" ");
    return characters + QLatin1Char(';') + blank;
}

QChar MaskBlank(const QString& qtMask) {
    const QString blank = qtMask.section(QLatin1Char(';'), 1, 1);
    return blank.isEmpty() ? QLatin1Char(' ') : blank.at(0);
}

std::string MaskedDateText(const data::Field& field) {
    const fb::Value value = field.value();
    int32_t days = 0;
    if (const auto* d = std::get_if<fb::Date>(&value))
        days = d->days;
    else if (const auto* t = std::get_if<fb::Timestamp>(&value))
        days = t->days;
    else if (fb::IsNull(value))
        return {};
    else
        return field.asString();
    int year = 0, month = 0, day = 0;
    fb::YmdFromDate(fb::Date{days}, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", day, month, year % 100);
    return text;
}

int YearFromTwoDigits(int twoDigits, int currentYear) {
    const int centuryBase = currentYear - 50;
    int year = twoDigits + centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

std::string FieldTextFromMaskedDate(const QString& shown, QChar blank, int currentYear) {
    QString digits = shown;
    digits.replace(blank, QLatin1Char(' '));
    const QStringList parts = digits.split(QLatin1Char('/'));
    bool allBlank = true;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) allBlank = false;
    if (allBlank) return {};

    const platform::EConvertError invalid("'" + ToLatin1(digits) + "' is not a valid date");
    if (parts.size() != 3) throw invalid;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = false;
        numbers[i] = part.toInt(&ok);
        if (part.isEmpty() || !ok || part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            throw invalid;
    }
    const int day = numbers[0], month = numbers[1];
    const int year = parts.at(2).trimmed().size() <= 2 ? YearFromTwoDigits(numbers[2], currentYear) : numbers[2];
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) throw invalid;
    char text[32];
    const char sep = platform::DateSeparator();
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day, sep, month, sep, year);
    return text;
}

}  // namespace widgets
