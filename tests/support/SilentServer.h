#pragma once

#include "firebird/FbConnection.h"

#include <QTcpServer>

// Takes connections and never answers, like a server that has hung: the handshake completes
// in the kernel, then nothing.
class SilentServer
{
public:
    // On a loopback address beside the build's LAN test server (see TestServers::spareAddress).
    explicit SilentServer(int lastNumber = 67);
    bool listening() const { return m_server.isListening(); }
    // The connection moved to this server, giving up after `timeoutSeconds`.
    ConnectionParams params(ConnectionParams p, int timeoutSeconds = 2) const;

private:
    QTcpServer m_server;
};
