// Named connections: where a location and a client library name lead, and
// when a connection is attached.
#include <gtest/gtest.h>

#include <ibase.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/recordset/connection.h"
#include "platform/text.h"
#include "support/database.h"

namespace {

// Drives C and D stand for two fresh folders; drive E has none.
class DriveMapping : public ::testing::Test {
protected:
    testsupport::TempDir driveC_, driveD_;
    testsupport::ScopedEnv c_{"MIRANTEX_DRIVE_C", driveC_.path()};
    testsupport::ScopedEnv d_{"MIRANTEX_DRIVE_D", driveD_.path()};
    // Members are built in declaration order, so both temporary folders exist before the variables
    // for drives C and D are pointed at their paths; reordering these fields would hand the
    // variables paths of folders not yet made.
    testsupport::ScopedEnv e_{"MIRANTEX_DRIVE_E", "", true};
};

// A drive letter maps onto its folder, lower-cased and with forward slashes, and the result is
// embedded: "d:\\Dados\\X.BD" becomes the drive D folder plus "/dados/x.bd". A leading colon
// before the drive is dropped. A host in front, with or without a port, leaves the location
// unchanged and marks it for the server. A plain path stays as it is, even with a colon inside.
TEST_F(DriveMapping, LocationsBecomeServerOrEmbeddedDatabases) {
    struct Case {
        std::string location;
        std::string database;
        bool embedded;
    };
    const std::vector<Case> cases = {
        {"C:\\MIRANTEX\\TUTORIAL.BD", driveC_.path() + "/mirantex/tutorial.bd", true},
        {":C:\\mirantex\\dados\\mirantex.bd", driveC_.path() + "/mirantex/dados/mirantex.bd", true},
        {"d:\\Dados\\X.BD", driveD_.path() + "/dados/x.bd", true},
        {"127.0.0.1:C:\\mirantex\\dados\\mirantex.bd", "127.0.0.1:C:\\mirantex\\dados\\mirantex.bd", false},
        {"srv:C:\\x", "srv:C:\\x", false},
        {"127.0.0.1/3051:/var/db/x.fdb", "127.0.0.1/3051:/var/db/x.fdb", false},
        {"/tmp/x.fdb", "/tmp/x.fdb", true},
        {"/tmp/odd:name.fdb", "/tmp/odd:name.fdb", true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check below proves
        // FirebirdDatabaseFor wrote the flag rather than leaving it alone.
        bool embedded = !c.embedded;
        EXPECT_EQ(data::FirebirdDatabaseFor(c.location, &embedded), c.database) << c.location;
        EXPECT_EQ(embedded, c.embedded) << c.location;
    }
}

TEST_F(DriveMapping, ADriveWithNoFolderIsAClearError) {
    // Both the bare and the colon-prefixed form of an unmapped drive must fail. The message names
    // the variable to set and the drive as written, so whoever reads it knows what is missing.
    for (const std::string location : {"E:\\MIRANTEX\\TUTORIAL.BD", ":E:\\mirantex\\dados\\mirantex.bd"}) {
        try {
            // Called without the embedded flag, which is optional; only the throw matters here.
            data::FirebirdDatabaseFor(location);
            ADD_FAILURE() << location;
        } catch (const fb::Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("MIRANTEX_DRIVE_E"), std::string::npos) << platform::Utf8(text);
            EXPECT_NE(text.find("E:\\"), std::string::npos) << platform::Utf8(text);
        }
    }
}

// Any spelling of GDS32.DLL becomes two candidates, libfbclient.so.2 first and then
// libfbclient.so. A folder in front is kept, with a drive mapped and lower-cased as for databases.
// A name that is not GDS32.DLL is kept alone as the only candidate.
TEST_F(DriveMapping, ClientLibraryNamesBecomeLibraryFiles) {
    struct Case {
        std::string vendorLib;
        std::vector<std::string> candidates;
    };
    const std::vector<Case> cases = {
        {"gds32.dll", {"libfbclient.so.2", "libfbclient.so"}},
        {"GDS32.DLL", {"libfbclient.so.2", "libfbclient.so"}},
        {"D:\\Client\\GDS32.DLL",
         {driveD_.path() + "/client/libfbclient.so.2", driveD_.path() + "/client/libfbclient.so"}},
        {"c:\\Program Files\\Firebird\\GDS32.DLL",
         {driveC_.path() + "/program files/firebird/libfbclient.so.2",
          driveC_.path() + "/program files/firebird/libfbclient.so"}},
        {"/opt/fb/GDS32.DLL", {"/opt/fb/libfbclient.so.2", "/opt/fb/libfbclient.so"}},
        {"/opt/fb/libfbclient.so.3", {"/opt/fb/libfbclient.so.3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(data::ClientLibraryCandidates(c.vendorLib), c.candidates) << c.vendorLib;
    // A drive without a folder fails here too, before any load is tried.
    EXPECT_THROW(data::ClientLibraryCandidates("E:\\Client\\GDS32.DLL"), fb::Error);
}

TEST_F(DriveMapping, AClientLibraryIsLookedForInItsFolderOnly) {
    testsupport::EmbeddedDatabase db;
    data::ConnectionParams params;
    params.database = db.location();
    params.vendorLib = "D:\\Client\\GDS32.DLL";
    data::Connection connection("sqlcon1", params, true);
    // The system has a client library, yet the open fails: with a folder given, only that folder's
    // candidates are tried, and the error lists both of them.
    try {
        connection.open();
        FAIL() << "opened without a client library in D:\\Client";
    } catch (const fb::Error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(driveD_.path() + "/client/libfbclient.so.2"), std::string::npos) << text;
        EXPECT_NE(text.find(driveD_.path() + "/client/libfbclient.so"), std::string::npos) << text;
    }
    EXPECT_FALSE(connection.connected());

    // Once the folder holds the library, the same connection opens.
    std::filesystem::create_directories(driveD_.path() + "/client");
    // A bare library name with no slash has no folder of its own, so the link then points at a
    // fixed system path; otherwise it points at the file the system library came from.
    std::filesystem::create_symlink(testsupport::SystemLibrary().path().find('/') == std::string::npos
                                        ? "/usr/lib/x86_64-linux-gnu/libfbclient.so.2"
                                        : testsupport::SystemLibrary().path(),
                                    driveD_.path() + "/client/libfbclient.so.2");
    // The same object opens after its failed attempt, so a failed open leaves the connection
    // usable.
    connection.open();
    EXPECT_TRUE(connection.connected());
}

// The number of attachments to a database other than the observer's own.
int64_t OtherAttachments(fb::Attachment& observer) {
    // A transaction of its own on each call, because Firebird's monitoring tables are a snapshot
    // fixed for the transaction that first reads them. MON$SYSTEM_FLAG = 0 keeps the engine's own
    // attachments out of the count.
    fb::Transaction tx(observer);
    fb::Statement st(tx,
                     "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                     "AND MON$SYSTEM_FLAG = 0");
    st.open();
    // COUNT always gives a row, so -1 only shows a fetch that found nothing.
    return st.fetch() ? st.integer(0) : -1;
}

class ConnectionTest : public ::testing::Test {
protected:
    data::ConnectionParams paramsFor(const std::string& location) {
        data::ConnectionParams params;
        params.database = location;
        return params;
    }
    testsupport::EmbeddedDatabase db_;
};

// The main connection counts its users: acquire attaches on the first user and release detaches
// after the last. Two acquires need two releases.
TEST_F(ConnectionTest, TheMainConnectionDetachesAfterItsLastUser) {
    fb::Attachment observer = db_.attach();
    data::Connection main("sqlcon1", paramsFor(db_.location()), false);
    EXPECT_FALSE(main.connected());
    EXPECT_EQ(OtherAttachments(observer), 0);

    main.acquire();
    main.acquire();
    main.attachment().executeImmediate("CREATE TABLE T (ID INTEGER)");
    EXPECT_TRUE(main.connected());
    EXPECT_EQ(OtherAttachments(observer), 1);
    main.release();
    EXPECT_TRUE(main.connected()) << "one user left";
    main.release();
    EXPECT_FALSE(main.connected());
    EXPECT_EQ(OtherAttachments(observer), 0);

    // Next use attaches again; a statement of its own leaves it detached.
    EXPECT_EQ(main.executeDirect("INSERT INTO T VALUES (?)", {int64_t{5}}), 1u);
    EXPECT_FALSE(main.connected());
    EXPECT_EQ(OtherAttachments(observer), 0);
    // Acquired before attachment() is used, so the attachment stays up while the transaction and
    // the statement run on it.
    main.acquire();
    fb::Transaction tx(main.attachment());
    fb::Statement st(tx, "SELECT ID FROM T");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.integer(0), 5);
}

// A connection built with true attaches on open and stays attached through an acquire and release
// pair and through executeDirect. Only close detaches it.
TEST_F(ConnectionTest, OtherConnectionsStayAttachedOnceOpened) {
    fb::Attachment observer = db_.attach();
    data::Connection second("SQLConnection1", paramsFor(db_.location()), true);
    second.open();
    EXPECT_TRUE(second.connected());
    second.acquire();
    second.release();
    second.executeDirect("CREATE TABLE T (ID INTEGER)");
    EXPECT_TRUE(second.connected());
    EXPECT_EQ(OtherAttachments(observer), 1);
    second.close();
    EXPECT_FALSE(second.connected());
    EXPECT_EQ(OtherAttachments(observer), 0);
}

TEST_F(ConnectionTest, ExecuteDirectBindsItsValuesAndReportsRefusals) {
    data::Connection connection("SQLConnection1", paramsFor(db_.location()), true);
    connection.executeDirect("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30))");
    const std::string name = platform::Latin1("Calêndula O'Neil");
    // The values are bound, so the apostrophe in the name is never read as SQL. Here the row gets
    // ID 1, the update moves it to 2, and the next insert of ID 2 breaks the primary key.
    EXPECT_EQ(connection.executeDirect("INSERT INTO T VALUES (?, ?)", {int64_t{1}, name}), 1u);
    EXPECT_EQ(connection.executeDirect("UPDATE T SET ID = 2 WHERE NAME = ?", {name}), 1u);
    EXPECT_THROW(connection.executeDirect("INSERT INTO T VALUES (?, ?)", {int64_t{2}, std::string("x")}), fb::Error);
}

TEST_F(ConnectionTest, TheServerIsReachedThroughItsAddress) {
    std::string reason;
    auto server = testsupport::ServerDatabase::createOrSkipReason(reason);
    if (!server) GTEST_SKIP() << reason;
    data::Connection connection("SQLConnection1", paramsFor(server->location()), true);
    connection.executeDirect("CREATE TABLE T (ID INTEGER)");
    fb::Transaction tx(connection.attachment());
    // The protocol the server reports proves the connection went over TCP and not in-process.
    fb::Statement st(tx, "SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.text(0), "TCPv4");
}

TEST(ConnectionFailure, AClosedPortNamesTheFailure) {
    data::ConnectionParams params;
    params.database = "127.0.0.1/" + std::to_string(testsupport::ClosedLoopbackPort()) + ":C:\\mirantex\\dados\\mirantex.bd";
    data::Connection connection("SQLConnection1", params, true);
    try {
        connection.open();
        FAIL() << "opened " << params.database;
    } catch (const platform::EDatabaseError& e) {
        EXPECT_EQ(e.typeName(), "EDatabaseError");
        const std::string text = e.what();
        EXPECT_NE(text.find("Unable to complete network request to host \"127.0.0.1\""), std::string::npos) << text;
        EXPECT_NE(text.find("Failed to establish a connection"), std::string::npos) << text;
    }
    EXPECT_FALSE(connection.connected());
}

}  // namespace
