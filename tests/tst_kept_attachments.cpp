// vid_test: DB
#include "firebird/ConcurrentQueries.h"
#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbStatistics.h"
#include "tests/support/CountingRelay.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestServers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <functional>
#include <memory>

// A connection keeps its attachment and its read transaction from one action to the next:
// reads still see every committed change, and an attachment found dead is replaced once.
class TestKeptAttachments : public QObject
{
    Q_OBJECT

    PrivateServer server{74};
    ConnectionParams params;
    std::shared_ptr<FbStatistics> statistics = std::make_shared<FbStatistics>();

    std::unique_ptr<FbConnection> connection(const ConnectionParams& p)
    {
        auto c = std::make_unique<FbConnection>();
        c->setParams(p);
        return c;
    }

    int valueOf(FbQuery& query)
    {
        query.open();
        return query.field(QStringLiteral("N")).toInt();
    }

    // On a connection of its own, which the statistics do not count.
    void setValue(int n)
    {
        ConnectionParams p = params;
        p.statistics.reset();
        auto writer = connection(p);
        writer->execute(QStringLiteral("update T set N = :N where ID = 1"),
                        {{QStringLiteral("N"), n}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start(), "the private server did not start");
        const QString path = server.dataDir() + QStringLiteral("/kept.fdb");
        QFile::remove(path);
        params = TestServers::params(server.address(), PrivateServer::port(), path);
        FbConnection::createDatabase(params);
        params.statistics = statistics;
        auto c = connection(params);
        c->execute(QStringLiteral("create table T (ID integer not null primary key, N integer)"));
        c->execute(QStringLiteral("insert into T values (1, 10)"));
    }
    void cleanupTestCase() { server.stop(); }
    void init()
    {
        if (!server.running())
            QVERIFY(server.start());
    }

    // Another connection commits between two reads: the second read sees it, however it is
    // made, on the one attachment and the one read transaction.
    void readsSeeCommittedChanges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("opened again") << QStringLiteral("open");
        QTest::newRow("after a drop") << QStringLiteral("drop");
        QTest::newRow("in a worker") << QStringLiteral("worker");
        QTest::newRow("scrolled to the end") << QStringLiteral("scrolled");
    }
    void readsSeeCommittedChanges()
    {
        QFETCH(QString, how);
        setValue(10);
        auto reader = connection(params);
        FbQuery query(reader.get());
        FbQuery other(reader.get());
        query.setSql(QStringLiteral("select N from T where ID = 1"));
        other.setSql(QStringLiteral("select ID from T"));
        QCOMPARE(valueOf(query), 10);
        other.open();
        const qint64 attachments = statistics->attachments;
        const qint64 transactions = statistics->transactions;

        setValue(11);
        if (how == QLatin1String("drop")) {
            reader->drop();
            QVERIFY(!query.isActive());
            QVERIFY(!other.isActive());
            QCOMPARE(valueOf(query), 11);
        } else if (how == QLatin1String("worker")) {
            ConcurrentQueries run;
            FbOpenOptions options;
            options.closeConnectionQueriesFirst = true;
            run.add(query, options);
            run.exec();
            QCOMPARE(run.error(0), QString());
            QCOMPARE(query.field(QStringLiteral("N")).toInt(), 11);
        } else if (how == QLatin1String("scrolled")) {
            // A cursor read to its end leaves the transaction to the other queries.
            while (other.fetchMore(10) > 0) {
            }
            QVERIFY(other.allFetched());
            QCOMPARE(valueOf(query), 11);
        } else {
            QCOMPARE(valueOf(query), 11);
        }
        QCOMPARE(statistics->attachments - attachments, 0);
        QCOMPARE(statistics->transactions - transactions, 0);
    }

