// A network that fails between the data layer and the server: connections
// cut, stalled and restored by a proxy on 127.0.0.1 in front of the server.
// What the user typed stays in the record sets and reaches the server once
// it can be reached again, exactly once.
#include <chrono>
#include <future>
#include <thread>

#include "data/tdm.h"
#include "data/tdm2.h"
#include "netproxy/tcp_proxy.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "registry_database.h"
#include "support/recordset_fixture.h"

namespace {

using namespace std::chrono_literals;
using data::RecordSet;
using netproxy::TcpProxy;

const std::string kUnreachable = platform::Latin1("Não foi possível comunicar com o servidor 127.0.0.1/");

// Bounds short enough for a test, long enough for a loaded machine.
data::ServerBounds TestBounds(std::chrono::milliseconds call = 120s) {
    data::ServerBounds bounds;
    bounds.attach = 5s;
    bounds.call = call;
    return bounds;
}

// What an operation raised: its type and text; empty when it raised nothing.
struct Raised {
    bool unreachable = false;
    std::string text;
};

template <class Operation>
Raised RaisedBy(Operation&& operation) {
    try {
        operation();
    } catch (const data::ServerUnreachable& e) {
        return {true, e.what()};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
    return {};
}

// Runs an operation that may wait on the server on a thread of its own and
// waits for it to end. The bound is generous; past it the proxy is cut, so
// the operation ends anyway and the test fails instead of hanging.
template <class Operation>
Raised MustEnd(TcpProxy& proxy, Operation&& operation) {
    auto done = std::async(std::launch::async, [&] { return RaisedBy(operation); });
    if (done.wait_for(90s) != std::future_status::ready) {
        ADD_FAILURE() << "the operation did not end on its own";
        proxy.cut();
    }
    return done.get();
}

// Waits until a condition read from the server holds (another workstation
// looking), with a generous bound.
template <class Condition>
bool Eventually(Condition&& condition) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class NetworkFailure : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        db_ = rstest::TestDatabase::make(rstest::Engine::Server, reason);
        if (!db_) GTEST_SKIP() << reason;
        proxy_ = std::make_unique<TcpProxy>();
        for (const char* code : {"A", "B", "C"}) db_->addItem(code, std::string("item ") + code, int64_t{1});
        items_ = std::make_unique<rstest::ItemSet>(proxy_->through(db_->location));
        items_->connection.setBounds(TestBounds());
    }

    RecordSet& rs() { return items_->rs; }

    std::string serverName(const std::string& code) {
        const fb::Value v = db_->query("SELECT NAME FROM ITEM WHERE CODE = ?", {code});
        return fb::IsNull(v) ? "<none>" : std::get<std::string>(v);
    }
    int64_t serverCount(const std::string& where = "") {
        return std::get<int64_t>(db_->query("SELECT COUNT(*) FROM ITEM" + where));
    }

    std::unique_ptr<rstest::TestDatabase> db_;
    std::unique_ptr<TcpProxy> proxy_;
    std::unique_ptr<rstest::ItemSet> items_;
};

