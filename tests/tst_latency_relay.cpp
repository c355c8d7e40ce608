// vid_test: links latencyrelay
#include "bench/relay/LatencyRelay.h"
#include "bench/relay/LinkFigures.h"

#include <QDir>
#include <QtTest>
#include <arpa/inet.h>
#include <cerrno>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{

const QString kRelayHost = QStringLiteral("127.0.7.20");
const QString kEchoHost = QStringLiteral("127.0.7.21");
// A test that goes wrong fails on a silent socket instead of hanging until CTest kills it.
constexpr int kPatienceMs = 30000;

// Converts the steady-clock interval to seconds as a double, so timings compare directly with
// round trips written in seconds, such as 0.05 for 50 ms.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The host is parsed as dotted IPv4 text by inet_pton, with no name lookup, and the port is stored
// in network byte order.
sockaddr_in addressOf(const QString& host, quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr);
    return address;
}

// A socket closed when it goes out of scope.
class Socket
{
public:
    // Takes over the descriptor; -1 stands for no socket, and it is what a failed connectTo
    // returns.
    explicit Socket(int fd = -1) : fd_(fd) {}
    // A move leaves the source at -1, so only one object ever closes the descriptor, which lets a
    // std::vector<Socket> grow by moving its elements.
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&&) = delete;
    ~Socket() { reset(); }
    int fd() const { return fd_; }
    // Closes at most once: std::exchange sets fd_ to -1 before close runs, so a later reset or the
    // destructor does nothing.
    void reset()
    {
        if (fd_ >= 0)
            close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

// On a failed connect the half-made socket is closed and an empty Socket with fd -1 comes back;
// callers such as exchangeOnConnections treat that as a failed connection.
Socket connectTo(quint16 port, int receiveBuffer = 0)
{
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The receive buffer is set before connect, so the smaller window is in force from the
    // handshake on.
    if (receiveBuffer > 0)
        setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const sockaddr_in address = addressOf(kRelayHost, port);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Socket();
    return socket;
}

// Sends everything and reads as many bytes back, both at once so that no buffer on the way
// fills up, or the reading only after the sending, so that the relay meets a full socket;
// stops early when the connection ends or stays silent.
QByteArray exchange(int fd, const QByteArray& out, bool readsLate = false)
{
    // Reserving out.size() fits the echo case, where exactly as many bytes come back as were sent.
    QByteArray in;
    in.reserve(out.size());
    qsizetype sent = 0;
    std::vector<char> buffer(64 * 1024);
    // The loop stops once as many bytes have arrived as were sent, or earlier at a silent poll, an
    // error or the peer's close; a short result then fails the caller's comparison.
    while (in.size() < out.size()) {
        const bool sending = sent < out.size();
        // While sending, a late reader leaves POLLIN out, so nothing is read until the last byte
        // is sent; once all is sent, only POLLIN is asked for.
        pollfd polled{fd, short((sending ? POLLOUT : 0) | (sending && readsLate ? 0 : POLLIN)), 0};
        // A timeout after kPatienceMs, or a poll error, ends the exchange with whatever has
        // arrived, instead of waiting forever on a relay that stopped forwarding.
        if (poll(&polled, 1, kPatienceMs) <= 0)
            break;
        if (polled.revents & POLLOUT) {
            // MSG_DONTWAIT keeps a full socket from blocking this thread, and MSG_NOSIGNAL turns a
            // closed peer into an error instead of SIGPIPE.
            const ssize_t n = send(fd, out.constData() + sent, size_t(out.size() - sent),
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN)
                break;
            // EAGAIN gives n = -1, which counts as nothing sent; the next poll tries again.
            sent += std::max<ssize_t>(n, 0);
        }
        // POLLHUP and POLLERR also lead to recv, so a closed or failed connection shows up as 0 or
        // an error and ends the loop instead of polling again at once.
        if (polled.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN))
                break;
            in.append(buffer.data(), std::max<ssize_t>(n, 0));
        }
    }
    return in;
}