    // Found dead at the next action, the attachment is replaced once and the action goes
    // through: after a restart of the server, and after the database was shut down and
    // brought back.
    void foundDeadAttachedAgain_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("write");
        QTest::newRow("server restarted / read") << QStringLiteral("restart") << false;
        QTest::newRow("server restarted / write") << QStringLiteral("restart") << true;
        QTest::newRow("database back online / read") << QStringLiteral("shutdown") << false;
        QTest::newRow("database back online / write") << QStringLiteral("shutdown") << true;
    }
    void foundDeadAttachedAgain()
    {
        QFETCH(QString, fault);
        QFETCH(bool, write);
        setValue(20);
        auto c = connection(params);
        FbQuery query(c.get());
        query.setSql(QStringLiteral("select N from T where ID = 1"));
        QCOMPARE(valueOf(query), 20);

        if (fault == QLatin1String("restart")) {
            QVERIFY(server.start()); // restarts: the attachment above is dead now
        } else {
            QVERIFY(server.shutDown(params.database));
            QVERIFY(server.bringOnline(params.database));
        }
        const qint64 attachments = statistics->attachments;
        const qint64 reattachments = statistics->reattachments;
        if (write) {
            QCOMPARE(c->execute(QStringLiteral("update T set N = 21 where ID = 1")), 1);
            QCOMPARE(valueOf(query), 21);
        } else {
            QCOMPARE(valueOf(query), 20);
        }
        QCOMPARE(statistics->reattachments - reattachments, 1);
        QCOMPARE(statistics->attachments - attachments, 1);
    }

    // A worker that replaces a dead attachment leaves the other queries on the connection to
    // their own thread: a statement one of them prepared on the old attachment is prepared
    // again on the new one at its next open, instead of failing with a stale handle.
    void statementPreparedBeforeAReplacedAttachment()
    {
        setValue(30);
        auto c = connection(params);
        FbQuery first(c.get()), second(c.get());
        first.setSql(QStringLiteral("select N from T where ID = 1"));
        second.setSql(QStringLiteral("select ID from T where ID = 1"));
        QCOMPARE(valueOf(first), 30);
        first.close(); // its statement stays prepared for the next open
        QVERIFY(server.start()); // restarts: the attachment is dead now
        ConcurrentQueries worker;
        worker.add(second);
        worker.exec();
        QVERIFY2(!worker.failed(0), qPrintable(worker.error(0)));
        QCOMPARE(second.field(QStringLiteral("ID")).toInt(), 1);
        QCOMPARE(valueOf(first), 30);
    }

    // With the server gone the read fails once, within the connect time-out, and the
    // connection is closed; the next read after the server is back works.
    void serverStoppedReportedOnce()
    {
        ConnectionParams p = params;
        p.connectTimeoutSeconds = 3;
        auto c = connection(p);
        FbQuery query(c.get());
        query.setSql(QStringLiteral("select N from T where ID = 1"));
        query.open();
        QVERIFY(server.stop());

        const qint64 attachments = statistics->attachments;
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(DbError, query.open());
        QVERIFY2(timer.elapsed() < 3000 * 2, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!c->isOpen());
        QCOMPARE(statistics->attachments, attachments);

        QVERIFY(server.start());
        query.open();
        QVERIFY(query.isActive());
    }

    // Compression is asked for unless the parameters say otherwise; the server follows.
    void wireCompression_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void wireCompression()
    {
        QFETCH(bool, asked);
        ConnectionParams p = params;
        if (!asked)
            p.wireCompression = false;
        auto c = connection(p);
        FbQuery query(c.get());
        query.setSql(QStringLiteral("select rdb$get_context('SYSTEM', 'WIRE_COMPRESSED') as Z "
                                    "from RDB$DATABASE"));
        query.open();
        QCOMPARE(query.field(QStringLiteral("Z")).toString(),
                 asked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }

    // A kept attachment to a server that went silent (its packets dropped) holds a worker
    // no longer than a stop allows: the link is closed and not attached again.
    void silentServerStopsInTime()
    {
        auto relay = std::make_unique<CountingRelay>(TestServers::spareAddress(75),
                                                     server.address(), PrivateServer::port());
        ConnectionParams p = relay->params(params);
        p.connectTimeoutSeconds = 30;
        auto c = connection(p);
        FbQuery query(c.get());
        query.setSql(QStringLiteral("select N from T where ID = 1"));
        query.open();
        relay->setSilent(true);

        auto run = std::make_unique<ConcurrentQueries>();
        FbOpenOptions options;
        options.closeConnectionQueriesFirst = true;
        run->add(query, options);
        run->start();
        const int linksBefore = relay->links();
        // The worker now waits for an answer that does not come.
        QTRY_VERIFY(relay->dropped() > 0);
        QElapsedTimer timer;
        timer.start();
        run.reset(); // as when the window closes
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!query.isActive());
        QCOMPARE(relay->links(), linksBefore);
        // The network is cut for good, so that the connection can end.
        relay.reset();
    }
};

QTEST_GUILESS_MAIN(TestKeptAttachments)
#include "tst_kept_attachments.moc"
