// vid_test: DB
#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "records/ConnectionSet.h"
#include "tests/support/TestServers.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// scripts/fbserver: two private servers side by side, each on its own loopback address with
// its own copy of the control database behind the program's path, refusing what it must, and
// gone (process and port) once stopped.
namespace
{

// A private server: its name (also stored as its marker), its loopback address and port, the root
// passed to the script (where firebird.pid is kept), and the data folder holding its copy of the
// demo database.
struct Server {
    QString name, address;
    int port = 0;
    QString root, data;
};

// True when a TCP connection completes within two seconds. It tells a listening port from one that
// was freed.
bool accepts(const QString& address, int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(address), quint16(port));
    return socket.waitForConnected(2000);
}

// Returns 0 when the pid file cannot be opened. toLongLong also yields 0 for text that is not a
// number, and running(0) is false.
qint64 pidOf(const QString& root)
{
    QFile file(root + QStringLiteral("/firebird.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

// A live (not merely unreaped) process of the database server.
bool running(qint64 pid)
{
    // The check goes by the executable's file name, so a pid that was reused by another program
    // does not count.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return pid > 0 && QFileInfo(exe).fileName() == QLatin1String("firebird");
}

// Database server processes started from a root, found by the root in their environment,
// so that a server whose pid file is gone (or was never written) is found all the same.
QList<qint64> serversFrom(const QString& root)
{
    const QByteArray wanted = "FIREBIRD=" + QFileInfo(root).canonicalFilePath().toUtf8();
    QList<qint64> found;
    // Entries of /proc that are not numbers become pid 0. running rejects them before their
    // environ file is opened.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        const qint64 pid = entry.toLongLong();
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (running(pid) && environ.open(QIODevice::ReadOnly) &&
            environ.readAll().split('\0').contains(wanted))
            found << pid;
    }
    return found;
}

// The script gets the root, address, port and data folder, and its exit code is returned;
// initTestCase and restart expect 0.
int start(const Server& s)
{
    return TestServers::runScript({QStringLiteral("scripts/fbserver"), QStringLiteral("start"),
                                   s.root, s.address, QString::number(s.port), s.data});
}

// Stop takes only the root; the server to stop is found from it.
int stop(const Server& s)
{
    return TestServers::runScript(
        {QStringLiteral("scripts/fbserver"), QStringLiteral("stop"), s.root});
}

// The control database's row that names its server.
const QString kMarkerRow = QStringLiteral("where EXTENDEDTYPEID = 99 and INFO1 = 'SERVERNAME'");

} // namespace

// initTestCase starts both servers once, and the slots share them in declaration order. restart
// needs the first server still running, and stopByProcessId, the last slot, stops both.
class TestFbServer : public QObject
{
    Q_OBJECT

private:
    // Holds both servers' folders and the scratch paths of the access and refused-start cases.
    // Everything goes when the test object is destroyed.
    QTemporaryDir dir;
    QList<Server> servers;

    // The same control-database path on each server; which file it reaches is up to that server.
    ConnectionParams control(const Server& s) const
    {
        return TestServers::params(s.address, s.port, ConnectionSet::controlDatabase());
    }

    // Reads INFO2 of the marker row through a fresh connection, returning an empty string when the
    // row is missing.
    QString marker(const Server& s) const
    {
        FbConnection connection;
        connection.setParams(control(s));
        FbQuery query(&connection);
        query.setSql(QStringLiteral("select INFO2 from EXTENDEDDET ") + kMarkerRow);
        query.open();
        return query.eof() ? QString() : query.field(QStringLiteral("INFO2")).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::available(), "test servers not configured");
        QVERIFY(dir.isValid());
        const QString demo = TestServers::root() + QStringLiteral("/data/edp.fdb");
        QVERIFY2(QFile::exists(demo), qPrintable(demo));
        // Blanks in the data folder: the alias values are quoted, the access rule needs none.
        servers = {{QStringLiteral("one"), TestServers::spareAddress(61), 3051, {}, {}},
                   {QStringLiteral("two"), TestServers::spareAddress(62), 3015, {}, {}}};
        for (Server& s : servers) {
            s.root = dir.filePath(s.name + QStringLiteral("/root"));
            s.data = dir.filePath(s.name + QStringLiteral("/demo data"));
            QVERIFY(QDir().mkpath(s.data));
            // Each server gets its own copy, so an update through one server cannot show on the
            // other.
            QVERIFY(QFile::copy(demo, s.data + QStringLiteral("/edp.fdb")));
        }
        // The servers start only after both folders are ready, and a failed start aborts the whole
        // test case.
        for (const Server& s : servers)
            QCOMPARE(start(s), 0);
    }

    void cleanupTestCase()
    {
        // Exit codes are ignored here because stopByProcessId may already have stopped both
        // servers.
        for (const Server& s : servers)
            stop(s);
    }

    // The same program path on both servers reaches each server's own file.
    void aliasOnBoth()
    {
        // A DbError fails the slot with the server's address, so the failing server is named.
        for (const Server& s : servers) {
            FbConnection connection;
            connection.setParams(control(s));
            try {
                connection.execute(QStringLiteral("update EXTENDEDDET set INFO2 = :NAME ") +
                                       kMarkerRow,
                                   {{QStringLiteral("NAME"), s.name}});
            } catch (const DbError& e) {
                QFAIL(qPrintable(s.address + QStringLiteral(": ") + e.message()));
            }
        }
        // Read back only after both updates. If both paths reached one file, the first server
        // would read "two".
        for (const Server& s : servers)
            QCOMPARE(marker(s), s.name);
    }

    // The server opens database files by path in its data folder only.
    void databaseAccess_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("data folder") << "one/demo data/scratch.fdb" << true;
        QTest::newRow("outside") << "one/outside.fdb" << false;
        QTest::newRow("other server's data") << "two/demo data/scratch.fdb" << false;
        // A folder whose name only begins with the data folder's name must be refused too.
        QTest::newRow("sibling sharing the prefix") << "one/demo data2/scratch.fdb" << false;
    }
    void databaseAccess()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, allowed);
        const QString path = dir.filePath(relativePath);
        // The folder is made first, so a refusal comes from the server and not from a missing
        // folder.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const Server& first = servers.first();
        QString error;
        try {
            // Always asks the first server. Success means that no DbError was thrown.
            FbConnection::createDatabase(TestServers::params(first.address, first.port, path));
        } catch (const DbError& e) {
            error = e.message();
        }
        QVERIFY2(error.isEmpty() == allowed, qPrintable(error));
        // A refused create must also leave no file on disk.
        QCOMPARE(QFile::exists(path), allowed);
    }

    // Refused starts leave no server behind.
    void refusedStart_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("occupied");
        const QString spare = TestServers::spareAddress(63);
        // Only this row occupies the spare address and port, using a QTcpServer, before the script
        // runs.
        QTest::newRow("address taken") << spare << "3051" << true;
        QTest::newRow("not loopback") << "192.0.2.1"
                                      << "3051" << false;
        QTest::newRow("bad port") << spare << "30x1" << false;
    }
    void refusedStart()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(bool, occupied);
        // The listener is destroyed at the end of each row, which frees the port again.
        QTcpServer other;
        if (occupied)
            QVERIFY(other.listen(QHostAddress(address), port.toUShort()));
        // Each row gets its own root named after its data tag, so what one row leaves behind
        // cannot affect another.
        const QString root = dir.filePath(QStringLiteral("refused/") + QTest::currentDataTag());
        const int code =
            TestServers::runScript({QStringLiteral("scripts/fbserver"), QStringLiteral("start"),
                                    root, address, port, servers.first().data});
        QVERIFY(code != 0);
        // Searching by environment also catches a server that started but never wrote its pid
        // file.
        QCOMPARE(serversFrom(root), QList<qint64>());
        QVERIFY(!QFile::exists(root + QStringLiteral("/firebird.pid")));
        // The other listener must still accept connections, so the refused start did not take its
        // port.
        if (occupied)
            QVERIFY(accepts(address, port.toInt()));
    }

    // A second start from the same root replaces the server.
    void restart()
    {
        // Relies on the first server still running from initTestCase, with the marker that
        // aliasOnBoth wrote.
        const Server& s = servers.first();
        const qint64 before = pidOf(s.root);
        QVERIFY(running(before));
        QCOMPARE(start(s), 0);
        const qint64 after = pidOf(s.root);
        // A replaced server has a new pid, the old process is gone, only one server runs from the
        // root, and the marker survives the restart.
        QVERIFY(after != before);
        QVERIFY(!running(before));
        QCOMPARE(serversFrom(s.root), QList<qint64>{after});
        QCOMPARE(marker(s), s.name);
    }

    void stopByProcessId()
    {
        for (const Server& s : servers) {
            // The stop goes through the pid file. Afterwards the process, any other server from
            // the root, the pid file and the listening port must all be gone.
            const qint64 pid = pidOf(s.root);
            QVERIFY2(running(pid), qPrintable(s.name));
            QCOMPARE(stop(s), 0);
            QVERIFY(!running(pid));
            QCOMPARE(serversFrom(s.root), QList<qint64>());
            QVERIFY(!QFile::exists(s.root + QStringLiteral("/firebird.pid")));
            QVERIFY(!accepts(s.address, s.port));
        }
    }
};

// No GUI is needed: the test uses only sockets, files and database calls.
QTEST_GUILESS_MAIN(TestFbServer)
#include "tst_fbserver.moc"
