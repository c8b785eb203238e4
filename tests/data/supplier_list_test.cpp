// The supplier list file: the suppliers' names in name order, byte for byte
// as stored, CR LF after every line; read back line by line; a clear message
// naming the file and the reason when it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/supplier_list.h"
#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "support/database.h"
#include "support/tempdir.h"

namespace {

using platform::Latin1;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Each test gets its own embedded database with the schema, a temporary folder, and a data module
// whose main connection points at that database.
class SupplierList : public ::testing::Test {
protected:
    void SetUp() override { dm.sqlcon1.params().database = db.location(); }
    // NOME is an fb::Value so that a case can store a null. NOMEFANTASIA only gets a filler built
    // from the code.
    void supplier(const char* code, const fb::Value& name) {
        fb::Attachment att = db.attach();
        att.execute("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                    {std::string(code), name, std::string("Fantasia ") + code});
    }
    // The path lies inside the temporary folder. The fixture never creates its dados folder, and
    // the error test depends on that.
    std::string path() const { return folder.file("dados/Fornec.txt"); }

    testsupport::EmbeddedDatabase db{{"schema.sql"}};
    testsupport::TempDir folder;
    data::TDM dm;
};

TEST_F(SupplierList, FileHoldsTheNamesInNameOrderAsStored) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, fb::Value>> suppliers;  // code, NOME
        std::string before;                                        // the file's earlier content
        std::string bytes;
    } cases[] = {
        {"no suppliers: zero bytes", {}, "old line\r\nanother\r\n", ""},
        {"one supplier", {{"0001", std::string("Dinamica Homeopatia Ltda")}}, "", "Dinamica Homeopatia Ltda\r\n"},
        {"name order, accented, untrimmed, empty and null names",
         {{"0001", Latin1("Ácido Insumos")},
          {"0002", std::string("Zeta Ltda")},
          {"0003", fb::Value{}},
          {"0004", std::string("beta  ")},
          {"0005", std::string("")}},
         "a much longer earlier content that must not survive the rewrite\r\n",
         // Nulls first, then the byte order of the server: Z < b < Á.
         "\r\n\r\nZeta Ltda\r\nbeta  \r\n" + Latin1("Ácido Insumos") + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            fb::Attachment att = db.attach();
            // The table is emptied for each case so that its rows are the only ones. The scope
            // releases this attachment before the supplier rows are written.
            att.execute("delete from FORNECED", {});
        }
        for (const auto& [code, name] : c.suppliers) supplier(code, name);
        // The old content is written first to show the file is replaced, not appended to: a longer
        // old text must not remain, and with no suppliers the file has zero bytes.
        WriteFile(path(), c.before);
        data::WriteSupplierNames(dm.Forneced, path());
        EXPECT_EQ(ReadFile(path()), c.bytes);
        // The record set is closed, its statement replaced for good.
        EXPECT_FALSE(dm.Forneced.active());
        // After the write the record set is closed, and its command text stays set to the select
        // ordered by name.
        EXPECT_EQ(dm.Forneced.sqlPart().commandText, "Select * from FORNECED order by nome");
    }
}

// Lines end at CR LF, a lone LF or a lone CR. A last line without an end is still returned and
// trailing spaces are kept. An empty file gives no lines, while a single CR LF gives one empty
// line.
TEST(SupplierListFile, ReadsOneItemPerLine) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF lines", "Alfa\r\n\r\nBeta \r\n", {"Alfa", "", "Beta "}},
        {"accented", Latin1("Ácido\r\n"), {Latin1("Ácido")}},
        {"last line without its end", "Alfa\r\nBeta", {"Alfa", "Beta"}},
        {"lone LF and CR", "Alfa\nBeta\rGama\r\n", {"Alfa", "Beta", "Gama"}},
        {"one empty line", "\r\n", {""}},
    };
    testsupport::TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder.file("Fornec.txt"), c.bytes);
        EXPECT_EQ(data::ReadSupplierNames(folder.file("Fornec.txt")), c.lines);
    }
}

TEST_F(SupplierList, UnwritableFileIsReportedWithTheFileAndTheReason) {
    supplier("0001", std::string("Alfa"));
    // The dados folder; each case shapes it in a different way to make the write fail.
    const std::string dados = folder.file("dados");
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string reason;
    } cases[] = {
        {"no dados folder", [] {}, Latin1("a pasta \"" + dados + "\" não existe")},
        {"a folder in the file's place",
         [&] { std::filesystem::create_directories(path()); },
         Latin1("o nome é de uma pasta, não de um arquivo")},
        {"dados is a file", [&] { WriteFile(dados, "x"); }, Latin1("uma parte do caminho não é uma pasta")},
    };
    // Each case begins with no dados folder, so only prepare decides which failure happens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dados);
        c.prepare();
        try {
            data::WriteSupplierNames(dm.Forneced, path());
            ADD_FAILURE() << "no error";
        } catch (const platform::EInOutError& e) {
            // The message is a fixed start, the path in double quotes, a colon, the case's reason
            // and a closing period.
            EXPECT_EQ(std::string(e.what()),
                      Latin1("Não foi possível gravar a lista de fornecedores no arquivo \"" + path() + "\": ") +
                          c.reason + ".");
        }
        // A failed write leaves the record set closed too.
        EXPECT_FALSE(dm.Forneced.active());
    }
    // Reading a file that is not there says so too.
    std::filesystem::remove_all(dados);
    // The folder exists but the file does not, so the read must fail with the reason about the
    // missing file.
    std::filesystem::create_directories(dados);
    try {
        data::ReadSupplierNames(path());
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), Latin1("Não foi possível ler a lista de fornecedores do arquivo \"" +
                                                path() + "\": o arquivo não existe."));
    }
}

}  // namespace
