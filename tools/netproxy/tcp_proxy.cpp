#include "netproxy/tcp_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace netproxy {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from one side and not yet taken by the other: reading stops
// beyond this until the other side catches up.
constexpr size_t kMaxPending = 1 << 20;

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Bytes go out as soon as they are due: the proxy must not add a wait of
// its own (Nagle's, for a delayed acknowledgement) to what it measures.
void SendAtOnce(int fd) {
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// A listening socket on 127.0.0.1:port (0: any free port); -1 on failure.
int Listen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = Loopback(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection to 127.0.0.1:port, made non-blocking once connected; -1 when
// nothing listens there.
int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address = Loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    SendAtOnce(fd);
    return fd;
}

// What the proxy thread counts; published to the callers under the lock.
struct Counts {
    Traffic traffic;
    size_t handedToServer = 0;  // bytes written to the server, for cutAfterClientBytes
};

// Bytes read from one side, held until `due` before they go to the other.
struct Chunk {
    Clock::time_point due;
    std::string bytes;
    size_t sent = 0;
};

// One forwarded connection: side 0 is the client, side 1 the server.
// toSide[i] holds what was read from the other side for side i.
struct Link {
    int fd[2] = {-1, -1};
    std::deque<Chunk> toSide[2];
    size_t pending[2] = {0, 0};  // bytes in toSide[i] not yet written
    bool ended[2] = {false, false};  // side i sent its end of data, or failed
    int lastFrom = -1;               // the side bytes last arrived from; -1: none yet
    Counts* counts = nullptr;
    bool dead = false;

    ~Link() {
        CloseFd(fd[0]);
        CloseFd(fd[1]);
    }

    bool wantsRead(int side) const { return !ended[side] && pending[1 - side] < kMaxPending; }
    bool canWrite(int side, Clock::time_point now) const {
        return !toSide[side].empty() && toSide[side].front().due <= now;
    }

    void readFrom(int side, Clock::time_point now, std::chrono::microseconds delay) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::recv(fd[side], buffer, sizeof buffer, 0);
            if (got > 0) {
                count(side, static_cast<size_t>(got));
                hold(1 - side, buffer, static_cast<size_t>(got), now + delay);
                if (pending[1 - side] >= kMaxPending) return;
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (got < 0 && errno == EINTR) continue;
            // End of data or an error: what the other side still has to
            // receive is handed over as it falls due, then both close.
            ended[side] = true;
            return;
        }
    }

    void count(int from, size_t bytes) {
        Traffic& t = counts->traffic;
        if (from == 0) {
            t.toServer += bytes;
            if (lastFrom != 0) ++t.turns;
        } else {
            t.toClient += bytes;
        }
        lastFrom = from;
    }

    void hold(int side, const char* bytes, size_t size, Clock::time_point due) {
        std::deque<Chunk>& queue = toSide[side];
        // A shorter delay set meanwhile must not let bytes overtake others.
        if (!queue.empty() && queue.back().due >= due) {
            queue.back().bytes.append(bytes, size);
        } else {
            queue.push_back({due, std::string(bytes, size), 0});
        }
        pending[side] += size;
    }

    void writeTo(int side, Clock::time_point now) {
        while (canWrite(side, now)) {
            Chunk& chunk = toSide[side].front();
            const ssize_t sent =
                ::send(fd[side], chunk.bytes.data() + chunk.sent, chunk.bytes.size() - chunk.sent, MSG_NOSIGNAL);
            if (sent > 0) {
                chunk.sent += static_cast<size_t>(sent);
                pending[side] -= static_cast<size_t>(sent);
                if (side == 1) counts->handedToServer += static_cast<size_t>(sent);
                if (chunk.sent == chunk.bytes.size()) toSide[side].pop_front();
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            dead = true;
            return;
        }
    }

    // A side that ended closes the link once what it sent has been handed
    // to the other side.
    void closeWhenDrained() {
        for (int side = 0; side < 2; ++side)
            if (ended[side] && (ended[1 - side] || toSide[1 - side].empty())) dead = true;
    }

    // When the next held chunk falls due, if one waits.
    std::optional<Clock::time_point> nextDue() const {
        std::optional<Clock::time_point> next;
        for (int side = 0; side < 2; ++side)
            if (!toSide[side].empty() && (!next || toSide[side].front().due < *next)) next = toSide[side].front().due;
        return next;
    }
};

}  // namespace

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

TcpProxy::TcpProxy(int targetPort, std::chrono::microseconds delay) : targetPort_(targetPort), delay_(delay) {
    const int listener = Listen(0);
    if (listener < 0) throw std::runtime_error("proxy: cannot listen on 127.0.0.1");
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(listener);
        throw std::runtime_error("proxy: no pipe");
    }
    thread_ = std::thread([this, listener] {
        listener_ = listener;
        run();
    });
}

TcpProxy::~TcpProxy() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    thread_.join();
    CloseFd(wake_[0]);
    CloseFd(wake_[1]);
}

std::string TcpProxy::through(const std::string& location) const {
    const size_t colon = location.find(':');
    const std::string rest = colon == std::string::npos ? location : location.substr(colon + 1);
    return "127.0.0.1/" + std::to_string(port_) + ":" + rest;
}

