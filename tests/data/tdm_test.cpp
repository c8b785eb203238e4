// The data modules: connection set-up at creation, the connection failure
// message, the declared record sets and the table of the potency scales.
#include <gtest/gtest.h>

#include "data/potency_scales.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "support/database.h"
#include "support/tempdir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// For the object's lifetime the environment variable points at a fresh temporary folder, so the
// location file is looked for there. dir is declared first so it exists when env reads its path.
struct DriveC {
    TempDir dir;
    ScopedEnv env{"MIRANTEX_DRIVE_C", dir.path()};
};

TEST(TDMCreate, BuildsTheMainLocationAndLeavesTheConnectionsClosed) {
    const struct {
        const char* locationFile;  // nullptr: no file
        const char* serverAddress;
        const char* database;
        const char* vendorLib;
    } cases[] = {
        {nullptr, "servidor", "servidor:C:\\mirantex\\dados\\mirantex.bd", "gds32.dll"},
        {nullptr, "", ":C:\\mirantex\\dados\\mirantex.bd", "gds32.dll"},
        {"D:\\Client\r\n", "10.0.0.5", "10.0.0.5:C:\\mirantex\\dados\\mirantex.bd", "D:\\Client\\GDS32.DLL"},
        {"D:\\Client\\\r\n", "x", "x:C:\\mirantex\\dados\\mirantex.bd", "D:\\Client\\GDS32.DLL"},
        {"\r\nD:\\Other\r\n", "x", "x:C:\\mirantex\\dados\\mirantex.bd", "gds32.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverAddress);
        DriveC drive;
        // Without the file, the database is the address, a colon and the fixed path, even for an
        // empty address, and the vendor library keeps its default. With the file, its first line
        // is a client folder to which the library name is appended, with or without a trailing
        // backslash. An empty first line keeps the default and ignores the later lines.
        if (c.locationFile) testsupport::WriteFile(drive.dir.file("mirantex/caminhogds.txt"), c.locationFile);
        data::TDM dm;
        // Creation succeeds yet connects neither connection.
        EXPECT_TRUE(dm.DataModuleCreate(c.serverAddress));
        EXPECT_EQ(dm.sqlcon1.params().database, c.database);
        EXPECT_EQ(dm.sqlcon1.params().vendorLib, c.vendorLib);
        EXPECT_FALSE(dm.sqlcon1.connected());
        // The tutorial connection keeps what it was created with.
        EXPECT_EQ(dm.SQLConnection1.params().database, "C:\\MIRANTEX\\TUTORIAL.BD");
        EXPECT_EQ(dm.SQLConnection1.params().vendorLib, "gds32.dll");
        EXPECT_FALSE(dm.SQLConnection1.connected());
    }
}

TEST(TDM2Create, UnreachableServerGivesTheConnectionFailureMessage) {
    DriveC drive;
    platform::MessageRecorder recorder;
    data::TDM2 dm2;
    // Nothing listens on this port of the loopback address.
    const std::string address = "127.0.0.1/" + std::to_string(testsupport::ClosedLoopbackPort());
    EXPECT_FALSE(dm2.DataModuleCreate(address));
    // One failure must produce exactly one message, and it must be an error.
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].kind, platform::MessageKind::Error);
    // The fixed start wraps the address, then gives the error's class and the start of its text.
    // Its line breaks mix CR LF and lone CR, so the comparison is byte for byte.
    const std::string expectedStart =
        platform::Latin1("Não foi possível fazer a conexão com o servidor.\r\nCertique que o \"Ip: ") + address +
        platform::Latin1("\" informado  no arquivo de configuração MIRANTEX.INI está correto.\r\r\n") +
        "Classe: EDatabaseError\rErro: ";
    const std::string& text = recorder.shown[0].text;
    ASSERT_GE(text.size(), expectedStart.size());
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // The server's own text follows and names the failure.
    EXPECT_NE(text.find("Failed to establish a connection", expectedStart.size()), std::string::npos) << text;
}

// An unreadable location file ends the creation with its message: going on
// would open the stored location, not the configured one.
TEST(DataModulesCreate, UnreadableLocationFileFailsWithItsMessage) {
    DriveC drive;
    // A folder where the file should be cannot be read as a file.
    const std::string file = drive.dir.file("mirantex/caminhogds.txt");
    // Writing a file beneath the location path makes that path a folder.
    testsupport::WriteFile(file + "/x", "");
    // Both data modules read the file, each told it once and stays detached.
    const auto refused = [&](const platform::MessageRecorder& recorder, auto& module,
                             const data::Connection& connection) {
        EXPECT_FALSE(module.DataModuleCreate("servidor"));
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_NE(recorder.shown[0].text.find(file), std::string::npos) << recorder.shown[0].text;
        EXPECT_FALSE(connection.connected());
    };
    {
        platform::MessageRecorder recorder;
        data::TDM dm;
        refused(recorder, dm, dm.sqlcon1);
    }
    {
        platform::MessageRecorder recorder;
        data::TDM2 dm2;
        refused(recorder, dm2, dm2.SQLConnection1);
    }
}