TEST_F(NetworkFailure, BrowsingGoesOnInTheCacheAndTheNextReadAttachesAgain) {
    rs().open();
    proxy_->cut();
    // Moving needs no server.
    rs().last();
    EXPECT_EQ(rs().fieldByName("CODE").asString(), "C");

    const Raised whileCut = RaisedBy([&] { rs().refresh(); });
    EXPECT_TRUE(whileCut.unreachable) << platform::Utf8(whileCut.text);
    EXPECT_EQ(whileCut.text.rfind(kUnreachable, 0), 0u) << platform::Utf8(whileCut.text);
    EXPECT_TRUE(rs().active());
    EXPECT_EQ(rstest::Column(rs(), "CODE"), (std::vector<std::string>{"A", "B", "C"}));

    db_->addItem("D", "item D");
    proxy_->restore();
    const int before = proxy_->accepted();
    rs().refresh();
    EXPECT_EQ(proxy_->accepted(), before + 1) << "attached again";
    EXPECT_EQ(rstest::Column(rs(), "CODE"), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(NetworkFailure, AChangePostedWhileCutStaysAndIsStoredOnceOnTheNextPost) {
    rs().AfterPost = [](RecordSet& r) { r.applyAndRefresh(0); };
    rs().open();
    ASSERT_TRUE(rs().locate("CODE", "B"));
    rs().edit();
    rs().fieldByName("NAME").setAsString("typed while cut");
    proxy_->cut();

    const Raised posted = RaisedBy([&] { rs().post(); });
    EXPECT_TRUE(posted.unreachable) << platform::Utf8(posted.text);
    EXPECT_EQ(rs().changeCount(), 1);
    EXPECT_EQ(rs().fieldByName("NAME").asString(), "typed while cut");
    EXPECT_EQ(serverName("B"), "item B");

    proxy_->restore();
    // The user posts again: the pending change goes with it, once.
    rs().edit();
    rs().fieldByName("QTY").setAsString("7");
    rs().post();
    EXPECT_EQ(rs().changeCount(), 0);
    EXPECT_EQ(serverName("B"), "typed while cut");
    EXPECT_EQ(std::get<int64_t>(db_->query("SELECT QTY FROM ITEM WHERE CODE = 'B'")), 7);
}

TEST_F(NetworkFailure, ACutInTheMiddleOfAnApplyStoresNothingAndKeepsEverythingPending) {
    rs().open();
    constexpr int kRows = 300;
    for (int i = 0; i < kRows; ++i) {
        rs().append();
        rs().fieldByName("CODE").setAsString("N" + std::to_string(1000 + i));
        rs().fieldByName("NAME").setAsString("new row " + std::to_string(i) + std::string(30, '.'));
        rs().post();
    }
    ASSERT_EQ(rs().changeCount(), kRows);
    // The inserts take far more than this on their way to the server.
    proxy_->cutAfterClientBytes(8 * 1024);

    const Raised applied = RaisedBy([&] { rs().applyUpdates(-1); });
    EXPECT_TRUE(applied.unreachable) << platform::Utf8(applied.text);
    EXPECT_EQ(rs().changeCount(), kRows);
    EXPECT_EQ(serverCount(" WHERE CODE STARTING WITH 'N'"), 0);

    proxy_->restore();
    EXPECT_EQ(rs().applyUpdates(-1), 0) << (rs().applyErrors().empty() ? "" : rs().applyErrors().front());
    EXPECT_EQ(rs().changeCount(), 0);
    EXPECT_EQ(serverCount(" WHERE CODE STARTING WITH 'N'"), kRows);
}

TEST_F(NetworkFailure, AStalledServerEndsAReadWithinTheCallBound) {
    items_->connection.setBounds(TestBounds(2s));
    rs().open();
    proxy_->stall();
    const Raised stalled = MustEnd(*proxy_, [&] { rs().refresh(); });
    EXPECT_TRUE(stalled.unreachable) << platform::Utf8(stalled.text);
    EXPECT_NE(stalled.text.find(platform::Latin1("o servidor não respondeu em 2 segundos")), std::string::npos)
        << platform::Utf8(stalled.text);
    EXPECT_EQ(rstest::Column(rs(), "CODE"), (std::vector<std::string>{"A", "B", "C"}));

    proxy_->restore();
    db_->addItem("D", "item D");
    rs().refresh();
    EXPECT_EQ(rs().recordCount(), 4);
}

TEST_F(NetworkFailure, AStalledServerEndsAnAttachWithinTheConnectBound) {
    proxy_->stall();
    data::Connection connection("sqlcon1", rstest::ParamsFor(proxy_->through(db_->location)), false);
    data::ServerBounds bounds = TestBounds();
    bounds.attach = 2s;
    connection.setBounds(bounds);
    const Raised attached = MustEnd(*proxy_, [&] { connection.open(); });
    EXPECT_TRUE(attached.unreachable) << platform::Utf8(attached.text);
    EXPECT_NE(attached.text.find(platform::Latin1("o servidor não respondeu em 2 segundos")), std::string::npos)
        << platform::Utf8(attached.text);
    EXPECT_FALSE(connection.connected());
}

// A server restarted while the program was idle dropped its attachment; the
// next operation finds that out before sending anything of its own, attaches
// again and runs: no failed first try.
TEST_F(NetworkFailure, TheFirstOperationAfterARestartAttachesAgainWithoutAFailure) {
    data::ServerBounds bounds = TestBounds();
    bounds.idleCheck = 0ms;
    items_->connection.setBounds(bounds);
    rs().open();
    proxy_->cut();  // every connection closed, as a restarting server does
    proxy_->restore();
    db_->addItem("D", "item D");
    const int before = proxy_->accepted();
    const Raised refreshed = RaisedBy([&] { rs().refresh(); });
    EXPECT_TRUE(refreshed.text.empty()) << platform::Utf8(refreshed.text);
    EXPECT_EQ(proxy_->accepted(), before + 1) << "attached again";
    EXPECT_EQ(rstest::Column(rs(), "CODE"), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Still out of reach after the check: told once, as before.
    proxy_->cut();
    const Raised whileCut = RaisedBy([&] { rs().refresh(); });
    EXPECT_TRUE(whileCut.unreachable) << platform::Utf8(whileCut.text);
}

// A commit the server finished (or refused) while its answer was lost: the
// commit of the record set's connection waits on a row another workstation
// holds, the proxy stalls, the other workstation lets go (the commit then
// ends on the server, committed or refused), and the proxy is cut before
// the answer arrives. The next apply looks on the server and sends only
// what is not there.
TEST_F(NetworkFailure, ACommitWhoseAnswerIsLostIsNeitherSentTwiceNorLost) {
    struct Case {
        const char* name;
        bool committed;          // the other workstation lets go by rolling back: the commit succeeds
        const char* thenEdit;    // a row edited after the loss, or null
        const char* thenDelete;  // a row deleted after the loss, or null
        int64_t rowsAtEnd;
    };
    const std::vector<Case> cases = {
        {"committed", true, nullptr, nullptr, 3},
        {"committed, then edited", true, "N2", nullptr, 3},
        {"committed, then deleted", true, nullptr, "N3", 2},
        {"refused", false, nullptr, nullptr, 3},
        {"refused, then edited", false, "N2", nullptr, 3},
        {"refused, then deleted", false, nullptr, "N3", 2},
    };
    db_->exec("CREATE TABLE GATE (N INTEGER)");
    db_->exec("INSERT INTO GATE VALUES (0)");
    db_->exec("CREATE TABLE SIGNAL (N INTEGER)");
    // Only a transaction that changed ITEM waits at its commit.
    db_->exec(
        "CREATE TRIGGER ITEM_MARK FOR ITEM AFTER INSERT OR UPDATE OR DELETE AS DECLARE X INTEGER; BEGIN "
        "X = RDB$SET_CONTEXT('USER_TRANSACTION', 'ITEM_CHANGED', '1'); END");
    db_->exec(
        "CREATE TRIGGER HOLD_COMMIT ON TRANSACTION COMMIT AS BEGIN "
        "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ITEM_CHANGED') = '1') THEN BEGIN "
        "IN AUTONOMOUS TRANSACTION DO INSERT INTO SIGNAL VALUES (1); "
        "UPDATE GATE SET N = N + 1; END END");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_->exec("DELETE FROM ITEM WHERE CODE STARTING WITH 'N'");
        db_->exec("DELETE FROM SIGNAL");
        rs().close();
        rs().open();
        for (const char* code : {"N1", "N2", "N3"}) {
            rs().append();
            rs().fieldByName("CODE").setAsString(code);
            rs().fieldByName("NAME").setAsString(std::string("typed ") + code);
            rs().post();
        }

        fb::Transaction holder(db_->other);
        fb::Statement(holder, "UPDATE GATE SET N = N").execute();
        auto applying = std::async(std::launch::async, [&] { return RaisedBy([&] { rs().applyUpdates(-1); }); });
        const bool waiting = Eventually([&] { return std::get<int64_t>(db_->query("SELECT COUNT(*) FROM SIGNAL")) > 0; });
        EXPECT_TRUE(waiting) << "the commit never reached its trigger";
        proxy_->stall();
        if (c.committed) {
            holder.rollback();
            EXPECT_TRUE(Eventually([&] { return serverCount(" WHERE CODE STARTING WITH 'N'") == 3; }));
        } else {
            holder.commit();
        }
        proxy_->cut();
        const Raised lost = applying.get();
        EXPECT_TRUE(lost.unreachable) << platform::Utf8(lost.text);
        EXPECT_EQ(rs().changeCount(), 3);

        if (c.thenEdit) {
            ASSERT_TRUE(rs().locate("CODE", c.thenEdit));
            rs().edit();
            rs().fieldByName("NAME").setAsString("edited after the loss");
            rs().post();
        }
        if (c.thenDelete) {
            ASSERT_TRUE(rs().locate("CODE", c.thenDelete));
            rs().remove();
        }
        proxy_->restore();
        EXPECT_EQ(rs().applyUpdates(-1), 0) << (rs().applyErrors().empty() ? "" : rs().applyErrors().front());
        EXPECT_EQ(rs().changeCount(), 0);
        EXPECT_EQ(serverCount(" WHERE CODE STARTING WITH 'N'"), c.rowsAtEnd);
        EXPECT_EQ(serverName("N1"), "typed N1");
        if (c.thenEdit) {
            EXPECT_EQ(serverName(c.thenEdit), "edited after the loss");
        }
        if (c.thenDelete) {
            EXPECT_EQ(serverName(c.thenDelete), "<none>");
        }
    }
}

// The registry's data module through the proxy, on the suite's schema.
class RegistryNetworkFailure : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        db_ = rstest::RegistryOnServer(reason);
        if (!db_) GTEST_SKIP() << reason;
        dm_.sqlcon1.params().database = proxy_.through(db_->location());
        dm_.sqlcon1.setBounds(TestBounds(2s));
    }
    void TearDown() override {
        for (RecordSet* rs : {&dm_.Componentes, &dm_.Sinonimos, &dm_.CDS_HCH, &dm_.CDS_HDH, &dm_.CDS_HLM, &dm_.CDS_HFC})
            rs->close();
    }

    std::unique_ptr<testsupport::ServerDatabase> db_;
    TcpProxy proxy_;
    data::TDM dm_;
    platform::MessageRecorder messages_;
};

