/*
 * Relays TCP connections from a loopback listener to a loopback target, holding every chunk back
 * by a one-way delay and, when a rate is set, pacing data packets as on a link of that speed.
 * start() binds the listener, opens a wake pipe and runs a Worker on its own thread; stop() closes
 * the pipe's write end, which ends the worker's loop, and joins it. The worker pairs each accepted
 * client with a non-blocking connection to the target in a Link, whose two Directions queue timed
 * data, shutdown and reset Segments. Each pass of its loop delivers what is due, works out when
 * the next segment falls due, polls the sockets and queues what it reads. All connections share
 * one link-free time per direction, so paced traffic is limited in total, not per connection.
 */
#include "bench/relay/LatencyRelay.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Bytes read at once from a socket.
constexpr size_t kReadSize = 64 * 1024;
// Bytes a direction holds before it stops reading, so a fast sender meets back pressure.
constexpr size_t kQueueLimit = 4 * 1024 * 1024;
// A rate-limited direction sends packets of this size, each leaving when the link is free.
constexpr size_t kPacketSize = 1460;
// The margin by which a long wait ends early, so the last stretch before a due time is a short
// sleep.
constexpr auto kShortSleep = std::chrono::milliseconds(1);

std::optional<sockaddr_in> loopbackAddress(const LoopbackEndpoint& endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    if (inet_pton(AF_INET, endpoint.host.toLatin1().constData(), &address.sin_addr) != 1)
        return std::nullopt;
    if ((ntohl(address.sin_addr.s_addr) >> 24) != 127)
        return std::nullopt;
    return address;
}

// Reads errno, so it must be called right after the failing call; start() builds the text before
// close() can change errno.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// A linger of zero seconds makes close() send a reset instead of a normal close, so the peer sees
// the connection aborted.
void closeWithReset(int fd)
{
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}

} // namespace

std::optional<LoopbackEndpoint> parseEndpoint(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        return std::nullopt;
    return LoopbackEndpoint{text.left(colon), quint16(port)};
}

QString endpointText(const LoopbackEndpoint& endpoint)
{
    return QStringLiteral("%1:%2").arg(endpoint.host).arg(endpoint.port);
}

// The poll loop of one relay, run on its own thread; owns every socket but the wake pipe.
class LatencyRelay::Worker
{
public:
    // Takes ownership of the listener, which the destructor closes, but not of the wake pipe; the
    // settings are read again on every enqueue, so new delay or rate values apply to chunks read
    // afterwards.
    Worker(int listener, const sockaddr_in& target, int wake, const LatencyRelay& settings,
           std::atomic<int>& openConnections)
        : m_listener(listener), m_target(target), m_wake(wake), m_settings(settings),
          m_openConnections(openConnections)
    {
    }
    ~Worker();
    void run();

private:
    // Shutdown passes on a half-close after the data before it; Reset passes on an aborted
    // connection.
    enum class Kind { Data, Shutdown, Reset };
    struct Segment {
        Clock::time_point due;
        Kind kind;
        std::string bytes;
    };
    // One way of a connection: queued counts the bytes of all queued segments until each is wholly
    // sent, lastDue keeps due times in order, sourceDone stops reading, sinkFull waits for
    // POLLOUT, shutDown marks a half-close delivered.
    struct Direction {
        std::deque<Segment> queue;
        size_t written = 0; // of the first segment
        size_t queued = 0;
        Clock::time_point lastDue;
        // Points at the worker's m_upFree or m_downFree, when the shared link can next start
        // sending.
        Clock::time_point* linkFree =
            nullptr; // shared by the direction's connections, as on a link
        bool sourceDone = false;
        bool sinkFull = false;
        bool shutDown = false;
    };
    // connecting lasts while the non-blocking connect to the target is pending; closed is set by
    // closeLink and the link is erased on the loop's next pass.
    struct Link {
        int client = -1;
        int server = -1;
        bool connecting = true;
        bool connected = false;
        bool closed = false;
        Direction up;   // client to server
        Direction down; // server to client
        Link(Clock::time_point* upFree, Clock::time_point* downFree)
        {
            up.linkFree = upFree;
            down.linkFree = downFree;
        }
    };

    void accept();
    void finishConnect(Link& link);
    void refuse(Link& link);
    void read(Direction& direction, int from);
    void enqueue(Direction& direction, Kind kind, const char* bytes, size_t size);
    void deliver(Link& link, Direction& direction, int to, Direction& reverse,
                 Clock::time_point now);
    void closeLink(Link& link, int resetSide);
    bool canRead(const Link& link, const Direction& direction) const;

