// cadhomeo-admin export FILE.csv [--lots | --synonyms]: the homeopathic
// components, their potency lots or their synonyms as a spreadsheet.
#include <filesystem>
#include <optional>
#include <ostream>

#include "admin/admin_error.h"
#include "admin/csv.h"
#include "admin/engine_database.h"
#include "admin/subcommands.h"
#include "data/potency_scales.h"
#include "platform/text.h"

namespace admin {

namespace {

constexpr const char* kUsage = "uso: cadhomeo-admin export ARQUIVO.csv [--lots | --synonyms]";

// Which select is written. Components is the default when neither flag is given.
enum class Rows { Components, Lots, Synonyms };

// Pairs a CSV header with the select expression that fills its column. In a vector of these, one
// order serves both the header row and the select list.
struct Column {
    const char* title;
    const char* sql;  // an expression of the select
};

// The component columns in spreadsheet order. Titles builds both the header row and the select
// list from these same entries, so each title stays matched to its expression.
const std::vector<Column> kComponentColumns = {
    {"Código", "CODIGO"},
    {"Descrição", "COMPONENTE"},
    {"Unidade", "UNID"},
    {"Fornecedor", "FORNECEDOR"},
    {"Custo unit. R$", "CUSTOUNITR"},
    {"Preço R$", "PRECOR"},
    {"Estoque", "QDEESTOQUE"},
    {"Estoque crítico", "ESTOQUECRITICO"},
    {"Lote inicial", "LOTE"},
    {"Validade", "VALIDADE"},
    {"Valid. após manip.", "VALIDADEPRODMANIP"},
    {"DCB", "DCB"},
    {"Nome científico", "NOMECIENTIFICO"},
    {"Ficha técnica", "FICHATECNICA"},
};

// Writes the rows of one select; text blobs are read whole.
void WriteRows(CsvFile& file, fb::Transaction& transaction, const std::string& sql,
               const std::vector<std::string>& prefix = {}) {
    // Each fetched row becomes one CSV row: first the prefix fields, then every column of the
    // select in order.
    fb::Statement statement(transaction, sql);
    statement.open();
    while (statement.fetch()) {
        std::vector<std::string> fields = prefix;
        for (size_t c = 0; c < statement.columns().size(); ++c) {
            fb::Value value = statement.value(c);
            // A text blob is read into a string within the same transaction. An empty blob id
            // becomes a default fb::Value and is not read.
            if (const auto* blob = std::get_if<fb::BlobId>(&value))
                value = blob->empty() ? fb::Value{} : fb::Value{fb::ReadTextBlob(transaction, *blob)};
            fields.push_back(CsvField(value));
        }
        file.row(fields);
    }
}

// Fills titles and returns the expressions joined by ", ". For example, {"Código", "CODIGO"} and
// {"Descrição", "COMPONENTE"} give "CODIGO, COMPONENTE".
std::string Titles(const std::vector<Column>& columns, std::vector<std::string>& titles) {
    std::string list;
    for (const Column& column : columns) {
        titles.push_back(column.title);
        list += (list.empty() ? "" : ", ") + std::string(column.sql);
    }
    return list;
}

void WriteComponents(CsvFile& file, fb::Transaction& transaction) {
    std::vector<std::string> titles;
    const std::string list = Titles(kComponentColumns, titles);
    file.row(titles);
    // Only components of group HOM are exported. They are ordered by description and then by code,
    // so equal descriptions still come out in a fixed order.
    WriteRows(file, transaction, "select " + list + " from COMPONEN where GRUPO = 'HOM' order by COMPONENTE, CODIGO");
}

void WriteLots(CsvFile& file, fb::Transaction& transaction) {
    file.row({"Código", "Componente", "Escala", "Potência", "Teor alcoólico", "Lote", "Validade", "Fornecedor"});
    // Runs one select per scale, in kPanelOrder, and every select appends to the same file under
    // the single header. The scale's title goes into the third column as a literal string, and
    // each select reads that scale's own table.
    for (data::Scale scale : data::kPanelOrder) {
        const data::PotencyScale& potency = data::ScaleOf(scale);
        // The scale is a fixed word of the program, not typed by anyone.
        WriteRows(file, transaction,
                  std::string("select L.CODIGO, C.COMPONENTE, '") + potency.title +
                      "', L.DINAMIZACAO, L.TEORALCOOLICO, L.LOTE, L.VALIDADE, L.FORNECEDOR from " + potency.table +
                      " L join COMPONEN C on C.CODIGO = L.CODIGO where C.GRUPO = 'HOM' "
                      "order by C.COMPONENTE, L.CODIGO, L.DINAMIZACAO");
    }
}

// Synonyms of HOM components only, in alphabetical order of the synonym.
void WriteSynonyms(CsvFile& file, fb::Transaction& transaction) {
    file.row({"Sinônimo", "Código", "Componente"});
    WriteRows(file, transaction,
              "select S.APELIDO, S.CODIGO, C.COMPONENTE from SINONIMO S join COMPONEN C on C.CODIGO = S.CODIGO "
              "where C.GRUPO = 'HOM' order by S.APELIDO");
}

}  // namespace

int ExportCommand(const std::vector<std::string>& args, std::ostream& out) {
    Rows rows = Rows::Components;
    std::string path;
    for (size_t i = 1; i < args.size(); ++i) {
        // Only one of --lots and --synonyms is accepted. Once one is set, the other flag, or a
        // repeat of the same one, falls through to the usage error. The first argument not
        // starting with "-" is the path, and a second such argument is an error.
        if (args[i] == "--lots" && rows == Rows::Components)
            rows = Rows::Lots;
        else if (args[i] == "--synonyms" && rows == Rows::Components)
            rows = Rows::Synonyms;
        else if (args[i].rfind("-", 0) != 0 && path.empty())
            path = args[i];
        else
            throw UsageError(kUsage);
    }
    // A path is required, so "export --lots" alone is a usage error.
    if (path.empty()) throw UsageError(kUsage);

    const Installation installation = LoadInstallation();
    const EngineDatabase main = MainEngineDatabase(installation);
    fb::Library& library = LibraryFor(main);
    // Optional, so the file is created only once the attachment has succeeded. It also lets the
    // catch tell whether a partial file exists that must be removed.
    std::optional<CsvFile> file;
    try {
        fb::Attachment attachment = fb::Attachment::attach(library, main.attachTarget(), ServiceAttachParams());
        // A failed attach throws before this line, so it never leaves an empty spreadsheet behind.
        file.emplace(path);
        {
            // All rows are read in one transaction, committed before the attachment is detached.
            // The inner block ends the transaction object before detach is called.
            fb::Transaction transaction(attachment);
            switch (rows) {
                case Rows::Components: WriteComponents(*file, transaction); break;
                case Rows::Lots: WriteLots(*file, transaction); break;
                case Rows::Synonyms: WriteSynonyms(*file, transaction); break;
            }
            transaction.commit();
        }
        attachment.detach();
    } catch (const fb::Error& e) {
        // A spreadsheet with part of the rows would pass for the whole.
        if (file) {
            // The CsvFile is destroyed before its path is removed. A failed removal is ignored, so
            // the engine's error is the one that gets reported.
            file.reset();
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        ThrowEngineFailure(main, e, "não foi possível ler o banco principal " + platform::Utf8(installation.mainLocation));
    }
    // Reached only when the catch did not run, so file holds a value here. The success line is
    // printed only after the close has returned.
    file->close();
    out << "planilha gravada em " << path << "\n";
    return kExitSuccess;
}

// Usage text for the subcommands, printed as it stands. Each entry gives the command form,
// followed by its indented description.
std::string SubcommandsUsage() {
    return "  cadhomeo-admin backup [ARQUIVO]\n"
           "      faz a cópia de segurança do banco principal e do banco do tutorial pelo serviço de cópias do\n"
           "      Firebird (em ARQUIVO e em ARQUIVO com \"-tutorial\" antes da extensão; por padrão arquivos\n"
           "      datados na pasta do CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA, ou na pasta da instalação)\n"
           "  cadhomeo-admin restore ARQUIVO principal|tutorial|BANCO [--replace]\n"
           "      restaura uma cópia de segurança como um banco novo; um que já existe só com --replace e\n"
           "      enquanto ninguém o usa\n"
           "  cadhomeo-admin expiring [--days N] [--pdf ARQUIVO | --csv ARQUIVO]\n"
           "      lotes de potências vencidos ou que vencem em até N dias (por padrão: ALERTAR QUANDO VALIDADE\n"
           "      MENOR QUE N (DIAS), senão 30)\n"
           "  cadhomeo-admin export ARQUIVO.csv [--lots | --synonyms]\n"
           "      os componentes homeopáticos (ou seus lotes, ou seus sinônimos) numa planilha\n"
           "  cadhomeo-admin check\n"
           "      verifica o banco principal e o banco do tutorial com a validação do próprio Firebird\n";
}

}  // namespace admin
