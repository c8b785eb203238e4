// The identified window on a registry kept by the server, reached through a
// network that a test pulls and plugs back (a TCP proxy): a change posted
// while the server is away is told once, kept, and stored once the network
// is back, with no restart; a move the server could not follow shows no
// other component's lots, and the refresh button brings them back; a lot
// typed while the server is away keeps the registry on its component.
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "app/program.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "netproxy/tcp_proxy.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "running_program.h"
#include "support/database.h"
#include "support/installation.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"

using testsupport::IniLine;
using testsupport::Installation;

namespace {

const std::string kUnreachable = platform::Latin1("Não foi possível comunicar com o servidor");

// The installation, built before the program that runs over it.
struct LocalInstallation {
    Installation inst{IniLine("IP DO SERVIDOR CENTRAL.........................:", "")};
};

// The registry of a server database: two components with a CH lot each,
// and the user the program logs in with.
void FillServerRegistry(testsupport::ServerDatabase& server) {
    fb::Attachment att = server.attach();
    att.execute("insert into UNIDADES (UNIDADE) values ('gts')", {});
    att.execute("insert into COTDOLAR (COTDOLAR) values (5.25)", {});
    for (const auto& [code, name] : {std::pair{"000001", "Arnica montana"}, {"000002", "Belladonna"}}) {
        att.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, 'HOM', 'gts')",
                    {std::string(code), std::string(name)});
        att.execute("insert into HCH (CODIGO, DINAMIZACAO, LOTE) values (?, 6, ?)",
                    {std::string(code), std::string("lot of ") + name});
    }
    apptest::StoreMaria(att);
    att.detach();
}

// The program over a local installation whose registry connection goes
// through the proxy to a server database, identified as MARIA.
struct ProgramOnServer : LocalInstallation, apptest::IdentifiedProgram {
    ProgramOnServer(testsupport::ServerDatabase& server, netproxy::TcpProxy& proxy)
        : IdentifiedProgram(inst, [&](app::Program& created) {
              // What the other data module reads from the installation's own database.
              inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
              created.dm->sqlcon1.params().database = proxy.through(server.location());
          }) {}

    void press(widgets::DBNavigator::Button which) {
        QTest::mouseClick(program.form.DBNavigator1->button(which), Qt::LeftButton);
    }
    // The edit button, then text typed at the end of the description.
    void appendToDescription(const char* text) {
        QTest::mouseClick(program.form.DBEdit1, Qt::LeftButton);
        press(widgets::DBNavigator::Edit);
        QTRY_VERIFY(program.form.DBEdit1->hasFocus());
        QVERIFY(!program.form.DBEdit1->isReadOnly());
        QTest::keyClick(program.form.DBEdit1, Qt::Key_End);
        QTest::keyClicks(program.form.DBEdit1, text);
    }
    std::string shownDescription() const { return program.dm->Componentes.fieldByName("COMPONENTE").asString(); }
};

// Every message shown so far, for a failure's text.
std::string Told(const platform::MessageRecorder& messages) {
    std::string all;
    for (const std::string& text : messages.texts()) all += text + "\n";
    return all;
}

// Next, pressed while the network is pulled: refused with the one
// unreachable message, the registry still on Arnica with its lots.
void MoveRefusedWhileCut(ProgramOnServer& s) {
    s.press(widgets::DBNavigator::Next);
    QCOMPARE(s.messages.shown.size(), size_t{1});
    QVERIFY2(s.messages.shown.front().text.rfind(kUnreachable, 0) == 0, Told(s.messages).c_str());
    QCOMPARE(s.shownDescription(), std::string("Arnica montana"));
}

// The same move once the network is back: it stores what was kept and
// goes on to Belladonna without a word.
void MoveOnceTheNetworkIsBack(ProgramOnServer& s, netproxy::TcpProxy& proxy) {
    proxy.restore();
    s.messages.clear();
    s.press(widgets::DBNavigator::Next);
    QVERIFY2(s.messages.shown.empty(), Told(s.messages).c_str());
    QCOMPARE(s.shownDescription(), std::string("Belladonna"));
}