    int m_listener;
    sockaddr_in m_target;
    int m_wake;
    const LatencyRelay& m_settings;
    std::atomic<int>& m_openConnections;
    // Held by pointer so each Link keeps its address while accept() grows the vector during a
    // pass.
    std::vector<std::unique_ptr<Link>> m_links;
    Clock::time_point m_upFree; // when the rate lets the next packet leave
    Clock::time_point m_downFree;
    // One read buffer for all sockets, since each recv is queued as a copy at once.
    std::vector<char> m_buffer = std::vector<char>(kReadSize);
};

// Closes every link not closed yet with a plain close on both sides, then the listener.
LatencyRelay::Worker::~Worker()
{
    for (const auto& link : m_links)
        closeLink(*link, -1);
    close(m_listener);
}

void LatencyRelay::Worker::run()
{
    // Wake when a chunk is due, not up to the default 50 us later that saves the system timers.
    prctl(PR_SET_TIMERSLACK, 1UL);
    // Entry 0 is the wake pipe, 1 the listener, and 2 + 2i and 3 + 2i the client and server of
    // owners[i].
    std::vector<pollfd> polled;
    std::vector<Link*> owners; // beside each polled socket after the first two
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> wakeAt;
        for (const auto& link : m_links) {
            deliver(*link, link->up, link->server, link->down, now);
            deliver(*link, link->down, link->client, link->up, now);
        }
        // Closed links go before polling so no closed descriptor is polled.
        std::erase_if(m_links, [](const auto& link) { return link->closed; });
        for (const auto& link : m_links) {
            for (const Direction* direction : {&link->up, &link->down}) {
                // Bytes for a target still being connected to wait for the connection.
                const bool writable = link->connected || direction == &link->down;
                if (writable && !direction->queue.empty() && !direction->sinkFull) {
                    const Clock::time_point due = direction->queue.front().due;
                    wakeAt = wakeAt ? std::min(*wakeAt, due) : due;
                }
            }
        }

        polled.assign({{m_wake, POLLIN, 0}, {m_listener, POLLIN, 0}});
        owners.clear();
        for (const auto& link : m_links) {
            short clientEvents = 0;
            short serverEvents = 0;
            if (canRead(*link, link->up))
                clientEvents |= POLLIN;
            if (link->down.sinkFull)
                clientEvents |= POLLOUT;
            if (link->connecting || link->up.sinkFull)
                serverEvents |= POLLOUT;
            if (canRead(*link, link->down))
                serverEvents |= POLLIN;
            // A socket with nothing asked of it is left out: a reset one would wake the
            // loop again and again until its reset has been passed on.
            polled.push_back({clientEvents ? link->client : -1, clientEvents, 0});
            polled.push_back({serverEvents ? link->server : -1, serverEvents, 0});
            owners.push_back(link.get());
        }

        timespec timeout{};
        if (wakeAt) {
            // With a segment due in 10 ms the loop sleeps 9 ms and then a short last wait; one due
            // in 1.5 ms is waited for whole.
            auto wait = std::max(Clock::duration::zero(), *wakeAt - Clock::now());
            // A long sleep wakes late (deeper idle, the host's scheduler); a short last one
            // before the due time does not.
            if (wait > kShortSleep * 2)
                wait -= kShortSleep;
            const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout.tv_sec = nanos / 1000000000;
            timeout.tv_nsec = nanos % 1000000000;
        }
        // EINTR just starts another pass; any other error ends the thread.
        if (ppoll(polled.data(), polled.size(), wakeAt ? &timeout : nullptr, nullptr) < 0 &&
            errno != EINTR)
            return;
        // Closing the write end shows as POLLHUP here, so any event at all ends the loop.
        if (polled[0].revents)
            return; // stop() wrote to the pipe or closed it
        // Links accepted now are not in owners yet, so the indices below still match the polled
        // entries.
        if (polled[1].revents & POLLIN)
            accept();
        for (size_t i = 0; i < owners.size(); ++i) {
            Link& link = *owners[i];
            const short clientEvents = polled[2 + 2 * i].revents;
            const short serverEvents = polled[3 + 2 * i].revents;
            // While connecting, the server is only asked for POLLOUT, so any event on it means the
            // connect has finished or failed.
            if (link.connecting && serverEvents) {
                finishConnect(link);
                continue;
            }
            if (clientEvents & POLLOUT)
                link.down.sinkFull = false;
            if (serverEvents & POLLOUT)
                link.up.sinkFull = false;
            // POLLHUP and POLLERR also lead to recv, which then sees the end of stream or the
            // error and queues it.
            if (clientEvents & (POLLIN | POLLHUP | POLLERR))
                read(link.up, link.client);
            if (serverEvents & (POLLIN | POLLHUP | POLLERR))
                read(link.down, link.server);
        }
    }
}

