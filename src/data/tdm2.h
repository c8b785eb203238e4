#pragma once
// The second data module: its own connection to the main database, proved
// at start-up, and the supplier, manufacturer, adjustment-factor, list and
// standard-description record sets.
#include <exception>
#include <string>

#include "data/fields.h"
#include "data/recordset/connection.h"
#include "data/recordset/record_set_member.h"
#include "data/recordset/recordset.h"
#include "data/stored_selects.h"

namespace data {

class TDM2 {
public:
    TDM2();
    TDM2(const TDM2&) = delete;
    TDM2& operator=(const TDM2&) = delete;

    // Creation handler: prepares and opens the connection. Returns false when
    // the location file could not be read (its message shown) or the
    // connection could not be opened, after the connection failure message
    // (an error box); the program must then end at once.
    [[nodiscard]] bool DataModuleCreate(const std::string& serverAddress);

    Connection SQLConnection1;

    // Record sets: SQL part, provider, record set, data source; connection,
    // stored select, update mode, declared fields. This module's suppliers
    // declare one field, COR, that their select does not deliver: nothing
    // opens them.
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Fornec, DSP_Fornec, Forneced, DS_Fornec, &SQLConnection1, kFornecedSelect,
                                UpdateMode::KeyOnly, fields::CorCap());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Fabric, DSP_Fabric, Fabric, DS_Fabric, &SQLConnection1, kFabricSelect,
                                UpdateMode::KeyOnly, fields::Fabric());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_CotDolar, DSP_CotDolar, CotDolar, DS_CotDolar, &SQLConnection1,
                                kCotDolarSelect, UpdateMode::AllColumns, fields::CotDolar());
    DATA_RECORD_SET(SQLDS_Listas, DSP_Listas, Listas, &SQLConnection1, kListasSelect, UpdateMode::KeyOnly,
                    fields::Listas());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_DCB, DSP_DCB, DCB, DS_DCB, &SQLConnection1, kDcbSelect, UpdateMode::KeyOnly,
                                fields::Dcb());

    // Supplier changes reach the server at once, with no error limit.
    void FornecedAfterPost(RecordSet& rs);
    void FornecedAfterDelete(RecordSet& rs);
};

// The text shown when the second connection cannot be opened.
std::string ConnectionFailureMessage(const std::string& serverAddress, const std::exception& error);

}  // namespace data