// Waits for the end of the stream: 0 for an orderly close, the error of a reset, or
// ETIMEDOUT. Data that still arrives is skipped.
int waitForEnd(int fd)
{
    // Every byte read before the end is dropped; only the way the stream ends matters.
    char buffer[4096];
    for (;;) {
        pollfd polled{fd, POLLIN, 0};
        if (poll(&polled, 1, kPatienceMs) <= 0)
            return ETIMEDOUT;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return 0;
        // The errno of the failed recv is returned, e.g. ECONNRESET when the other side sent a
        // reset.
        if (n < 0)
            return errno;
    }
}

QByteArray patternFor(int connection, int size)
{
    // Seeding with the connection index gives each connection its own repeatable bytes, so a byte
    // that reaches the wrong connection, or arrives out of order, breaks the comparison.
    std::mt19937 random(connection + 1);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// The same exchange on several connections at once; true when every one got its bytes back.
bool exchangeOnConnections(quint16 port, int connections, int bytesEach, bool readsLate = false)
{
    // All connections are made before any thread starts, so all of them are open at the same time
    // during the exchanges.
    std::vector<Socket> sockets;
    for (int i = 0; i < connections; ++i)
        // A reader that starts late keeps a small window, so the relay's socket fills sooner.
        sockets.push_back(connectTo(port, readsLate ? 4096 : 0));
    // char instead of bool, because std::vector<bool> packs its values into shared bits and the
    // threads' concurrent writes would race; with char each thread writes its own byte.
    std::vector<char> intact(size_t(connections), 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < connections; ++i) {
        clients.emplace_back([&, i] {
            const QByteArray out = patternFor(i, bytesEach);
            // A connection that failed to open counts as not intact, without any exchange being
            // tried.
            intact[size_t(i)] = sockets[size_t(i)].fd() >= 0 &&
                                exchange(sockets[size_t(i)].fd(), out, readsLate) == out;
        });
    }
    // Every thread is joined before intact is read, so all results are written and the lambdas'
    // references to the local vectors end while those vectors still exist.
    for (std::thread& client : clients)
        client.join();
    return std::all_of(intact.begin(), intact.end(), [](char ok) { return ok; });
}

// One byte there and back on its own connection.
double secondsForOneRequest(quint16 port)
{
    // The connection is made before the clock starts, so only the one-byte exchange is timed, not
    // the handshake.
    const Socket socket = connectTo(port);
    const Clock::time_point start = Clock::now();
    const QByteArray answer = exchange(socket.fd(), QByteArrayLiteral("?"));
    // A wrong or missing answer gives -1, which fails every ">= round trip" check in the callers.
    return answer == "?" ? secondsSince(start) : -1;
}

// An echo server on a loopback address, a thread per connection, that records how and when
// each connection ended on its side.
class EchoServer
{
public:
    // Closed when recv returned 0 (an orderly close from the peer); Reset otherwise, including a
    // failed recv or a short send.
    enum class End { Closed, Reset };
    struct Ending {
        End how;
        Clock::time_point at;
    };

    // Binding port 0 lets the system choose a free port, which getsockname then reads back into
    // port_.
    EchoServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = addressOf(kEchoHost, 0);
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener_, SOMAXCONN);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size);
        port_ = ntohs(bound.sin_port);
        // The acceptor thread starts last, once listener_ and port_ are set, since it uses
        // listener_ from its first call.
        acceptor_ = std::thread([this] { acceptConnections(); });
    }
    ~EchoServer()
    {
        // Shutting down the listener makes the blocked accept4 fail, which ends acceptConnections;
        // the acceptor is joined first so that connections_ stops growing before it is walked
        // below.
        shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        {
            const std::lock_guard lock(mutex_);
            // Slots set to -1 by echo are skipped, so a descriptor number that was closed and
            // reused elsewhere is never shut down; for the others, shutdown makes the blocked recv
            // return and the thread end.
            for (const int fd : open_)
                if (fd >= 0)
                    shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& connection : connections_)
            connection.join();
        close(listener_);
    }
    quint16 port() const { return port_; }
    // Returns a copy taken under the lock, since echo threads may append at any time.
    std::vector<Ending> endings() const
    {
        const std::lock_guard lock(mutex_);
        return endings_;
    }

