// Two workstations on one server database, each with the registry's data
// module of its own: who wins when both change a component, what a refused
// change leaves behind, a row the other one holds, the next component code
// computed by both at the same moment, and changes to a component the other
// one deleted.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "data/names.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "registry_database.h"

namespace {

using namespace std::chrono_literals;
using data::RecordSet;
using platform::Latin1;

// The opening of the message for a component's changes that could not be stored; the tests match
// it at the start of the text, followed by the quoted name.
const std::string kNotStored = Latin1("Não foi possível gravar no servidor as alterações do componente ");

// first_ and second_ each stand for one workstation with its own data module on the same server
// database, and other_ is a third attachment used for direct SQL and for reading what the server
// holds.
class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        db_ = rstest::RegistryOnServer(reason);
        // Without a reachable server the test is skipped.
        if (!db_) GTEST_SKIP() << reason;
        other_ = db_->attach();
        // Units that UNID values and the Unidades tests use.
        exec("insert into UNIDADES (UNIDADE) values ('gts')");
        exec("insert into UNIDADES (UNIDADE) values ('ml')");
        for (data::TDM* dm : {&first_, &second_}) {
            dm->sqlcon1.params().database = db_->location();
            data::ServerBounds bounds;
            // A one-second lock wait bound, so a post against a row another transaction holds ends
            // quickly instead of waiting on.
            bounds.lockWaitSeconds = 1;
            dm->sqlcon1.setBounds(bounds);
        }
    }
    // Every listed record set of both modules is closed after each test.
    void TearDown() override {
        for (data::TDM* dm : {&first_, &second_})
            for (RecordSet* rs : {&dm->Componentes, &dm->Sinonimos, &dm->CDS_HCH, &dm->CDS_HDH, &dm->CDS_HLM,
                                  &dm->CDS_HFC, &dm->Unidades, &dm->SQLQuery1})
                rs->close();
    }

    void exec(const std::string& sql, const std::vector<fb::Value>& params = {}) { other_.execute(sql, params); }
    std::string serverText(const std::string& sql) {
        fb::Transaction tx(other_);
        fb::Statement st(tx, sql);
        st.open();
        std::string text = st.fetch() ? std::string(st.text(0)) : "<none>";
        st.closeCursor();
        tx.commit();
        return text;
    }

    // The record is left in edit, not posted, so the caller chooses when and in which order to
    // post.
    static void Edit(RecordSet& rs, const std::string& code, const std::string& field, const std::string& value) {
        ASSERT_TRUE(rs.locate("CODIGO", code)) << code;
        rs.edit();
        rs.fieldByName(field).setAsString(value);
    }

    std::unique_ptr<testsupport::ServerDatabase> db_;
    fb::Attachment other_;
    data::TDM first_, second_;
    platform::MessageRecorder messages_;
};

