// Standard descriptions: the automatic DCB fill, and the nearest match in the
// order the server sorts descriptions.
#include <gtest/gtest.h>

#include "data/dcb_lookup.h"
#include "data/stored_selects.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "support/database.h"

namespace {

using platform::Latin1;

class StandardDescriptions : public ::testing::Test {
protected:
    void SetUp() override {
        dm.sqlcon1.params().database = db.location();
        dm2.SQLConnection1.params().database = db.location();
    }
    void TearDown() override {
        dm.Componentes.close();
        dm2.DCB.close();
    }
    void exec(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        fb::Attachment att = db.attach();
        att.execute(sql, params);
    }
    std::string text(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        fb::Attachment att = db.attach();
        fb::Transaction tx(att);
        fb::Statement st(tx, sql);
        st.bindAll(params);
        st.open();
        std::string result = st.fetch() && !st.isNull(0) ? std::get<std::string>(st.value(0)) : "(none)";
        st.closeCursor();
        tx.commit();
        return result;
    }
    void standard(const std::string& code, const fb::Value& description) {
        exec("insert into DCB (DCB, DESCRICAO) values (?, ?)", {code, description});
    }

    testsupport::EmbeddedDatabase db{{"schema.sql"}};
    data::TDM dm;
    data::TDM2 dm2;
    platform::MessageRecorder messages;
};

TEST_F(StandardDescriptions, FillTakesTheCodeOfTheExactlyEqualDescription) {
    standard("00921", std::string("Arnica montana"));
    standard("00922", std::string("Arnica montana "));  // the server finds it equal; the fill does not
    standard("01126", std::string("Belladonna"));
    standard("01125", std::string("Belladonna"));
    standard("02233", std::string("Chamomilla"));
    standard("03001", std::string("Hamamelis d'agua"));
    standard("04001", Latin1("Ácido benzóico"));
    standard("05001", std::string("Ruta  graveolens"));
    const std::string firstBelladonna = text("select DCB from DCB where DESCRICAO = 'Belladonna'");
    const struct {
        const char* name;
        std::string description;
        const char* code;  // the component's DCB before
        std::string filled;
    } cases[] = {
        {"exact match", "Arnica montana", "", "00921"},
        {"already has a code", "Chamomilla", "X1", "X1"},
        {"other letter case", "CHAMOMILLA", "", ""},
        {"without the accent", "Acido benzoico", "", ""},
        {"one blank where the standard has two", "Ruta graveolens", "", ""},
        {"trailing blank", "Chamomilla ", "", ""},
        {"no standard description", "Silicea", "", ""},
        {"several rows: the first the server returns", "Belladonna", "", firstBelladonna},
        {"apostrophe", "Hamamelis d'agua", "", "03001"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string code = "00000" + std::to_string(++n);
        exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values (?, ?, 'HOM', ?)",
             {code, c.description, c.code[0] ? fb::Value(std::string(c.code)) : fb::Value{}});
    }
    dm.Componentes.open();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "00000" + std::to_string(++n);
        ASSERT_TRUE(dm.Componentes.locate("CODIGO", code));
        const bool filled = data::FillDcbFromStandardDescription(dm.Componentes, dm2.DCB);
        EXPECT_EQ(filled, !c.filled.empty() && c.filled != c.code);
        EXPECT_EQ(text("select DCB from COMPONEN where CODIGO = ?", {code}), c.filled.empty() ? "(none)" : c.filled);
        EXPECT_EQ(dm.Componentes.state(), data::DataSetState::Browse);
        // Left open on the full list.
        EXPECT_TRUE(dm2.DCB.active());
        EXPECT_EQ(dm2.DCB.recordCount(), 8);
        EXPECT_EQ(dm2.DCB.sqlPart().commandText, data::kDcbSelect);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StandardDescriptions, FillPostsANewComponentBeingInserted) {
    standard("00921", std::string("Arnica montana"));
    dm.Componentes.open();
    dm.Componentes.insert();
    dm.Componentes.fieldByName("COMPONENTE").setAsString("Arnica montana");
    EXPECT_TRUE(data::FillDcbFromStandardDescription(dm.Componentes, dm2.DCB));
    EXPECT_EQ(dm.Componentes.state(), data::DataSetState::Browse);
    EXPECT_EQ(text("select DCB from COMPONEN where COMPONENTE = 'Arnica montana'"), "00921");
}

TEST(ServerOrder, ComparesBytesWithTheShorterPaddedWithBlanks) {
    const struct {
        std::string a, b;
        int order;
    } cases[] = {
        {"a", "a", 0},          {"a", "a  ", 0},         {"a", "b", -1},         {"B", "a", -1},
        {"a", "a\t", 1},        {"ab", "a", 1},          {"", " ", 0},           {"", "\t", 1},
        {"z", Latin1("Á"), -1}, {Latin1("á"), Latin1("Á"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(data::CompareAsServerSorts(c.a, c.b), c.order);
        EXPECT_EQ(data::CompareAsServerSorts(c.b, c.a), -c.order);
    }
}

TEST_F(StandardDescriptions, NearestMatchIsTheRowTheServerFindsFirst) {
    const std::vector<std::string> descriptions = {
        "Arnica montana", "Arnica montana ", "arnica", "Arnica", "Arnica\tx", "Belladonna", "Bryonia alba",
        Latin1("Ácido ascórbico"), Latin1("acido"), "Zinco", "zz", "Arnica montana 2", "Belladonna", "1 - Numero"};
    int n = 0;
    for (const std::string& d : descriptions) standard("C" + std::to_string(++n), d);
    dm2.DCB.open();
    // Every row in the server's order is not less than the one before.
    for (int i = 2; i <= dm2.DCB.recordCount(); ++i)
        EXPECT_LE(data::CompareAsServerSorts(dm2.DCB.displayTextAt(i - 1, 1), dm2.DCB.displayTextAt(i, 1)), 0) << i;
    const std::vector<std::string> probes = {
        "A", "a", "Arn", "Arnica", "Arnica ", "Arnica m", "Arnica montana", "Arnica montana 1", "Arnicb", "B",
        "Bel", "Bell", "Belladonna", "Br", "C", "Z", "Zinco", "Zz", "zz", "zzz", " ", "0", "1", Latin1("Á"),
        Latin1("á"), "Arnica\t", "\x01"};
    for (const std::string& probe : probes) {
        SCOPED_TRACE(probe);
        data::PositionOnNearest(dm2.DCB, "DESCRICAO", probe);
        const std::string found = dm2.DCB.fieldByName("DESCRICAO").asString();
        const std::string server =
            text("select first 1 DESCRICAO from DCB where DESCRICAO >= ? order by DESCRICAO", {probe});
        if (server == "(none)") {
            // None is not less: the last row.
            EXPECT_EQ(dm2.DCB.recNo(), dm2.DCB.recordCount());
            continue;
        }
        // The description the server finds first (equal ones being alike),
        // and the first row of the equal ones.
        EXPECT_EQ(data::CompareAsServerSorts(found, server), 0) << found << " / " << server;
        if (dm2.DCB.recNo() > 1) {
            EXPECT_LT(data::CompareAsServerSorts(dm2.DCB.displayTextAt(dm2.DCB.recNo() - 1, 1), probe), 0);
        }
    }
    // An empty text positions on the first row.
    dm2.DCB.last();
    data::PositionOnNearest(dm2.DCB, "DESCRICAO", "");
    EXPECT_EQ(dm2.DCB.recNo(), 1);
}

}  // namespace
