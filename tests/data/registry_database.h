#pragma once
// A server database with the suite's schema and three homeopathic
// components, each with a CH lot: what the registry's data module needs to
// browse, for tests that put two workstations or a failing network on it.
#include <memory>
#include <string>
#include <utility>

#include "support/database.h"

namespace rstest {

// Arnica (000001), Belladonna (000002) and Calendula (000003), unit "gts",
// with the CH lot "lot of <name>" of potency 6. Null with the reason when the
// server is not there.
inline std::unique_ptr<testsupport::ServerDatabase> RegistryOnServer(std::string& skipReason) {
    auto db = testsupport::ServerDatabase::createOrSkipReason(skipReason, {"schema.sql"});
    if (!db) return db;
    fb::Attachment attachment = db->attach();
    for (const auto& [code, name] : {std::pair{"000001", "Arnica"}, {"000002", "Belladonna"}, {"000003", "Calendula"}}) {
        attachment.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, 'HOM', 'gts')",
                           {std::string(code), std::string(name)});
        attachment.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE) values (?, 6, ?)",
                           {std::string(code), std::string("lot of ") + name});
    }
    return db;
}

}  // namespace rstest
