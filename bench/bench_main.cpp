// cadhomeo-bench: what the component record set costs against the floor, a
// plain fetch loop over the same select that copies every value out and
// keeps nothing; then, with two synonyms and four potency lots added per
// component, what a move to the next component (scroll rules included) and
// the name search cost against their floor, one primary-key select. Through
// the server, last, what each operation sends over the network: bytes and
// round trips, through a proxy in front of the server, and with --rtt the
// wall time when the proxy delays each direction by MS milliseconds.
//
//   cadhomeo-bench --rows N [--server] [--rtt MS] [--json] [--repeat R] [--moves M]
//
// Each record-set figure is the best of R runs (default 3): the machine is
// shared, and the best run is the one least disturbed by others. The lookup
// figures are medians over M moves (default 250) and M/4 searches, each the
// best median of R runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_database.h"
#include "lookup_bench.h"
#include "traffic_bench.h"
#include "data/fields.h"
#include "data/recordset/connection.h"
#include "data/recordset/recordset.h"
#include "data/tdm.h"

namespace {

struct Options {
    int rows = 1000;
    bool server = false;
    bool json = false;
    int repeat = 3;
    int moves = 250;
    bool rtt = false;      // --rtt given: the traffic's wall times are reported
    double rttMs = 0;      // the delay the proxy adds in each direction
};

// Samples of the traffic figures of move, search and point select: the
// counts hardly vary from one to the next, and with a delay each sample
// costs its round trips in full.
constexpr int kTrafficSamples = 25;

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rows" && i + 1 < argc) {
            options.rows = std::atoi(argv[++i]);
        } else if (arg == "--repeat" && i + 1 < argc) {
            options.repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--moves" && i + 1 < argc) {
            options.moves = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--rtt" && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            options.rttMs = std::strtod(text, &end);
            if (end == text || *end != '\0' || !(options.rttMs >= 0) || options.rttMs > 10'000) return false;
            options.rtt = true;
            options.server = true;
        } else if (arg == "--server") {
            options.server = true;
        } else if (arg == "--json") {
            options.json = true;
        } else {
            return false;
        }
    }
    return options.rows > 0;
}

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Keeps the copies of the floor loop from being optimised away.
volatile uint64_t g_sink = 0;

struct FloorResult {
    double ms = 0;
    size_t payloadBytes = 0;  // text lengths, storage sizes of other values, nothing for nulls
    size_t rows = 0;
};

FloorResult FetchFloor(fb::Attachment& attachment) {
    const auto start = Clock::now();
    FloorResult result;
    fb::Transaction tx(attachment);
    fb::Statement st(tx, data::kComponentesSelect);
    const std::vector<fb::Column> columns = st.columns();
    st.open();
    std::string text;
    uint64_t sink = 0;
    while (st.fetch()) {
        ++result.rows;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (st.isNull(c)) continue;
            switch (columns[c].type) {
                case fb::ColumnType::Text:
                    text.assign(st.text(c));
                    sink += text.size();
                    result.payloadBytes += text.size();
                    continue;
                case fb::ColumnType::SmallInt:
                case fb::ColumnType::Integer:
                case fb::ColumnType::BigInt: sink += static_cast<uint64_t>(st.integer(c)); break;
                case fb::ColumnType::Decimal: sink += static_cast<uint64_t>(st.decimal(c).units); break;
                case fb::ColumnType::Double: sink += static_cast<uint64_t>(st.real(c)); break;
                case fb::ColumnType::Date: sink += static_cast<uint64_t>(st.date(c).days); break;
                case fb::ColumnType::Timestamp: sink += st.timestamp(c).time; break;
                case fb::ColumnType::Blob: sink += st.blob(c).low; break;
                default: break;
            }
            result.payloadBytes += columns[c].length;
        }
    }
    tx.commit();
    g_sink = g_sink + sink;
    result.ms = MillisecondsSince(start);
    return result;
}

struct Figures {
    double floorMs = 1e300, openMs = 1e300, refreshMs = 1e300, editCycleMs = 1e300;
    size_t payloadBytes = 0, cacheBytes = 0, recordCount = 0;
};

