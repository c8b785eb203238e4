// The Manual window's statements on a real tutorial database of both
// engines: the pages of a subject, in order, and the next page's number.
#include <gtest/gtest.h>

#include "data/tdm.h"
#include "platform/text.h"
#include "support/engine.h"

namespace {

using platform::Latin1;

// Each test runs once per engine on a tutorial database with five pages added.
class ManualPages : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // If makeDatabase reports false, nothing is inserted and the module gets no database.
        if (!makeDatabase({"tutorial.sql"})) return;
        fb::Attachment other = db_->attach();
        const struct {
            std::string subject;
            int page;
        } pages[] = {{"Cadastro", 3}, {"Cadastro", 1}, {"Cadastro", 10}, {Latin1("D'Água"), 2}, {"Cadastro2", 7}};
        // Each page's text is its subject and number, such as "Cadastro 10", which the tests
        // compare.
        for (const auto& p : pages)
            other.execute("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)",
                          {p.subject, int64_t{p.page}, p.subject + " " + std::to_string(p.page)});
        dm_.SQLConnection1.params().database = db_->location();
    }
    void TearDown() override { dm_.Tutorial.close(); }

    data::TDM dm_;
};

TEST_P(ManualPages, OpenOnTheSubjectsPagesInPageOrder) {
    const struct {
        const char* label;
        std::string subject;
        std::vector<std::string> texts;
    } cases[] = {
        {"pages stored out of order", "Cadastro", {"Cadastro 1", "Cadastro 3", "Cadastro 10"}},
        {"a subject with an apostrophe and an accent", Latin1("D'Água"), {Latin1("D'Água 2")}},
        {"a subject without pages", "Fornecedores", {}},
        {"the subject is matched whole", "Cadastr", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each call reopens the page list on the given subject; the previous subject's rows must
        // not remain.
        dm_.OpenManualPages(c.subject);
        std::vector<std::string> texts;
        for (dm_.Tutorial.first(); !dm_.Tutorial.eof(); dm_.Tutorial.next()) {
            // Every row must carry exactly the subject asked for: "Cadastr" finds nothing, and
            // "Cadastro2" never shows under "Cadastro".
            EXPECT_EQ(dm_.Tutorial.fieldByName("ASSUNTO").asString(), c.subject);
            texts.push_back(dm_.Tutorial.fieldByName("TEXTO").asString());
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_P(ManualPages, ANewPageComesAfterTheHighestStored) {
    const struct {
        const char* label;
        std::string subject;
        int64_t next;
    } cases[] = {
        {"after the highest, not after the count", "Cadastro", 11},
        {"a subject with an apostrophe and an accent", Latin1("D'Água"), 3},
        {"the first page of a new subject", "Fornecedores", 1},
    };
    for (const auto& c : cases) {
        // Cadastro holds pages 1, 3 and 10, so the next is 11, not a count-based 4; a subject with
        // no pages starts at 1.
        EXPECT_EQ(dm_.NextManualPage(c.subject), c.next) << c.label;
        // The query used for the number is closed again after each call.
        EXPECT_FALSE(dm_.SQLQueryTutorial.active()) << c.label;
    }
}

// BothEngines supplies the engines and EngineParamName names each run.
INSTANTIATE_TEST_SUITE_P(, ManualPages, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
