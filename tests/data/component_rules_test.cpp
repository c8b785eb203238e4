// The component and potency-lot rules of the data module, on a real
// embedded database, with a stand-in for the registry window.
#include <gtest/gtest.h>

#include <functional>

#include "data/names.h"
#include "data/potency_scales.h"
#include "data/recordset/field_convert.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "support/database.h"

namespace {

using platform::Latin1;

// Records what the rules asked of the window.
struct FakeView : data::RegistryView {
    // Every command the rules send to the window is appended here, so tests can compare the exact
    // order of calls.
    std::vector<std::string> calls;
    // panelVisible answers both visibility questions. askedHere tells whether the change was asked
    // for with the navigator or in the description, which the focus rule reads.
    bool panelVisible = true;
    bool descriptionReadOnly = true;
    void DisableCommandButtons() override { calls.push_back("Disable"); }
    void EnableCommandButtons() override { calls.push_back("Enable"); }
    void SetBrowseFieldState() override { calls.push_back("Browse"); }
    void SetEditFieldState() override { calls.push_back("Edit"); }
    bool RecordPanelVisible() const override { return panelVisible; }
    bool DescriptionEnabledAndVisible() const override { return panelVisible; }
    bool askedHere = true;
    bool ChangeAskedForHere() const override { return askedHere; }
    void FocusDescription() override { calls.push_back("Focus"); }
    // Keeps only the last read-only setting; tests reset it to true before a change to see that
    // change clear it.
    void SetDescriptionReadOnly(bool readOnly) override { descriptionReadOnly = readOnly; }
};

class ComponentRules : public ::testing::Test {
protected:
    // Points the data module's connection at this test's embedded database and hands it the
    // recording window before any record set is opened.
    void SetUp() override {
        dm.sqlcon1.params().database = db.location();
        dm.SetView(&view);
    }
    void TearDown() override {
        // Closes every record set a test may have left open, before the fixture's members are
        // destroyed.
        for (data::RecordSet* rs : {&dm.Componentes, &dm.Sinonimos, &dm.CDS_HCH, &dm.CDS_HDH, &dm.CDS_HLM,
                                    &dm.CDS_HFC, &dm.SQLQuery1})
            rs->close();
    }
    // Writes straight to the database over a fresh attachment, bypassing the data module; this is
    // how the tests act as another workstation.
    void exec(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        fb::Attachment att = db.attach();
        att.execute(sql, params);
    }
    // Returns the first column of the first row as an int, or -1 when the query gives no row.
    int count(const std::string& sql) {
        fb::Attachment att = db.attach();
        fb::Transaction tx(att);
        fb::Statement st(tx, sql);
        st.open();
        return st.fetch() ? static_cast<int>(st.integer(0)) : -1;
    }
    // Inserts a component row directly; the group defaults to HOM.
    void component(const char* code, const char* name, const char* group = "HOM") {
        exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, ?)",
             {std::string(code), std::string(name), std::string(group)});
    }

    // A fresh database per test, built from schema.sql, so rows never carry over between tests.
    testsupport::EmbeddedDatabase db{{"schema.sql"}};
    data::TDM dm;
    FakeView view;
    platform::MessageRecorder messages;
};

// Latin1 converts both sides from their UTF-8 literals before comparing. The traces fix the rules.
// Names with no accented letters get a capital first letter. A letter after vitamina and a single
// blank is capitalised; two blanks leave it lower-case. Letters of the first accented list become
// plain lower-case letters, so ÁCIDO BÓRICO gives acido borico. Letters of the second list, and è,
// stay untouched.
TEST(ComponentNames, Normalize) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"arnica montana", "Arnica montana"},
        {"VITAMINA c", "Vitamina C"},
        {"vitamina b12", "Vitamina B12"},
        {"vitaminas", "Vitaminas"},
        {"vitamina  c", "Vitamina  c"},
        {"ÁCIDO BÓRICO", "acido borico"},
        {"Água", "agua"},
        {"Pão de ló", "Pao de lo"},
        {"Crème", "Crème"},
        {"", ""},
        {"ÀÁÂÃÇÉÊÍÑÓÔÕÚÛÜàáâãçéêíñóôõúûü", "aaaaceeinooouuuaaaaceeinooouuu"},
        {"ÄÅÆÈËÌÎÏÐÒÖØÙÝÞßäåæèëìîïðòöøùýþÿ", "ÄÅÆÈËÌÎÏÐÒÖØÙÝÞßäåæèëìîïðòöøùýþÿ"},
    };
    for (const auto& c : cases) EXPECT_EQ(data::NormalizeComponentName(Latin1(c.in)), Latin1(c.out)) << c.in;
}

