#pragma once
// A small lot table on a real embedded Firebird database and a record set
// over it, for the tests of the data-aware controls; plus a window to put
// the controls in and hooks that record what the controls report and ask.
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/connection.h"
#include "data/recordset/recordset.h"
#include "support/database.h"
#include "support/fielddef.h"
#include "widgets/hooks.h"

namespace wtest {

using testsupport::Def;

inline std::vector<data::FieldDef> LotFields() {
    using testsupport::KeyDef, testsupport::MoneyDef, testsupport::ShortDateDef;
    return {KeyDef("ID", data::FieldType::Integer), Def("NAME", data::FieldType::String, 20), MoneyDef("COST"),
            ShortDateDef("DUE"), Def("SUPPLIER", data::FieldType::String, 30), Def("NOTES", data::FieldType::Memo)};
}

// Field positions in LotFields(), for reading cells of any row.
enum LotColumn : size_t { kId, kName, kCost, kDue, kSupplier, kNotes };

// The database with its LOT table; rows are added through an attachment of
// its own, as another workstation would.
class LotDatabase {
public:
    LotDatabase() : other_(db_.attach()) {
        other_.executeImmediate(
            "CREATE TABLE LOT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), COST DECIMAL(15,8), "
            "DUE DATE, SUPPLIER VARCHAR(30), NOTES BLOB SUB_TYPE TEXT)");
    }
    void add(int id, const std::string& name, const fb::Value& cost = {}, const fb::Value& due = {},
             const std::string& supplier = {}) {
        other_.execute("INSERT INTO LOT (ID, NAME, COST, DUE, SUPPLIER) VALUES (?, ?, ?, ?, ?)",
                       {int64_t{id}, name, cost, due, supplier.empty() ? fb::Value{} : fb::Value{supplier}});
    }
    void exec(const std::string& sql, const std::vector<fb::Value>& params = {}) { other_.execute(sql, params); }
    const std::string& location() const { return db_.location(); }

private:
    testsupport::EmbeddedDatabase db_;
    fb::Attachment other_;
};

// A row of the LOT table as the cases of a program need it.
struct Lot {
    int id;
    std::string name;
    fb::Value cost{};
    fb::Value due{};
    std::string supplier{};
};

// The lot database that the cases of one test program share, with its first
// rows: made with the test object, before the first case, and dropped with
// it after the last. Cases that add rows of their own take them out again.
class SharedLots {
public:
    SharedLots(std::initializer_list<Lot> lots) {
        for (const Lot& lot : lots) db_.add(lot.id, lot.name, lot.cost, lot.due, lot.supplier);
    }
    LotDatabase& operator*() { return db_; }
    LotDatabase* operator->() { return &db_; }

private:
    LotDatabase db_;
};

inline data::ConnectionParams ParamsFor(const std::string& location) {
    data::ConnectionParams params;
    params.database = location;
    return params;
}

// The record set of the lots, with its connection, SQL part, provider and
// data source, as a data module declares them.
struct LotSet {
    explicit LotSet(const LotDatabase& db)
        : connection("SQLConnection1", ParamsFor(db.location()), false),
          sql{"SQLDS_Lot", &connection, "select ID, NAME, COST, DUE, SUPPLIER, NOTES from LOT order by ID"},
          provider{"DSP_Lot", data::UpdateMode::KeyOnly},
          rs("CDS_Lot", sql, provider, LotFields()),
          source{"DS_Lot", &rs} {}

    std::string text(const char* field) { return rs.fieldByName(field).asString(); }
    std::string cell(int recNo, LotColumn column) const { return rs.displayTextAt(recNo, column); }

    data::Connection connection;
    data::SqlPart sql;
    data::Provider provider;
    data::RecordSet rs;
    data::DataSource source;
};

// Errors the controls report and questions they ask, answered by the test.
struct Hooks {
    Hooks() {
        widgets::SetErrorReporter([this](const std::exception& e) { errors.push_back(e.what()); });
        widgets::SetConfirm([this](const std::string& question) {
            questions.push_back(question);
            return answer;
        });
    }
    ~Hooks() {
        widgets::SetErrorReporter(nullptr);
        widgets::SetConfirm(nullptr);
    }
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    bool answer = true;
};

// Shows a window and waits until it is active, so focus and keys reach it.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

inline fb::Date Ymd(int y, int m, int d) { return fb::DateFromYmd(y, m, d); }

}  // namespace wtest