// A post sends only the columns it changed: in the first case first_ changes COMPONENTE and
// second_ changes UNID, and both survive; in the second both change COMPONENTE and second_,
// posting later, wins.
TEST_F(TwoWorkstations, KeyOnlyChangesOverwriteOnlyTheColumnsEachChanged) {
    struct Case {
        const char* name;
        const char* firstField;
        const char* firstValue;
        const char* secondField;
        const char* secondValue;
        const char* description;  // on the server afterwards
        const char* unit;
    };
    const std::vector<Case> cases = {
        {"different columns: both stay", "COMPONENTE", "Arnica montana", "UNID", "ml", "Arnica montana", "ml"},
        {"the same column: the last writer wins", "COMPONENTE", "Arnica montana", "COMPONENTE", "Arnica do campo",
         "Arnica do campo", "gts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the row, then reopens both record sets so each starts from the reset values.
        exec("update COMPONEN set COMPONENTE = 'Arnica', UNID = 'gts' where CODIGO = '000001'");
        for (data::TDM* dm : {&first_, &second_}) {
            dm->Componentes.close();
            dm->Componentes.open();
        }
        Edit(first_.Componentes, "000001", c.firstField, c.firstValue);
        Edit(second_.Componentes, "000001", c.secondField, c.secondValue);
        // first_ posts before second_, which makes second_ the last writer.
        first_.Componentes.post();
        second_.Componentes.post();
        EXPECT_EQ(first_.Componentes.changeCount(), 0);
        EXPECT_EQ(second_.Componentes.changeCount(), 0);
        EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '000001'"), c.description);
        EXPECT_EQ(serverText("select UNID from COMPONEN where CODIGO = '000001'"), c.unit);
    }
    // Neither post was refused, so no message was shown.
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(TwoWorkstations, AnAllColumnsChangeToARowTheOtherChangedIsRefusedAndStaysPending) {
    RecordSet& mine = first_.Unidades;
    RecordSet& theirs = second_.Unidades;
    mine.open();
    theirs.open();
    ASSERT_TRUE(theirs.locate("UNIDADE", "ml"));
    theirs.edit();
    theirs.fieldByName("UNIDADE").setAsString("mL");
    theirs.post();
    // For Unidades, post only keeps the change pending until applyUpdates, which gives the number
    // of refused changes: 0 means stored.
    EXPECT_EQ(theirs.applyUpdates(0), 0);

    ASSERT_TRUE(mine.locate("UNIDADE", "ml"));
    mine.edit();
    mine.fieldByName("UNIDADE").setAsString("mls");
    mine.post();
    // mine still holds 'ml' as fetched, but theirs has changed it to 'mL' on the server, so the
    // update is refused with the server's reason and stays pending.
    EXPECT_EQ(mine.applyUpdates(0), 1);
    EXPECT_EQ(mine.applyErrors(), std::vector<std::string>{"Record not found or changed by another user"});
    EXPECT_EQ(mine.changeCount(), 1);
    EXPECT_EQ(mine.pendingValues("UNIDADE"), std::vector<std::string>{"mls"});
    EXPECT_EQ(serverText("select UNIDADE from UNIDADES where UNIDADE starting with 'm'"), "mL") << "theirs stays";
    // Refused for good: sent again it would be refused again. Dropped, the
    // refresh reads the row as the server holds it.
    EXPECT_EQ(mine.refusedChangeCount(), 1);
    // Returns how many refused changes were dropped.
    EXPECT_EQ(mine.dropRefusedChanges(), 1);
    EXPECT_EQ(mine.changeCount(), 0);
    mine.refresh();
    EXPECT_TRUE(mine.locate("UNIDADE", "mL"));
    EXPECT_FALSE(mine.locate("UNIDADE", "mls"));
}

// holder updates row 000002 and keeps its transaction open, so the row stays locked while first_
// posts a change to it.
TEST_F(TwoWorkstations, ARowTheOtherHoldsEndsWithinTheLockBoundWithTheRefusedChangeMessage) {
    first_.Componentes.open();
    fb::Transaction holder(other_);
    fb::Statement(holder, "update COMPONEN set UNID = 'ml' where CODIGO = '000002'").execute();
    Edit(first_.Componentes, "000002", "COMPONENTE", "Belladonna alba");

    // The wait ends on its own after the lock bound; should it not, the
    // holder lets go so that the test ends anyway, and fails.
    auto posting = std::async(std::launch::async, [&]() -> std::string {
        // The post runs on another thread and gives back the error text, or an empty string when
        // it succeeds.
        try {
            first_.Componentes.post();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
    // 90 seconds is far beyond the one-second bound; if the post is still waiting, rolling back
    // the holder releases the row so get() can return.
    if (posting.wait_for(90s) != std::future_status::ready) {
        ADD_FAILURE() << "the post did not end within the lock bound";
        holder.rollback();
    }
    const std::string refused = posting.get();
    // rfind at position 0 checks the text starts with the prefix: the quoted name, then the
    // statement that the changes remain pending.
    EXPECT_EQ(refused.rfind(kNotStored + "\"Belladonna alba\"; elas continuam pendentes", 0), 0u) << refused;
    // The server's reason, which names the lock, follows.
    EXPECT_NE(refused.find("lock"), std::string::npos) << refused;
    EXPECT_EQ(first_.Componentes.changeCount(), 1);

    // Once the other workstation is done, the next post stores it.
    if (holder.active()) holder.commit();
    // Editing and posting again sends the still-pending change, now that the holder has committed.
    first_.Componentes.edit();
    first_.Componentes.post();
    EXPECT_EQ(first_.Componentes.changeCount(), 0);
    EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '000002'"), "Belladonna alba");
    // The holder's committed UNID stays, since this change touched only COMPONENTE.
    EXPECT_EQ(serverText("select UNID from COMPONEN where CODIGO = '000002'"), "ml");
}

// Both inserts compute the same next code before either is stored.
TEST_F(TwoWorkstations, TheSameNextCodeTakenByBothGivesTheSecondTheNextFreeCode) {
    first_.Componentes.open();
    second_.Componentes.open();
    first_.Componentes.insert();
    second_.Componentes.insert();
    const std::string code = first_.Componentes.fieldByName("CODIGO").asString();
    ASSERT_EQ(second_.Componentes.fieldByName("CODIGO").asString(), code);

    first_.Componentes.fieldByName("COMPONENTE").setAsString("Zincum");
    first_.Componentes.post();
    second_.Componentes.fieldByName("COMPONENTE").setAsString("Sulphur");
    second_.Componentes.post();

    // The user typed the name, not the code: stored under the next free one.
    EXPECT_EQ(second_.Componentes.changeCount(), 0);
    // The first post keeps the code both were given.
    EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '" + code + "'"), "Zincum");
    // The second is stored under the next free code, here 000005, and its record shows it.
    EXPECT_EQ(serverText("select CODIGO from COMPONEN where COMPONENTE = 'Sulphur'"), "000005");
    EXPECT_EQ(second_.Componentes.fieldByName("CODIGO").asString(), "000005");
    // The taken code is handled without any message to the user.
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
}

// A component one workstation shows and the other deletes: each change the
// first then makes to it is told and dropped, and the registry goes on.
TEST_F(TwoWorkstations, AChangeToAComponentDeletedElsewhereIsToldDroppedAndTheRegistryGoesOn) {
    struct Case {
        const char* name;
        bool remove;  // delete it, rather than change its name
    };
    for (const Case& c : {Case{"changed", false}, Case{"deleted", true}}) {
        SCOPED_TRACE(c.name);
        // The row is deleted and inserted again before each case, so both start with a fresh
        // Drosera.
        exec("delete from COMPONEN where CODIGO = '000004'");
        exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000004', 'Drosera', 'HOM', 'gts')");
        first_.Componentes.close();
        first_.Componentes.open();
        // Cleared after the open, so only messages caused by this case's change are counted.
        messages_.shown.clear();
        // Deleted through other_ after first_ fetched it, so first_ still shows the row.
        exec("delete from COMPONEN where CODIGO = '000004'");

        ASSERT_TRUE(first_.Componentes.locate("CODIGO", "000004"));
        if (c.remove) {
            first_.Componentes.remove();
        } else {
            first_.Componentes.edit();
            first_.Componentes.fieldByName("COMPONENTE").setAsString("Drosera rotundifolia");
            first_.Componentes.post();
        }
        ASSERT_EQ(messages_.shown.size(), 1u);
        const std::string told = messages_.shown[0].text;
        const std::string name = c.remove ? "Drosera" : "Drosera rotundifolia";
        // The message gives the quoted name, says the changes were discarded, then two CRs, "Erro:
        // " and the server's reason.
        EXPECT_EQ(told.rfind(kNotStored + "\"" + name + "\". Elas foram descartadas.\r\rErro: ", 0), 0u) << told;
        EXPECT_NE(told.find("Record not found"), std::string::npos) << told;
        EXPECT_EQ(first_.Componentes.changeCount(), 0);
        // The record set has been read again, so the deleted row is gone from it as well.
        EXPECT_FALSE(first_.Componentes.locate("CODIGO", "000004")) << "read again: the row is gone";

        // The next save, a refresh and the close work as usual.
        Edit(first_.Componentes, "000002", "COMPONENTE", "Belladonna alba");
        first_.Componentes.post();
        EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '000002'"), "Belladonna alba");
        exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('000007', 'Ignatia', 'HOM', 'gts')");
        first_.Componentes.refresh();
        EXPECT_TRUE(first_.Componentes.locate("CODIGO", "000007")) << "added elsewhere, seen after the refresh";
        first_.Componentes.close();
        // Still the one message: the later save, refresh and close raised none.
        EXPECT_EQ(messages_.shown.size(), 1u);
        // Restores the table for the next case.
        exec("delete from COMPONEN where CODIGO = '000007'");
        exec("update COMPONEN set COMPONENTE = 'Belladonna' where CODIGO = '000002'");
    }
}

// A lot or synonym typed for a component another workstation deleted
// meanwhile is refused with a message and never stored under its code.
TEST_F(TwoWorkstations, ALotOrSynonymOfAComponentDeletedElsewhereIsRefused) {
    struct Case {
        const char* name;
        // Picks the record set from whichever module is passed; first_ is the only one used.
        RecordSet& (*rows)(data::TDM&);
        const char* field;
        const char* value;
        const char* table;
        const char* what;
    };
    const Case cases[] = {
        {"a CH lot", [](data::TDM& dm) -> RecordSet& { return dm.CDS_HCH; }, "DINAMIZACAO", "30", "HCH", "o lote"},
        {"a synonym", [](data::TDM& dm) -> RecordSet& { return dm.Sinonimos; }, "APELIDO", "Calendula silvestre",
         "SINONIMO", "o sinônimo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stores or restores component 000003 whether or not the previous case deleted it.
        exec("update or insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values "
             "('000003', 'Calendula', 'HOM', 'gts') matching (CODIGO)");
        first_.Componentes.close();
        first_.Componentes.open();
        ASSERT_TRUE(first_.Componentes.locate("CODIGO", "000003"));
        messages_.shown.clear();
        // Deleted after first_ has moved to it, so the new lot or synonym belongs to a component
        // that no longer exists on the server.
        exec("delete from COMPONEN where CODIGO = '000003'");

        RecordSet& rows = c.rows(first_);
        rows.insert();
        rows.fieldByName(c.field).setAsString(c.value);
        rows.post();
        // Exactly one message, naming the code and what was not stored ("o lote" or "o sinônimo").
        EXPECT_EQ(messages_.texts(), std::vector<std::string>{Latin1("O componente de código \"000003\" foi excluído em "
                                                                      "outra estação: ") +
                                                               Latin1(c.what) + Latin1(" não foi gravado.")});
        EXPECT_EQ(rows.changeCount(), 0);
        // The count is cast to varchar so serverText can read it as text; "0" shows nothing was
        // stored under the deleted code.
        EXPECT_EQ(serverText(std::string("select cast(count(*) as varchar(9)) from ") + c.table + " where CODIGO = '000003' and " +
                             c.field + " = '" + c.value + "'"),
                  "0");
    }
}

// A lot the server refuses (its potency stored meanwhile by the other
// workstation) is told when its post is sent, with scale, potency and lot.
TEST_F(TwoWorkstations, ARefusedLotIsToldAtOnce) {
    first_.Componentes.open();
    ASSERT_TRUE(first_.Componentes.locate("CODIGO", "000002"));
    // The other workstation stores potency 12 for component 000002 before this one posts its own
    // potency 12 lot.
    exec("insert into HCH (CODIGO, DINAMIZACAO, LOTE) values ('000002', 12, 'theirs')");
    RecordSet& lots = first_.CDS_HCH;
    lots.insert();
    lots.fieldByName("DINAMIZACAO").setAsString("12");
    lots.fieldByName("LOTE").setAsString("mine");
    lots.post();
    // The message is shown on post itself, with no applyUpdates call.
    ASSERT_EQ(messages_.shown.size(), 1u);
    const std::string told = messages_.shown[0].text;
    // The message names the CH scale, potency 12 and lot "mine", and says the changes were
    // discarded.
    EXPECT_EQ(told.rfind(Latin1("Não foi possível gravar no servidor as alterações dos lotes da escala CH: "
                                "potência 12 (lote \"mine\"). Elas foram descartadas.\r\rErro: "),
                         0),
              0u)
        << told;
    EXPECT_EQ(lots.changeCount(), 0);
    EXPECT_EQ(serverText("select LOTE from HCH where CODIGO = '000002' and DINAMIZACAO = 12"), "theirs");
    // The lots were read again, so the row shows the server's lot "theirs", not the refused
    // "mine".
    EXPECT_TRUE(lots.locate("DINAMIZACAO", "12"));
    EXPECT_EQ(lots.fieldByName("LOTE").asString(), "theirs") << "read again as the server holds it";
}

}  // namespace
