#pragma once
// The registry's data module: the main and tutorial connections, the
// component registry record sets and the two plain queries.
#include <array>
#include <exception>
#include <string>

#include "data/connection.h"
#include "data/fields.h"
#include "data/record_set_member.h"
#include "data/recordset.h"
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
    // The potency lots (see data/potency_scales.h). Only CH's stored select
    // is ordered; the component rules replace all four before any is opened.
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_HCH, DSP_HCH, CDS_HCH, DS_HCH, &sqlcon1,
                                PotencyLotSelectFrom("HCH") + " order by DINAMIZACAO", UpdateMode::KeyOnly,
                                fields::PotencyLot());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_HDH, DSP_HDH, CDS_HDH, DS_HDH, &sqlcon1, PotencyLotSelectFrom("HDH"),
                                UpdateMode::KeyOnly, fields::PotencyLot());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_HLM, DSP_HLM, CDS_HLM, DS_HLM, &sqlcon1, PotencyLotSelectFrom("HLM"),
                                UpdateMode::KeyOnly, fields::PotencyLot());
    DATA_RECORD_SET_WITH_SOURCE(SQLDS_HFC, DSP_HFC, CDS_HFC, DS_HFC, &sqlcon1, PotencyLotSelectFrom("HFC"),
                                UpdateMode::KeyOnly, fields::PotencyLot());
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

    // The four lot record sets in the order the component rules' moves post
    // and reload them (CH, D, LM, FC/K).
    std::array<RecordSet*, 4> PotencyLots();

private:
    RegistryView* view_ = nullptr;
};

// Replaces a record set's select and its parameters (closing it first) and
// opens it.
void Reopen(RecordSet& rs, const std::string& select, std::vector<fb::Value> params = {});
// The same without the open, for record sets opened together.
void SelectOnClosed(RecordSet& rs, const std::string& select, std::vector<fb::Value> params = {});

// Today's date, from the system clock.
fb::Date Today();

// Applies with the given maximum error count, then refreshes: how record sets
// send each post and delete to the server at once.
void ApplyAndRefresh(RecordSet& rs, int maxErrors);

// How every message about changes the server did not store begins:
// "Não foi possível gravar no servidor as alterações " + what + " " and the
// values of `field` in the rows still pending, each in double quotes
// (what: "do componente", "dos sinônimos", ...).
// refusedOnly: the rows of the changes refused for good on the last apply.
std::string NotStoredMessage(RecordSet& rs, const std::string& what, std::string_view field, bool refusedOnly = false);

// The server's reasons for the changes the last apply did not store, as a
// message's last lines ("\r\rErro: ..."); `raised` instead when not empty.
std::string ApplyReasons(RecordSet& rs, const std::string& raised = "");

// After an apply: tells the changes the server refused for good (which rows,
// its reasons: "... Elas foram descartadas.") and drops them, since sent
// again they would be refused again and, pending, they would stop every
// refresh. `notStored` begins the message (NotStoredMessage's text for the
// refused rows). False when nothing was refused for good.
bool TellRefusedAndDrop(RecordSet& rs, const std::string& notStored);

// Before a record set drops what it has not stored (it is about to be
// closed or reopened): sends it once more, since the server may answer
// again, and tells the user what is still not stored ("... Elas foram
// descartadas." with the reason). Raises nothing.
void StoreOrTellDropped(RecordSet& rs, const std::string& what, std::string_view field);

}  // namespace data
