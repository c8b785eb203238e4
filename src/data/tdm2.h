#pragma once
// The second data module: its own connection to the main database, proved
// at start-up, and the supplier, manufacturer, adjustment-factor, list and
// standard-description record sets.
#include <exception>
#include <string>

#include "data/connection.h"
#include "data/recordset.h"

namespace data {

class TDM2 {
public:
    TDM2();
    TDM2(const TDM2&) = delete;
    TDM2& operator=(const TDM2&) = delete;

    // Creation handler: prepares and opens the connection. Returns false when
    // it could not be opened, after the connection failure message (an error
    // box); the program must then end at once.
    bool DataModuleCreate(const std::string& serverAddress);

    Connection SQLConnection1;

    SqlPart SQLDS_Fornec;
    Provider DSP_Fornec;
    RecordSet Forneced;
    DataSource DS_Fornec;

    SqlPart SQLDS_Fabric;
    Provider DSP_Fabric;
    RecordSet Fabric;
    DataSource DS_Fabric;

    SqlPart SQLDS_CotDolar;
    Provider DSP_CotDolar;
    RecordSet CotDolar;
    DataSource DS_CotDolar;

    SqlPart SQLDS_Listas;
    Provider DSP_Listas;
    RecordSet Listas;

    SqlPart SQLDS_DCB;
    Provider DSP_DCB;
    RecordSet DCB;
    DataSource DS_DCB;

    // Supplier changes reach the server at once, with no error limit.
    void FornecedAfterPost(RecordSet& rs);
    void FornecedAfterDelete(RecordSet& rs);
};

// The text shown when the second connection cannot be opened.
std::string ConnectionFailureMessage(const std::string& serverAddress, const std::exception& error);

}  // namespace data
