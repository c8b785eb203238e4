/*
 * Builds the registry data module: two connections, with each record set's events bound to the TDM
 * rule methods. It also holds the free helpers the rules share, for replacing a select and for
 * sending pending changes. DataModuleCreate then points the main connection at the configured
 * client library and server. NotStoredMessage and ApplyReasons compose the text that
 * TellRefusedAndDrop and StoreOrTellDropped show.
 */
#include "data/tdm.h"

#include <ctime>
#include <exception>

#include "config/database_location.h"
#include "data/potency_scales.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace data {

namespace {

ConnectionParams MainParams() {
    ConnectionParams p;
    // Until the start-up reads the server address from MIRANTEX.INI.
    p.database = config::MainDatabaseLocation("127.0.0.1");
    return p;
}

ConnectionParams TutorialParams() {
    ConnectionParams p;
    p.database = config::kTutorialDatabaseLocation;
    return p;
}

}  // namespace

TDM::TDM()
    : sqlcon1("sqlcon1", MainParams(), /*keepAttached=*/false),
      SQLConnection1("SQLConnection1", TutorialParams(), /*keepAttached=*/true) {
    // Every handler captures this; TDM cannot be copied, so each pointer stays the module's own.
    Tutorial.AfterPost = [this](RecordSet& rs) { TutorialAfterPost(rs); };
    Tutorial.AfterDelete = [this](RecordSet& rs) { TutorialAfterDelete(rs); };

    Componentes.BeforeInsert = [this](RecordSet& rs) { ComponentesBeforeInsert(rs); };
    Componentes.AfterInsert = [this](RecordSet& rs) { ComponentesAfterInsert(rs); };
    Componentes.BeforeEdit = [this](RecordSet& rs) { ComponentesBeforeEdit(rs); };
    Componentes.BeforePost = [this](RecordSet& rs) { ComponentesBeforePost(rs); };
    Componentes.OnPostError = [this](RecordSet& rs, const std::exception& e) { ComponentesPostError(rs, e); };
    Componentes.AfterPost = [this](RecordSet& rs) { ComponentesAfterPost(rs); };
    Componentes.AfterCancel = [this](RecordSet& rs) { ComponentesAfterCancel(rs); };
    Componentes.BeforeDelete = [this](RecordSet& rs) { ComponentesBeforeDelete(rs); };
    Componentes.AfterDelete = [this](RecordSet& rs) { ComponentesAfterDelete(rs); };
    Componentes.BeforeScroll = [this](RecordSet& rs) { ComponentesBeforeScroll(rs); };
    Componentes.AfterScroll = [this](RecordSet& rs) { ComponentesAfterScroll(rs); };
    Componentes.AfterRefresh = [this](RecordSet& rs) { ComponentesAfterRefresh(rs); };
    Componentes.BeforeClose = [this](RecordSet& rs) { ComponentesBeforeClose(rs); };

    for (RecordSet* synonyms : {&Sinonimos, &SinoNome}) {
        synonyms->AfterInsert = [this](RecordSet& rs) { SinonimosAfterInsert(rs); };
        synonyms->BeforePost = [this](RecordSet& rs) { RefuseWithoutOwner(rs, platform::Latin1("o sinônimo")); };
        synonyms->AfterPost = [this](RecordSet& rs) { SinonimosAfterPost(rs); };
        synonyms->AfterDelete = [this](RecordSet& rs) { SinonimosAfterDelete(rs); };
    }

    for (RecordSet* lot : PotencyLots()) {
        lot->AfterInsert = [this](RecordSet& rs) { PotencyLotAfterInsert(rs); };
        lot->BeforePost = [this](RecordSet& rs) { RefuseWithoutOwner(rs, "o lote"); };
        lot->AfterPost = [this](RecordSet& rs) { PotencyLotAfterPost(rs); };
        lot->AfterDelete = [this](RecordSet& rs) { PotencyLotAfterDelete(rs); };
        lot->AfterScroll = [this](RecordSet& rs) { PotencyLotAfterScroll(rs); };
        lot->BeforeClose = [this](RecordSet& rs) { PotencyLotBeforeClose(rs); };
    }
}