// The next code is the highest existing code compared as text, plus one, zero-padded to six
// digits. With 000120 and 99 the text maximum is 99, giving 000100. A non-numeric maximum such as
// ABC restarts at 000001, and a seven-digit 1234567 simply becomes 1234568.
TEST_F(ComponentRules, NextCodeFromTheTextMaximum) {
    const struct {
        std::vector<const char*> codes;
        const char* expected;
    } cases[] = {
        {{}, "000001"},
        {{"000120", "99"}, "000100"},
        {{"000005", "ABC"}, "000001"},
        {{"1234567"}, "1234568"},
    };
    for (const auto& c : cases) {
        exec("delete from COMPONEN");
        for (const char* code : c.codes) component(code, "X", "ALO");
        dm.Componentes.open();
        dm.Componentes.insert();
        EXPECT_EQ(dm.Componentes.fieldByName("CODIGO").asString(), c.expected);
        // Cancelling and closing before the next case lets its deletes and inserts show on
        // reopening.
        dm.Componentes.cancel();
        dm.Componentes.close();
    }
}

TEST_F(ComponentRules, NewComponentDefaultsAndControlStates) {
    dm.Componentes.open();
    dm.Componentes.insert();
    data::RecordSet& c = dm.Componentes;
    // An insert passes through the edit-state step twice, so Edit and Focus each come twice after
    // the buttons are disabled.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Disable", "Edit", "Focus", "Edit", "Focus"}));
    EXPECT_FALSE(view.descriptionReadOnly);
    // The defaults a new component starts with; CONTROLADA is compared after Latin1 conversion of
    // its UTF-8 literal.
    const std::pair<const char*, std::string> expected[] = {
        {"GRUPO", "HOM"},       {"UNID", "gts"},          {"UNID_VENDA", "gts"},   {"USAR_FORMPRECO", "S"},
        {"USOCONTINUO", "N"},   {"USAEXCIPIENTE", "N"},   {"CONTROLADA", Latin1("Não")}, {"GRUPOF", ""}};
    for (const auto& [field, value] : expected) EXPECT_EQ(c.fieldByName(field).asString(), value) << field;
    for (const char* one : {"DIVISORUNID", "FATORCORRECAO", "FATORDILUICAO", "DENSIDADE"})
        EXPECT_EQ(c.fieldByName(one).asInteger(), 1) << one;
    // A cancelled insert uses up no number.
    c.cancel();
    c.insert();
    EXPECT_EQ(c.fieldByName("CODIGO").asString(), "000001");
}

// Only an insert or edit asked for with the navigator (or in the description
// itself) takes the focus to the description; one started by typing into
// another control leaves the focus there, though the description is made
// writable all the same.
TEST_F(ComponentRules, DescriptionTakesTheFocusOnlyForAChangeAskedForThere) {
    component("000001", "Arnica montana");
    const struct {
        const char* name;
        bool askedHere;
        bool insert;
        std::vector<std::string> calls;
    } cases[] = {
        {"edit asked with the navigator", true, false, {"Disable", "Edit", "Focus"}},
        {"edit started by typing elsewhere", false, false, {"Disable", "Edit"}},
        {"insert asked with the navigator", true, true, {"Disable", "Edit", "Focus", "Edit", "Focus"}},
        {"insert started by typing elsewhere", false, true, {"Disable", "Edit", "Edit"}},
    };
    data::RecordSet& c = dm.Componentes;
    c.open();
    // Each case resets the recorded calls and the read-only flag, so the final check sees the
    // description made writable by this change. Without the navigator, an insert still runs the
    // edit-state step twice but never focuses.
    for (const auto& one : cases) {
        view.calls.clear();
        view.askedHere = one.askedHere;
        view.descriptionReadOnly = true;
        if (one.insert)
            c.insert();
        else
            c.edit();
        EXPECT_EQ(view.calls, one.calls) << one.name;
        EXPECT_FALSE(view.descriptionReadOnly) << one.name;
        // Cancelling returns to browse, so the next case starts a fresh insert or edit.
        c.cancel();
    }
}