TEST(DataModules, DeclareTheirRecordSets) {
    data::TDM dm;
    data::TDM2 dm2;
    const struct {
        data::RecordSet* rs;
        const char* name;
        data::Connection* connection;
        data::UpdateMode mode;
        size_t fields;
    } cases[] = {
        {&dm.Componentes, "Componentes", &dm.sqlcon1, data::UpdateMode::KeyOnly, 63},
        {&dm.CompNome, "CompNome", &dm.sqlcon1, data::UpdateMode::KeyOnly, 4},
        {&dm.Tutorial, "Tutorial", &dm.SQLConnection1, data::UpdateMode::KeyOnly, 3},
        {&dm.Sinonimos, "Sinonimos", &dm.sqlcon1, data::UpdateMode::KeyOnly, 3},
        {&dm.SinoNome, "SinoNome", &dm.sqlcon1, data::UpdateMode::KeyOnly, 3},
        {&dm.CorCap, "CorCap", &dm.sqlcon1, data::UpdateMode::AllColumns, 1},
        {&dm.Unidades, "Unidades", &dm.sqlcon1, data::UpdateMode::AllColumns, 1},
        {&dm.Usuarios, "Usuarios", &dm.sqlcon1, data::UpdateMode::KeyOnly, 9},
        {&dm.Estacoes, "Estacoes", &dm.sqlcon1, data::UpdateMode::KeyOnly, 18},
        {&dm.CDS_HCH, "CDS_HCH", &dm.sqlcon1, data::UpdateMode::KeyOnly, 7},
        {&dm.CDS_HDH, "CDS_HDH", &dm.sqlcon1, data::UpdateMode::KeyOnly, 7},
        {&dm.CDS_HLM, "CDS_HLM", &dm.sqlcon1, data::UpdateMode::KeyOnly, 7},
        {&dm.CDS_HFC, "CDS_HFC", &dm.sqlcon1, data::UpdateMode::KeyOnly, 7},
        {&dm.Forneced, "Forneced", &dm.sqlcon1, data::UpdateMode::KeyOnly, 16},
        {&dm2.Forneced, "Forneced", &dm2.SQLConnection1, data::UpdateMode::KeyOnly, 1},
        {&dm2.Fabric, "Fabric", &dm2.SQLConnection1, data::UpdateMode::KeyOnly, 17},
        {&dm2.CotDolar, "CotDolar", &dm2.SQLConnection1, data::UpdateMode::AllColumns, 1},
        {&dm2.Listas, "Listas", &dm2.SQLConnection1, data::UpdateMode::KeyOnly, 2},
        {&dm2.DCB, "DCB", &dm2.SQLConnection1, data::UpdateMode::KeyOnly, 11},
    };
    // Each record set is checked for its name, the connection of its SQL part, the update mode of
    // its provider, its number of field defs, and that it starts closed. The two Forneced sets
    // differ in connection and in field count (16 against 1).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rs->name(), c.name);
        EXPECT_EQ(c.rs->sqlPart().connection, c.connection);
        EXPECT_EQ(c.rs->provider().updateMode, c.mode);
        EXPECT_EQ(c.rs->fieldDefs().size(), c.fields);
        EXPECT_FALSE(c.rs->active());
    }
    // The lot tables' validity is a date typed through its mask.
    const data::FieldDef* validade = dm.CDS_HCH.findFieldDef("validade");
    ASSERT_NE(validade, nullptr);
    EXPECT_EQ(validade->type, data::FieldType::Date);
    EXPECT_EQ(validade->editMask, "!99/99/00;1;_");
    EXPECT_EQ(validade->displayFormat, "dd/mm/yy");
    const data::FieldDef* dinamizacao = dm.CDS_HFC.findFieldDef("DINAMIZACAO");
    ASSERT_NE(dinamizacao, nullptr);
    EXPECT_TRUE(dinamizacao->required);
    EXPECT_TRUE(dinamizacao->key);
    // A display format of 0.00 is why the component test reads 12.35 for a stored 12.34567891.
    EXPECT_EQ(dm.Componentes.findFieldDef("CUSTOUNITR")->displayFormat, "0.00");
}

}  // namespace

