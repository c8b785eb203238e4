// What the proxy counts and how it delays, on a small answering server of
// the test's own on 127.0.0.1: a client sends frames through the proxy and
// the server answers the ones that ask for an answer, with as many bytes as
// they ask for.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "netproxy/tcp_proxy.h"

namespace {

using namespace std::chrono_literals;
using netproxy::Loopback;
using netproxy::TcpProxy;
using netproxy::Traffic;

// Writes until every byte is out, since send may take only part. MSG_NOSIGNAL turns a closed peer
// into a failed send instead of SIGPIPE. Returns false on an error or on a send of nothing.
bool SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

// Reads exactly size bytes, looping over short reads. Returns false if the peer closes (recv gives
// 0) or fails first, leaving into partly filled.
bool ReceiveExactly(int fd, size_t size, std::string& into) {
    into.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::recv(fd, into.data() + done, size - done, 0);
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// A frame: 'Q' (asks for `replySize` bytes back) or 'N' (asks for
// nothing), then the payload's size and the reply's size (4 bytes each,
// network order), then the payload.
constexpr size_t kHeader = 9;

std::string Frame(char kind, size_t payload, uint32_t replySize) {
    std::string frame(kHeader, '\0');
    frame[0] = kind;
    // Both sizes go in as one 8-byte copy after the kind byte, in network order; memcpy avoids an
    // unaligned store at offset 1.
    const uint32_t sizes[2] = {htonl(static_cast<uint32_t>(payload)), htonl(replySize)};
    std::memcpy(frame.data() + 1, sizes, sizeof sizes);
    return frame + std::string(payload, 'p');
}

// Serves one connection at a time on a free port of 127.0.0.1.
class AnsweringServer {
public:
    AnsweringServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        sockaddr_in address = Loopback(0);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0)
            throw std::runtime_error("the answering server cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread starts last, once listener_ and port_ are set, because run reads them.
        thread_ = std::thread([this] { run(); });
    }
    ~AnsweringServer() {
        // run polls with a 50 ms timeout, so it sees stopping_ between connections. Shutting down
        // the open connection under the lock ends any recv that serve is blocked in.
        stopping_ = true;
        {
            std::lock_guard lock(mutex_);
            if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
        }
        // The listener is closed only after the thread has stopped using it.
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    size_t received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Waits (bounded) until the server has received `bytes` bytes in all.
    bool waitForReceived(size_t bytes) {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wakeups; the call returns false if 60 s pass
        // without reaching bytes.
        return changed_.wait_for(lock, 60s, [&] { return received_ >= bytes; });
    }

private:
    void run() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            {
                std::lock_guard lock(mutex_);
                // Published under the lock so the destructor can shut it down. It is reset and
                // closed under the same lock, so the destructor never shuts down a closed
                // descriptor.
                connection_ = fd;
            }
            serve(fd);
            std::lock_guard lock(mutex_);
            connection_ = -1;
            ::close(fd);
        }
    }