// A blank description, or a code of only blanks, is refused the same way whether the insert is
// posted or left by moving to the first record. In both cases one message is shown, the set goes
// back to browse, and the one stored component is untouched.
TEST_F(ComponentRules, BlankDescriptionIsRefusedOnPostAndOnMovingAway) {
    component("000001", "Arnica montana");
    data::RecordSet& c = dm.Componentes;
    c.open();
    const struct {
        const char* name;
        const char* description;  // nullptr: not typed
        const char* code;         // nullptr: the generated one
    } cases[] = {
        {"no description", nullptr, nullptr},
        {"description of five blanks", "     ", nullptr},
        {"code of blanks", "Arnica", "   "},
    };
    for (const auto& one : cases) {
        // viaMove 0 posts; viaMove 1 leaves the insert with first() instead. Both must give the
        // same outcome.
        for (int viaMove = 0; viaMove < 2; ++viaMove) {
            SCOPED_TRACE(std::string(one.name) + (viaMove ? ", moving away" : ", posting"));
            messages.clear();
            c.insert();
            if (one.description) c.fieldByName("COMPONENTE").setAsString(one.description);
            if (one.code) c.fieldByName("CODIGO").setAsString(one.code);
            if (viaMove)
                c.first();
            else
                c.post();
            EXPECT_EQ(messages.texts(),
                      std::vector<std::string>{Latin1("Descrição e/ou Código em branco. Cadastro será Cancelado.")});
            EXPECT_EQ(c.state(), data::DataSetState::Browse);
            EXPECT_EQ(c.recordCount(), 1);
        }
    }
    // Six refused inserts, and none of them stored in the database.
    EXPECT_EQ(count("select count(*) from COMPONEN"), 1);
}

// The post stores the new row at once, leaving no pending changes, with its description normalised
// and the next code 000002. The window goes back to browse before its buttons are enabled again.
TEST_F(ComponentRules, PostNormalisesStoresAtOnceAndRefreshes) {
    component("000001", "Belladonna");
    data::RecordSet& c = dm.Componentes;
    c.open();
    c.insert();
    c.fieldByName("COMPONENTE").setAsString(Latin1("ÁRNICA MONTANA"));
    view.calls.clear();
    c.post();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Browse", "Enable"}));
    EXPECT_EQ(c.changeCount(), 0);
    EXPECT_EQ(count("select count(*) from COMPONEN where COMPONENTE = 'arnica montana' and CODIGO = '000002'"), 1);
    EXPECT_EQ(c.recordCount(), 2);
}

