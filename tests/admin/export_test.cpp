// cadhomeo-admin export: a spreadsheet file a Brazilian spreadsheet opens
// as it is, from which a CSV reader gets back exactly what the database
// holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "admin_fixture.h"
#include "csv_reader.h"
#include "platform/text.h"
#include "running_admin.h"

namespace {

using admintest::Has;
using admintest::ReadCsv;

// SetUp creates the databases and stores component 000077 with a quote and the separator in its
// name, a supplier with blanks at both ends, decimals, a timestamp as validity and a text blob as
// its technical sheet. Its lot and synonym hold the separator and quotes too.
class Export : public admintest::AdminInstallation {
protected:
    void SetUp() override {
        ASSERT_EQ(run({"create-databases"}), 0) << err_.str();
        fb::Attachment main = attachMain();
        // Everything a spreadsheet could misread: accents, quotes, the
        // separator, line breaks, blanks at the ends, decimals.
        main.execute(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, FORNECEDOR, CUSTOUNITR, PRECOR, QDEESTOQUE, "
            "VALIDADE, VALIDADEPRODMANIP, FICHATECNICA) values (?, ?, 'HOM', 'g', ?, 12.5, 1234.56789, 0.001, ?, 30, ?)",
            {std::string("000077"), platform::Latin1("Ácido \"puro\"; teste"), platform::Latin1(" Côté Ltda "),
             fb::Timestamp{fb::DateFromYmd(2026, 3, 5).days, 0}, sheet_});
        main.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000078', 'Zincum', 'HOM')", {});
        // A component of group ALO is not homeopathic; the export must leave it out, which gives
        // three records.
        main.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900000', 'Lactose', 'ALO')", {});
        main.execute("insert into HCH (CODIGO, DINAMIZACAO, COMPONENTE, LOTE, VALIDADE, FORNECEDOR) values "
                     "('000077', 30, 'x', ?, ?, 'Sul')",
                     {platform::Latin1("L;1 \"ç\""), fb::DateFromYmd(2027, 12, 31)});
        main.execute("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000077', 'HOM')",
                     {platform::Latin1("Ácido; sinônimo")});
    }
    // The file is read back with the strict reader, so a wrong quote, a bare line feed or a
    // missing byte-order mark fails the test.
    admintest::CsvRecords exported(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"export", dir_.file("saida.csv")};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(run(args), 0) << err_.str();
        return ReadCsv(testsupport::ReadFile(dir_.file("saida.csv")));
    }
    // Latin-1 with CR LF, "–" has no place in Latin-1.
    const std::string sheet_ = platform::Latin1("Linha 1; com \"aspas\"\r\nLinha 2: ação\r\n\r\nFim ");
};

// A missing title records a non-fatal failure and returns 0, so the test goes on and reports the
// wrong column's value.
size_t Column(const admintest::CsvRecords& records, const std::string& title) {
    for (size_t i = 0; i < records.at(0).size(); ++i)
        if (records[0][i] == title) return i;
    ADD_FAILURE() << "no column " << title;
    return 0;
}

TEST_F(Export, ComponentsReadBackAsTheDatabaseHoldsThem) {
    const admintest::CsvRecords records = exported({});
    ASSERT_EQ(records.size(), 3u);  // the titles and the two homeopathic components
    // In the database's order of descriptions: bytes, so "Á" after "Z".
    EXPECT_EQ(records[1].at(Column(records, "Descrição")), "Zincum");
    const std::vector<std::string>& row = records[2];
    struct Expected {
        const char* column;
        std::string value;
    };
    // Numbers use a decimal comma and no trailing zeros (12.5 gives "12,5"), dates are dd/mm/yyyy,
    // and a null DCB is an empty field.
    const Expected expected[] = {
        {"Código", "000077"},
        {"Descrição", "Ácido \"puro\"; teste"},
        {"Fornecedor", " Côté Ltda "},
        {"Custo unit. R$", "12,5"},
        {"Preço R$", "1234,56789"},
        {"Estoque", "0,001"},
        {"Validade", "05/03/2026"},
        {"Valid. após manip.", "30"},
        {"Ficha técnica", platform::Utf8(sheet_)},
        {"DCB", ""},
    };
    for (const Expected& e : expected) EXPECT_EQ(row.at(Column(records, e.column)), e.value) << e.column;

    // Converted back, the texts are the database's own bytes.
    fb::Attachment main = attachMain();
    // Converted back to Latin-1, the exported description must equal the stored bytes.
    EXPECT_EQ(platform::Latin1(row.at(Column(records, "Descrição"))),
              admintest::TextOf(main, "select COMPONENTE from COMPONEN where CODIGO = '000077'"));
    fb::Transaction transaction(main);
    fb::Statement statement(transaction, "select FICHATECNICA from COMPONEN where CODIGO = '000077'");
    statement.open();
    ASSERT_TRUE(statement.fetch());
    // The blob is read in the transaction that fetched its id.
    EXPECT_EQ(platform::Latin1(row.at(Column(records, "Ficha técnica"))),
              fb::ReadTextBlob(transaction, statement.blob(0)));
}

// --lots gives one row for the single lot, with the scale "CH" from table HCH; --synonyms gives
// synonym, code and the component's description.
TEST_F(Export, LotsAndSynonymsOneRowEach) {
    const admintest::CsvRecords lots = exported({"--lots"});
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[1].at(Column(lots, "Componente")), "Ácido \"puro\"; teste");
    EXPECT_EQ(lots[1].at(Column(lots, "Escala")), "CH");
    EXPECT_EQ(lots[1].at(Column(lots, "Potência")), "30");
    EXPECT_EQ(lots[1].at(Column(lots, "Lote")), "L;1 \"ç\"");
    EXPECT_EQ(lots[1].at(Column(lots, "Validade")), "31/12/2027");

    const admintest::CsvRecords synonyms = exported({"--synonyms"});
    ASSERT_EQ(synonyms.size(), 2u);
    EXPECT_EQ(synonyms[1], (std::vector<std::string>{"Ácido; sinônimo", "000077", "Ácido \"puro\"; teste"}));
}

// Usage errors exit with kExitUsage; a file that cannot be created exits with kExitFailure.
TEST_F(Export, BadCommandLinesAndFolders) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"no file", {"export"}, admin::kExitUsage, "uso: cadhomeo-admin export ARQUIVO.csv"},
        {"two kinds", {"export", "x.csv", "--lots", "--synonyms"}, admin::kExitUsage, "uso: cadhomeo-admin export"},
        {"unknown option", {"export", "x.csv", "--all"}, admin::kExitUsage, "uso: cadhomeo-admin export"},
        {"missing folder", {"export", "/nao/existe/x.csv"}, admin::kExitFailure, "não foi possível criar o arquivo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.name;
        EXPECT_TRUE(Has(err_.str(), c.message)) << c.name << ": " << err_.str();
    }
}

// Without the main database the command fails before it creates the spreadsheet, so no file is
// left behind.
TEST_F(Export, NoSpreadsheetWhenTheDatabaseCannotBeRead) {
    std::filesystem::remove(mainDatabasePath());
    EXPECT_EQ(run({"export", dir_.file("saida.csv")}), admin::kExitFailure);
    EXPECT_TRUE(Has(err_.str(), "não foi possível ler o banco principal")) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(dir_.file("saida.csv")));
}

}  // namespace
