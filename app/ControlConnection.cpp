/*
 * Connects the program to its control database through the server chooser: each host and port the
 * chooser tries goes through attachControl, and the lambda reports whether that attach worked
 * while telling `busy` around it.
 */
#include "app/ControlConnection.h"

#include "app/ServerSettings.h"
#include "firebird/DbError.h"
#include "records/ConnectionSet.h"

QString attachControl(ConnectionSet& connections, const QString& host, int port)
{
    // The server is set before open, so the attach targets this host and port.
    connections.setControlServer(host, port);
    try {
        connections.control.open();
        return {};
    } catch (const DbError& e) {
        return QStringLiteral("Koneksi server bermasalah (%1/%2): %3")
            .arg(host)
            .arg(port)
            .arg(e.message());
    }
}

ControlConnection connectControl(ConnectionSet& connections, Pinger& pinger,
                                 const ServerSettings& servers, const TellUser& tell,
                                 const std::function<void(bool)>& busy)
{
    // Options are set once, before choosing, so every attempt uses the configured character set
    // and timeout.
    connections.setOptions(servers.connection.charset, servers.connection.connectTimeoutSeconds);
    ControlConnection result;
    result.choice = chooseServer(
        pinger, servers,
        [&](const QString& host, int port) {
            if (busy)
                busy(true);
            const QString failure = attachControl(connections, host, port);
            if (busy)
                busy(false);
            // A success leaves result.failure untouched.
            if (!failure.isEmpty())
                result.failure = failure;
            return failure.isEmpty();
        },
        tell);
    // Recorded whatever the chooser returned, whether or not an attach succeeded.
    connections.serverAddress = result.choice.address;
    connections.serverPort = result.choice.port;
    return result;
}
