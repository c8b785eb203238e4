// The rules of the synonym record set: a new synonym belongs to the current
// component, and every stored change is sent to the server at once.
#include "data/tdm.h"
#include "platform/text.h"

namespace data {

void TDM::SinonimosAfterInsert(RecordSet&) {
    Sinonimos.fieldByName("CODIGO").setAsString(Componentes.fieldByName("CODIGO").asString());
}

void TDM::SinonimosAfterPost(RecordSet&) {
    Sinonimos.applyUpdates(0);
    TellRefusedAndDrop(Sinonimos, NotStoredMessage(Sinonimos, platform::Latin1("dos sinônimos"), "APELIDO", true));
    Sinonimos.refresh();
}

void TDM::SinonimosAfterDelete(RecordSet&) {
    Sinonimos.applyUpdates(0);
    TellRefusedAndDrop(Sinonimos, NotStoredMessage(Sinonimos, platform::Latin1("dos sinônimos"), "APELIDO", true));
}

}  // namespace data
