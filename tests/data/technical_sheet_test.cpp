// The technical sheet is free text of any length: a long sheet with line
// breaks and Latin-1 accents is stored through the component record set and
// read back byte for byte, by the embedded engine and through the server.
#include <gtest/gtest.h>

#include "data/tdm.h"
#include "platform/text.h"
#include "support/recordset_fixture.h"

namespace {

using rstest::Engine;

// 200,000 characters: lines of accented text ending in CR LF, every Latin-1
// character from the blank up among them, a bare line feed and a tab.
std::string LongSheet() {
    std::string latin1;
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c != 0x7F) latin1 += static_cast<char>(c);
    const std::string lines[] = {
        platform::Latin1("Ação terapêutica: febre súbita, agitação, medo intenso.\r\n"),
        platform::Latin1("Matéria médica — patogenesia de Hahnemann; diluições até 200 CH.\r\n"),
        "\tTintura-mae: 1 parte de planta fresca para 10 de alcool a 65%.\n",
        latin1 + "\r\n",
        "\r\n",
    };
    std::string sheet;
    for (size_t i = 0; sheet.size() < 200000; ++i) sheet += lines[i % std::size(lines)];
    sheet.resize(200000);
    return sheet;
}

class TechnicalSheet : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        std::string reason;
        db_ = rstest::TestDatabase::make(GetParam(), reason, {"schema.sql"});
        if (!db_) GTEST_SKIP() << reason;
        db_->exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Aconitum napellus', 'HOM')");
        db_->exec("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000002', 'Belladonna', 'HOM')");
    }
    // The registry's data module on the test database, its components open.
    static void Open(data::TDM& dm, const std::string& location) {
        dm.sqlcon1.params().database = location;
        dm.Componentes.open();
    }
    static void Close(data::TDM& dm) {
        dm.Componentes.close();
        dm.Sinonimos.close();
        for (data::RecordSet* lot : dm.potencyLots.inOrder(data::kLotMoveOrder)) lot->close();
    }
    std::unique_ptr<rstest::TestDatabase> db_;
};

TEST_P(TechnicalSheet, ALongSheetIsStoredAndReadBackByteForByte) {
    const std::string sheet = LongSheet();
    ASSERT_EQ(sheet.size(), 200000u);
    {
        data::TDM dm;
        Open(dm, db_->location);
        data::RecordSet& c = dm.Componentes;
        ASSERT_EQ(c.fieldByName("CODIGO").asString(), "000001");
        c.edit();
        c.fieldByName("FICHATECNICA").setAsString(sheet);
        c.post();  // applied and refreshed at once
        EXPECT_EQ(c.changeCount(), 0);
        EXPECT_EQ(c.fieldByName("FICHATECNICA").asString(), sheet);
        // Another row's sheet is not touched.
        c.next();
        EXPECT_TRUE(c.fieldByName("FICHATECNICA").isNull());
        c.first();
        EXPECT_EQ(c.fieldByName("FICHATECNICA").asString(), sheet);
        Close(dm);
    }
    // As another workstation reads it.
    EXPECT_EQ(db_->query("select FICHATECNICA from COMPONEN where CODIGO = '000001'"), fb::Value(sheet));
    // As the program reads it the next time it starts.
    data::TDM again;
    Open(again, db_->location);
    EXPECT_EQ(again.Componentes.fieldByName("FICHATECNICA").asString(), sheet);
    // A sheet cut short and stored again stays exactly as short.
    again.Componentes.edit();
    again.Componentes.fieldByName("FICHATECNICA").setAsString(sheet.substr(0, 70000));
    again.Componentes.post();
    Close(again);
    EXPECT_EQ(db_->query("select FICHATECNICA from COMPONEN where CODIGO = '000001'"),
              fb::Value(sheet.substr(0, 70000)));
}

// Another workstation replaces a sheet and the old version is collected
// (a full read of the table, as any later select does), while this
// workstation still holds the rows it fetched before.
class SheetChangedElsewhere : public TechnicalSheet {
protected:
    void SetUp() override {
        TechnicalSheet::SetUp();
        if (IsSkipped()) return;
        db_->exec("update COMPONEN set FICHATECNICA = 'sheet as first stored' where CODIGO = '000001'");
    }
    void replaceElsewhere(const std::string& sheet) {
        db_->exec("update COMPONEN set FICHATECNICA = ? where CODIGO = '000001'", {sheet});
        // Reading every row of the table collects the versions no
        // transaction can see any more, and their blobs with them.
        db_->query("select count(*) from COMPONEN where FICHATECNICA is not null or FICHATECNICA is null");
    }
};

TEST_P(SheetChangedElsewhere, ASheetNotYetReadShowsTheOtherWorkstationsText) {
    data::TDM dm;
    Open(dm, db_->location);
    replaceElsewhere("sheet of the other workstation");
    EXPECT_EQ(dm.Componentes.fieldByName("FICHATECNICA").asString(), "sheet of the other workstation");
    Close(dm);
}

// Saving after the other workstation's change: the last writer's sheet is
// stored, and a change of anything else leaves the other sheet alone.
TEST_P(SheetChangedElsewhere, SavingAfterTheOtherWorkstationStoresTheLastWritersSheet) {
    struct Case {
        const char* name;
        bool readBefore;     // the sheet was shown before the other workstation changed it
        const char* field;   // what this workstation then changes
        const char* value;
        const char* sheetOnServer;
    };
    const Case cases[] = {
        {"sheet written without being shown", false, "FICHATECNICA", "sheet of this workstation",
         "sheet of this workstation"},
        {"sheet shown, then written", true, "FICHATECNICA", "sheet of this workstation", "sheet of this workstation"},
        {"sheet shown, description written", true, "COMPONENTE", "Aconitum", "sheet of the other workstation"},
        // Unchanged from what this workstation was shown: not a change of it.
        {"sheet written back as shown", true, "FICHATECNICA", "sheet as first stored",
         "sheet of the other workstation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_->exec("update COMPONEN set FICHATECNICA = 'sheet as first stored', COMPONENTE = 'Aconitum napellus' "
                  "where CODIGO = '000001'");
        data::TDM dm;
        Open(dm, db_->location);
        data::RecordSet& rs = dm.Componentes;
        if (c.readBefore) {
            ASSERT_EQ(rs.fieldByName("FICHATECNICA").asString(), "sheet as first stored");
        }
        replaceElsewhere("sheet of the other workstation");
        rs.edit();
        rs.fieldByName(c.field).setAsString(c.value);
        ASSERT_NO_THROW(rs.post());
        EXPECT_EQ(rs.changeCount(), 0);
        EXPECT_EQ(db_->query("select FICHATECNICA from COMPONEN where CODIGO = '000001'"),
                  fb::Value(std::string(c.sheetOnServer)));
        EXPECT_EQ(rs.fieldByName("FICHATECNICA").asString(), c.sheetOnServer);
        Close(dm);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, SheetChangedElsewhere, testsupport::BothEngines(), testsupport::EngineParamName);

INSTANTIATE_TEST_SUITE_P(Both, TechnicalSheet, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
