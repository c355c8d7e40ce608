#pragma once

#include "bench/relay/LatencyRelay.h"

#include <QString>

class ConnectionSet;
class FbConnection;

// Points the set at `server` for the control database and, from its application record, the
// company databases; nothing when it points there already.
void pointAt(ConnectionSet& connections, const LoopbackEndpoint& server);

// A script for isql-fb, the reference most benchmarks time the program against.
class IsqlScript
{
public:
    void connect(const FbConnection& connection);
    void line(const QString& text);      // as it stands, e.g. "SET ROWCOUNT 100;"
    void statement(const QString& text); // with the terminator added

    // Writes the script into `folder`, runs isql-fb on it with its output thrown away, and
    // returns the seconds from the start of the process to its end; stops the benchmark when
    // isql-fb fails.
    double run(const QString& folder, const QString& charset) const;

private:
    QString m_text;
};
