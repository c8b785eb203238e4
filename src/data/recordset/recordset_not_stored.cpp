// Telling the user about changes the server did not store: which rows (the
// values of one field in them) and the server's reasons. Every message about
// a change not stored is built here, so they all read alike.
#include <exception>

#include "data/recordset/recordset.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace data {

std::string RecordSet::notStoredMessage(const std::string& what, std::string_view field, bool refusedOnly) const {
    std::string values;
    for (const std::string& value : pendingValues(field, refusedOnly))
        values += (values.empty() ? "\"" : ", \"") + value + "\"";
    return platform::Latin1("Não foi possível gravar no servidor as alterações ") + what + " " + values;
}

std::string RecordSet::applyReasons(const std::string& raised) const {
    std::string reasons = raised;
    if (reasons.empty())
        for (const std::string& reason : applyErrors()) reasons += (reasons.empty() ? "" : "\r") + reason;
    return reasons.empty() ? std::string() : "\r\rErro: " + reasons;
}

bool RecordSet::tellRefusedAndDrop(const std::string& notStored) {
    if (refusedChangeCount() == 0) return false;
    const std::string reasons = applyReasons();
    dropRefusedChanges();
    platform::ShowErrorMessage(notStored + platform::Latin1(". Elas foram descartadas.") + reasons);
    return true;
}

void RecordSet::storeOrTellDropped(const std::string& what, std::string_view field) {
    if (!active()) return;
    std::string raised;
    try {
        applyUpdates(-1);
    } catch (const std::exception& e) {
        raised = e.what();
    }
    if (changeCount() == 0) return;
    platform::ShowMessage(notStoredMessage(what, field) + platform::Latin1(". Elas foram descartadas.") +
                          applyReasons(raised));
}

}  // namespace data