private:
    void acceptConnections()
    {
        for (;;) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            // Recording the descriptor and starting its thread under the same lock keeps the slot
            // index valid and makes sure the destructor sees every thread it has to join.
            const std::lock_guard lock(mutex_);
            open_.push_back(fd);
            connections_.emplace_back([this, fd, slot = open_.size() - 1] { echo(fd, slot); });
        }
    }
    void echo(int fd, size_t slot)
    {
        std::vector<char> buffer(64 * 1024);
        // Reset is the default, so only a recv that returns 0 counts as an orderly close.
        End how = End::Reset;
        for (;;) {
            const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
            if (n == 0)
                how = End::Closed;
            // The loop ends on a close, a receive error or a send that did not take every byte;
            // otherwise each chunk goes straight back.
            if (n <= 0 || send(fd, buffer.data(), size_t(n), MSG_NOSIGNAL) != n)
                break;
        }
        // The time is taken before the lock, so waiting for the lock does not make the close look
        // later.
        const Clock::time_point at = Clock::now();
        const std::lock_guard lock(mutex_);
        endings_.push_back({how, at});
        // The slot is cleared before close, under the lock, so the destructor cannot shut down
        // this descriptor number after it is freed.
        open_[slot] = -1;
        close(fd);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread acceptor_;
    // Guards open_, connections_ and endings_; mutable so that endings() can lock it in a const
    // method.
    mutable std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> connections_;
    std::vector<Ending> endings_;
};

// Counts the entries of a directory; on /proc/self/fd and /proc/self/task this is the process's
// open descriptors and threads.
int entriesIn(const char* folder)
{
    return int(QDir(QString::fromLatin1(folder))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}

} // namespace

class LatencyRelayTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh echo server and relay for each test function and data row, so that counts and
    // endings from one row do not carry into the next.
    void init()
    {
        echo_ = std::make_unique<EchoServer>();
        relay_ = std::make_unique<LatencyRelay>();
    }
    void cleanup()
    {
        // The relay goes first, so it is stopped before the server it forwards to is torn down.
        relay_.reset();
        echo_.reset();
    }

    void transfersArriveIntactAndInOrder_data()
    {
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("bytesEach");
        QTest::addColumn<int>("roundTripMs");
        QTest::addColumn<int>("rateKbit");
        QTest::addColumn<bool>("readsLate");
        // The row values are the number of connections, bytes per connection, round trip in ms,
        // rate in kbit/s and whether reading waits until all is sent.
        QTest::newRow("one connection, 8 MB, no delay") << 1 << 8 * 1024 * 1024 << 0 << 0 << false;
        QTest::newRow("one connection, 4 MB, 10 ms") << 1 << 4 * 1024 * 1024 << 10 << 0 << false;
        QTest::newRow("4 readers that start late, 6 MB each")
            << 4 << 6 * 1024 * 1024 << 2 << 0 << true;
        QTest::newRow("32 connections at once, 10 ms") << 32 << 256 * 1024 << 10 << 0 << false;
        QTest::newRow("4 connections sharing 100 Mbit/s")
            << 4 << 256 * 1024 << 4 << 100000 << false;
    }
    void transfersArriveIntactAndInOrder()
    {
        QFETCH(int, connections);
        QFETCH(int, bytesEach);
        QFETCH(int, roundTripMs);
        QFETCH(int, rateKbit);
        QFETCH(bool, readsLate);
        relay_->setRoundTrip(std::chrono::milliseconds(roundTripMs));
        // The rows give kbit/s; 100000 becomes 100000000, the 100 Mbit/s of its row name.
        relay_->setRate(quint64(rateKbit) * 1000);
        // Port 0 lets the relay choose its own listening port; an empty error text means it
        // started.
        QCOMPARE(relay_->start({kRelayHost, 0}, {kEchoHost, echo_->port()}), QString());

        // The port the relay actually chose is read back from listening().
        QVERIFY(exchangeOnConnections(relay_->listening().port, connections, bytesEach, readsLate));
    }

    // Each row first runs at one delay, then at another, as a benchmark steps through them.
    void requestTakesAtLeastTheRoundTrip_data()
    {
        QTest::addColumn<int>("firstRoundTripMs");
        QTest::addColumn<int>("roundTripMs");
        QTest::newRow("10 ms after none") << 0 << 10;
        QTest::newRow("50 ms after 10 ms") << 10 << 50;
        QTest::newRow("10 ms after 50 ms") << 50 << 10;
    }
    void requestTakesAtLeastTheRoundTrip()
    {
        QFETCH(int, firstRoundTripMs);
        QFETCH(int, roundTripMs);
        relay_->setRoundTrip(std::chrono::milliseconds(firstRoundTripMs));
        QCOMPARE(relay_->start({kRelayHost, 0}, {kEchoHost, echo_->port()}), QString());
        const quint16 port = relay_->listening().port;
        // The first request is checked against the starting delay, e.g. 50 ms must take at least
        // 0.05 s.
        QVERIFY(secondsForOneRequest(port) >= firstRoundTripMs / 1000.0);

        // The delay is changed while the relay runs; each of the five later requests must take at
        // least the new round trip, also when it goes down from 50 ms to 10 ms.
        relay_->setRoundTrip(std::chrono::milliseconds(roundTripMs));
        for (int run = 0; run < 5; ++run) {
            const double seconds = secondsForOneRequest(port);
            QVERIFY2(seconds >= roundTripMs / 1000.0, qPrintable(QString::number(seconds)));
        }
    }

    void rateLimitBoundsTransfer_data()
    {
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("bytesEach");
        QTest::addColumn<int>("rateKbit");
        QTest::newRow("128 KB at 2 Mbit/s") << 1 << 128 * 1024 << 2000;
        QTest::newRow("512 KB at 8 Mbit/s") << 1 << 512 * 1024 << 8000;
        QTest::newRow("4 connections sharing 8 Mbit/s") << 4 << 128 * 1024 << 8000;
    }
    void rateLimitBoundsTransfer()
    {
        QFETCH(int, connections);
        QFETCH(int, bytesEach);
        QFETCH(int, rateKbit);
        relay_->setRate(quint64(rateKbit) * 1000);
        QCOMPARE(relay_->start({kRelayHost, 0}, {kEchoHost, echo_->port()}), QString());

        const Clock::time_point start = Clock::now();
        QVERIFY(exchangeOnConnections(relay_->listening().port, connections, bytesEach));
        const double seconds = secondsSince(start);
        // The least time the data can take at the given rate, counting one direction: 4
        // connections × 131072 bytes × 8 bits / 8000000 bit/s ≈ 0.524 s.
        const double leastSeconds = connections * bytesEach * 8.0 / (rateKbit * 1000.0);
        QVERIFY2(seconds >= leastSeconds,
                 qPrintable(QStringLiteral("%1 s < %2 s").arg(seconds).arg(leastSeconds)));
    }

    void closeReachesTheOtherSideAfterTheDelay_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("half close, answered by a close") << false;
        QTest::newRow("reset") << true;
    }
    void closeReachesTheOtherSideAfterTheDelay()
    {
        QFETCH(bool, reset);
        constexpr double roundTrip = 0.05;
        relay_->setRoundTrip(50ms);
        QCOMPARE(relay_->start({kRelayHost, 0}, {kEchoHost, echo_->port()}), QString());
        Socket socket = connectTo(relay_->listening().port);
        QCOMPARE(exchange(socket.fd(), "hello"), QByteArray("hello"));
        // Waits until the relay counts the connection as open, so the close below is timed from a
        // connection the relay has fully set up.
        QTRY_COMPARE(relay_->openConnections(), 1);

        const Clock::time_point closedAt = Clock::now();
        if (reset) {
            // SO_LINGER on with a zero time makes close send a reset instead of an orderly end.
            const linger abort{1, 0};
            setsockopt(socket.fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            socket.reset();
        } else {
            // A half close: the client stops sending but can still read the echo server's close
            // coming back.
            shutdown(socket.fd(), SHUT_WR);
        }
        QTRY_COMPARE(echo_->endings().size(), size_t(1));
        const EchoServer::Ending ending = echo_->endings().front();
        QCOMPARE(ending.how, reset ? EchoServer::End::Reset : EchoServer::End::Closed);
        // The close must reach the echo server no sooner than half the round trip, one direction:
        // 0.05 / 2 = 0.025 s.
        QVERIFY(std::chrono::duration<double>(ending.at - closedAt).count() >= roundTrip / 2);
        if (!reset) {
            // After a half close the echo server closes too, and that close comes back through the
            // relay, so the client sees an orderly end no sooner than the full round trip.
            QCOMPARE(waitForEnd(socket.fd()), 0);
            QVERIFY(secondsSince(closedAt) >= roundTrip);
        }
        QTRY_COMPARE(relay_->openConnections(), 0);
    }

    void unreachableTargetResetsTheClient()
    {
        // Bound but not listening: connections to it are refused.
        const Socket closedPort(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address = addressOf(kEchoHost, 0);
        socklen_t size = sizeof address;
        // Bound with port 0 and never listening: the system chooses a port, and connections to it
        // are refused for as long as closedPort stays open, which is to the end of this test.
        bind(closedPort.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        getsockname(closedPort.fd(), reinterpret_cast<sockaddr*>(&address), &size);
        relay_->setRoundTrip(50ms);
        QCOMPARE(relay_->start({kRelayHost, 0}, {kEchoHost, ntohs(address.sin_port)}), QString());

        const Clock::time_point start = Clock::now();
        const Socket client = connectTo(relay_->listening().port);
        // The client's connect to the relay succeeds; the refusal on the relay's far side is
        // passed back as a reset, no sooner than one direction of the 50 ms round trip.
        QCOMPARE(waitForEnd(client.fd()), ECONNRESET);
        QVERIFY(secondsSince(start) >= 0.025);
        QTRY_COMPARE(relay_->openConnections(), 0);
    }

    void refusesAddressesOutsideLoopback_data()
    {
        QTest::addColumn<QString>("listenHost");
        QTest::addColumn<QString>("targetHost");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("both on the loopback") << kRelayHost << kEchoHost << true;
        QTest::newRow("listening on every address") << "0.0.0.0" << kEchoHost << false;
        QTest::newRow("listening on the LAN") << "192.168.1.10" << kEchoHost << false;
        QTest::newRow("listening on IPv6 loopback") << "::1" << kEchoHost << false;
        QTest::newRow("target on the LAN") << kRelayHost << "10.0.0.5" << false;
        QTest::newRow("target by name") << kRelayHost << "localhost" << false;
        QTest::newRow("target 128.0.0.1") << kRelayHost << "128.0.0.1" << false;
    }
    void refusesAddressesOutsideLoopback()
    {
        QFETCH(QString, listenHost);
        QFETCH(QString, targetHost);
        QFETCH(bool, accepted);
        // Descriptors are counted before start, so that a refused start can be shown to leave no
        // socket open.
        const int descriptors = entriesIn("/proc/self/fd");

        const QString error = relay_->start({listenHost, 0}, {targetHost, echo_->port()});
        // Only the first row, with both hosts given as numeric IPv4 loopback addresses, is
        // accepted; a host name is refused even when it names the loopback.
        QCOMPARE(error.isEmpty(), accepted);
        QCOMPARE(relay_->isRunning(), accepted);
        QCOMPARE(relay_->listening().port != 0, accepted);
        if (!accepted)
            QCOMPARE(entriesIn("/proc/self/fd"), descriptors);
    }

    void stopLeavesNoThreadOrSocket()
    {
        const int descriptors = entriesIn("/proc/self/fd");
        const int threads = entriesIn("/proc/self/task");
        // Two rounds show that the relay starts again after a stop and that neither round leaves a
        // thread or a descriptor behind.
        for (int round = 0; round < 2; ++round) {
            relay_->setRoundTrip(10ms);
            QCOMPARE(relay_->start({kRelayHost, 0}, {kEchoHost, echo_->port()}), QString());
            std::vector<Socket> clients;
            for (int i = 0; i < 3; ++i) {
                clients.push_back(connectTo(relay_->listening().port));
                QCOMPARE(exchange(clients.back().fd(), "ping"), QByteArray("ping"));
            }
            relay_->stop();
            QVERIFY(!relay_->isRunning());
            // After stop, every client sees an orderly close (0), not a reset or a timeout.
            for (const Socket& client : clients)
                QCOMPARE(waitForEnd(client.fd()), 0);
        }
        // QTRY, since threads and descriptors may take a moment to go once stop returns; the
        // client sockets were closed at the end of each round.
        QTRY_COMPARE(entriesIn("/proc/self/task"), threads);
        QTRY_COMPARE(entriesIn("/proc/self/fd"), descriptors);
    }

    void linkTableRowCountsRoundTrips_data()
    {
        QTest::addColumn<double>("roundTripMs");
        QTest::addColumn<double>("figure");
        QTest::addColumn<double>("reference");
        QTest::addColumn<QString>("row");
        // The expected values fit this rule: the fourth number is figure / reference, e.g. 1.2 /
        // 2.05 ≈ 0.59; the last two are the growth over the zero-delay timing divided by the round
        // trip, (1.2 − 1.0) / 0.010 = 20.0 and (2.05 − 2.0) / 0.010 = 5.0; with no delay they are
        // "-".
        QTest::newRow("no delay") << 0.0 << 1.0 << 2.0
                                  << "| A | 0 | 1.000 | 2.000 | 0.50 | - | - |";
        QTest::newRow("10 ms") << 10.0 << 1.2 << 2.05
                               << "| A | 10 | 1.200 | 2.050 | 0.59 | 20.0 | 5.0 |";
        QTest::newRow("50 ms") << 50.0 << 1.5 << 3.0
                               << "| A | 50 | 1.500 | 3.000 | 0.50 | 10.0 | 20.0 |";
    }
    void linkTableRowCountsRoundTrips()
    {
        QFETCH(double, roundTripMs);
        QFETCH(double, figure);
        QFETCH(double, reference);
        QFETCH(QString, row);
        const LinkTiming atZero{0, 1.0, 2.0};

        QCOMPARE(linkTableRow(QStringLiteral("A"), atZero, {roundTripMs, figure, reference}), row);
    }

    void commandLineReadsAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("address and port") << "127.0.0.9:3051" << true << "127.0.0.9" << 3051;
        // Port 0 is valid, for the relay to choose a free port; 65536 does not fit in 16 bits and
        // is refused.
        QTest::newRow("any free port") << "127.0.0.9:0" << true << "127.0.0.9" << 0;
        QTest::newRow("no port") << "127.0.0.9" << false << QString() << 0;
        QTest::newRow("port too large") << "127.0.0.9:65536" << false << QString() << 0;
        QTest::newRow("no host") << ":3051" << false << QString() << 0;
    }
    void commandLineReadsAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<LoopbackEndpoint> endpoint = parseEndpoint(text);
        QCOMPARE(endpoint.has_value(), valid);
        if (valid) {
            QCOMPARE(endpoint->host, host);
            QCOMPARE(int(endpoint->port), port);
        }
    }

private:
    std::unique_ptr<EchoServer> echo_;
    std::unique_ptr<LatencyRelay> relay_;
};

// QTEST_GUILESS_MAIN creates a QCoreApplication; these tests use sockets and threads, not widgets.
QTEST_GUILESS_MAIN(LatencyRelayTest)
#include "tst_latency_relay.moc"