TEST_F(RegistryNetworkFailure, AMoveAgainstAStalledServerEndsWithinTheBoundAndTheNextMoveLoadsTheLots) {
    dm_.Componentes.open();
    ASSERT_EQ(dm_.CDS_HCH.fieldByName("LOTE").asString(), "lot of Arnica");
    proxy_.stall();

    const Raised moved = MustEnd(proxy_, [&] { dm_.Componentes.next(); });
    EXPECT_TRUE(moved.unreachable) << platform::Utf8(moved.text);
    EXPECT_EQ(moved.text.rfind(kUnreachable, 0), 0u) << platform::Utf8(moved.text);
    EXPECT_NE(moved.text.find(platform::Latin1("o servidor não respondeu em 2 segundos")), std::string::npos)
        << platform::Utf8(moved.text);

    proxy_.restore();
    dm_.Componentes.moveTo(dm_.Componentes.recNo());
    EXPECT_EQ(dm_.Componentes.fieldByName("COMPONENTE").asString(), "Belladonna");
    EXPECT_EQ(dm_.CDS_HCH.fieldByName("LOTE").asString(), "lot of Belladonna");
    EXPECT_TRUE(dm_.Sinonimos.active());
}

TEST_F(RegistryNetworkFailure, ClosingWithAChangeThatCannotReachTheServerTellsItIsLost) {
    dm_.Componentes.open();
    dm_.Componentes.edit();
    dm_.Componentes.fieldByName("COMPONENTE").setAsString("Arnica montana");
    proxy_.cut();
    const Raised posted = RaisedBy([&] { dm_.Componentes.post(); });
    EXPECT_TRUE(posted.unreachable) << platform::Utf8(posted.text);
    ASSERT_EQ(dm_.Componentes.changeCount(), 1);

    messages_.clear();
    dm_.Componentes.close();  // its apply raises: the server cannot be reached
    EXPECT_FALSE(dm_.Componentes.active());
    ASSERT_EQ(messages_.texts().size(), 1u);
    const std::string expected = platform::Latin1(
        "Não foi possível gravar no servidor as alterações do componente \"Arnica montana\". Elas foram "
        "descartadas.\r\rErro: ") + kUnreachable;
    EXPECT_EQ(messages_.texts()[0].rfind(expected, 0), 0u) << platform::Utf8(messages_.texts()[0]);
}

