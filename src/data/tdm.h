#pragma once
// The registry's data module: the main and tutorial connections, the
// component registry record sets and the two plain queries.
#include <exception>
#include <string>

#include "data/fields.h"
#include "data/potency_scales.h"
#include "data/recordset/connection.h"
#include "data/recordset/record_set_member.h"
#include "data/recordset/recordset.h"
#include "data/registry_view.h"
#include "data/stored_selects.h"

namespace data {

class TDM {
public:
    // Creates every record set; the connections stay closed.
    TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Creation handler: client library from the database location file and
    // the main database location from the server address. Touches neither
    // the tutorial connection nor any record set. An input/output error of
    // the location file is shown and ends the handler with false: the
    // program must then end.
    [[nodiscard]] bool DataModuleCreate(const std::string& serverAddress);

    Connection sqlcon1;        // main database; detaches while nothing of it is open
    Connection SQLConnection1; // tutorial database

    // Record sets: SQL part, provider, record set, data source; connection,
    // stored select, update mode, declared fields.
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Componen, DSP_Componen, Componentes, DS_Componentes, &sqlcon1,
                                kComponentesSelect, UpdateMode::KeyOnly, fields::Componen());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_CompNome, DSP_CompNome, CompNome, DS_CompNome, &sqlcon1, kCompNomeSelect,
                                UpdateMode::KeyOnly, fields::CompNome());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Tutorial, DSP_Tutorial, Tutorial, DS_Tutorial, &SQLConnection1,
                                kTutorialSelect, UpdateMode::KeyOnly, fields::Tutorial());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Sinonimos, DSP_Sinonimos, Sinonimos, DS_Sinonimos, &sqlcon1, kSinonimoSelect,
                                UpdateMode::KeyOnly, fields::Sinonimo());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_SinoNome, DSP_SinoNome, SinoNome, DS_SinoNome, &sqlcon1, kSinonimoSelect,
                                UpdateMode::KeyOnly, fields::Sinonimo());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_CorCap, DSP_CorCap, CorCap, DS_CorCap, &sqlcon1, kCorCapSelect,
                                UpdateMode::AllColumns, fields::CorCap());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Unid, DSP_Unid, Unidades, DS_Unidades, &sqlcon1, kUnidadesSelect,
                                UpdateMode::AllColumns, fields::Unidades());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Usuarios, DSP_Usuarios, Usuarios, DS_Usuarios, &sqlcon1, kUsuariosSelect,
                                UpdateMode::KeyOnly, fields::Usuarios());
    DATA_RECORD_SET(SQLDS_Estacoes, DSP_Estacoes, Estacoes, &sqlcon1, kEstacoesSelect, UpdateMode::KeyOnly,
                    fields::Estacoes());
    // The potency lots, one record set a scale (see data/potency_scales.h),
    // each also by its own name.
    PotencyLots potencyLots{&sqlcon1};
    RecordSet& CDS_HCH = potencyLots[Scale::CH].records;
    RecordSet& CDS_HDH = potencyLots[Scale::D].records;
    RecordSet& CDS_HLM = potencyLots[Scale::LM].records;
    RecordSet& CDS_HFC = potencyLots[Scale::FC].records;
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_Fornec, DSP_Fornec, Forneced, DS_Forneced, &sqlcon1, kFornecedSelect,
                                UpdateMode::KeyOnly, fields::Forneced());

    // Plain queries: close, set the SQL text, open, read the first row. Their
    // fields are the columns of whatever select they run.
    DATA_RECORD_SET(SQLQuery1Sql, SQLQuery1Provider, SQLQuery1, &sqlcon1, "", UpdateMode::KeyOnly, {});
    DATA_RECORD_SET(SQLQueryTutorialSql, SQLQueryTutorialProvider, SQLQueryTutorial, &SQLConnection1, "",
                    UpdateMode::KeyOnly, {});

    // Manual pages are stored as soon as they are posted or deleted.
    void TutorialAfterPost(RecordSet& rs);
    void TutorialAfterDelete(RecordSet& rs);
    // Opens Tutorial on the pages of one subject of the Manual, in page order.
    void OpenManualPages(const std::string& subject);
    // The number a new page of the subject gets: one after the highest stored
    // (1 when none is).
    int64_t NextManualPage(const std::string& subject);

    // The registry window the component rules switch and read.
    void SetView(RegistryView* view) { view_ = view; }

    // The highest component code in use, as a whole number; 0 when there is
    // none or it is not a whole number.
    int64_t NextComponentCode();
    // The code a new component gets: the one after the highest, passing over
    // every code still carried by a synonym or a potency lot (those of a
    // deleted component stay in their tables) or by another component.
    std::string FreeComponentCode();
    // A row of `table` ("COMPONEN", "HCH", ...) carries the code on the server.
    bool CodeStoredIn(const char* table, const std::string& code);
    // Before a lot or synonym is stored: the component it belongs to may
    // have been deleted at another workstation since it was read. Then the
    // user is told (`what`: "o lote", "o sinônimo") and the post is
    // cancelled, rather than store rows under a code no component has.
    // While the server is out of reach the change goes on to stay pending.
    void RefuseWithoutOwner(RecordSet& rs, const std::string& what);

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
    void ComponentesAfterRefresh(RecordSet& rs);
    void ComponentesBeforeClose(RecordSet& rs);

    // Potency-lot rules, the same for the four scales (CDS_HCH, CDS_HDH,
    // CDS_HLM, CDS_HFC): AfterInsert, AfterPost, AfterDelete, AfterScroll.
    void PotencyLotAfterInsert(RecordSet& lot);
    const char* ScaleTitleOf(const RecordSet& lot) const;
    void PotencyLotAfterPost(RecordSet& lot);
    void PotencyLotAfterDelete(RecordSet& lot);
    void PotencyLotAfterScroll(RecordSet& lot);
    // Closing a lot record set (another component chosen, the window closed)
    // would drop a lot change the server refused: one more try, then the
    // user is told which lots of which scale are lost.
    void PotencyLotBeforeClose(RecordSet& lot);
    // Removes, on the server, every lot row without a potency, of every component.
    void PurgeEmptyPotencyRows();

    // Synonym rules, bound to Sinonimos and to SinoNome alike; they always
    // act on Sinonimos. A stored change reaches the server at once.
    void SinonimosAfterInsert(RecordSet& rs);
    void SinonimosAfterPost(RecordSet& rs);
    void SinonimosAfterDelete(RecordSet& rs);
    // Removes, on the server, the synonym rows without a name.
    void DeleteNamelessSynonyms();
    // Whether a synonym (in the stored form of names) is taken by a
    // component's name, of any group. An empty one counts as taken.
    bool NamesAComponent(const std::string& synonym);

private:
    RegistryView* view_ = nullptr;
};

}  // namespace data