void TcpProxy::cut() { setMode(Mode::Cut); }

void TcpProxy::cutAfterClientBytes(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        cutAfter_ = bytes;
    }
    setMode(Mode::Forward);
}
void TcpProxy::stall() { setMode(Mode::Stall); }
void TcpProxy::restore() { setMode(Mode::Forward); }

void TcpProxy::setDelay(std::chrono::microseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

int TcpProxy::accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

Traffic TcpProxy::traffic() const {
    std::unique_lock lock(mutex_);
    const uint64_t generation = ++readsAsked_;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    acted_.wait(lock, [&] { return readsDone_ >= generation || stopping_; });
    return traffic_;
}

uint64_t TcpProxy::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void TcpProxy::setMode(Mode mode) {
    std::unique_lock lock(mutex_);
    wanted_ = mode;
    const uint64_t generation = ++requested_;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    acted_.wait(lock, [&] { return done_ >= generation; });
}

void TcpProxy::run() {
    std::vector<std::unique_ptr<Link>> links;
    Mode mode = Mode::Forward;
    Counts counts;
    size_t cutAt = 0;  // the count of bytes handed to the server at which the proxy cuts; 0: never
    std::chrono::microseconds delay{};
    uint64_t readsWanted = 0;  // traffic() calls this pass answers
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            delay = delay_;
            readsWanted = readsAsked_;
            if (done_ != requested_) {
                mode = wanted_;
                cutAt = cutAfter_ ? counts.handedToServer + cutAfter_ : 0;
                cutAfter_ = 0;
                if (mode == Mode::Cut) {
                    CloseFd(listener_);
                    links.clear();
                } else if (listener_ < 0) {
                    listener_ = Listen(port_);
                }
                done_ = requested_;
                acted_.notify_all();
            }
        }
        if (cutAt && counts.handedToServer >= cutAt) {
            mode = Mode::Cut;
            cutAt = 0;
            CloseFd(listener_);
            links.clear();
        }

        Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> wakeAt;
        std::vector<pollfd> polled;
        polled.push_back({wake_[0], POLLIN, 0});
        if (listener_ >= 0) polled.push_back({listener_, POLLIN, 0});
        const size_t firstLink = polled.size();
        // A stalled proxy does not even look at its connections: a closed
        // one would wake poll over and over. Nor at a side that ended, for
        // the same reason.
        if (mode == Mode::Forward) {
            for (const auto& link : links) {
                for (int side = 0; side < 2; ++side) {
                    short events = 0;
                    if (link->wantsRead(side)) events |= POLLIN;
                    if (link->canWrite(side, now)) events |= POLLOUT;
                    polled.push_back({link->ended[side] ? -1 : link->fd[side], events, 0});
                }
                const std::optional<Clock::time_point> due = link->nextDue();
                // A chunk already due waits for POLLOUT, not for a timeout.
                if (due && *due > now && (!wakeAt || *due < *wakeAt)) wakeAt = *due;
            }
        }
        // A traffic() call waiting: only what is already there is read.
        timespec timeout{};
        const timespec* timeoutOrNone = nullptr;
        if (readsWanted != readsDone_) {
            timeoutOrNone = &timeout;
        } else if (wakeAt) {
            const auto wait = std::max(Clock::duration::zero(), *wakeAt - now);
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            timeoutOrNone = &timeout;
        }
        if (::ppoll(polled.data(), polled.size(), timeoutOrNone, nullptr) < 0) {
            if (errno == EINTR) continue;
            break;
        }

        if (polled[0].revents) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (listener_ >= 0 && polled[1].revents) {
            for (;;) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (client < 0) break;
                SendAtOnce(client);
                {
                    std::lock_guard lock(mutex_);
                    ++accepted_;
                }
                auto link = std::make_unique<Link>();
                link->fd[0] = client;
                link->counts = &counts;
                link->fd[1] = ConnectTo(targetPort_);
                if (link->fd[1] >= 0) links.push_back(std::move(link));
            }
        }
        if (mode == Mode::Forward) {
            now = Clock::now();
            for (size_t i = 0; i < links.size() && firstLink + 2 * i + 1 < polled.size(); ++i) {
                Link& link = *links[i];
                for (int side = 0; side < 2 && !link.dead; ++side) {
                    const short revents = polled[firstLink + 2 * i + static_cast<size_t>(side)].revents;
                    if (revents & (POLLIN | POLLHUP | POLLERR)) link.readFrom(side, now, delay);
                }
                // What is due goes out at once when the other side takes it.
                for (int side = 0; side < 2 && !link.dead; ++side) link.writeTo(side, now);
                link.closeWhenDrained();
            }
            std::erase_if(links, [](const std::unique_ptr<Link>& link) { return link->dead; });
        }
        uint64_t held = 0;
        for (const auto& link : links) held += link->pending[0] + link->pending[1];
        std::lock_guard lock(mutex_);
        traffic_ = counts.traffic;
        held_ = held;
        if (readsDone_ != readsWanted) {
            readsDone_ = readsWanted;
            acted_.notify_all();
        }
    }
    links.clear();
    CloseFd(listener_);
    std::lock_guard lock(mutex_);
    acted_.notify_all();
}

}  // namespace netproxy
