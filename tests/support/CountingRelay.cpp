/*
 * The relay thread owns the QTcpServer and every RelayLink. Each accepted client gets a link that
 * opens its own socket to the target, copies bytes both ways and tells the relay of each round
 * trip. The constructor waits until run() has set the listen port, or -1 when listening failed.
 * Delay and silence are atomics read at each pass, and the counts are kept under the mutex because
 * tests read them from another thread.
 */
#include "tests/support/CountingRelay.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

// One client and its link to the server; lives in the relay's thread.
class RelayLink : public QObject
{
public:
    RelayLink(CountingRelay& relay, int index, QTcpSocket* client)
        : m_relay(relay), m_index(index), m_client(client), m_server(new QTcpSocket(this))
    {
        // As the link's child, the client socket is deleted with the link.
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, [this] { pass(m_client, m_server, true); });
        connect(m_server, &QTcpSocket::readyRead, this,
                [this] { pass(m_server, m_client, false); });
        // A side that closes closes the other, after what was already on its way.
        for (QTcpSocket* side : {m_client, m_server})
            connect(side, &QTcpSocket::disconnected, this, [this] {
                const int delay = m_relay.m_delayMs;
                QTimer::singleShot(delay + 1, this, [this] {
                    m_client->disconnectFromHost();
                    m_server->disconnectFromHost();
                });
            });
        m_server->connectToHost(relay.m_host, quint16(relay.m_port));
    }

private:
    void pass(QTcpSocket* from, QTcpSocket* to, bool fromClient)
    {
        const QByteArray data = from->readAll();
        if (m_relay.m_silent) {
            ++m_relay.m_dropped;
            return;
        }
        // m_clientSpoke records that the client spoke last; client, client, server, client counts
        // two trips: the first client read and the one after the server's answer.
        if (fromClient && !m_clientSpoke)
            m_relay.count(m_index);
        m_clientSpoke = fromClient;
        const int delay = m_relay.m_delayMs;
        if (delay <= 0) {
            to->write(data);
            return;
        }
        // The QPointer lets a socket deleted before the timer fires be skipped rather than written
        // to.
        QPointer<QTcpSocket> target(to);
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [target, data] {
            if (target)
                target->write(data);
        });
    }

    CountingRelay& m_relay;
    int m_index;
    QTcpSocket* m_client;
    QTcpSocket* m_server;
    bool m_clientSpoke = false;
};

CountingRelay::CountingRelay(const QString& address, const QString& host, int port)
    : m_address(address), m_host(host), m_port(port)
{
    start();
    while (m_listenPort == 0)
        QThread::msleep(1);
}

CountingRelay::~CountingRelay()
{
    quit();
    wait();
}

void CountingRelay::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress(m_address))) {
        m_listenPort = -1;
        return;
    }
    std::vector<std::unique_ptr<RelayLink>> links;
    // The lambda holds server and links by reference; both live until exec() returns. A link's
    // index is its position in links, and its slot in m_roundTrips is pushed first, so count()
    // never reads past the end.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* client = server.nextPendingConnection()) {
            {
                QMutexLocker lock(&m_lock);
                m_roundTrips.push_back(0);
            }
            links.push_back(std::make_unique<RelayLink>(*this, int(links.size()), client));
        }
    });
    m_listenPort = server.serverPort();
    exec();
}

ConnectionParams CountingRelay::params(ConnectionParams p) const
{
    p.host = m_address;
    p.port = m_listenPort;
    return p;
}

void CountingRelay::count(int link)
{
    QMutexLocker lock(&m_lock);
    ++m_roundTrips[size_t(link)];
}

int CountingRelay::mostRoundTrips() const
{
    QMutexLocker lock(&m_lock);
    int most = 0;
    for (int n : m_roundTrips)
        most = qMax(most, n);
    return most;
}

int CountingRelay::links() const
{
    QMutexLocker lock(&m_lock);
    return int(m_roundTrips.size());
}

void CountingRelay::resetCounts()
{
    QMutexLocker lock(&m_lock);
    std::fill(m_roundTrips.begin(), m_roundTrips.end(), 0);
}
