// The synonyms editor's statements on real databases of both engines: which
// names are taken by a component, and the removal of nameless rows.
#include <gtest/gtest.h>

#include "data/tdm.h"
#include "platform/text.h"
#include "support/engine.h"

namespace {

using platform::Latin1;

// The suite runs once per engine. makeDatabase returns false when there is no server, and each
// test then returns early.
class SynonymStatements : public testsupport::EngineTest {
protected:
    // False, the test skipped, without the server.
    bool open(const std::vector<std::string>& scripts) {
        if (!makeDatabase(scripts)) return false;
        // A second attachment seeds and checks the database apart from the data module's own
        // connection.
        other_ = db_->attach();
        dm_.sqlcon1.params().database = db_->location();
        return true;
    }
    int64_t count(const std::string& sql) {
        const std::vector<fb::Value> row = testsupport::FirstRow(other_, sql);
        // -1 stands for a query that gave no row, so it cannot be mistaken for a real count.
        return row.empty() ? -1 : std::get<int64_t>(row[0]);
    }

    fb::Attachment other_;
    data::TDM dm_;
};

TEST_P(SynonymStatements, ANameIsTakenByAComponentOfAnyGroupAsStored) {
    if (!open({"schema.sql"})) return;
    const std::vector<std::vector<fb::Value>> components = {
        {std::string("000001"), std::string("ARNICA MONTANA"), std::string("HOM")},
        {std::string("000002"), std::string("ACIDO BORICO"), std::string("MAT")},
        {std::string("000003"), Latin1("D'ÁGUA"), std::string("HOM")}};
    for (const std::vector<fb::Value>& row : components)
        other_.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, ?)", row);
    const struct {
        const char* label;
        std::string synonym;
        bool taken;
    } cases[] = {
        {"a homeopathic component's name", "ARNICA MONTANA", true},
        {"a component of another group", "ACIDO BORICO", true},
        {"a name with an apostrophe and an accent", Latin1("D'ÁGUA"), true},
        {"no component's name", "ARNICA", false},
        {"letter case counts", "Arnica Montana", false},
        {"an empty synonym counts as taken", "", true},
    };
    for (const auto& c : cases) {
        // The match is exact and by stored text: the group does not matter but letter case does,
        // and an empty synonym counts as taken. SQLQuery1 must be closed again after every call.
        EXPECT_EQ(dm_.NamesAComponent(c.synonym), c.taken) << c.label;
        EXPECT_FALSE(dm_.SQLQuery1.active()) << c.label;
    }
}

TEST_P(SynonymStatements, NamelessRowsAreRemovedAndNamedOnesKept) {
    // Older databases of the suite let a synonym row go without a name.
    if (!open({})) return;
    // With no scripts the table is created by hand, and its APELIDO column allows nulls.
    other_.executeImmediate("create table SINONIMO (APELIDO VARCHAR(40), CODIGO VARCHAR(13), GRUPO VARCHAR(5))");
    // Two nulls, an empty string and a blank go in with one name. Only the two nulls may be
    // removed, so three rows must remain.
    for (const fb::Value& name : {fb::Value(std::string("ARNICA")), fb::Value(), fb::Value(std::string("")),
                                  fb::Value(), fb::Value(std::string(" "))})
        other_.execute("insert into SINONIMO (APELIDO, CODIGO) values (?, '000001')", {name});
    dm_.DeleteNamelessSynonyms();
    EXPECT_EQ(count("select count(*) from SINONIMO where APELIDO is null"), 0);
    EXPECT_EQ(count("select count(*) from SINONIMO"), 3) << "a name, even empty or blank, is kept";
}

// The empty prefix leaves the generated names to EngineParamName, one per engine.
INSTANTIATE_TEST_SUITE_P(, SynonymStatements, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
