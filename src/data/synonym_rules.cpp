// The rules of the synonym record set: a new synonym belongs to the current
// component, and every stored change is sent to the server at once.
#include "data/tdm.h"

namespace data {

void TDM::SinonimosAfterInsert(RecordSet&) {
    Sinonimos.fieldByName("CODIGO").setAsString(Componentes.fieldByName("CODIGO").asString());
}

void TDM::SinonimosAfterPost(RecordSet&) { ApplyAndRefresh(Sinonimos, 0); }

void TDM::SinonimosAfterDelete(RecordSet&) { Sinonimos.applyUpdates(0); }

}  // namespace data
