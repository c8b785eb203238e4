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

// Each test gets its own database built from schema.sql, and both data modules are pointed at it;
// messages collects whatever is shown to the user, so a test can check that nothing was.
class StandardDescriptions : public ::testing::Test {
protected:
    // Points both modules' connections at this test's database, so record sets opened later read
    // the rows the test inserts.
    void SetUp() override {
        dm.sqlcon1.params().database = db.location();
        dm2.SQLConnection1.params().database = db.location();
    }
    // Closes the two record sets the tests leave open, the component list and the standard
    // descriptions.
    void TearDown() override {
        dm.Componentes.close();
        dm2.DCB.close();
    }
    // Runs one statement on its own attachment, apart from the modules' connections; parameters
    // bind in the order given.
    void exec(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        fb::Attachment att = db.attach();
        att.execute(sql, params);
    }
    // Reads the first column of the first row through a separate attachment and transaction, so it
    // sees what the modules posted to the database rather than their cached rows.
    std::string text(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        fb::Attachment att = db.attach();
        fb::Transaction tx(att);
        fb::Statement st(tx, sql);
        st.bindAll(params);
        st.open();
        // A missing row or a null value both come back as "(none)", which the assertions use for a
        // component with no DCB; a present value must be text for std::get to succeed.
        std::string result = st.fetch() && !st.isNull(0) ? std::get<std::string>(st.value(0)) : "(none)";
        st.closeCursor();
        tx.commit();
        return result;
    }
    // Takes an fb::Value so Latin1-converted text can be inserted as well as plain strings.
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
    // Asked of the server because either Belladonna row may come first; the fill is expected to
    // take whichever the server returns first.
    const std::string firstBelladonna = text("select DCB from DCB where DESCRICAO = 'Belladonna'");
    // An empty code inserts a null DCB; an empty filled expects the component to stay without one.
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
        // Codes run "000001" to "000009" in case order; the second loop rebuilds the same codes to
        // find each row again.
        const std::string code = "00000" + std::to_string(++n);
        // Passing an empty fb::Value stores null rather than an empty string, so the component
        // starts with no DCB.
        exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values (?, ?, 'HOM', ?)",
             {code, c.description, c.code[0] ? fb::Value(std::string(c.code)) : fb::Value{}});
    }
    // Opened only after every component is inserted, so all nine rows are in the set.
    dm.Componentes.open();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "00000" + std::to_string(++n);
        // The fill works on the current row, so each case first moves onto its own component.
        ASSERT_TRUE(dm.Componentes.locate("CODIGO", code));
        const bool filled = data::FillDcbFromStandardDescription(dm.Componentes, dm2.DCB);
        // True only when a code was found and differs from the one already there: "X1" on
        // Chamomilla stays "X1" and reports false, while "Arnica montana" with no code gets
        // "00921" and reports true.
        EXPECT_EQ(filled, !c.filled.empty() && c.filled != c.code);
        // Read back from the database, so the fill must have posted the change, not only edited
        // the row.
        EXPECT_EQ(text("select DCB from COMPONEN where CODIGO = ?", {code}), c.filled.empty() ? "(none)" : c.filled);
        EXPECT_EQ(dm.Componentes.state(), data::DataSetState::Browse);
        // Left open on the full list.
        EXPECT_TRUE(dm2.DCB.active());
        // Eight is every standard inserted above, so the description set is not left narrowed to
        // the row it matched.
        EXPECT_EQ(dm2.DCB.recordCount(), 8);
        EXPECT_EQ(dm2.DCB.sqlPart().commandText, data::kDcbSelect);
    }
    // Even components with no matching description show no message.
    EXPECT_TRUE(messages.shown.empty());
}

