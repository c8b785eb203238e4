#pragma once
// A TCP proxy between the data layer and the Firebird server on 127.0.0.1,
// for tests of a network that fails: it listens on a free port of
// 127.0.0.1 and forwards every connection to the target port, until a test
// cuts it (every connection closed, new ones refused), stalls it (new
// connections accepted, nothing forwarded either way) or restores it.
// Plain POSIX sockets and one thread of its own.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class TcpProxy {
public:
    // Starts forwarding 127.0.0.1:port() to 127.0.0.1:targetPort.
    explicit TcpProxy(int targetPort = 3050);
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

    // Connections accepted so far (each attach through the proxy is one).
    int accepted() const;

private:
    enum class Mode { Forward, Stall, Cut };
    void setMode(Mode mode);
    void run();

    int targetPort_;
    int port_ = 0;
    int wake_[2] = {-1, -1};  // self-pipe: tells the thread a command waits
    int listener_ = -1;       // the proxy thread's own; closed while cut

    mutable std::mutex mutex_;
    std::condition_variable acted_;
    Mode wanted_ = Mode::Forward;
    uint64_t requested_ = 0, done_ = 0;  // command generations
    size_t cutAfter_ = 0;                // 0: no cut of its own
    bool stopping_ = false;
    int accepted_ = 0;
    std::thread thread_;
};

}  // namespace testsupport
