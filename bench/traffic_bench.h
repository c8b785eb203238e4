#pragma once
// What the registry's operations send over the network: each runs through a
// TCP proxy in front of the server on 127.0.0.1 that counts the bytes each
// way and the request/reply turns, and may add a delay to each direction.
// Only the measured operations go through it; the database is built
// directly.
#include <chrono>
#include <string>

namespace bench {

// One operation's traffic: bytes (both directions) and round trips are
// means over its samples, `ms` the median wall time.
struct OperationTraffic {
    double bytes = 0;
    double roundTrips = 0;
    double ms = 0;
};

struct TrafficFigures {
    OperationTraffic open;         // Componentes opened, every row fetched
    OperationTraffic refresh;      // Componentes read again
    OperationTraffic save;         // one component edited, posted, applied, then the refresh (mean of 10)
    OperationTraffic move;         // TDM's Componentes moved to the next row, scroll rules included
    OperationTraffic search;       // the name search's two statements
    OperationTraffic pointSelect;  // one select of one COMPONEN row by its key
    int samples = 0;               // of move, search and point select
};

// `location` is a server location ("127.0.0.1:path") of a database filled
// by FillComponents and FillSynonymsAndLots. What prepares the measured
// operations (attaching, opening the registry, finding the search terms)
// runs through the proxy without the delay.
TrafficFigures MeasureTraffic(const std::string& location, std::chrono::microseconds delay, int samples);

}  // namespace bench