bool TDM::DataModuleCreate(const std::string& serverAddress) {
    try {
        // The library is read before the database location changes: on failure the handler returns
        // with the location as it was.
        const std::string library = config::ClientLibraryFromLocationFile();
        sqlcon1.params().vendorLib = library;
    } catch (const std::exception& e) {
        // Going on would open the stored location, not the configured one.
        platform::ShowErrorMessage(e.what());
        return false;
    }
    sqlcon1.close();
    sqlcon1.params().database = config::MainDatabaseLocation(serverAddress);
    return true;
}

std::array<RecordSet*, 4> TDM::PotencyLots() { return LotRecordSets(*this, kLotMoveOrder); }

// With a maximum of 1, applyUpdates rolls back only on a second failure; a single refused change
// leaves the others committed.
void TDM::TutorialAfterPost(RecordSet& rs) { ApplyAndRefresh(rs, 1); }
void TDM::TutorialAfterDelete(RecordSet& rs) { ApplyAndRefresh(rs, 1); }

void SelectOnClosed(RecordSet& rs, const std::string& select, std::vector<fb::Value> params) {
    // The set is closed first; its parameters are replaced whole, not merged.
    rs.close();
    rs.setCommandText(select);
    rs.sqlPart().params = std::move(params);
}

void Reopen(RecordSet& rs, const std::string& select, std::vector<fb::Value> params) {
    SelectOnClosed(rs, select, std::move(params));
    rs.open();
}

fb::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections; the date is the local
    // one.
    localtime_r(&now, &local);
    return fb::DateFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void ApplyAndRefresh(RecordSet& rs, int maxErrors) {
    rs.applyUpdates(maxErrors);
    rs.refresh();
}

std::string NotStoredMessage(RecordSet& rs, const std::string& what, std::string_view field, bool refusedOnly) {
    std::string values;
    // Values A and B become "A", "B": each quoted, separated by a comma and a blank.
    for (const std::string& value : rs.pendingValues(field, refusedOnly))
        values += (values.empty() ? "\"" : ", \"") + value + "\"";
    return platform::Latin1("Não foi possível gravar no servidor as alterações ") + what + " " + values;
}

std::string ApplyReasons(RecordSet& rs, const std::string& raised) {
    std::string reasons = raised;
    // Each reason of the last apply goes on its own line, joined by "\r". With no reasons and
    // nothing raised, the result is empty and the message gets no error part.
    if (reasons.empty())
        for (const std::string& reason : rs.applyErrors()) reasons += (reasons.empty() ? "" : "\r") + reason;
    return reasons.empty() ? std::string() : "\r\rErro: " + reasons;
}

bool TellRefusedAndDrop(RecordSet& rs, const std::string& notStored) {
    if (rs.refusedChangeCount() == 0) return false;
    const std::string reasons = ApplyReasons(rs);
    rs.dropRefusedChanges();
    platform::ShowErrorMessage(notStored + platform::Latin1(". Elas foram descartadas.") + reasons);
    return true;
}

void StoreOrTellDropped(RecordSet& rs, const std::string& what, std::string_view field) {
    if (!rs.active()) return;
    std::string raised;
    try {
        // A negative maximum never triggers the rollback in applyUpdates: every change is tried,
        // and those sent are committed.
        rs.applyUpdates(-1);
    } catch (const std::exception& e) {
        // Any exception is kept as the reason instead of raised.
        raised = e.what();
    }
    // Nothing left pending: everything was stored, and the user is told nothing.
    if (rs.changeCount() == 0) return;
    platform::ShowMessage(NotStoredMessage(rs, what, field) + platform::Latin1(". Elas foram descartadas.") +
                          ApplyReasons(rs, raised));
}

}  // namespace data
