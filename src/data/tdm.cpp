#include "data/tdm.h"

#include <exception>

#include "config/database_location.h"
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

    for (RecordSet* lot : potencyLots.inOrder(kLotMoveOrder)) {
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

void TDM::TutorialAfterPost(RecordSet& rs) { rs.applyAndRefresh(1); }
void TDM::TutorialAfterDelete(RecordSet& rs) { rs.applyAndRefresh(1); }

}  // namespace data
