/*
 * Claims a user's workstation row at log-in. ClaimWorkstation reselects ESTACOES by the user's
 * name and confirms the match. It keeps the station code and database name, then marks the row in
 * use with a local-time stamp and sends the change to the server at once. A guard closes the
 * record set on every exit, including exceptions. ActivityStamp builds that stamp from two-digit
 * fields.
 */
#include "data/workstation_claim.h"

#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/regional.h"
#include "platform/text.h"

namespace data {
namespace {

// Keeps only the last two decimal digits of a non-negative n: 2024 gives "24" and 7 gives "07".
std::string TwoDigits(int n) {
    const char digits[] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), 0};
    return digits;
}

// Errors from close are swallowed, since a destructor that throws during unwinding would end the
// program.
struct ClosedOnTheWayOut {
    RecordSet& stations;
    ~ClosedOnTheWayOut() {
        try {
            stations.close();
        } catch (const std::exception&) {
        }
    }
};

}  // namespace

std::string ActivityStamp(const std::tm& t) {
    const std::string ds(1, platform::DateSeparator()), ts(1, platform::TimeSeparator());
    // tm_mon counts from 0 and tm_year from 1900. With '/' and ':', 5 March 2024 at 14:07:09 gives
    // "Ultima atividade: 05/03/24 14:07:09".
    return "Ultima atividade: " + TwoDigits(t.tm_mday) + ds + TwoDigits(t.tm_mon + 1) + ds +
           TwoDigits((t.tm_year + 1900) % 100) + " " + TwoDigits(t.tm_hour) + ts + TwoDigits(t.tm_min) + ts +
           TwoDigits(t.tm_sec);
}

std::optional<ClaimedWorkstation> ClaimWorkstation(RecordSet& stations, const std::string& user) {
    ClosedOnTheWayOut closed{stations};
    // The name travels as a parameter: a name with an apostrophe still works
    // and no typed text becomes part of the statement.
    stations.reopen(
           "Select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, "
           "CAMINHOECF, CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, "
           "USUARIO from ESTACOES where upper(USUARIO) = ?",
           {user});
    // Only the current row is checked, and its stored name must equal user exactly once put in
    // ASCII capitals.
    if (stations.recordCount() == 0 || platform::UpperAscii(stations.fieldByName("USUARIO").asString()) != user)
        return std::nullopt;
    // substr tolerates short codes: a one-character station gives that one character.
    ClaimedWorkstation claimed{stations.fieldByName("ESTACAO").asString().substr(0, 2),
                               stations.fieldByName("DATBASNAM").asString()};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    stations.edit();
    stations.fieldByName("EMUSO").setAsString("S");
    stations.fieldByName("ATCAIXA").setAsString(ActivityStamp(local));
    stations.post();
    // A mark the server refused is no claim: the row is not in use by us.
    if (stations.applyUpdates(-1) > 0) {
        const std::vector<std::string>& errors = stations.applyErrors();
        throw platform::EDatabaseError(errors.empty() ? std::string() : errors.front());
    }
    return claimed;
}

}  // namespace data