// After each action, the component shown and its CDS_HCH lots must agree. A new component shows
// none, and a renamed one keeps its own lot even after moving in the order. When another
// workstation deletes the shown component, a refresh lands on 000002 with its two lots, 12 then
// 30.
TEST_F(ComponentRules, TheLotsShownAlwaysBelongToTheComponentShown) {
    data::RecordSet& c = dm.Componentes;
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* expectedCode;
        std::vector<int64_t> expectedPotencies;  // CDS_HCH, in order
    };
    const std::vector<Case> cases = {
        {"a new component stays current after its post",
         [&] {
             c.insert();
             c.fieldByName("COMPONENTE").setAsString("arnica montana");  // stored after "Calendula"
             c.post();
         },
         "000004", {}},
        {"a renamed component that moves in the order stays current",
         [&] {
             c.edit();
             c.fieldByName("COMPONENTE").setAsString("Zincum");
             c.post();
         },
         "000001", {6}},
        {"another workstation deleted the component shown",
         [&] {
             exec("delete from COMPONEN where CODIGO = '000001'");
             c.refresh();
         },
         "000002", {12, 30}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case rebuilds the same three components and four lots, since the previous case
        // changed them.
        exec("delete from COMPONEN");
        exec("delete from HCH");
        component("000001", "Aconitum");
        component("000002", "Belladonna");
        component("000003", "Calendula");
        for (const auto& [code, potency] : {std::pair{"000001", 6}, {"000002", 12}, {"000002", 30}, {"000003", 3}})
            exec("insert into HCH (CODIGO, DINAMIZACAO) values (?, ?)", {std::string(code), int64_t{potency}});
        c.open();
        k.act();
        EXPECT_EQ(c.fieldByName("CODIGO").asString(), k.expectedCode);
        std::vector<int64_t> potencies;
        for (dm.CDS_HCH.first(); !dm.CDS_HCH.eof(); dm.CDS_HCH.next())
            potencies.push_back(dm.CDS_HCH.fieldByName("DINAMIZACAO").asInteger());
        EXPECT_EQ(potencies, k.expectedPotencies);
        // A lot typed now is stored under the component shown and stays in its grid.
        dm.CDS_HCH.append();
        dm.CDS_HCH.fieldByName("DINAMIZACAO").setAsString("200");
        dm.CDS_HCH.post();
        EXPECT_EQ(count("select count(*) from HCH where DINAMIZACAO = 200 and CODIGO = '" + std::string(k.expectedCode) + "'"), 1);
        EXPECT_EQ(dm.CDS_HCH.recordCount(), static_cast<int>(k.expectedPotencies.size()) + 1);
        EXPECT_TRUE(messages.shown.empty());
        c.close();
    }
}

// The code given at insert is 000002, but another workstation stores 000002 before the post. The
// post therefore stores the new row under 000003, shows that code, and shows no message.
TEST_F(ComponentRules, ANewComponentWhoseCodeWasTakenMeanwhileIsStoredUnderTheNextFreeCode) {
    component("000001", "Belladonna");
    data::RecordSet& c = dm.Componentes;
    c.open();
    c.insert();
    c.fieldByName("COMPONENTE").setAsString("Arnica");
    // Another workstation takes the same code before this one stores it.
    component("000002", "Calendula");
    c.post();
    // The streamed text is evaluated only when the check fails, that is, when there is a message
    // to print.
    EXPECT_TRUE(messages.shown.empty()) << messages.texts()[0];
    EXPECT_EQ(c.changeCount(), 0);
    EXPECT_EQ(c.fieldByName("CODIGO").asString(), "000003");
    EXPECT_EQ(count("select count(*) from COMPONEN where CODIGO = '000003' and COMPONENTE = 'Arnica'"), 1);
    EXPECT_EQ(count("select count(*) from COMPONEN where CODIGO = '000002' and COMPONENTE = 'Calendula'"), 1);
    c.close();
    EXPECT_TRUE(messages.shown.empty());
}

// Another workstation has already deleted 000001, so the delete fails at the server. One message
// is shown and the change is dropped, yet the synonyms of 000001 are removed while those of 000002
// stay.
TEST_F(ComponentRules, DeleteRemovesSynonymsEvenWhenTheComponentStays) {
    component("000001", "Arnica");
    component("000002", "Belladonna");
    exec("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Arnica da montanha', '000001', 'HOM')");
    exec("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Bela dama', '000002', 'HOM')");
    data::RecordSet& c = dm.Componentes;
    c.open();
    // Another workstation deletes the row first: this delete is refused,
    // told and dropped.
    exec("delete from COMPONEN where CODIGO = '000001'");
    EXPECT_NO_THROW(c.remove());
    ASSERT_EQ(messages.texts().size(), 1u);
    // rfind with position 0 checks only that the message starts with this text; more may follow
    // it.
    EXPECT_EQ(messages.texts()[0].rfind(Latin1("Não foi possível gravar no servidor as alterações do componente "
                                               "\"Arnica\". Elas foram descartadas."),
                                        0),
              0u)
        << messages.texts()[0];
    EXPECT_EQ(c.changeCount(), 0);
    EXPECT_EQ(count("select count(*) from SINONIMO where CODIGO = '000001'"), 0);
    EXPECT_EQ(count("select count(*) from SINONIMO where CODIGO = '000002'"), 1);
}