// A component still in insert state is posted by the fill, not left pending.
TEST_F(StandardDescriptions, FillPostsANewComponentBeingInserted) {
    standard("00921", std::string("Arnica montana"));
    dm.Componentes.open();
    dm.Componentes.insert();
    dm.Componentes.fieldByName("COMPONENTE").setAsString("Arnica montana");
    EXPECT_TRUE(data::FillDcbFromStandardDescription(dm.Componentes, dm2.DCB));
    EXPECT_EQ(dm.Componentes.state(), data::DataSetState::Browse);
    // Read through a separate attachment, so the new row and its code must be in the database.
    EXPECT_EQ(text("select DCB from COMPONEN where COMPONENTE = 'Arnica montana'"), "00921");
}

// Results are -1, 0 or 1; "a" against "a\t" gives 1 because the padding blank sorts after a tab,
// and "ab" against "a" gives 1 because "b" sorts after a blank.
TEST(UserOrder, IgnoresCaseAndAccentsWithTheShorterPaddedWithBlanks) {
    const struct {
        std::string a, b;
        int order;
    } cases[] = {
        {"a", "a", 0},           {"a", "a  ", 0},   {"a", "b", -1},  {"B", "a", 1},
        {"a", "A", 0},           {"a", "a\t", 1},   {"ab", "a", 1},  {"", " ", 0},
        {"z", Latin1("Á"), 1},   {Latin1("á"), Latin1("Á"), 0},      {Latin1("Ção"), "cao", 0},
        {"gli", "Glicerina", -1}, {"homeolab distribuidora ltda", "Homeolab Distribuidora Ltda", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(data::CompareAsUserReads(c.a, c.b), c.order);
        // Each pair is checked both ways, so swapping the arguments must flip the sign.
        EXPECT_EQ(data::CompareAsUserReads(c.b, c.a), -c.order);
    }
}

// The list keeps the server's order, where capitals, small letters and
// accented letters sort apart; typing lands on the row a reader of the list
// expects, letter case and accents ignored.
TEST_F(StandardDescriptions, NearestMatchIsTheRowAUserExpects) {
    const std::vector<std::string> descriptions = {
        "Acido ascorbico", Latin1("Álcool etílico"), "Arnica", "Glicerina", "Glicose", "Sul Homeopatica",
        "Zinco quelato", "arnica", "1 - Numero"};
    int n = 0;
    // The descriptions get codes "C1" to "C9" in this order.
    for (const std::string& d : descriptions) standard("C" + std::to_string(++n), d);
    // Opened once on the full list; every case below searches the same rows.
    dm2.DCB.open();
    const struct {
        const char* name;
        std::string typed;
        std::string expected;  // empty: the last row of the list
    } cases[] = {
        {"small letters", "gli", "Glicerina"},
        {"capitals", "GLICO", "Glicose"},
        {"equal ones: the first in the list", "ARNICA", "Arnica"},
        {"accent on the row", "alc", Latin1("Álcool etílico")},
        {"accent typed", Latin1("ÁCI"), "Acido ascorbico"},
        {"between two rows", "homeolab distribuidora ltda", "Sul Homeopatica"},
        {"digits first", "0", "1 - Numero"},
        {"past every row", "zz", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the first row, so no result depends on where the previous case
        // left the set.
        dm2.DCB.first();
        // "ARNICA" reads equal to both "Arnica" and "arnica" and must land on the one earlier in
        // the list; "zz" reads after every row.
        data::PositionOnNearest(dm2.DCB, "DESCRICAO", c.typed);
        // An empty expected text means the search should end on the last row.
        if (c.expected.empty())
            EXPECT_EQ(dm2.DCB.recNo(), dm2.DCB.recordCount());
        else
            EXPECT_EQ(dm2.DCB.fieldByName("DESCRICAO").asString(), c.expected);
    }
    // An empty text positions on the first row.
    dm2.DCB.last();
    // Started from the last row, so ending on row 1 shows the call moved the set.
    data::PositionOnNearest(dm2.DCB, "DESCRICAO", "");
    EXPECT_EQ(dm2.DCB.recNo(), 1);
}

}  // namespace
