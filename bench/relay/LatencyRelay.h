#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

// An IPv4 loopback address and a port, as the relay listens on or forwards to.
struct LoopbackEndpoint {
    QString host;
    quint16 port = 0;
};

// "127.0.0.9:3051" read into its parts; nothing when it is not an address and a port.
std::optional<LoopbackEndpoint> parseEndpoint(const QString& text);
QString endpointText(const LoopbackEndpoint& endpoint);

// A TCP relay on the loopback that stands in for a WAN link: each accepted connection is
// forwarded to the target, and every chunk of bytes is held for half the round-trip time in
// each direction before it is written on, in order. An optional rate caps the bits per second
// of each direction. Closes, half closes and resets reach the other side after the same delay.
// Only 127.0.0.0/8 is accepted on both sides: the relay never opens anything to the network.
class LatencyRelay
{
public:
    LatencyRelay() = default;
    ~LatencyRelay();
    LatencyRelay(const LatencyRelay&) = delete;
    LatencyRelay& operator=(const LatencyRelay&) = delete;

    // Listens (port 0 chooses a free one) and starts relaying; an error text, empty on success.
    QString start(const LoopbackEndpoint& listen, const LoopbackEndpoint& target);
    // Closes the listener and every relayed connection, and ends the worker thread.
    void stop();
    bool isRunning() const { return m_worker.joinable(); }
    // Where it listens, with the port chosen; an empty host when it does not run.
    LoopbackEndpoint listening() const { return m_listening; }

    // Both apply to bytes read from then on, also while the relay runs.
    void setRoundTrip(std::chrono::microseconds roundTrip);
    std::chrono::microseconds roundTrip() const { return 2 * oneWay(); }
    // Bits per second in each direction, shared by all connections as on one link; 0 for none.
    void setRate(quint64 bitsPerSecond) { m_rate.store(bitsPerSecond); }
    quint64 rate() const { return m_rate.load(); }

    // Relayed connections not yet closed on both sides.
    int openConnections() const { return m_openConnections.load(); }

private:
    class Worker;
    std::chrono::microseconds oneWay() const
    {
        return std::chrono::microseconds(m_oneWayMicros.load());
    }

    std::atomic<qint64> m_oneWayMicros{0};
    std::atomic<quint64> m_rate{0};
    std::atomic<int> m_openConnections{0};
    LoopbackEndpoint m_listening;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_worker;
};
