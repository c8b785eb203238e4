#pragma once
// A TCP proxy between the data layer and the Firebird server on 127.0.0.1.
// It listens on a free port of 127.0.0.1 and forwards every connection to
// the target port. The tests of a network that fails cut it (every
// connection closed, new ones refused), stall it (new connections accepted,
// nothing forwarded either way) and restore it; the benchmark lets it add a
// delay to each direction, the way a LAN or a VPN to a branch does, and
// reads what it counted: the bytes each way and the request/reply turns.
// Plain POSIX sockets and one thread of its own.
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace netproxy {

// The address of a TCP port on 127.0.0.1.
sockaddr_in Loopback(int port);

// What went through the proxy, all its connections together.
//
// A turn is one request and its reply: on each connection, a turn begins
// when bytes arrive from the client and the bytes that arrived last on that
// connection came from the server, or none arrived yet. Bytes the client
// sends in several pieces, or in several messages with no answer between
// them (a message the client only queues, then the request it waits on),
// are one turn: the client waits for the network once. Each turn costs at
// least one round trip of the network; the count does not depend on how
// fast the machine is.
struct Traffic {
    uint64_t toServer = 0;  // bytes the clients sent
    uint64_t toClient = 0;  // bytes the server sent
    uint64_t turns = 0;
    uint64_t bytes() const { return toServer + toClient; }
    // What went through between `earlier` and this.
    Traffic since(const Traffic& earlier) const {
        return {toServer - earlier.toServer, toClient - earlier.toClient, turns - earlier.turns};
    }
};

class TcpProxy {
public:
    // Starts forwarding 127.0.0.1:port() to 127.0.0.1:targetPort, holding
    // what it reads `delay` before it hands it on (in each direction).
    explicit TcpProxy(int targetPort = 3050, std::chrono::microseconds delay = {});
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    int port() const { return port_; }
    // A server location through the proxy: "127.0.0.1/PORT:rest", where
    // `location` is "host:rest" (the host is replaced).
    std::string through(const std::string& location) const;

    // Each returns once the proxy acts on it.
    // Closes every connection and refuses new ones: a pulled network cable.
    void cut();
    // Accepts new connections but forwards nothing, in either direction, on
    // any connection: a server or a network that stopped answering.
    void stall();
    // Forwards again (what the connections still hold goes on) and accepts
    // new connections.
    void restore();
    // Cuts on its own, as cut() does, once `bytes` more bytes have gone from
    // the clients to the server: a network that fails in the middle of a
    // long exchange.
    void cutAfterClientBytes(size_t bytes);
    // The delay, in each direction, of the bytes read from now on; bytes
    // already held keep theirs. Order is kept either way.
    void setDelay(std::chrono::microseconds delay);

    // Connections accepted so far (each attach through the proxy is one).
    int accepted() const;
    // What went through so far, counted as the proxy reads it: everything a
    // client or the server had sent before the call is in it (the proxy
    // reads what is waiting before it answers), unless the proxy is stalled
    // or holds a full megabyte it could not hand on yet.
    Traffic traffic() const;
    // Bytes read and not handed on yet: held for the delay, or waiting for
    // the other side to take them.
    uint64_t held() const;

private:
    enum class Mode { Forward, Stall, Cut };
    void setMode(Mode mode);
    void run();

    int targetPort_;
    int port_ = 0;
    int wake_[2] = {-1, -1};  // self-pipe: tells the thread a command waits
    int listener_ = -1;       // the proxy thread's own; closed while cut

    mutable std::mutex mutex_;
    mutable std::condition_variable acted_;
    Mode wanted_ = Mode::Forward;
    uint64_t requested_ = 0, done_ = 0;  // command generations
    mutable uint64_t readsAsked_ = 0;    // traffic() calls waiting for a read of what waits
    uint64_t readsDone_ = 0;
    size_t cutAfter_ = 0;  // 0: no cut of its own
    std::chrono::microseconds delay_;
    bool stopping_ = false;
    int accepted_ = 0;
    Traffic traffic_;   // published by the thread
    uint64_t held_ = 0;
    std::thread thread_;
};

}  // namespace netproxy
