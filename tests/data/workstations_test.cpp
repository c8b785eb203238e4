// Two workstations on one server database, each with the registry's data
// module of its own: who wins when both change a component, what a refused
// change leaves behind, a row the other one holds, and the next component
// code computed by both at the same moment.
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

const std::string kNotStored = Latin1("Não foi possível gravar no servidor as alterações do componente ");

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        db_ = rstest::RegistryOnServer(reason);
        if (!db_) GTEST_SKIP() << reason;
        other_ = db_->attach();
        exec("insert into UNIDADES (UNIDADE) values ('gts')");
        exec("insert into UNIDADES (UNIDADE) values ('ml')");
        for (data::TDM* dm : {&first_, &second_}) {
            dm->sqlcon1.params().database = db_->location();
            data::ServerBounds bounds;
            bounds.lockWaitSeconds = 1;
            dm->sqlcon1.setBounds(bounds);
        }
    }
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
        exec("update COMPONEN set COMPONENTE = 'Arnica', UNID = 'gts' where CODIGO = '000001'");
        for (data::TDM* dm : {&first_, &second_}) {
            dm->Componentes.close();
            dm->Componentes.open();
        }
        Edit(first_.Componentes, "000001", c.firstField, c.firstValue);
        Edit(second_.Componentes, "000001", c.secondField, c.secondValue);
        first_.Componentes.post();
        second_.Componentes.post();
        EXPECT_EQ(first_.Componentes.changeCount(), 0);
        EXPECT_EQ(second_.Componentes.changeCount(), 0);
        EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '000001'"), c.description);
        EXPECT_EQ(serverText("select UNID from COMPONEN where CODIGO = '000001'"), c.unit);
    }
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
    EXPECT_EQ(theirs.applyUpdates(0), 0);

    ASSERT_TRUE(mine.locate("UNIDADE", "ml"));
    mine.edit();
    mine.fieldByName("UNIDADE").setAsString("mls");
    mine.post();
    EXPECT_EQ(mine.applyUpdates(0), 1);
    EXPECT_EQ(mine.applyErrors(), std::vector<std::string>{"Record not found or changed by another user"});
    EXPECT_EQ(mine.changeCount(), 1);
    EXPECT_EQ(mine.pendingValues("UNIDADE"), std::vector<std::string>{"mls"});
    EXPECT_EQ(serverText("select UNIDADE from UNIDADES where UNIDADE starting with 'm'"), "mL") << "theirs stays";
}

TEST_F(TwoWorkstations, ARowTheOtherHoldsEndsWithinTheLockBoundWithTheRefusedChangeMessage) {
    first_.Componentes.open();
    fb::Transaction holder(other_);
    fb::Statement(holder, "update COMPONEN set UNID = 'ml' where CODIGO = '000002'").execute();
    Edit(first_.Componentes, "000002", "COMPONENTE", "Belladonna alba");

    // The wait ends on its own after the lock bound; should it not, the
    // holder lets go so that the test ends anyway, and fails.
    auto posting = std::async(std::launch::async, [&]() -> std::string {
        try {
            first_.Componentes.post();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
    if (posting.wait_for(90s) != std::future_status::ready) {
        ADD_FAILURE() << "the post did not end within the lock bound";
        holder.rollback();
    }
    const std::string refused = posting.get();
    EXPECT_EQ(refused.rfind(kNotStored + "\"Belladonna alba\"; elas continuam pendentes", 0), 0u) << refused;
    EXPECT_NE(refused.find("lock"), std::string::npos) << refused;
    EXPECT_EQ(first_.Componentes.changeCount(), 1);

    // Once the other workstation is done, the next post stores it.
    if (holder.active()) holder.commit();
    first_.Componentes.edit();
    first_.Componentes.post();
    EXPECT_EQ(first_.Componentes.changeCount(), 0);
    EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '000002'"), "Belladonna alba");
    EXPECT_EQ(serverText("select UNID from COMPONEN where CODIGO = '000002'"), "ml");
}

TEST_F(TwoWorkstations, TheSameNextCodeTakenByBothIsRefusedForTheSecondAndNothingIsLost) {
    first_.Componentes.open();
    second_.Componentes.open();
    first_.Componentes.insert();
    second_.Componentes.insert();
    const std::string code = first_.Componentes.fieldByName("CODIGO").asString();
    ASSERT_EQ(second_.Componentes.fieldByName("CODIGO").asString(), code);

    first_.Componentes.fieldByName("COMPONENTE").setAsString("Zincum");
    first_.Componentes.post();
    second_.Componentes.fieldByName("COMPONENTE").setAsString("Sulphur");
    std::string refused;
    try {
        second_.Componentes.post();
    } catch (const std::exception& e) {
        refused = e.what();
    }
    EXPECT_EQ(refused.rfind(kNotStored + "\"Sulphur\"; elas continuam pendentes", 0), 0u) << refused;
    EXPECT_NE(refused.find("PRIMARY or UNIQUE KEY"), std::string::npos) << refused;
    EXPECT_EQ(second_.Componentes.changeCount(), 1);
    EXPECT_EQ(second_.Componentes.fieldByName("COMPONENTE").asString(), "Sulphur");

    // What was typed is still there: with a code of its own it is stored.
    second_.Componentes.edit();
    second_.Componentes.fieldByName("CODIGO").setAsString("000009");
    second_.Componentes.post();
    EXPECT_EQ(second_.Componentes.changeCount(), 0);
    EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '" + code + "'"), "Zincum");
    EXPECT_EQ(serverText("select COMPONENTE from COMPONEN where CODIGO = '000009'"), "Sulphur");
}

}  // namespace
