#pragma once
// The registry's data module: the main and tutorial connections, the
// component registry record sets and the two plain queries.
#include <string>

#include "data/connection.h"
#include "data/recordset.h"

namespace data {

// A record set with its three named parts: the SQL part (SQLDS_*), the
// provider (DSP_*) and the cached record set itself.
class TDM {
public:
    // Creates every record set; the connections stay closed.
    TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Creation handler: client library from the database location file and
    // the main database location from the server address. Touches neither
    // the tutorial connection nor any record set. An input/output error of
    // the location file is shown and ends the handler.
    void DataModuleCreate(const std::string& serverAddress);

    Connection sqlcon1;        // main database; detaches while nothing of it is open
    Connection SQLConnection1; // tutorial database

    SqlPart SQLDS_Componen;
    Provider DSP_Componen;
    RecordSet Componentes;
    DataSource DS_Componentes;

    SqlPart SQLDS_CompNome;
    Provider DSP_CompNome;
    RecordSet CompNome;
    DataSource DS_CompNome;

    SqlPart SQLDS_Tutorial;
    Provider DSP_Tutorial;
    RecordSet Tutorial;
    DataSource DS_Tutorial;

    SqlPart SQLDS_Sinonimos;
    Provider DSP_Sinonimos;
    RecordSet Sinonimos;
    DataSource DS_Sinonimos;

    SqlPart SQLDS_SinoNome;
    Provider DSP_SinoNome;
    RecordSet SinoNome;
    DataSource DS_SinoNome;

    SqlPart SQLDS_CorCap;
    Provider DSP_CorCap;
    RecordSet CorCap;
    DataSource DS_CorCap;

    SqlPart SQLDS_Unid;
    Provider DSP_Unid;
    RecordSet Unidades;
    DataSource DS_Unidades;

    SqlPart SQLDS_Usuarios;
    Provider DSP_Usuarios;
    RecordSet Usuarios;
    DataSource DS_Usuarios;

    SqlPart SQLDS_Estacoes;
    Provider DSP_Estacoes;
    RecordSet Estacoes;

    SqlPart SQLDS_HCH;
    Provider DSP_HCH;
    RecordSet CDS_HCH;
    DataSource DS_HCH;

    SqlPart SQLDS_HDH;
    Provider DSP_HDH;
    RecordSet CDS_HDH;
    DataSource DS_HDH;

    SqlPart SQLDS_HLM;
    Provider DSP_HLM;
    RecordSet CDS_HLM;
    DataSource DS_HLM;

    SqlPart SQLDS_HFC;
    Provider DSP_HFC;
    RecordSet CDS_HFC;
    DataSource DS_HFC;

    SqlPart SQLDS_Fornec;
    Provider DSP_Fornec;
    RecordSet Forneced;
    DataSource DS_Forneced;

    // Plain queries: close, set the SQL text, open, read the first row.
    SqlPart SQLQuery1Sql;
    Provider SQLQuery1Provider;
    RecordSet SQLQuery1;
    SqlPart SQLQueryTutorialSql;
    Provider SQLQueryTutorialProvider;
    RecordSet SQLQueryTutorial;

    // Manual pages are stored as soon as they are posted or deleted.
    void TutorialAfterPost(RecordSet& rs);
    void TutorialAfterDelete(RecordSet& rs);
};

// Replaces a record set's select (closing it first) and opens it.
void Reopen(RecordSet& rs, const std::string& select);

// Applies with the given maximum error count, then refreshes: how record sets
// send each post and delete to the server at once.
void ApplyAndRefresh(RecordSet& rs, int maxErrors);

}  // namespace data