namespace {

TEST(DataModules, StoredSelectsRunAsWritten) {
    testsupport::EmbeddedDatabase db({"schema.sql"});
    data::TDM dm;
    dm.sqlcon1.params().database = db.location();
    {
        fb::Attachment att = db.attach();
        // Two of the three rows are HOM and they go in out of order, so Arnica as the first row
        // shows that the set is ordered by COMPONENTE.
        att.executeImmediate("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('2', 'Belladonna', 'HOM')");
        att.executeImmediate("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('1', 'Arnica', 'HOM')");
        att.executeImmediate("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('3', 'Acetona', 'ALO')");
    }
    // Every homeopathic component, by description.
    dm.Componentes.open();
    EXPECT_EQ(dm.Componentes.recordCount(), 2);
    EXPECT_EQ(dm.Componentes.fieldByName("COMPONENTE").asString(), "Arnica");
    dm.Componentes.close();
    // The name search's stored select (ORDER BY before WHERE) is refused.
    EXPECT_THROW(dm.CompNome.open(), platform::EDatabaseError);
    EXPECT_FALSE(dm.CompNome.active());
    // The second module's suppliers declare a field their select does not give.
    data::TDM2 dm2;
    dm2.SQLConnection1.params().database = db.location();
    // A declared field that the select does not give makes open throw.
    EXPECT_THROW(dm2.Forneced.open(), platform::EDatabaseError);
}

}  // namespace

namespace {

TEST(PotencyScales, EachScaleNamesItsOwnTableRecordSetPartsAndGrid) {
    data::TDM dm;
    for (const data::PotencyScale& scale : data::kPotencyScales) {
        const std::string table = scale.table;
        SCOPED_TRACE(table);
        // ScaleOf returns the table entry itself, as the address comparison shows.
        EXPECT_EQ(&data::ScaleOf(scale.scale), &scale);
        data::PotencyLotSet& set = dm.potencyLots[scale.scale];
        data::RecordSet& lots = set.records;
        // Each part's name is the table name with its own prefix: CDS_, SQLDS_, DSP_ and DS_. The
        // grid name is DBGrid plus the table name.
        EXPECT_EQ(lots.name(), "CDS_" + table);
        EXPECT_EQ(&lots.sqlPart(), &set.sql);
        EXPECT_EQ(lots.sqlPart().name, "SQLDS_" + table);
        EXPECT_EQ(lots.sqlPart().connection, &dm.sqlcon1);
        EXPECT_EQ(&lots.provider(), &set.provider);
        EXPECT_EQ(lots.provider().name, "DSP_" + table);
        EXPECT_EQ(set.source.name, "DS_" + table);
        EXPECT_EQ(set.source.dataSet, &lots);
        // scaleOf maps a lot record set back to its own table entry.
        EXPECT_EQ(dm.potencyLots.scaleOf(lots), &scale);
        EXPECT_EQ(std::string(scale.grid), "DBGrid" + table);
        EXPECT_NE(lots.sqlPart().commandText.find("from " + table), std::string::npos);
    }
    const std::pair<data::Scale, const char*> titles[] = {
        {data::Scale::D, "D"}, {data::Scale::CH, "CH"}, {data::Scale::LM, "LM"}, {data::Scale::FC, "FC/K"}};
    // Every title is the scale's name except FC, whose title is FC/K.
    for (const auto& [scale, title] : titles) EXPECT_STREQ(data::ScaleOf(scale).title, title);
}

// Three routines share the panel order and two share the lot-move order. Sort-after-store alone
// ends with HDH.
TEST(PotencyScales, EachRoutineVisitsTheLotsInItsOwnOrder) {
    data::TDM dm;
    const struct {
        const char* routine;
        const data::ScaleOrder& order;
        std::array<const char*, 4> names;
    } cases[] = {
        {"panel", data::kPanelOrder, {"CDS_HDH", "CDS_HCH", "CDS_HLM", "CDS_HFC"}},
        {"purge", data::kPurgeOrder, {"CDS_HDH", "CDS_HCH", "CDS_HLM", "CDS_HFC"}},
        {"component move", data::kLotMoveOrder, {"CDS_HCH", "CDS_HDH", "CDS_HLM", "CDS_HFC"}},
        {"sort after store", data::kSortAfterStoreOrder, {"CDS_HCH", "CDS_HFC", "CDS_HLM", "CDS_HDH"}},
        {"window close", data::kCloseOrder, {"CDS_HCH", "CDS_HDH", "CDS_HLM", "CDS_HFC"}},
        {"supplier pick lists", data::kPickListOrder, {"CDS_HDH", "CDS_HCH", "CDS_HLM", "CDS_HFC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        // inOrder gives pointers to the four lot record sets in the order asked for, and the names
        // are compared at each position.
        const auto lots = dm.potencyLots.inOrder(c.order);
        for (size_t i = 0; i < lots.size(); ++i) EXPECT_EQ(lots[i]->name(), c.names[i]) << i;
    }
}

}  // namespace
