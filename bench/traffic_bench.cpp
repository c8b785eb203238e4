#include "traffic_bench.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "data/recordset/connection.h"
#include "data/fields.h"
#include "data/recordset/recordset.h"
#include "data/tdm.h"
#include "lookup_bench.h"
#include "netproxy/tcp_proxy.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSaves = 10;

// The samples of one operation.
class Samples {
public:
    explicit Samples(netproxy::TcpProxy& proxy) : proxy_(proxy) {}

    // Bytes and turns are the counter difference over the call alone; the counters themselves keep
    // growing across calls.
    template <class Operation>
    void measure(Operation&& operation) {
        const netproxy::Traffic before = proxy_.traffic();
        const auto start = Clock::now();
        operation();
        ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const netproxy::Traffic done = proxy_.traffic().since(before);
        bytes_ += static_cast<double>(done.bytes());
        turns_ += static_cast<double>(done.turns);
    }

    // Bytes and round trips are means over the samples, and wall time is their median; with no
    // samples every figure keeps its default.
    OperationTraffic figures() const {
        OperationTraffic f;
        if (ms_.empty()) return f;
        const double n = static_cast<double>(ms_.size());
        f.bytes = bytes_ / n;
        f.roundTrips = turns_ / n;
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        const size_t middle = sorted.size() / 2;
        f.ms = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
        return f;
    }

private:
    netproxy::TcpProxy& proxy_;
    std::vector<double> ms_;
    double bytes_ = 0, turns_ = 0;
};

// A single sample, for operations measured only once.
template <class Operation>
OperationTraffic Once(netproxy::TcpProxy& proxy, Operation&& operation) {
    Samples samples(proxy);
    samples.measure(operation);
    return samples.figures();
}

// Open, refresh and the save cycle of the component record set alone, as
// the record-set figures measure them directly.
void MeasureRecordSet(netproxy::TcpProxy& proxy, const std::string& location, std::chrono::microseconds delay,
                      TrafficFigures& figures) {
    data::ConnectionParams params;
    params.database = proxy.through(location);
    data::Connection connection("sqlcon1", params, true);
    data::SqlPart sql{"SQLDS_Componen", &connection, data::kComponentesSelect};
    data::Provider provider{"DSP_Componen", data::UpdateMode::KeyOnly};
    data::RecordSet componentes("Componentes", sql, provider, data::fields::Componen());
    // The connection is opened without the delay, so connecting is not charged to the open that
    // follows.
    proxy.setDelay({});
    connection.open();

    proxy.setDelay(delay);
    figures.open = Once(proxy, [&] { componentes.open(); });
    figures.refresh = Once(proxy, [&] { componentes.refresh(); });
    proxy.setDelay({});
    // An untimed move to the middle row, made with the delay off.
    componentes.moveTo(componentes.recordCount() / 2);
    proxy.setDelay(delay);
    // Several saves of one component after another, as a pharmacist edits
    // one after the other: the first also prepares the UPDATE on the
    // connection, the others only send new values.
    int failed = 0;
    Samples saves(proxy);
    for (int i = 0; i < kSaves; ++i) {
        proxy.setDelay({});
        // Each save edits a different row, one past the last; the move to it is made without the
        // delay.
        componentes.moveTo(componentes.recordCount() / 2 + i);
        proxy.setDelay(delay);
        saves.measure([&] {
            componentes.edit();
            componentes.fieldByName("CUSTOUNITR").setAsString(std::to_string(7 + i) + ".87654321");
            componentes.post();
            // applyUpdates returns the number of refused changes, summed over every save for the
            // warning below.
            failed += componentes.applyUpdates(-1);
            componentes.refresh();
        });
    }
    figures.save = saves.figures();
    if (failed != 0) std::fprintf(stderr, "warning: the edit was refused by the server\n");
    proxy.setDelay({});
    componentes.close();
    connection.close();
}

// The registry's lookups through its data module.
void MeasureLookupTraffic(netproxy::TcpProxy& proxy, const std::string& location, std::chrono::microseconds delay,
                          int count, TrafficFigures& figures) {
    data::TDM dm;
    dm.sqlcon1.params().database = proxy.through(location);
    data::RecordSet& componentes = dm.Componentes;
    proxy.setDelay({});
    componentes.open();
    const int rows = componentes.recordCount();
    // From the first row, count moves must stay inside the record set: with 10 rows and 25
    // samples, 9 moves go from row 1 to row 10.
    count = std::min(count, rows - 1);  // the moves stay inside the record set
    // Too few rows leaves these figures and samples at their defaults.
    if (count < 1) return;
    std::vector<SearchTerms> terms;
    // The terms are read before measuring, because SearchTermsAt moves the record set and runs its
    // scroll rules.
    for (int i = 0; i < count; ++i) terms.push_back(SearchTermsAt(componentes, SearchRow(i, rows)));
    componentes.first();
    fb::Attachment& attachment = dm.sqlcon1.attachment();
    // Each lookup once before measuring, as the moves have been by first():
    // its statements are prepared once per connection, like the open.
    PointSelect(attachment, Code(1));
    // Warm-up calls made before the delay is on and before any counters are read.
    NameSearch(dm, terms.front());

    proxy.setDelay(delay);
    Samples points(proxy), moves(proxy), searches(proxy);
    for (int i = 0; i < count; ++i) points.measure([&] { PointSelect(attachment, Code(PointSelectRow(i, rows))); });
    for (int i = 0; i < count; ++i) moves.measure([&] { componentes.next(); });
    for (const SearchTerms& t : terms) searches.measure([&] { NameSearch(dm, t); });
    proxy.setDelay({});
    figures.pointSelect = points.figures();
    figures.move = moves.figures();
    figures.search = searches.figures();
    figures.samples = count;
    dm.CompNome.close();
    dm.SinoNome.close();
    componentes.close();
}

}  // namespace

TrafficFigures MeasureTraffic(const std::string& location, std::chrono::microseconds delay, int samples) {
    const size_t colon = location.find(':');
    // The host is the text before the first colon; an embedded path has none, so it gives an empty
    // host and throws.
    const std::string host = colon == std::string::npos ? "" : location.substr(0, colon);
    if (host != "127.0.0.1" && host != "localhost")
        throw std::runtime_error("the traffic is measured through a proxy in front of a server on 127.0.0.1");
    netproxy::TcpProxy proxy(3050);
    TrafficFigures figures;
    MeasureRecordSet(proxy, location, delay, figures);
    MeasureLookupTraffic(proxy, location, delay, samples, figures);
    return figures;
}

}  // namespace bench
