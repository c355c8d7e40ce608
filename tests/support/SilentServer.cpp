/*
 * Listens on a spare loopback address with accepting paused; params() points a connection there
 * with a connect timeout of its own.
 */
#include "tests/support/SilentServer.h"

#include "tests/support/TestServers.h"

SilentServer::SilentServer(int lastNumber)
{
    m_server.listen(QHostAddress(TestServers::spareAddress(lastNumber)));
    m_server.pauseAccepting();
}

ConnectionParams SilentServer::params(ConnectionParams p, int timeoutSeconds) const
{
    p.host = m_server.serverAddress().toString();
    p.port = m_server.serverPort();
    p.connectTimeoutSeconds = timeoutSeconds;
    return p;
}