// The first column of the first row a select returns on the server, as
// text ("<none>" without a row).
std::string ServerText(testsupport::ServerDatabase& server, const std::string& sql,
                       const std::vector<fb::Value>& params = {}) {
    fb::Attachment att = server.attach();
    fb::Transaction tx(att);
    fb::Statement st(tx, sql);
    st.bindAll(params);
    st.open();
    std::string text = st.fetch() ? std::string(st.text(0)) : "<none>";
    st.closeCursor();
    tx.commit();
    return text;
}

std::string DescriptionOnServer(testsupport::ServerDatabase& server, const char* code) {
    return ServerText(server, "select COMPONENTE from COMPONEN where CODIGO = ?", {std::string(code)});
}

}  // namespace

class NetworkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changePostedWhileTheNetworkIsPulledIsStoredOnceItIsBack();
    void browsingGoesOnOnceTheNetworkIsBack();
    void lotTypedWhileTheNetworkIsPulledKeepsTheRegistryOnItsComponent();
    void newLotTypedWhileTheNetworkIsPulledStaysInItsGridMarkedNotStored();

private:
    // Each test: a fresh server database, the proxy to it and the program.
    std::unique_ptr<testsupport::ServerDatabase> server_;
    std::unique_ptr<netproxy::TcpProxy> proxy_;
    std::unique_ptr<ProgramOnServer> program_;
};

void NetworkWindowTest::init() {
    std::string reason;
    server_ = testsupport::ServerDatabase::createOrSkipReason(reason, {"schema.sql"});
    if (!server_) QSKIP(reason.c_str());
    FillServerRegistry(*server_);
    proxy_ = std::make_unique<netproxy::TcpProxy>();
    program_ = std::make_unique<ProgramOnServer>(*server_, *proxy_);
}

void NetworkWindowTest::cleanup() {
    program_.reset();
    proxy_.reset();
    server_.reset();
}

void NetworkWindowTest::changePostedWhileTheNetworkIsPulledIsStoredOnceItIsBack() {
    ProgramOnServer& s = *program_;
    netproxy::TcpProxy& proxy = *proxy_;
    QVERIFY(s.messages.shown.empty());
    data::RecordSet& components = s.program.dm->Componentes;
    QCOMPARE(s.shownDescription(), std::string("Arnica montana"));

    s.appendToDescription(" d");
    proxy.cut();
    s.press(widgets::DBNavigator::Post);
    // One clear message; the change stays shown and pending.
    QCOMPARE(s.messages.shown.size(), size_t{1});
    QVERIFY2(s.messages.shown.front().text.rfind(kUnreachable, 0) == 0, s.messages.shown.front().text.c_str());
    QCOMPARE(components.state(), data::DataSetState::Browse);
    QCOMPARE(components.changeCount(), 1);
    QCOMPARE(s.shownDescription(), std::string("Arnica montana d"));
    proxy.restore();
    QCOMPARE(DescriptionOnServer(*server_, "000001"), std::string("Arnica montana"));

    // The network is back: the next post sends both changes, each once.
    s.messages.clear();
    s.appendToDescription("6");
    s.press(widgets::DBNavigator::Post);
    QVERIFY2(s.messages.shown.empty(), Told(s.messages).c_str());
    QCOMPARE(components.changeCount(), 0);
    QCOMPARE(DescriptionOnServer(*server_, "000001"), std::string("Arnica montana d6"));
    QCOMPARE(s.shownDescription(), std::string("Arnica montana d6"));

    // Closing has nothing left to tell.
    s.program.form.close();
    QVERIFY(s.messages.shown.empty());
}

