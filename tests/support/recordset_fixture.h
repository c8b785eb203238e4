#pragma once
// A small table of every field type on a real database, a record set over
// it, and a log of the events the record set fires.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/recordset/connection.h"
#include "data/recordset/recordset.h"
#include "support/database.h"
#include "support/engine.h"
#include "support/fielddef.h"

namespace rstest {

using testsupport::Engine;

// A fresh database with the ITEM table, either opened in-process or
// through the server. `other` is a second attachment: another workstation.
class TestDatabase {
public:
    static std::unique_ptr<TestDatabase> make(Engine engine, std::string& skipReason,
                                              const std::vector<std::string>& scripts = {}) {
        auto db = std::unique_ptr<TestDatabase>(new TestDatabase);
        db->database_ = testsupport::EngineDatabase::make(engine, skipReason, scripts);
        if (!db->database_) return nullptr;
        db->location = db->database_->location();
        db->other = db->database_->attach();
        db->other.executeImmediate(
            "CREATE TABLE ITEM (CODE VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(40), QTY INTEGER, "
            "PRICE DECIMAL(15,8), WEIGHT DOUBLE PRECISION, DUE DATE, STAMP TIMESTAMP, NOTES BLOB SUB_TYPE TEXT)");
        return db;
    }

    uint64_t exec(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        return other.execute(sql, params);
    }

    // One value read by another workstation.
    fb::Value query(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        fb::Transaction tx(other);
        fb::Statement st(tx, sql);
        st.bindAll(params);
        st.open();
        fb::Value v;
        if (st.fetch()) {
            v = st.value(0);
            if (const auto* blob = std::get_if<fb::BlobId>(&v)) v = fb::ReadTextBlob(tx, *blob);
        }
        st.closeCursor();
        tx.commit();
        return v;
    }

    void addItem(const std::string& code, const fb::Value& name, const fb::Value& qty = {},
                 const fb::Value& price = {}) {
        exec("INSERT INTO ITEM (CODE, NAME, QTY, PRICE) VALUES (?, ?, ?, ?)", {code, name, qty, price});
    }

    std::string location;
    fb::Attachment other;

private:
    TestDatabase() = default;
    std::unique_ptr<testsupport::EngineDatabase> database_;
};

using testsupport::Def;

inline std::vector<data::FieldDef> ItemFields() {
    using testsupport::KeyDef, testsupport::MoneyDef, testsupport::ShortDateDef;
    return {KeyDef("CODE", data::FieldType::String, 10),
            Def("NAME", data::FieldType::String, 40),
            Def("QTY", data::FieldType::Integer),
            MoneyDef("PRICE"),
            Def("WEIGHT", data::FieldType::Float),
            ShortDateDef("DUE"),
            Def("STAMP", data::FieldType::DateTime),
            Def("NOTES", data::FieldType::Memo)};
}

inline const char* const kItemSelect =
    "select CODE, NAME, QTY, PRICE, WEIGHT, DUE, STAMP, NOTES from ITEM order by CODE";

inline data::ConnectionParams ParamsFor(const std::string& location) {
    data::ConnectionParams params;
    params.database = location;
    return params;
}

// A record set with its SQL part and provider on a connection of its own
// (detaching when nothing of it is open, like the main connection).
struct ItemSet {
    ItemSet(const std::string& location, data::UpdateMode mode = data::UpdateMode::KeyOnly,
            std::vector<data::FieldDef> fields = ItemFields(), const std::string& select = kItemSelect)
        : connection("sqlcon1", ParamsFor(location), false),
          sql{"SQLDS_Item", &connection, select},
          provider{"DSP_Item", mode},
          rs("Items", sql, provider, std::move(fields)) {}

    data::Connection connection;
    data::SqlPart sql;
    data::Provider provider;
    data::RecordSet rs;
};

// Every event of a record set, by name, in the order fired.
struct EventLog {
    void attach(data::RecordSet& rs) {
        auto record = [this](const char* name) {
            return [this, name](data::RecordSet&) { names.push_back(name); };
        };
        rs.BeforeClose = record("BeforeClose");
        rs.BeforeInsert = record("BeforeInsert");
        rs.AfterInsert = record("AfterInsert");
        rs.BeforeEdit = record("BeforeEdit");
        rs.BeforePost = record("BeforePost");
        rs.AfterPost = record("AfterPost");
        rs.BeforeCancel = record("BeforeCancel");
        rs.AfterCancel = record("AfterCancel");
        rs.BeforeDelete = record("BeforeDelete");
        rs.AfterDelete = record("AfterDelete");
        rs.BeforeScroll = record("BeforeScroll");
        rs.AfterScroll = record("AfterScroll");
        rs.OnPostError = [this](data::RecordSet&, const std::exception& e) {
            names.push_back(std::string("OnPostError: ") + e.what());
        };
    }
    std::vector<std::string> names;
};

// The values of one column over every row, in the record set's order.
inline std::vector<std::string> Column(data::RecordSet& rs, const std::string& field) {
    std::vector<std::string> values;
    const size_t index = rs.fieldByName(field).index();
    for (int i = 1; i <= rs.displayRowCount(); ++i) values.push_back(rs.displayTextAt(i, index));
    return values;
}

}  // namespace rstest