// A direction stops being read once its queue reaches 4 MiB, so the sender meets back pressure;
// the server is read only once connected.
bool LatencyRelay::Worker::canRead(const Link& link, const Direction& direction) const
{
    if (direction.sourceDone || direction.queued >= kQueueLimit)
        return false;
    return &direction == &link.up || link.connected;
}

// Accepts until accept4 fails, usually because no client is left waiting.
void LatencyRelay::Worker::accept()
{
    for (;;) {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (server < 0) {
            closeWithReset(client);
            continue;
        }
        const int on = 1;
        // Every chunk leaves when it is due, not when the previous one has been acknowledged.
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto link = std::make_unique<Link>(&m_upFree, &m_downFree);
        link->client = client;
        link->server = server;
        // Counts links until closeLink; a refused link still counts until its reset has been
        // delivered.
        ++m_openConnections;
        // On loopback the connect can succeed at once; EINPROGRESS leaves the link connecting, any
        // other error refuses it.
        if (connect(server, reinterpret_cast<const sockaddr*>(&m_target), sizeof m_target) == 0) {
            link->connecting = false;
            link->connected = true;
        } else if (errno != EINPROGRESS) {
            refuse(*link);
        }
        m_links.push_back(std::move(link));
    }
}

void LatencyRelay::Worker::finishConnect(Link& link)
{
    int error = 0;
    socklen_t size = sizeof error;
    link.connecting = false;
    if (getsockopt(link.server, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
        link.connected = true;
    else
        refuse(link);
}

// Drops whatever the client has sent, stops reading both ways, and queues a reset toward the
// client that closes the link when due.
void LatencyRelay::Worker::refuse(Link& link)
{
    link.connecting = false;
    // The client learns of the refusal as it would over the link: one way later, as a reset.
    link.up.sourceDone = true;
    link.up.queue.clear();
    link.up.queued = 0;
    link.down.sourceDone = true;
    enqueue(link.down, Kind::Reset, nullptr, 0);
}

// One recv per event; a would-block or interrupted read just waits for the next poll.
void LatencyRelay::Worker::read(Direction& direction, int from)
{
    if (direction.sourceDone)
        return;
    const ssize_t size = recv(from, m_buffer.data(), m_buffer.size(), 0);
    if (size > 0) {
        enqueue(direction, Kind::Data, m_buffer.data(), size_t(size));
    } else if (size == 0) {
        direction.sourceDone = true;
        enqueue(direction, Kind::Shutdown, nullptr, 0);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        direction.sourceDone = true;
        enqueue(direction, Kind::Reset, nullptr, 0);
    }
}

// At 2000000 bit/s a 1460-byte packet takes 1460 * 8 * 1e9 / 2000000 = 5840000 ns; 3000 bytes
// become packets of 1460, 1460 and 80, each due one way after the link would free up from it.
void LatencyRelay::Worker::enqueue(Direction& direction, Kind kind, const char* bytes, size_t size)
{
    const Clock::time_point now = Clock::now();
    const auto oneWay = m_settings.oneWay();
    const quint64 rate = m_settings.rate();
    // Due times never fall below the last one, so a shorter delay set meanwhile keeps the order.
    const auto push = [&](Clock::time_point due, const char* data, size_t length) {
        due = std::max(due, direction.lastDue);
        direction.lastDue = due;
        direction.queue.push_back({due, kind, std::string(data ? data : "", length)});
        direction.queued += length;
    };
    // Shutdowns and resets carry no bytes and are not paced, only delayed.
    if (kind != Kind::Data || rate == 0) {
        push(now + oneWay, bytes, size);
        return;
    }
    for (size_t offset = 0; offset < size; offset += kPacketSize) {
        const size_t length = std::min(kPacketSize, size - offset);
        const auto sending = std::chrono::nanoseconds(length * 8 * 1000000000ULL / rate);
        Clock::time_point& linkFree = *direction.linkFree;
        // Taking the later of now and linkFree keeps an idle link from saving up sending time.
        linkFree = std::max(linkFree, now) + sending;
        push(linkFree + oneWay, bytes + offset, length);
    }
}

void LatencyRelay::Worker::deliver(Link& link, Direction& direction, int to, Direction& reverse,
                                   Clock::time_point now)
{
    // Data for the target waits until the connection is made.
    if (!link.connected && &direction == &link.up)
        return;
    while (!link.closed && !direction.sinkFull && !direction.queue.empty() &&
           direction.queue.front().due <= now) {
        Segment& segment = direction.queue.front();
        // A reset closes both sockets, aborting only the one it travels toward.
        if (segment.kind == Kind::Reset) {
            closeLink(link, to);
            return;
        }
        if (segment.kind == Kind::Shutdown) {
            shutdown(to, SHUT_WR);
            direction.shutDown = true;
            direction.queue.pop_front();
            continue;
        }
        const size_t left = segment.bytes.size() - direction.written;
        const ssize_t sent = send(to, segment.bytes.data() + direction.written, left, MSG_NOSIGNAL);
        // The socket is full; delivery resumes when the loop sees POLLOUT.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            direction.sinkFull = true;
        } else if (sent < 0) {
            // The receiving side is gone: what is still on its way is lost, and the sender
            // hears of it one way later.
            direction.queue.clear();
            direction.queued = 0;
            direction.sourceDone = true;
            reverse.sourceDone = true;
            enqueue(reverse, Kind::Reset, nullptr, 0);
        } else if (size_t(sent) < left) {
            direction.written += size_t(sent);
            direction.sinkFull = true;
        } else {
            direction.queued -= segment.bytes.size();
            direction.written = 0;
            direction.queue.pop_front();
        }
    }
    // Once both ways have passed on their half-close the link is closed normally.
    if (direction.shutDown && reverse.shutDown && !link.closed)
        closeLink(link, -1);
}

// Safe to call twice; a resetSide of -1 closes both sockets normally.
void LatencyRelay::Worker::closeLink(Link& link, int resetSide)
{
    if (link.closed)
        return;
    for (const int fd : {link.client, link.server}) {
        if (fd == resetSide)
            closeWithReset(fd);
        else
            close(fd);
    }
    link.closed = true;
    --m_openConnections;
}

LatencyRelay::~LatencyRelay()
{
    stop();
}

// Returns an empty string on success, otherwise the reason it could not start.
QString LatencyRelay::start(const LoopbackEndpoint& listen, const LoopbackEndpoint& target)
{
    if (isRunning())
        return QStringLiteral("the relay already runs");
    const std::optional<sockaddr_in> listenAddress = loopbackAddress(listen);
    if (!listenAddress)
        return QStringLiteral("%1: not a loopback address (127.x.x.x)").arg(listen.host);
    const std::optional<sockaddr_in> targetAddress = loopbackAddress(target);
    if (!targetAddress)
        return QStringLiteral("%1: not a loopback address (127.x.x.x)").arg(target.host);

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return systemError("socket");
    const int on = 1;
    // Lets the address be bound again while connections of an earlier run are still in TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in bound = *listenAddress;
    socklen_t boundSize = sizeof bound;
    // getsockname reads back the port the system chose when the listen port was 0.
    if (bind(listener, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &boundSize) != 0) {
        const QString error = systemError(qPrintable(endpointText(listen)));
        close(listener);
        return error;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        const QString error = systemError("pipe");
        close(listener);
        return error;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_listening = {listen.host, ntohs(bound.sin_port)};
    auto worker =
        std::make_unique<Worker>(listener, *targetAddress, m_wakeRead, *this, m_openConnections);
    // The worker takes no signals: a program waiting for SIGINT gets it on its own thread.
    sigset_t all;
    sigset_t previous;
    // The new thread inherits the full mask; the caller's own mask is restored right after.
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    // The worker lives in the thread's function and is destroyed when run() returns, closing its
    // sockets.
    m_worker = std::thread([worker = std::move(worker)] { worker->run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return {};
}

void LatencyRelay::stop()
{
    if (!isRunning())
        return;
    // Joining before closing the read end keeps the worker from polling a closed descriptor.
    close(m_wakeWrite);
    m_worker.join();
    close(m_wakeRead);
    m_wakeRead = m_wakeWrite = -1;
    m_listening = {};
}

void LatencyRelay::setRoundTrip(std::chrono::microseconds roundTrip)
{
    // Halved in whole microseconds: 50001 us gives 25000 us each way.
    m_oneWayMicros.store(roundTrip.count() / 2);
}