    void serve(int fd) {
        std::string header, payload;
        while (ReceiveExactly(fd, kHeader, header)) {
            uint32_t sizes[2];
            std::memcpy(sizes, header.data() + 1, sizeof sizes);
            if (!ReceiveExactly(fd, ntohl(sizes[0]), payload)) return;
            {
                std::lock_guard lock(mutex_);
                // The frame is counted and waiters are woken before any reply is sent, so
                // waitForReceived never depends on the reply.
                received_ += kHeader + payload.size();
            }
            changed_.notify_all();
            // Only 'Q' frames are answered, with replySize bytes of 'r'; a failed send ends the
            // connection.
            if (header[0] == 'Q' && !SendAll(fd, std::string(ntohl(sizes[1]), 'r'))) return;
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int connection_ = -1;
    size_t received_ = 0;
    std::thread thread_;
};

// A client connection through the proxy.
class Client {
public:
    explicit Client(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address = Loopback(port);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the proxy");
    }
    ~Client() { ::close(fd_); }

    // Sends a frame in `pieces` writes; for 'Q' waits for the whole answer.
    bool exchange(char kind, size_t payload, uint32_t replySize, int pieces = 1) {
        const std::string frame = Frame(kind, payload, replySize);
        // Ceiling division: a 'Q' frame with 3000 bytes of payload is 3009 bytes, so 5 pieces give
        // a step of 602 and the last write carries 601.
        const size_t step = (frame.size() + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces);
        for (size_t at = 0; at < frame.size(); at += step)
            if (!SendAll(fd_, frame.substr(at, step))) return false;
        std::string reply;
        // An 'N' frame expects nothing back, so for it success needs only the writes.
        return kind != 'Q' || ReceiveExactly(fd_, replySize, reply);
    }

private:
    int fd_;
};

// One frame a client sends.
struct Message {
    char kind;
    size_t payload;
    uint32_t replySize;
    int pieces;
};

struct CountCase {
    const char* name;
    std::vector<Message> messages;
    // How many request-and-reply turns the proxy should report for the whole conversation.
    uint64_t turns;
};

TEST(TcpProxyCounts, BytesEachWayAndOneTurnPerRequestAndItsReply) {
    const std::vector<CountCase> cases = {
        {"one request, one reply", {{'Q', 10, 100, 1}}, 1},
        {"three requests, three turns", {{'Q', 1, 1, 1}, {'Q', 200, 20, 1}, {'Q', 5, 5000, 1}}, 3},
        {"a request sent in pieces is one turn", {{'Q', 3000, 10, 5}}, 1},
        {"a message with no answer joins the request after it",
         {{'N', 40, 0, 1}, {'N', 4, 0, 2}, {'Q', 1, 64, 1}},
         1},
        {"a message with no answer after a reply begins a turn", {{'Q', 1, 8, 1}, {'N', 12, 0, 1}}, 2},
        {"a reply larger than the proxy holds at once is one turn", {{'Q', 16, 3u << 20, 1}}, 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringServer server;
        TcpProxy proxy(server.port());
        Client client(proxy.port());
        // Taken before any frame, so since() isolates the traffic of this case.
        const Traffic before = proxy.traffic();
        uint64_t toServer = 0, toClient = 0;
        for (const Message& m : c.messages) {
            ASSERT_TRUE(client.exchange(m.kind, m.payload, m.replySize, m.pieces));
            // Every frame counts its header and payload towards the server; only 'Q' frames bring
            // bytes back.
            toServer += kHeader + m.payload;
            if (m.kind == 'Q') toClient += m.replySize;
        }
        // The proxy counts what it reads before it hands it on: once the
        // server has it all, so has the count.
        ASSERT_TRUE(server.waitForReceived(toServer));
        const Traffic t = proxy.traffic().since(before);
        EXPECT_EQ(t.toServer, toServer);
        EXPECT_EQ(t.toClient, toClient);
        EXPECT_EQ(t.bytes(), toServer + toClient);
        EXPECT_EQ(t.turns, c.turns);
        // Nothing is left waiting in the proxy once everything was delivered.
        EXPECT_EQ(proxy.held(), 0u);
    }
}

TEST(TcpProxyCounts, TurnsOfSeveralConnectionsAddUpAndAConnectionAloneIsNoTurn) {
    AnsweringServer server;
    TcpProxy proxy(server.port());
    {
        Client first(proxy.port());
        ASSERT_TRUE(first.exchange('Q', 2, 2));
    }
    Client second(proxy.port());
    // This client connects but never sends, so it adds to accepted() and nothing to turns.
    Client idle(proxy.port());
    ASSERT_TRUE(second.exchange('Q', 3, 3));
    ASSERT_TRUE(second.exchange('Q', 4, 4));
    const Traffic t = proxy.traffic();
    EXPECT_EQ(t.turns, 3u);
    // Payloads of 2 + 3 + 4 = 9 bytes come on top of three headers; the replies also total 9
    // bytes.
    EXPECT_EQ(t.toServer, 3 * kHeader + 9);
    EXPECT_EQ(t.toClient, 9u);
    EXPECT_EQ(proxy.accepted(), 3);
}

// Waits (bounded) until the proxy holds `bytes` bytes it has not handed on.
bool HoldsEventually(const TcpProxy& proxy, uint64_t bytes) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Polls every millisecond until the held count is exactly bytes, giving up after 60 s.
    while (proxy.held() != bytes) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TcpProxyDelay, BytesAreHeldForTheDelayAndAShorterDelayLaterDoesNotLetOthersOvertakeThem) {
    AnsweringServer server;
    // With an hour's delay nothing is handed on during the test, so whatever was read stays held.
    TcpProxy proxy(server.port(), std::chrono::hours(1));
    Client client(proxy.port());
    ASSERT_TRUE(client.exchange('N', 20, 0));
    ASSERT_TRUE(HoldsEventually(proxy, kHeader + 20));
    EXPECT_EQ(proxy.traffic().toServer, kHeader + 20) << "counted when read, not when handed on";

    proxy.setDelay(0us);
    ASSERT_TRUE(client.exchange('N', 5, 0));
    // Held grows to both frames, 2 * 9 + 25 = 43 bytes, while the server still has nothing: the
    // zero delay does not let the second frame pass the first.
    ASSERT_TRUE(HoldsEventually(proxy, 2 * kHeader + 25));
    EXPECT_EQ(server.received(), 0u) << "the second frame waits behind the first";
}

TEST(TcpProxyDelay, ARequestAndItsReplyEachWaitAtLeastTheDelay) {
    AnsweringServer server;
    constexpr auto kDelay = 20ms;
    TcpProxy proxy(server.port(), kDelay);
    Client client(proxy.port());
    for (int i = 0; i < 3; ++i) {
        // Only a lower bound: a loaded machine makes the turn longer, never shorter.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(client.exchange('Q', 10, 10));
        // The request waits the delay on its way to the server and the reply waits it again on the
        // way back, so one turn takes at least 40 ms.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * kDelay);
    }
    EXPECT_EQ(proxy.traffic().turns, 3u);
}

}  // namespace
