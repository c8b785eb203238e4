#pragma once
// The registry's data module: the main and tutorial connections, the
// component registry record sets and the two plain queries.
#include <array>
#include <exception>
#include <string>

#include "data/connection.h"
#include "data/recordset.h"
#include "data/registry_view.h"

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

    // The registry window the component rules switch and read.
    void SetView(RegistryView* view) { view_ = view; }

    // The highest component code in use, as a whole number; 0 when there is
    // none or it is not a whole number.
    int64_t NextComponentCode();

    // Component rules.
    void ComponentesBeforeInsert(RecordSet& rs);
    void ComponentesAfterInsert(RecordSet& rs);
    void ComponentesBeforeEdit(RecordSet& rs);
    void ComponentesBeforePost(RecordSet& rs);
    void ComponentesPostError(RecordSet& rs, const std::exception& error);
    void ComponentesAfterPost(RecordSet& rs);
    void ComponentesAfterCancel(RecordSet& rs);
    void ComponentesBeforeDelete(RecordSet& rs);
    void ComponentesAfterDelete(RecordSet& rs);
    void ComponentesBeforeScroll(RecordSet& rs);
    void ComponentesAfterScroll(RecordSet& rs);
    void ComponentesBeforeClose(RecordSet& rs);

    // Potency-lot rules, the same for the four scales (CDS_HCH, CDS_HDH,
    // CDS_HLM, CDS_HFC): AfterInsert, AfterPost, AfterDelete, AfterScroll.
    void PotencyLotAfterInsert(RecordSet& lot);
    void PotencyLotAfterPost(RecordSet& lot);
    void PotencyLotAfterDelete(RecordSet& lot);
    void PotencyLotAfterScroll(RecordSet& lot);
    // Removes, on the server, every lot row without a potency, of every component.
    void PurgeEmptyPotencyRows();

    // The four lot record sets in the order the component rules visit them.
    std::array<RecordSet*, 4> PotencyLots() { return {&CDS_HCH, &CDS_HDH, &CDS_HLM, &CDS_HFC}; }

private:
    RegistryView* view_ = nullptr;
};

// Replaces a record set's select and its parameters (closing it first) and
// opens it.
void Reopen(RecordSet& rs, const std::string& select, std::vector<fb::Value> params = {});

// The component record set's select: every "HOM" row, by description.
extern const char* const kComponentesSelect;

// "select <the potency-lot columns> from TABLE".
std::string PotencyLotSelectFrom(const std::string& table);

// Today's date, from the system clock.
fb::Date Today();

// Posts a record set that may have nothing pending; a failure (most often
// "Dataset not in edit or insert mode") is dropped without a word.
void PostQuietly(RecordSet& rs);

// Applies with the given maximum error count, then refreshes: how record sets
// send each post and delete to the server at once.
void ApplyAndRefresh(RecordSet& rs, int maxErrors);

}  // namespace data
