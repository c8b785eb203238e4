/*
 * Forwards TCP connections from a free loopback port to a target port on its own thread, and lets
 * a test cut, stall or restore the traffic. The constructor opens the listener and a self-pipe and
 * starts run(); each command stores the wanted mode under the mutex, takes a new generation
 * number, writes a byte to the pipe to wake poll, and blocks until the thread reports that
 * generation done. run() applies pending commands, polls the pipe, the listener and both sockets
 * of every link, accepts clients and pairs each with a new connection to the target. Each Link
 * buffers bytes per direction, and all links share run()'s count of bytes sent to the server,
 * which drives the automatic cut.
 */
#include "support/tcp_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// Bytes read from one side and not yet taken by the other: reading stops
// beyond this until the other side catches up.
constexpr size_t kMaxPending = 1 << 20;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Resetting to -1 makes a second call harmless, so the cut paths and the destructors can close the
// same descriptor.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A listening socket on 127.0.0.1:port (0: any free port); -1 on failure.
int Listen(int port) {
    // Non-blocking, so the accept loop in run() ends with an error once no connection is pending
    // instead of hanging.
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
    // The connect itself blocks, so a target that refuses shows here as -1 and the link is dropped
    // at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address = Loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// One forwarded connection: side 0 is the client, side 1 the server.
// toSide[i] holds what was read from the other side for side i.
struct Link {
    int fd[2] = {-1, -1};
    std::string toSide[2];
    // Points at run()'s counter, shared by every link, so cutAfterClientBytes counts across all
    // connections.
    size_t* toServer = nullptr;  // counts the bytes handed to the server
    // Once set, run() erases the link; its destructor closes both sockets.
    bool dead = false;

    ~Link() {
        CloseFd(fd[0]);
        CloseFd(fd[1]);
    }

    // Reads until the socket would block, appending to the other side's queue; it stops early at
    // kMaxPending (1 MiB), and run() asks for no more input until writeTo drains that queue.
    void readFrom(int side) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::recv(fd[side], buffer, sizeof buffer, 0);
            if (got > 0) {
                toSide[1 - side].append(buffer, static_cast<size_t>(got));
                if (toSide[1 - side].size() >= kMaxPending) return;
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (got < 0 && errno == EINTR) continue;
            // End of data or an error: what the other side still has to
            // receive is handed over as far as it goes, then both close.
            writeTo(1 - side);
            dead = true;
            return;
        }
    }

    // Sends as much as the socket accepts, dropping the sent prefix; e.g. 100 queued bytes with 60
    // sent leave 40 for the next POLLOUT.
    void writeTo(int side) {
        std::string& out = toSide[side];
        while (!out.empty()) {
            // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE that
            // would end the test process.
            const ssize_t sent = ::send(fd[side], out.data(), out.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                out.erase(0, static_cast<size_t>(sent));
                if (side == 1) *toServer += static_cast<size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            dead = true;
            return;
        }
    }
};

}  // namespace

// Port 0 lets the kernel choose; getsockname reads the chosen port back into port_, which
// restore() binds again after a cut.
TcpProxy::TcpProxy(int targetPort) : targetPort_(targetPort) {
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
    // listener_ is assigned on the proxy thread, so only that thread ever touches it.
    thread_ = std::thread([this, listener] {
        listener_ = listener;
        run();
    });
}

// stopping_ is set under the mutex before the wake byte, so the loop sees it at its next check;
// the pipe is closed only after join, once the thread no longer polls it.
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
        // Stored before setMode, so the thread reads it while applying that same command.
        cutAfter_ = bytes;
    }
    setMode(Mode::Forward);
}
void TcpProxy::stall() { setMode(Mode::Stall); }
void TcpProxy::restore() { setMode(Mode::Forward); }

int TcpProxy::accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

// The thread sets done_ to the latest requested_, so one pass can complete several waiting
// commands, each returning once done_ reaches its own generation.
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
    size_t toServer = 0;  // bytes handed to the server, all connections
    size_t cutAt = 0;     // the count at which the proxy cuts; 0: never
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            if (done_ != requested_) {
                mode = wanted_;
                // E.g. 500 bytes sent and cutAfter_ 100 give cutAt 600; any command without a byte
                // count sets cutAt to 0, dropping a pending automatic cut.
                cutAt = cutAfter_ ? toServer + cutAfter_ : 0;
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
        // Checked against the count left by the previous pass; cutAt is cleared so it fires once.
        if (cutAt && toServer >= cutAt) {
            mode = Mode::Cut;
            cutAt = 0;
            CloseFd(listener_);
            links.clear();
        }

        // Entry 0 is the pipe, entry 1 the listener when open, then two entries per link, client
        // side first.
        std::vector<pollfd> polled;
        polled.push_back({wake_[0], POLLIN, 0});
        if (listener_ >= 0) polled.push_back({listener_, POLLIN, 0});
        const size_t firstLink = polled.size();
        // A stalled proxy does not even look at its connections: a closed
        // one would wake poll over and over.
        if (mode == Mode::Forward) {
            for (const auto& link : links) {
                for (int side = 0; side < 2; ++side) {
                    short events = 0;
                    // Backpressure: input is watched only while the queue for the other side is
                    // below kMaxPending.
                    if (link->toSide[1 - side].size() < kMaxPending) events |= POLLIN;
                    if (!link->toSide[side].empty()) events |= POLLOUT;
                    polled.push_back({link->fd[side], events, 0});
                }
            }
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }

        // The pipe is drained whole so poll does not wake again on old bytes; several commands
        // collapse into one pass.
        if (polled[0].revents) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (listener_ >= 0 && polled[1].revents) {
            for (;;) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (client < 0) break;
                {
                    std::lock_guard lock(mutex_);
                    ++accepted_;
                }
                auto link = std::make_unique<Link>();
                link->fd[0] = client;
                link->toServer = &toServer;
                // When the target refuses, the link is dropped and the client socket closed, yet
                // it still counts as accepted.
                link->fd[1] = ConnectTo(targetPort_);
                if (link->fd[1] >= 0) links.push_back(std::move(link));
            }
        }
        if (mode == Mode::Forward) {
            // Links accepted in this pass have no poll entries yet; the bound stops before them
            // and they are served next pass.
            for (size_t i = 0; i < links.size() && firstLink + 2 * i + 1 < polled.size(); ++i) {
                Link& link = *links[i];
                for (int side = 0; side < 2 && !link.dead; ++side) {
                    const short revents = polled[firstLink + 2 * i + static_cast<size_t>(side)].revents;
                    // Hang-up and error go through readFrom, where recv reports the end and the
                    // link is flushed and marked dead.
                    if (revents & (POLLIN | POLLHUP | POLLERR)) link.readFrom(side);
                    if (!link.dead && (revents & POLLOUT)) link.writeTo(side);
                }
                // What was just read goes out at once when the other side takes it.
                for (int side = 0; side < 2 && !link.dead; ++side) link.writeTo(side);
            }
            // Dead links are removed only here, after the index-based loop, so poll entries and
            // links stay aligned.
            std::erase_if(links, [](const std::unique_ptr<Link>& link) { return link->dead; });
        }
    }
    links.clear();
    CloseFd(listener_);
}

}  // namespace testsupport