void NetworkWindowTest::browsingGoesOnOnceTheNetworkIsBack() {
    ProgramOnServer& s = *program_;
    netproxy::TcpProxy& proxy = *proxy_;
    QCOMPARE(s.shownDescription(), std::string("Arnica montana"));
    proxy.cut();
    s.press(widgets::DBNavigator::Next);
    // The move is told once; the lots and synonyms of the component left
    // behind are not shown under the one now current.
    QCOMPARE(s.messages.shown.size(), size_t{1});
    QVERIFY2(s.messages.shown.front().text.rfind(kUnreachable, 0) == 0, Told(s.messages).c_str());
    QCOMPARE(s.shownDescription(), std::string("Belladonna"));
    QVERIFY(!s.program.dm->Sinonimos.active());
    for (data::RecordSet* lots : s.program.dm->potencyLots.inOrder(data::kLotMoveOrder)) QVERIFY(!lots->active());
    QCOMPARE(s.program.form.PotencyGrid(data::Scale::CH)->model()->rowCount(), 0);

    // Back on the network, the refresh button brings the component's lots
    // back, and moving goes on without a restart.
    proxy.restore();
    s.messages.clear();
    s.press(widgets::DBNavigator::Refresh);
    QVERIFY2(s.messages.shown.empty(), Told(s.messages).c_str());
    QCOMPARE(s.shownDescription(), std::string("Belladonna"));
    QCOMPARE(s.program.dm->CDS_HCH.fieldByName("LOTE").asString(), std::string("lot of Belladonna"));
    QCOMPARE(s.program.form.PotencyGrid(data::Scale::CH)->model()->rowCount(), 1);
    s.press(widgets::DBNavigator::First);
    QVERIFY2(s.messages.shown.empty(), Told(s.messages).c_str());
    QCOMPARE(s.shownDescription(), std::string("Arnica montana"));
    QCOMPARE(s.program.dm->CDS_HCH.fieldByName("LOTE").asString(), std::string("lot of Arnica montana"));
    s.program.form.close();
    QVERIFY(s.messages.shown.empty());
}

void NetworkWindowTest::lotTypedWhileTheNetworkIsPulledKeepsTheRegistryOnItsComponent() {
    ProgramOnServer& s = *program_;
    netproxy::TcpProxy& proxy = *proxy_;
    data::RecordSet& lots = s.program.dm->CDS_HCH;
    widgets::DBGrid* grid = s.program.form.PotencyGrid(data::Scale::CH);
    proxy.cut();
    // A new lot number typed over Arnica's CH 6 lot.
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    grid->setSelectedIndex(grid->columnOf("LOTE"));
    auto typingTarget = [grid]() -> QWidget* { return grid->cellEditor() ? grid->cellEditor() : grid; };
    for (const char* c = "HX"; *c; ++c) QTest::keyClicks(typingTarget(), QString(QLatin1Char(*c)));
    QTest::keyClick(typingTarget(), Qt::Key_Return);
    QCOMPARE(lots.fieldByName("LOTE").asString(), std::string("HX"));

    // Moving on would drop the lot: the registry stays, the lot kept.
    MoveRefusedWhileCut(s);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(lots.fieldByName("LOTE").asString(), std::string("HX"));

    // Back on the network, the same move stores the lot and goes on.
    MoveOnceTheNetworkIsBack(s, proxy);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ServerText(*server_, "select LOTE from HCH where CODIGO = '000001'"), std::string("HX"));
    s.program.form.close();
    QVERIFY(s.messages.shown.empty());
}

// A new lot typed during a cut stays in its grid through the refused move,
// its row marked as not stored yet, and is stored once the network is back.
void NetworkWindowTest::newLotTypedWhileTheNetworkIsPulledStaysInItsGridMarkedNotStored() {
    ProgramOnServer& s = *program_;
    netproxy::TcpProxy& proxy = *proxy_;
    data::RecordSet& lots = s.program.dm->CDS_HCH;
    widgets::DBGrid* grid = s.program.form.PotencyGrid(data::Scale::CH);
    proxy.cut();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton);
    QTRY_VERIFY(grid->hasFocus());
    apptest::KeyAtFocus(Qt::Key_Insert);
    apptest::TypeAtFocus("30");
    QTest::mouseClick(s.program.form.DBEdit4, Qt::LeftButton);  // leaving the grid posts the lot
    QTRY_COMPARE(lots.state(), data::DataSetState::Browse);
    QCOMPARE(lots.recordCount(), 2);

    MoveRefusedWhileCut(s);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(lots.recordCount(), 2);
    QVERIFY(lots.locate("DINAMIZACAO", "30"));
    const int row = lots.recNo() - 1;
    QAbstractItemModel* model = grid->model();
    QCOMPARE(model->headerData(row, Qt::Vertical, Qt::ToolTipRole).toString(),
             QString::fromUtf8("Ainda não gravado no servidor"));
    QVERIFY(model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString().endsWith(QLatin1Char('!')));

    MoveOnceTheNetworkIsBack(s, proxy);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ServerText(*server_,
                        "select cast(count(*) as varchar(9)) from HCH where CODIGO = '000001' and DINAMIZACAO = 30"),
             std::string("1"));
}

QTEST_MAIN(NetworkWindowTest)
#include "network_qtest.moc"