// Deleting the only component must end with empty grids and no message.
TEST_F(ComponentRules, DeletingTheLastComponentLeavesEverythingEmpty) {
    component("000001", "Arnica");
    exec("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Arnica da montanha', '000001', 'HOM')");
    exec("insert into HCH (CODIGO, DINAMIZACAO) values ('000001', 6)");
    dm.Componentes.open();
    EXPECT_EQ(dm.CDS_HCH.recordCount(), 1);
    dm.Componentes.remove();
    EXPECT_EQ(dm.Componentes.recordCount(), 0);
    // The lot grids no longer show the deleted component's lots.
    EXPECT_EQ(dm.CDS_HCH.recordCount(), 0);
    EXPECT_EQ(dm.Sinonimos.recordCount(), 0);
    EXPECT_EQ(count("select count(*) from COMPONEN"), 0);
    EXPECT_EQ(count("select count(*) from SINONIMO"), 0);
    // Lots are not deleted with their component.
    EXPECT_EQ(count("select count(*) from HCH"), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ComponentRules, LongComponentCodesLoadMoveAndDeleteWithoutErrors) {
    // SINONIMO.CODIGO holds 13 characters, COMPONEN.CODIGO 20: the synonyms
    // of a longer code are none, its lots are found.
    for (const std::string code : {"12345678901234", "12345678901234567890"}) {
        exec("delete from COMPONEN");
        exec("delete from HCH");
        component(code.c_str(), "Aconitum");  // first in description order
        component("000001", "Belladonna");
        exec("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Bela dama', '000001', 'HOM')");
        exec("insert into HCH (CODIGO, DINAMIZACAO) values (?, 6)", {code});
        data::RecordSet& c = dm.Componentes;
        c.open();  // the scroll rules run for the long code first
        EXPECT_EQ(c.fieldByName("CODIGO").asString(), code);
        EXPECT_EQ(dm.Sinonimos.recordCount(), 0) << code;
        EXPECT_EQ(dm.CDS_HCH.recordCount(), 1) << code;
        // Moving to 000001 loads its one synonym; moving back finds the long code's lot again.
        c.next();
        EXPECT_EQ(dm.Sinonimos.recordCount(), 1) << code;
        c.first();
        EXPECT_EQ(dm.CDS_HCH.recordCount(), 1) << code;
        // Removing the long-coded component leaves 000001 current, with its synonym still stored.
        c.remove();
        EXPECT_EQ(count("select count(*) from COMPONEN"), 1) << code;
        EXPECT_EQ(count("select count(*) from SINONIMO"), 1) << code;
        EXPECT_EQ(c.fieldByName("CODIGO").asString(), "000001");
        EXPECT_TRUE(messages.shown.empty()) << code;
        c.close();
        exec("delete from SINONIMO");
    }
}

// A new component's code comes after the highest code found in components, synonyms or any lot
// table. A leftover HCH lot or synonym of 000003 gives 000004, and lots of 000003 and 000004 in
// two scales give 000005. The new record shows no lots and no synonyms.
TEST_F(ComponentRules, ANewComponentNeverGetsACodeStillCarriedByLotsOrSynonyms) {
    data::RecordSet& c = dm.Componentes;
    struct Case {
        const char* what;
        std::vector<std::string> leftBehind;  // rows without their component
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"nothing left behind", {}, "000003"},
        {"lots of a deleted component", {"insert into HCH (CODIGO, DINAMIZACAO) values ('000003', 6)"}, "000004"},
        {"a synonym of a deleted component",
         {"insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Velho', '000003', 'HOM')"}, "000004"},
        {"lots in two scales of two codes",
         {"insert into HFC (CODIGO, DINAMIZACAO) values ('000003', 6)",
          "insert into HLM (CODIGO, DINAMIZACAO) values ('000004', 1)"},
         "000005"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Empties the component, synonym and four lot tables, so each case starts from just 000001
        // and 000002.
        for (const char* table : {"COMPONEN", "SINONIMO", "HCH", "HDH", "HLM", "HFC"})
            exec(std::string("delete from ") + table);
        component("000001", "Arnica");
        component("000002", "Belladonna");
        for (const std::string& sql : k.leftBehind) exec(sql);
        c.open();
        c.insert();
        EXPECT_EQ(c.fieldByName("CODIGO").asString(), k.expected);
        for (data::RecordSet* lot : dm.potencyLots.inOrder(data::kLotMoveOrder)) EXPECT_EQ(lot->recordCount(), 0) << lot->name();
        EXPECT_EQ(dm.Sinonimos.recordCount(), 0);
        c.cancel();
        c.close();
    }
    // Deleting the component with the highest code keeps its lots, and the
    // next new component does not show them.
    component("000005", "Calendula");
    exec("insert into HCH (CODIGO, DINAMIZACAO) values ('000005', 30)");
    c.open();
    ASSERT_TRUE(c.locate("CODIGO", "000005"));
    c.remove();
    c.insert();
    // The lot of 000005, kept after its component's delete, still counts, so the next code is
    // 000006.
    EXPECT_EQ(c.fieldByName("CODIGO").asString(), "000006");
    EXPECT_EQ(dm.CDS_HCH.recordCount(), 0);
    EXPECT_EQ(count("select count(*) from HCH where CODIGO = '000005'"), 1);
    c.cancel();
}

// For each scale, another workstation first stores potency 12 for 000001, so posting the same
// potency breaks the key. One message names the scale, potency and lot, followed by the server's
// error. The lot is dropped, and the table still holds the one row.
TEST_F(ComponentRules, ALotTheServerRefusedIsToldWhenItIsSentAndDropped) {
    component("000001", "Arnica");
    component("000002", "Belladonna");
    for (const data::PotencyScale& scale : data::kPotencyScales) {
        SCOPED_TRACE(scale.title);
        data::RecordSet& lot = dm.potencyLots[scale.scale].records;
        dm.Componentes.open();
        // Another workstation stores the same potency first.
        exec(std::string("insert into ") + scale.table + " (CODIGO, DINAMIZACAO) values ('000001', 12)");
        lot.append();
        lot.fieldByName("DINAMIZACAO").setAsString("12");
        lot.fieldByName("LOTE").setAsString("L-9");
        messages.clear();
        EXPECT_NO_THROW(lot.post());
        ASSERT_EQ(messages.texts().size(), 1u);
        const std::string expected =
            Latin1("Não foi possível gravar no servidor as alterações dos lotes da escala ") + scale.title +
            Latin1(": potência 12 (lote \"L-9\"). Elas foram descartadas.\r\rErro: violation of PRIMARY or UNIQUE KEY");
        EXPECT_EQ(messages.texts()[0].rfind(expected, 0), 0u) << messages.texts()[0];
        EXPECT_EQ(lot.changeCount(), 0);
        EXPECT_EQ(count(std::string("select count(*) from ") + scale.table), 1);
        dm.Componentes.next();  // nothing left to tell
        EXPECT_EQ(messages.texts().size(), 1u);
        dm.Componentes.close();
        exec(std::string("delete from ") + scale.table);
    }
    // A lot the user left without a potency is dropped as before, without a word.
    messages.clear();
    dm.Componentes.open();
    dm.CDS_HLM.append();
    dm.Componentes.next();
    EXPECT_TRUE(messages.shown.empty());
}

// Moving from 000001 to 000002 loads its synonym and both rows of every lot table. The rows are
// sorted by potency, so 6 comes first although 30 was inserted first.
TEST_F(ComponentRules, MovingReloadsSynonymsAndLots) {
    component("000001", "Arnica");
    component("000002", "Belladonna");
    exec("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Bela dama', '000002', 'HOM')");
    for (const char* table : {"HCH", "HDH", "HLM", "HFC"}) {
        exec(std::string("insert into ") + table + " (CODIGO, DINAMIZACAO) values ('000002', 30)");
        exec(std::string("insert into ") + table + " (CODIGO, DINAMIZACAO) values ('000002', 6)");
    }
    dm.Componentes.open();
    EXPECT_EQ(dm.Sinonimos.recordCount(), 0);
    dm.Componentes.next();
    EXPECT_EQ(dm.Sinonimos.recordCount(), 1);
    for (data::RecordSet* lot : dm.potencyLots.inOrder(data::kLotMoveOrder)) {
        EXPECT_EQ(lot->recordCount(), 2) << lot->name();
        EXPECT_EQ(lot->fieldByName("DINAMIZACAO").asInteger(), 6) << lot->name();
    }
}

// A new lot copies the component's code, lot number and supplier. VALIDADE is today plus
// VALIDADEPRODMANIP days, rounded to the nearest whole number with halves going to the even one
// (2.5 gives 2, 3.5 gives 4). When that column is null, 0 days are added.
TEST_F(ComponentRules, NewLotTakesTheComponentsDefaults) {
    const struct {
        const char* validity;  // VALIDADEPRODMANIP
        int days;
    } cases[] = {{"30", 30}, {"2.5", 2}, {"3.5", 4}, {nullptr, 0}};
    for (const auto& c : cases) {
        exec("delete from COMPONEN");
        exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, LOTE, FORNECEDOR, VALIDADEPRODMANIP) values "
             "('000001', 'Arnica', 'HOM', 'L-77', 'Fornecedor Um', " + std::string(c.validity ? c.validity : "null") + ")");
        dm.Componentes.open();
        data::RecordSet& lot = dm.CDS_HCH;
        lot.append();
        EXPECT_EQ(lot.fieldByName("CODIGO").asString(), "000001");
        EXPECT_EQ(lot.fieldByName("LOTE").asString(), "L-77");
        EXPECT_EQ(lot.fieldByName("FORNECEDOR").asString(), "Fornecedor Um");
        EXPECT_EQ(std::get<fb::Date>(lot.fieldByName("VALIDADE").value()).days, data::convert::Today().days + c.days)
            << (c.validity ? c.validity : "null");
        EXPECT_TRUE(lot.fieldByName("DINAMIZACAO").isNull());
        // The appended lot already counts as modified before anything is typed.
        EXPECT_TRUE(lot.modified());
        // Without a potency the lot cannot be stored.
        EXPECT_THROW(lot.post(), std::exception);
        lot.cancel();
        dm.Componentes.close();
    }
}

