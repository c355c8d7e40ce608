#pragma once

#include "firebird/FbConnection.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <vector>

class QTcpServer;

// A TCP relay in front of a server, in a thread of its own, that counts round trips: each
// time a client speaks after the server has answered it. It can hold every packet back by a
// delay, as a distant server would, or go silent: the links stay open and nothing passes,
// like a network whose packets are dropped.
class CountingRelay : public QThread
{
public:
    // Listens on `address` (any free port) and forwards to host:port.
    CountingRelay(const QString& address, const QString& host, int port);
    ~CountingRelay() override;

    // The connection as it reaches the server through the relay.
    ConnectionParams params(ConnectionParams p) const;

    // The most round trips any one link made since the last reset: the longest chain of
    // waits when the links run at the same time.
    int mostRoundTrips() const;
    int links() const;
    void resetCounts();
    void setDelay(int oneWayMs) { m_delayMs = oneWayMs; }
    void setSilent(bool silent) { m_silent = silent; }
    // Packets held back since the relay went silent.
    int dropped() const { return m_dropped; }

protected:
    void run() override;

private:
    friend class RelayLink;
    void count(int link);

    QString m_address;
    QString m_host;
    int m_port;
    std::atomic<int> m_listenPort{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_dropped{0};
    mutable QMutex m_lock;
    std::vector<int> m_roundTrips; // per link
};
