// The rules of the synonym record set: a new synonym belongs to the current
// component, and every stored change is sent to the server at once; and the
// statements of the synonyms editor.
#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace data {

void TDM::SinonimosAfterInsert(RecordSet&) {
    Sinonimos.fieldByName("CODIGO").setAsString(Componentes.fieldByName("CODIGO").asString());
}

void TDM::SinonimosAfterPost(RecordSet&) {
    Sinonimos.applyUpdates(0);
    // Refused for good (the name already another component's synonym):
    // dropped and read again, then raised for the synonyms editor, which
    // tells it in its own words.
    if (Sinonimos.refusedChangeCount() > 0) {
        const std::string refused =
            Sinonimos.notStoredMessage(platform::Latin1("dos sinônimos"), "APELIDO", true) + Sinonimos.applyReasons();
        Sinonimos.dropRefusedChanges();
        Sinonimos.refresh();
        throw platform::EDatabaseError(refused);
    }
    Sinonimos.refresh();
}

void TDM::SinonimosAfterDelete(RecordSet&) {
    Sinonimos.applyUpdates(0);
    Sinonimos.tellRefusedAndDrop(Sinonimos.notStoredMessage(platform::Latin1("dos sinônimos"), "APELIDO", true));
}

void TDM::DeleteNamelessSynonyms() { sqlcon1.executeDirect("Delete from Sinonimo where Apelido is null"); }

bool TDM::NamesAComponent(const std::string& synonym) {
    // The synonym travels as a parameter.
    SQLQuery1.reopen("Select Componente from Componen where Componente = ?", {synonym});
    const std::string registered =
        SQLQuery1.recordCount() > 0 ? SQLQuery1.fieldByName("Componente").asString() : std::string();
    SQLQuery1.close();
    return synonym == registered;
}

}  // namespace data
