/*
 * Gives the five connections their parameters from one shared base: credentials and a statistics
 * object set at construction, then charset and time-out from setOptions, then host, port and
 * database for each connection. setControlServer and configureCompanies only set parameters;
 * detachAll ends the open attachments together.
 */
#include "records/ConnectionSet.h"

#include "firebird/ConcurrentJobs.h"

ConnectionSet::ConnectionSet(QObject* parent) : QObject(parent)
{
    m_base.user = QStringLiteral("sysdba");
    m_base.password = QStringLiteral("plumtrees");
    // Every parameter set copied from m_base holds this same pointer, so statistics() counts the
    // work of all of them.
    m_base.statistics = std::make_shared<FbStatistics>();
}

void ConnectionSet::setOptions(const QString& charset, int connectTimeoutSeconds)
{
    m_base.charset = charset;
    m_base.connectTimeoutSeconds = connectTimeoutSeconds;
}

QString ConnectionSet::controlDatabase()
{
    return QStringLiteral("f:\\vora\\edp\\edp.fdb");
}

QString ConnectionSet::krtDatabase(const QString& suffix)
{
    return QStringLiteral("f:\\vora\\krt\\krt") + suffix + QStringLiteral(".fdb");
}

QString ConnectionSet::sokaDatabase(const QString& suffix)
{
    return QStringLiteral("f:\\vora\\soka\\soka") + suffix + QStringLiteral(".fdb");
}

QString ConnectionSet::kwDatabase(const QString& suffix)
{
    return QStringLiteral("f:\\vora\\kw\\kw") + suffix + QStringLiteral(".fdb");
}

QString ConnectionSet::oldStockDatabase()
{
    return QStringLiteral("f:\\vora\\old\\OLDSTOCK.fdb");
}

ConnectionParams ConnectionSet::paramsFor(const QString& host, int port,
                                          const QString& database) const
{
    // The copy of m_base is taken at this call, so setOptions must run before the connections are
    // pointed.
    ConnectionParams p = m_base;
    p.host = host;
    p.port = port;
    p.database = database;
    // Servers on the remote port are reached over the wide-area link, where compressed packets
    // save time; on the office's own network compressing costs both ends CPU for nothing.
    p.wireCompression = port != kLanPort;
    return p;
}

void ConnectionSet::point(FbConnection& connection, const QString& database)
{
    // Takes serverAddress and serverPort as they are now, so both must be set before
    // configureCompanies.
    connection.setParams(paramsFor(serverAddress, serverPort, database));
}

void ConnectionSet::setControlServer(const QString& host, int port)
{
    control.setParams(paramsFor(host, port, controlDatabase()));
}

void ConnectionSet::configureCompanies(const QString& suffixKrt, const QString& suffixSoka,
                                       const QString& suffixKw)
{
    point(krt, krtDatabase(suffixKrt));
    point(kw, kwDatabase(suffixKw));
    point(soka, sokaDatabase(suffixSoka));
    point(oldStock, oldStockDatabase());
}

void ConnectionSet::detachAll()
{
    ConcurrentJobs detaches;
    for (FbConnection* connection : {&control, &krt, &soka, &kw, &oldStock}) {
        // Closed connections are skipped: only open attachments get a detach job.
        if (!connection->isOpen())
            continue;
        // Queries are closed here, in order, before any detach job is queued.
        connection->closeQueries();
        detaches.add([connection] { connection->detach(); });
    }
    detaches.exec();
}
