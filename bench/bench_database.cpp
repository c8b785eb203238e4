#include "bench_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "data/fields.h"
#include "data/recordset/connection.h"
#include "data/recordset/sql_script.h"
#include "platform/text.h"

namespace bench {

namespace {

// Used only when the database is created; later attaches pass no parameters.
fb::AttachParams CreateParams() {
    fb::AttachParams params;
    params.forcedWrites = false;  // a benchmark database need not survive a power cut
    return params;
}

// Prepares the embedded engine on every call before handing out the system library, so any of the
// calls below may be the first to reach the engine.
fb::Library& Library() {
    data::PrepareEmbeddedEngine();
    return fb::Library::system();
}

std::string MakeFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, which writes through pattern.data(), and
    // returns null on failure.
    std::string pattern = (std::filesystem::temp_directory_path() / "cadhomeo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::string ColumnType(const data::FieldDef& f) {
    switch (f.type) {
        case data::FieldType::String: return "VARCHAR(" + std::to_string(f.size) + ")";
        case data::FieldType::SmallInt: return "SMALLINT";
        case data::FieldType::Integer: return "INTEGER";
        case data::FieldType::Decimal: return "DECIMAL(15," + std::to_string(f.scale) + ")";
        case data::FieldType::Float: return "DOUBLE PRECISION";
        case data::FieldType::Date: return "DATE";
        case data::FieldType::DateTime: return "TIMESTAMP";
        case data::FieldType::Memo: return "BLOB SUB_TYPE TEXT";
    }
    // Reached only for a type value outside the enumerators listed above.
    return "VARCHAR(1)";
}

const char* const kNames[] = {
    "Arnica montana",       "Belladonna",           "Calendula officinalis", "Nux vomica",
    "Pulsatilla nigricans", "Sulphur",              "Lycopodium clavatum",   "Natrum muriaticum",
    "Bryonia alba",         "Rhus toxicodendron",   "Ignatia amara",         "Apis mellifica",
    "Chamomilla",           "Gelsemium sempervirens", "Hepar sulphur",        "Phosphorus",
    "Sepia succus",         "Silicea terra",        "Thuya occidentalis",    "Aconitum napellus",
    "Echinacea angustifolia", "Hypericum perforatum", "Ferrum phosphoricum", "Kali bichromicum"};
const char* const kFamilies[] = {"Asteraceae", "Solanaceae", "Ranunculaceae", "Minerais", "Loganiaceae",
                                 "Lycopodiaceae", "Anacardiaceae", "Hypericaceae", "Cupressaceae"};
const char* const kMakers[] = {"Laboratorio Homeopatico Almeida Prado", "Farmacia Sao Joao Distribuidora",
                               "Homeopatia Brasil Insumos", "Weleda do Brasil", "Boiron Insumos Ltda"};
const char* const kDilutions[] = {"TM", "CH", "DH", "LM", "FC", "K"};

}  // namespace

// folder_ is declared before location_, so the folder exists before the path is built from it.
BenchDatabase::BenchDatabase(bool server) : folder_(MakeFolder()) {
    const std::string path = folder_ + "/bench.fdb";
    if (server) {
        // The server runs as its own user and creates the file itself.
        ::chmod(folder_.c_str(), 0777);
        // The host:path form; MeasureTraffic later splits this string at its first colon to check
        // the host.
        location_ = "127.0.0.1:" + path;
    } else {
        location_ = path;
    }
    try {
        // Creates the file, then detaches at once, so each later user attaches by location on its
        // own.
        fb::Attachment::create(Library(), location_, CreateParams()).detach();
    } catch (...) {
        // A failed creation leaves no folder behind, since the destructor never runs for a
        // constructor that throws.
        std::filesystem::remove_all(folder_);
        throw;
    }
}

BenchDatabase::~BenchDatabase() {
    try {
        // Dropping needs an attachment of its own; any failure is swallowed, because a destructor
        // must not throw.
        fb::Attachment::attach(Library(), location_).dropDatabase();
    } catch (...) {
        // Already gone or still attached: the folder goes anyway.
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

fb::Attachment BenchDatabase::attach() const { return fb::Attachment::attach(Library(), location_); }

void CreateComponentTable(fb::Attachment& attachment) {
    const std::string script = std::string(CADHOMEO_DB_SCRIPTS) + "/schema.sql";
    // The schema script, when present, wins; otherwise the DDL is derived from the field list.
    if (std::filesystem::exists(script)) {
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        data::RunSqlScript(attachment, text.str());
        return;
    }
    std::string ddl = "CREATE TABLE COMPONEN (";
    std::string key;
    for (const data::FieldDef& f : data::fields::Componen()) {
        // ddl ends in '(' only before the first column, so no comma goes in front of it.
        if (ddl.back() != '(') ddl += ", ";
        ddl += f.name + " " + ColumnType(f) + (f.required ? " NOT NULL" : "");
        // Key fields are joined in declaration order; key fields A and B give "PRIMARY KEY (A,
        // B)", and no key field adds no clause.
        if (f.key) key += (key.empty() ? "" : ", ") + f.name;
    }
    if (!key.empty()) ddl += ", PRIMARY KEY (" + key + ")";
    attachment.executeImmediate(ddl + ")");
}

void FillComponents(fb::Attachment& attachment, int rows) {
    // names and marks are built in this field order, so values[i] binds to the i-th column of the
    // INSERT.
    const std::vector<data::FieldDef> fields = data::fields::Componen();
    std::string names, marks;
    for (const data::FieldDef& f : fields) {
        names += (names.empty() ? "" : ", ") + f.name;
        marks += marks.empty() ? "?" : ", ?";
    }
    // A fixed seed makes the rows identical from run to run, so figures from different runs
    // compare the same data.
    std::mt19937 random(20261212);
    // random() % 100 spans 0 to 99, so chance(30) is true for 30 of the 100 outcomes.
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto pick = [&](const auto& list) { return std::string(list[random() % std::size(list)]); };
    auto money = [&](int64_t maxWhole) {
        // A units count below maxWhole × 10^8 at scale 8, so money(500) yields at most
        // 499.99999999.
        return fb::Decimal{static_cast<int64_t>(random() % static_cast<uint64_t>(maxWhole * 100000000)), 8};
    };
    const std::string storage = platform::Latin1(
        "Conservar em local fresco e seco, ao abrigo da luz e do calor excessivo. Manter o frasco bem fechado.");
    const std::string alcohol = platform::Latin1("Álcool 70%");

    // One transaction and one prepared INSERT serve every row; nothing is visible to other
    // attachments until the commit.
    fb::Transaction tx(attachment);
    fb::Statement insert(tx, "INSERT INTO COMPONEN (" + names + ") VALUES (" + marks + ")");
    std::vector<fb::Value> values(fields.size());
    for (int row = 0; row < rows; ++row) {
        const std::string name = pick(kNames);
        for (size_t i = 0; i < fields.size(); ++i) {
            const data::FieldDef& f = fields[i];
            fb::Value& v = values[i];
            // Each field is reset before its branch, so a branch that sets nothing leaves the
            // column empty instead of repeating the previous row's value.
            v = fb::Value{};
            const std::string& n = f.name;
            if (n == "CODIGO") {
                char code[16];
                // Row 0 gets "000001"; Code() in the lookup benchmark produces the same codes.
                std::snprintf(code, sizeof code, "%06d", row + 1);
                v = std::string(code);
            } else if (n == "COMPONENTE") {
                // row % 997 keeps the suffix between 0 and 996, so names repeat across large
                // tables.
                v = name + " " + pick(kDilutions) + " " + std::to_string(row % 997);
            } else if (n == "NOMECIENTIFICO") {
                v = name;
            } else if (n == "GRUPO") {
                v = std::string("HOM");
            } else if (n == "FICHATECNICA") {
                if (chance(10)) {
                    std::string sheet;
                    while (sheet.size() < 1200 + random() % 2000) sheet += storage + " " + name + ". ";
                    v = sheet;
                }
            } else if (n == "CONDARMAZENA") {
                // Keeps the first 50 to 99 characters of the storage text.
                if (chance(30)) v = storage.substr(0, 50 + random() % 50);
            } else if (n == "FAMILIA") {
                v = pick(kFamilies);
            } else if (n == "FABRICANTE" || n == "FORNECEDOR") {
                v = pick(kMakers);
            } else if (n == "EXCIPIENTE") {
                v = alcohol;
            } else if (n.rfind("EXCIPIENTE", 0) == 0 || n == "REGMSMEDICAM" || n == "GRUPOS" || n == "TIPORECEITA") {
                if (chance(20)) v = std::string("Lactose ") + std::to_string(row % 50);
            } else if (f.type == data::FieldType::String) {
                // Short codes and flags: most filled, with their usual lengths.
                if (chance(85)) {
                    // LOTE runs from L2026-1000 to L2026-9999; other short strings go from S0 to
                    // S999.
                    v = n == "LOTE" ? "L2026-" + std::to_string(1000 + row % 9000)
                                    : std::string("S") + std::to_string(row % 1000);
                }
            } else if (f.type == data::FieldType::Decimal) {
                // Columns whose names begin with CUSTO or PRECO get amounts up to 500; other
                // decimals stay below 10.
                if (chance(80)) v = money(n.rfind("CUSTO", 0) == 0 || n.rfind("PRECO", 0) == 0 ? 500 : 10);
            } else if (f.type == data::FieldType::Float) {
                if (chance(70)) v = static_cast<double>(random() % 100000) / 100.0;
            } else if (f.type == data::FieldType::Integer) {
                if (chance(50)) v = static_cast<int64_t>(random() % 120);
            } else if (f.type == data::FieldType::DateTime) {
                // Day 1 to 28 keeps every month's date valid; the time part is zero.
                if (chance(70)) v = fb::Timestamp{fb::DateFromYmd(2026, 1 + row % 12, 1 + row % 28).days, 0};
            }
            // Any string longer than its declared column size is cut to that size before binding.
            auto* text = std::get_if<std::string>(&v);
            if (text && f.type == data::FieldType::String && text->size() > static_cast<size_t>(f.size))
                text->resize(static_cast<size_t>(f.size));
        }
        insert.bindAll(values);
        insert.execute();
    }
    tx.commit();
}

}  // namespace bench