Figures Measure(const std::string& location, int repeat) {
    data::ConnectionParams params;
    params.database = location;
    data::Connection connection("sqlcon1", params, true);
    data::SqlPart sql{"SQLDS_Componen", &connection, data::kComponentesSelect};
    data::Provider provider{"DSP_Componen", data::UpdateMode::KeyOnly};
    data::RecordSet componentes("Componentes", sql, provider, data::fields::Componen());
    connection.open();

    Figures figures;
    FetchFloor(connection.attachment());  // warm the page cache once
    for (int run = 0; run < repeat; ++run) {
        const FloorResult floor = FetchFloor(connection.attachment());
        figures.floorMs = std::min(figures.floorMs, floor.ms);
        figures.payloadBytes = floor.payloadBytes;

        componentes.close();
        auto start = Clock::now();
        componentes.open();
        figures.openMs = std::min(figures.openMs, MillisecondsSince(start));
        figures.cacheBytes = componentes.cacheBytes();
        figures.recordCount = static_cast<size_t>(componentes.recordCount());

        start = Clock::now();
        componentes.refresh();
        figures.refreshMs = std::min(figures.refreshMs, MillisecondsSince(start));

        componentes.moveTo(componentes.recordCount() / 2);
        start = Clock::now();
        componentes.edit();
        componentes.fieldByName("CUSTOUNITR").setAsString(std::to_string(run + 1) + ".12345678");
        componentes.post();
        const int failed = componentes.applyUpdates(-1);
        componentes.refresh();
        figures.editCycleMs = std::min(figures.editCycleMs, MillisecondsSince(start));
        if (failed != 0) std::fprintf(stderr, "warning: the edit was refused by the server\n");
    }
    componentes.close();
    connection.close();
    return figures;
}

// The traffic's operations in the order they are reported, with their JSON names.
struct NamedTraffic {
    const char* name;
    const char* label;
    const bench::OperationTraffic& figures;
};

std::vector<NamedTraffic> Operations(const bench::TrafficFigures& t) {
    return {{"open", "open", t.open},
            {"refresh", "refresh", t.refresh},
            {"save", "edit-post-apply-refresh", t.save},
            {"move", "move to next", t.move},
            {"search", "name search", t.search},
            {"point_select", "point select", t.pointSelect}};
}

// Continues the JSON object: *_bytes and *_round_trips of each operation,
// and with --rtt its wall time *_wall_ms (the record-set and lookup figures
// above are measured without the proxy and keep their names).
void PrintTrafficJson(const bench::TrafficFigures& t, const Options& options) {
    std::printf(", \"traffic_samples\": %d", t.samples);
    if (options.rtt) std::printf(", \"rtt_ms\": %.3f", options.rttMs);
    for (const NamedTraffic& op : Operations(t)) {
        std::printf(", \"%s_bytes\": %.1f, \"%s_round_trips\": %.1f", op.name, op.figures.bytes, op.name,
                    op.figures.roundTrips);
        if (options.rtt) std::printf(", \"%s_wall_ms\": %.3f", op.name, op.figures.ms);
    }
}

