/*
 * Helpers shared by the benchmarks. pointAt redirects a ConnectionSet to a given server: it reads
 * the application record from that server's control database and configures the company databases
 * from the record's suffixes. IsqlScript builds up a script line by line, writes it to a file, and
 * times isql-fb running it.
 */
#include "bench/BenchDatabases.h"

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

void pointAt(ConnectionSet& connections, const LoopbackEndpoint& server)
{
    // Returns early when the set already points at this server, which avoids reading the record
    // again and reattaching.
    if (connections.serverAddress == server.host && connections.serverPort == server.port)
        return;
    connections.setControlServer(server.host, server.port);
    FbQuery appRecord(&connections.control);
    const ControlRecords::ApplicationRecord record = ControlRecords::applicationRecord(appRecord);
    // These are set only after the record is read, so they name the server the company suffixes
    // came from.
    connections.serverAddress = server.host;
    connections.serverPort = server.port;
    connections.configureCompanies(record.suffixKrt, record.suffixSoka, record.suffixKw);
}

void IsqlScript::connect(const FbConnection& connection)
{
    line(QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';")
             .arg(connection.connectString(), connection.params().user,
                  connection.params().password));
}

void IsqlScript::line(const QString& text)
{
    m_text += text + QLatin1Char('\n');
}

void IsqlScript::statement(const QString& text)
{
    line(text + QLatin1Char(';'));
}

double IsqlScript::run(const QString& folder, const QString& charset) const
{
    const QString path = folder + QStringLiteral("/reference.sql");
    QFile file(path);
    // Truncate replaces the script of an earlier run, which shares the same file name in the same
    // folder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    QProcess isql;
    QElapsedTimer timer;
    // The timer starts before the process does, so isql-fb's own start-up and its attachments are
    // included.
    timer.start();
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-ch"), charset, QStringLiteral("-i"), path,
                QStringLiteral("-o"), QStringLiteral("/dev/null")});
    // 600000 ms is ten minutes; a timeout or a nonzero exit code ends the whole benchmark.
    if (!isql.waitForFinished(600000) || isql.exitCode() != 0)
        qFatal("isql-fb failed: %s", isql.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e9;
}