// Posting stores the lot at once and reorders the grid by potency, so 6, appended after 30,
// becomes the first row.
TEST_F(ComponentRules, LotPostedAtOnceInPotencyOrder) {
    component("000001", "Arnica");
    exec("insert into HCH (CODIGO, DINAMIZACAO) values ('000001', 30)");
    dm.Componentes.open();
    data::RecordSet& lot = dm.CDS_HCH;
    lot.append();
    lot.fieldByName("DINAMIZACAO").setAsString("6");
    lot.post();
    EXPECT_EQ(count("select count(*) from HCH where CODIGO = '000001'"), 2);
    lot.first();
    EXPECT_EQ(lot.fieldByName("DINAMIZACAO").asInteger(), 6);
}

// Leaving the component with an appended lot that has no potency drops that lot without a message.
// Nothing is stored, and the lot grid returns to browse.
TEST_F(ComponentRules, LotWithoutPotencyIsDroppedOnChangingComponent) {
    component("000001", "Arnica");
    component("000002", "Belladonna");
    dm.Componentes.open();
    dm.CDS_HDH.append();
    dm.Componentes.next();  // the before-scroll post fails silently
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(count("select count(*) from HDH"), 0);
    EXPECT_EQ(dm.CDS_HDH.state(), data::DataSetState::Browse);
}

// PurgeEmptyPotencyRows deletes the null-potency rows of every component in each of the four
// tables checked, leaving each table only its row with potency 12.
TEST_F(ComponentRules, PurgeRemovesLotsWithoutPotencyOfEveryComponent) {
    for (const char* table : {"HCH", "HDH", "HLM", "HFC"}) {
        exec(std::string("insert into ") + table + " (CODIGO, DINAMIZACAO) values ('000001', null)");
        exec(std::string("insert into ") + table + " (CODIGO, DINAMIZACAO) values ('000002', null)");
        exec(std::string("insert into ") + table + " (CODIGO, DINAMIZACAO) values ('000002', 12)");
    }
    dm.PurgeEmptyPotencyRows();
    for (const char* table : {"HCH", "HDH", "HLM", "HFC"}) {
        EXPECT_EQ(count(std::string("select count(*) from ") + table + " where DINAMIZACAO is null"), 0) << table;
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 1) << table;
    }
}

}  // namespace