void PrintTrafficText(const bench::TrafficFigures& t, const Options& options) {
    if (options.rtt) {
        std::printf("Through a proxy adding %.1f ms each way (means over %d moves, searches and point selects;\n"
                    "wall time: their median)\n",
                    options.rttMs, t.samples);
    } else {
        std::printf("Through a proxy (means over %d moves, searches and point selects)\n", t.samples);
    }
    for (const NamedTraffic& op : Operations(t)) {
        std::printf("  %-23s %12.1f bytes %8.1f round trips", op.label, op.figures.bytes, op.figures.roundTrips);
        if (options.rtt) std::printf(" %10.2f ms", op.figures.ms);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: cadhomeo-bench --rows N [--server] [--rtt MS] [--json] [--repeat R] [--moves M]\n");
        return 2;
    }
    try {
        bench::BenchDatabase database(options.server);
        {
            fb::Attachment attachment = database.attach();
            bench::CreateComponentTable(attachment);
            bench::FillComponents(attachment, options.rows);
            attachment.detach();
        }
        const Figures f = Measure(database.location(), options.repeat);
        {
            fb::Attachment attachment = database.attach();
            bench::FillSynonymsAndLots(attachment, options.rows);
            attachment.detach();
        }
        bench::LookupFigures l = bench::MeasureLookups(database.location(), options.moves);
        for (int run = 1; run < options.repeat; ++run) {
            const bench::LookupFigures again = bench::MeasureLookups(database.location(), options.moves);
            l.pointSelectMs = std::min(l.pointSelectMs, again.pointSelectMs);
            l.moveMs = std::min(l.moveMs, again.moveMs);
            l.searchMs = std::min(l.searchMs, again.searchMs);
        }
        bench::TrafficFigures t;
        if (options.server) {
            const auto delay = std::chrono::microseconds(static_cast<int64_t>(options.rttMs * 1000 + 0.5));
            t = bench::MeasureTraffic(database.location(), delay, kTrafficSamples);
        }
        const double moveRatio = l.moveMs / (5 * l.pointSelectMs);
        const double searchRatio = l.searchMs / (2 * l.pointSelectMs);
        const char* mode = options.server ? "server" : "embedded";
        const double openRatio = f.openMs / f.floorMs;
        const double refreshRatio = f.refreshMs / f.floorMs;
        const double editRatio = f.editCycleMs / f.floorMs;
        const double cacheRatio = static_cast<double>(f.cacheBytes) / static_cast<double>(f.payloadBytes);
        const double perRow = static_cast<double>(f.cacheBytes) / static_cast<double>(std::max<size_t>(f.recordCount, 1));
        if (options.json) {
            std::printf(
                "{\"rows\": %d, \"mode\": \"%s\", \"repeat\": %d, \"floor_open_ms\": %.3f, \"open_ms\": %.3f, "
                "\"open_ratio\": %.3f, \"refresh_ms\": %.3f, \"refresh_ratio\": %.3f, \"payload_bytes\": %zu, "
                "\"cache_bytes\": %zu, \"cache_bytes_per_row\": %.1f, \"cache_bytes_ratio\": %.3f, "
                "\"edit_cycle_ms\": %.3f, \"edit_cycle_ratio\": %.3f, \"point_select_ms\": %.3f, \"move_ms\": %.3f, "
                "\"move_ratio\": %.3f, \"search_ms\": %.3f, \"search_ratio\": %.3f, \"moves\": %d, "
                "\"searches\": %d",
                options.rows, mode, options.repeat, f.floorMs, f.openMs, openRatio, f.refreshMs, refreshRatio,
                f.payloadBytes, f.cacheBytes, perRow, cacheRatio, f.editCycleMs, editRatio, l.pointSelectMs,
                l.moveMs, moveRatio, l.searchMs, searchRatio, l.moves, l.searches);
            if (options.server) PrintTrafficJson(t, options);
            std::printf("}\n");
        } else {
            std::printf("Componentes, %d rows, %s, best of %d\n", options.rows, mode, options.repeat);
            std::printf("  floor fetch            %10.2f ms\n", f.floorMs);
            std::printf("  open                   %10.2f ms   %.2fx floor\n", f.openMs, openRatio);
            std::printf("  refresh                %10.2f ms   %.2fx floor\n", f.refreshMs, refreshRatio);
            std::printf("  edit-post-apply-refresh %9.2f ms   %.2fx floor\n", f.editCycleMs, editRatio);
            std::printf("  cache                  %10zu bytes (%.0f per row), %.2fx the %zu bytes fetched\n",
                        f.cacheBytes, perRow, cacheRatio, f.payloadBytes);
            std::printf("With 2 synonyms and 4 lots per component, best of %d medians\n", options.repeat);
            std::printf("  point select (floor)   %10.3f ms\n", l.pointSelectMs);
            std::printf("  move to next           %10.3f ms   %.2fx 5 point selects (%d moves)\n", l.moveMs,
                        moveRatio, l.moves);
            std::printf("  name search            %10.3f ms   %.2fx 2 point selects (%d searches)\n", l.searchMs,
                        searchRatio, l.searches);
            if (options.server) PrintTrafficText(t, options);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadhomeo-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
