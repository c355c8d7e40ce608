#pragma once

#include "app/ServerChoice.h"

#include <QString>
#include <functional>

class ConnectionSet;
class Pinger;
struct ServerSettings;

// Attaches the control database of the set on host:port; when it cannot, the failure as the
// user reads it, naming the server and the database's own text.
QString attachControl(ConnectionSet& connections, const QString& host, int port);

// What connecting the program to its servers came to.
struct ControlConnection {
    ServerChoice choice;
    QString failure; // the last attach's failure, when none succeeded
};

// The server chosen as the program chooses it, with the control database attached there when
// it could be; the set takes the servers' options and records the server. `busy` is told when
// an attach starts (true) and ends (false).
ControlConnection connectControl(ConnectionSet& connections, Pinger& pinger,
                                 const ServerSettings& servers, const TellUser& tell = {},
                                 const std::function<void(bool)>& busy = {});
