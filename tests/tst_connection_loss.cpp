// vid_test: DB
#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "presentation/QueryTableModel.h"
#include "tests/support/TestServers.h"

#include <QTemporaryDir>
#include <QtTest>

// A server that goes away and comes back under a connection the program keeps open.
class TestConnectionLoss : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // This test's own server is started on this address, on port 3051, by the start command below.
    const QString address = TestServers::spareAddress(65);
    ConnectionParams params;

    int server(const char* command)
    {
        // Every command names the server folder inside the temporary directory. Only start also
        // gets the address, port and data folder.
        QStringList args{QStringLiteral("scripts/fbserver"), QLatin1String(command),
                         dir.filePath(QStringLiteral("server"))};
        if (QLatin1String(command) == QLatin1String("start"))
            args << address << QStringLiteral("3051") << dir.filePath(QStringLiteral("data"));
        // Returns the script's exit code, which the tests expect to be 0.
        return TestServers::runScript(args);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QCOMPARE(server("start"), 0);
        params = TestServers::params(address, 3051, dir.filePath(QStringLiteral("data/loss.fdb")));
        // The database file lives in the data folder given to start, so the same params reach it
        // again after each restart.
        FbConnection::createDatabase(params);
    }
    // Stops the server whatever state the tests left it in. The exit code is not checked.
    void cleanupTestCase() { server("stop"); }

    void selectSurvivesARestartedServer()
    {
        FbConnection connection;
        connection.setParams(params);
        FbQuery query(&connection);
        QueryTableModel grid;
        grid.setQuery(&query);
        query.setSql(QStringLiteral("select 1 as ONE from RDB$DATABASE"));
        query.open();
        QCOMPARE(grid.rowCount(), 1);

        QCOMPARE(server("start"), 0); // restarts: the attachment above is dead now
        // The same query opens again on the dead attachment and must still return the row, and the
        // grid must show one row again.
        query.open();
        QCOMPARE(query.field(QStringLiteral("ONE")).toInt(), 1);
        QCOMPARE(grid.rowCount(), 1);
    }

    void serverGoneThenBack()
    {
        FbConnection connection;
        connection.setParams(params);
        FbQuery query(&connection);
        QueryTableModel grid;
        grid.setQuery(&query);
        query.setSql(QStringLiteral("select 1 as ONE from RDB$DATABASE"));
        query.open();

        QCOMPARE(server("stop"), 0);
        try {
            // With the server stopped, open must throw DbError rather than return quietly.
            query.open();
            QFAIL("no error with the server gone");
        } catch (const DbError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        // After the failure the query is closed, the grid is empty and the connection counts as
        // closed.
        QVERIFY(!query.isActive());
        QCOMPARE(grid.rowCount(), 0);
        QVERIFY(!connection.isOpen());

        QCOMPARE(server("start"), 0);
        // Once the server is back, the same objects open again without the test resetting
        // anything.
        query.open();
        QCOMPARE(grid.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestConnectionLoss)
#include "tst_connection_loss.moc"