TEST_F(RegistryNetworkFailure, AStartUpAgainstAStalledServerEndsWithTheConnectionFailureMessage) {
    testsupport::TempDir driveC;
    testsupport::ScopedEnv drive("MIRANTEX_DRIVE_C", driveC.path());
    proxy_.stall();
    data::TDM2 second;
    data::ServerBounds bounds = TestBounds();
    bounds.attach = 2s;
    second.SQLConnection1.setBounds(bounds);
    const std::string address = "127.0.0.1/" + std::to_string(proxy_.port());

    bool opened = true;
    const Raised started = MustEnd(proxy_, [&] { opened = second.DataModuleCreate(address); });
    EXPECT_TRUE(started.text.empty()) << platform::Utf8(started.text);
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].kind, platform::MessageKind::Error);
    const std::string& text = messages_.shown[0].text;
    EXPECT_EQ(text.rfind(platform::Latin1("Não foi possível fazer a conexão com o servidor.\r\nCertique que o \"Ip: ") +
                             address + "\"",
                         0),
              0u)
        << platform::Utf8(text);
}

TEST_F(RegistryNetworkFailure, ASynonymNotStoredIsSentWithTheMoveOrToldBeforeTheMoveDropsIt) {
    struct Case {
        const char* name;
        bool serverBack;  // before the move
    };
    const std::vector<Case> cases = {{"the server is back: sent with the move", true},
                                     {"still cut: told, then dropped", false}};
    fb::Attachment other = db_->attach();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other.execute("delete from SINONIMO", {});
        dm_.Componentes.close();
        proxy_.restore();
        dm_.Componentes.open();
        messages_.clear();
        proxy_.cut();
        dm_.Sinonimos.append();
        dm_.Sinonimos.fieldByName("APELIDO").setAsString("Arnica da montanha");
        EXPECT_TRUE(RaisedBy([&] { dm_.Sinonimos.post(); }).unreachable);
        ASSERT_EQ(dm_.Sinonimos.changeCount(), 1);

        if (c.serverBack) proxy_.restore();
        const Raised moved = RaisedBy([&] { dm_.Componentes.next(); });
        fb::Transaction tx(other);
        fb::Statement stored(tx, "select count(*) from SINONIMO where APELIDO = 'Arnica da montanha' and CODIGO = '000001'");
        stored.open();
        ASSERT_TRUE(stored.fetch());
        if (c.serverBack) {
            EXPECT_TRUE(moved.text.empty()) << platform::Utf8(moved.text);
            EXPECT_EQ(stored.integer(0), 1);
            EXPECT_TRUE(messages_.shown.empty());
        } else {
            EXPECT_TRUE(moved.unreachable) << platform::Utf8(moved.text);
            EXPECT_EQ(stored.integer(0), 0);
            ASSERT_EQ(messages_.texts().size(), 1u);
            const std::string told = messages_.texts()[0];
            EXPECT_EQ(told.rfind(platform::Latin1("Não foi possível gravar no servidor as alterações dos sinônimos "
                                                  "\"Arnica da montanha\". Elas foram descartadas.\r\rErro: ") +
                                     kUnreachable,
                                 0),
                      0u)
                << platform::Utf8(told);
        }
    }
}

}  // namespace
