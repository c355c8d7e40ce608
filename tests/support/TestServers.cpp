/*
 * Reads the test servers' addresses and folders from environment variables and builds connection
 * settings for them. suffixes opens a control database over a real connection and reads its
 * application record for the three company suffixes. runScript and runIsql run repository scripts
 * and isql as child processes and report their exit codes. Each getter returns an empty string
 * when its variable is unset, and available treats an empty LAN address as no servers.
 */
#include "tests/support/TestServers.h"

#include "firebird/FbQuery.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace TestServers
{

namespace
{
QString env(const char* name)
{
    return QProcessEnvironment::systemEnvironment().value(QLatin1String(name));
}
} // namespace

QString root()
{
    return env("VID_TEST_ROOT");
}
QString lan()
{
    return env("VID_TEST_LAN");
}
QString headOffice()
{
    return env("VID_TEST_HO");
}
QString fallback()
{
    return env("VID_TEST_FALLBACK");
}
QString scratchDir()
{
    const QString dir = env("VID_TEST_SCRATCH");
    // Falls back to the lan/data folder under the root when VID_TEST_SCRATCH is unset.
    return dir.isEmpty() ? root() + QStringLiteral("/lan/data") : dir;
}
bool available()
{
    return !lan().isEmpty();
}
QString spareAddress(int last)
{
    return lan().section(QLatin1Char('.'), 0, 2) + QLatin1Char('.') + QString::number(last);
}

ConnectionParams params(const QString& host, int port, const QString& database)
{
    ConnectionParams p;
    p.host = host;
    p.port = port;
    p.database = database;
    p.user = QStringLiteral("sysdba");
    p.password = QStringLiteral("plumtrees");
    // A short timeout makes a test against an unreachable server fail quickly.
    p.connectTimeoutSeconds = 5;
    return p;
}

ConnectionParams lanControl()
{
    return params(lan(), ConnectionSet::kLanPort, ConnectionSet::controlDatabase());
}

Suffixes suffixes()
{
    return suffixes(lanControl());
}

Suffixes suffixes(const ConnectionParams& controlDatabase)
{
    FbConnection control;
    control.setParams(controlDatabase);
    FbQuery query(&control);
    query.setSql(ControlRecords::applicationRecordSql());
    query.open();
    const ControlRecords::ApplicationRecord app = ControlRecords::readApplicationRecord(query);
    return {app.suffixKrt, app.suffixSoka, app.suffixKw};
}

int runScript(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList args = arguments;
    // The first argument is the script's path relative to the source folder and is removed from
    // the list; the rest are passed to the script. The list must therefore hold at least one
    // element.
    const QString script = env("VID_SOURCE_DIR") + QLatin1Char('/') + args.takeFirst();
    process.start(script, args);
    // Waits up to five minutes. A timeout, or a script that never started, returns -1.
    if (!process.waitForFinished(300000))
        return -1;
    return process.exitCode();
}

QString sourceFile(const QString& relativePath)
{
    return env("VID_SOURCE_DIR") + QLatin1Char('/') + relativePath;
}

int runIsql(const QString& host, int port, const QString& database, const QString& sqlFileOrText,
            QString* output)
{
    // A string that names an existing file is passed with -i; anything else is written to isql's
    // standard input.
    const bool isFile = QFileInfo(sqlFileOrText).isFile();
    QStringList args{QStringLiteral("-b"),        QStringLiteral("-q"),
                     QStringLiteral("-user"),     QStringLiteral("SYSDBA"),
                     QStringLiteral("-password"), QStringLiteral("plumtrees"),
                     QStringLiteral("-ch"),       QStringLiteral("UTF8")};
    if (isFile)
        args << QStringLiteral("-i") << sqlFileOrText;
    args << host + QLatin1Char('/') + QString::number(port) + QLatin1Char(':') + database;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/isql-fb"), args);
    if (!process.waitForStarted(10000))
        return -1;
    if (!isFile)
        process.write(sqlFileOrText.toUtf8() + "\n");
    // Closing standard input lets isql reach the end of its input and exit.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(300000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // A hung isql is killed and reaped before returning -1, and whatever output was read before
    // that is still handed back.
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // A crash counts as -1 rather than returning its exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace TestServers
