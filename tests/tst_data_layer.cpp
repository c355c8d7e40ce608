// vid_test: DB
#include "firebird/DbError.h"
#include "firebird/Decimal.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/SqlParameters.h"
#include "presentation/QueryTableModel.h"
#include "tests/support/TestServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

// The database layer against a real server: exact types, transactions, drops, time-outs.
class TestDataLayer : public QObject
{
    Q_OBJECT

private:
    // Parameters of the scratch database created in initTestCase. Each test attaches through
    // connections of its own.
    ConnectionParams scratch;

    // Runs one statement on a connection that lives only for this call.
    void exec(const QString& sql)
    {
        FbConnection c;
        c.setParams(scratch);
        c.execute(sql);
    }

private slots:
    void initTestCase()
    {
        // Fails the whole test case at once when no test servers are configured.
        QVERIFY2(TestServers::available(), "test servers not configured");
        const QString path = TestServers::scratchDir() + QStringLiteral("/scratch-data-layer.fdb");
        // Removing the old file first means each run starts from a newly created database.
        QFile::remove(path);
        scratch = TestServers::params(TestServers::lan(), 3051, path);
        FbConnection::createDatabase(scratch);
        // One column for each type the round trips check: exact numeric, text, date, timestamp,
        // time, text blob, double and bigint.
        exec(QStringLiteral("create table T (ID integer not null primary key, N numeric(18,2), "
                            "S varchar(200), D date, TS timestamp, TM time, B blob sub_type text, "
                            "F double precision, I bigint)"));
    }

    void parametersOutsideLiterals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Names are listed in upper case, so ':last' comes back as LAST.
        QTest::newRow("plain") << "a = :FIRST and b = :last"
                               << "a = ? and b = ?" << QStringList{"FIRST", "LAST"};
        // A name used twice gives two placeholders and is listed twice.
        QTest::newRow("repeat") << "f(:ITEMNO, :ITEMNO)"
                                << "f(?, ?)" << QStringList{"ITEMNO", "ITEMNO"};
        // Colons inside quoted literals, including after a doubled quote, are not parameters, so
        // only :YES is replaced.
        QTest::newRow("literal") << "x = ':NOT' || 'it''s :no' and y=:YES"
                                 << "x = ':NOT' || 'it''s :no' and y=?" << QStringList{"YES"};
        QTest::newRow("comments") << "-- :A\r\n/* :B */ c=:C"
                                  << "-- :A\r\n/* :B */ c=?" << QStringList{"C"};
        // The colons of a time literal would otherwise read as parameters named 30 and 00.
        QTest::newRow("time literal") << "'10:30:00'"
                                      << "'10:30:00'" << QStringList{};
    }
    void parametersOutsideLiterals()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        // Parsing replaces each named parameter with ? and lists the names in the order they
        // appear.
        const ParsedSql parsed = parseNamedParameters(sql);
        QCOMPARE(parsed.text, text);
        QCOMPARE(parsed.names, names);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numeric 7.77") << "N" << QVariant::fromValue(Decimal{777, 2}) << "7.77";
        // 999999999999999999 with scale 2 reads back as 9999999999999999.99, the full 18 digits of
        // numeric(18,2).
        QTest::newRow("numeric max") << "N" << QVariant::fromValue(Decimal{999999999999999999LL, 2})
                                     << "9999999999999999.99";
        // A string is accepted as a value for a numeric column too.
        QTest::newRow("numeric negative") << "N" << QVariant(QStringLiteral("-0.01")) << "-0.01";
        QTest::newRow("numeric null") << "N" << QVariant() << "<null>";
        QTest::newRow("text non-ascii")
            << "S" << QVariant(QStringLiteral("Kabel 2.5 mm² Ø € d'Lux"))
            << "Kabel 2.5 mm² Ø € d'Lux";
        QTest::newRow("date") << "D" << QVariant(QDate(2024, 2, 29)) << "2024-02-29";
        QTest::newRow("timestamp")
            << "TS" << QVariant(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 500)))
            << "2025-12-31T23:59:58.500";
        // Times and timestamps are compared with milliseconds, so the timestamp's 500 ms must
        // survive the trip.
        QTest::newRow("time") << "TM" << QVariant(QTime(7, 8, 9)) << "07:08:09.000";
        // 40000 non-ASCII characters are far longer than the varchar(200) column, so the whole
        // text must pass through the blob column.
        QTest::newRow("blob text")
            << "B" << QVariant(QString(40000, QChar(0xB2))) << QString(40000, QChar(0xB2));
        QTest::newRow("double") << "F" << QVariant(0.1) << "0.1";
        // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold, so the bigint must
        // not pass through a double on its way.
        QTest::newRow("bigint") << "I" << QVariant(qint64(9007199254740993LL))
                                << "9007199254740993";
    }
    void roundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // A static counter gives each data row its own ID, because every row is inserted into the
        // same table and none is removed.
        static int id = 0;
        ++id;
        FbConnection c;
        c.setParams(scratch);
        c.execute(QStringLiteral("insert into T (ID, %1) values (:ID, :V)").arg(column),
                  {{"ID", id}, {"V", value}});
        FbQuery q(&c);
        q.setSql(QStringLiteral("select %1 from T where ID = :ID").arg(column));
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        QVERIFY(!q.eof());
        // The field is looked up by its lower-case name, so the query must find fields regardless
        // of case.
        const QVariant back = q.field(column.toLower());
        QString text;
        // Dates and times become ISO text with milliseconds; any other value uses QVariant's own
        // string form.
        if (back.isNull())
            text = QStringLiteral("<null>");
        else if (back.metaType().id() == QMetaType::QDate)
            text = back.toDate().toString(Qt::ISODate);
        else if (back.metaType().id() == QMetaType::QDateTime)
            text = back.toDateTime().toString(Qt::ISODateWithMs);
        else if (back.metaType().id() == QMetaType::QTime)
            text = back.toTime().toString(Qt::ISODateWithMs);
        else
            text = back.toString();
        QCOMPARE(text, expected);
        // A numeric column must come back as Decimal, not as a floating-point type.
        if (column == QLatin1String("N") && !back.isNull())
            QCOMPARE(back.metaType(), QMetaType::fromType<Decimal>());
    }

    void containingFindsNonAsciiText()
    {
        FbConnection c;
        c.setParams(scratch);
        // The stored text has upper-case MM², so containing must match a non-ASCII character
        // regardless of case.
        c.execute(QStringLiteral("insert into T (ID, S) values (1000, 'Kabel NYY 4 x 2.5 MM²')"));
        FbQuery q(&c);
        q.setSql(QStringLiteral("select ID from T where S containing 'mm²'"));
        q.open();
        QVERIFY(q.locate(QStringLiteral("ID"), 1000));
    }

    void nextOpenSeesAnotherConnectionsCommit()
    {
        FbConnection reader, writer;
        reader.setParams(scratch);
        writer.setParams(scratch);
        // Writer and reader are separate connections. The reader's second open must see the
        // writer's update, so each execute must be committed before it returns.
        writer.execute(QStringLiteral("insert into T (ID, S) values (2000, 'before')"));
        FbQuery q(&reader);
        q.setSql(QStringLiteral("select S from T where ID = 2000"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("S")).toString(), QStringLiteral("before"));
        writer.execute(QStringLiteral("update T set S = 'after' where ID = 2000"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("S")).toString(), QStringLiteral("after"));
    }

    void writeWithBoundValues()
    {
        FbConnection c;
        c.setParams(scratch);
        // execute returns the number of rows the statement changed, here 1 for the insert.
        QCOMPARE(c.execute(QStringLiteral("insert into T (ID, S, N) values (3000, 'x', 1.5)")), 1);
        const QString write = QStringLiteral("update T set S = :S, N = :N where ID = :ID");
        // The quote in the value travels as a bound value, so it needs no doubling in the SQL.
        const QVariantMap values{{QStringLiteral("S"), QStringLiteral("it's posted")},
                                 {QStringLiteral("N"), QVariant::fromValue(Decimal{250, 2})},
                                 {QStringLiteral("ID"), 3000}};
        QCOMPARE(c.execute(write, values), 1);
        FbQuery check(&c);
        check.setSql(QStringLiteral("select S, N from T where ID = 3000"));
        check.open();
        QCOMPARE(check.field(QStringLiteral("S")).toString(), QStringLiteral("it's posted"));
        // Decimal{250, 2} reads back as 2.50, keeping both places of the scale.
        QCOMPARE(check.field(QStringLiteral("N")).toString(), QStringLiteral("2.50"));

        // A row deleted behind the writer's back: the write reaches nothing and says so.
        QCOMPARE(c.execute(QStringLiteral("delete from T where ID = 3000")), 1);
        QCOMPARE(c.execute(write, values), 0);
    }

    // A parameter the statement lacks, and one left without a value: the message names it.
    void parameterErrorsAreClear()
    {
        FbConnection c;
        c.setParams(scratch);
        FbQuery q(&c);
        q.setSql(QStringLiteral("select ID from T where ID = :WANTED"));
        auto errorOf = [](const auto& action) {
            try {
                action();
            } catch (const DbError& e) {
                return e.message();
            }
            return QStringLiteral("<no error>");
        };
        // Setting a name the statement lacks fails at once, and the message names it.
        const QString unknown = errorOf([&] { q.setParam(QStringLiteral("NOPE"), 1); });
        QVERIFY2(unknown.contains(QStringLiteral("NOPE")), qPrintable(unknown));
        // Opening with :WANTED never set fails, and the message names the missing parameter.
        const QString unset = errorOf([&] { q.open(); });
        QVERIFY2(unset.contains(QStringLiteral("WANTED")), qPrintable(unset));
    }

    void serverMessageReachesTheCaller()
    {
        FbConnection c;
        c.setParams(scratch);
        FbQuery q(&c);
        q.setSql(QStringLiteral("select NOSUCHCOLUMN from T"));
        try {
            q.open();
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("NOSUCHCOLUMN")), qPrintable(e.message()));
        }
    }

    void modelFetchesOnDemandAndEmptiesOnDrop()
    {
        // Joining the relations table with itself gives the square of its row count, enough to
        // pass the 1000 checked below.
        const QString rows = QStringLiteral("from RDB$RELATIONS a cross join RDB$RELATIONS b");
        FbConnection c;
        c.setParams(scratch);
        FbQuery count(&c);
        count.setSql(QStringLiteral("select count(*) ") + rows);
        count.open();
        const int total = count.field(QStringLiteral("COUNT")).toInt();
        QVERIFY2(total > 1000, qPrintable(QString::number(total))); // many screens' worth

        FbQuery q(&c);
        q.setSql(QStringLiteral("select a.RDB$RELATION_ID ") + rows);
        QueryTableModel model;
        model.setQuery(&q);
        q.open();
        // The first screen at once, the rest as the view asks for it.
        const int first = model.rowCount();
        QVERIFY(first > 0);
        QVERIFY2(first < total, qPrintable(QString::number(first)));
        QVERIFY(model.canFetchMore({}));
        model.fetchMore({});
        QVERIFY(model.rowCount() > first);
        // Fetches screen after screen until nothing is left or a fetch adds no rows, so the loop
        // also ends if canFetchMore stays true.
        for (int before = 0; model.canFetchMore({}) && model.rowCount() > before;) {
            before = model.rowCount();
            model.fetchMore({});
        }
        QCOMPARE(model.rowCount(), total);
        // Dropping the connection must also close the query and empty the model.
        c.drop();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!q.isActive());
    }

    void dropAndOpenLeaksNoAttachment()
    {
        // Counts user attachments through a connection of its own, which is counted as well. It is
        // counted in every call, so the comparisons still hold.
        auto count = [&] {
            FbConnection monitor;
            monitor.setParams(scratch);
            FbQuery q(&monitor);
            q.setSql(
                QStringLiteral("select count(*) C from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0"));
            q.open();
            return q.field(QStringLiteral("C")).toInt();
        };
        const int before = count();
        FbConnection c;
        c.setParams(scratch);
        FbQuery q(&c);
        q.setSql(QStringLiteral("select ID from T"));
        // A hundred rounds of open and drop. Each drop must give up the attachment its open made,
        // or the count below grows.
        for (int i = 0; i < 100; ++i) {
            q.open();
            c.drop();
        }
        QCOMPARE(count(), before + 1); // the one kept attachment
        // detach lets go of the kept attachment, bringing the count back to where it started.
        c.detach();
        QCOMPARE(count(), before);
    }

    void silentServerFailsWithinTimeout()
    {
        // Listening without ever accepting: the handshake completes in the kernel and then
        // nothing answers, like a hung server.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
        silent.pauseAccepting();
        ConnectionParams p = scratch;
        // Only the host, port and time-out change; the rest stays the scratch database's.
        p.host = QStringLiteral("127.0.0.1");
        p.port = silent.serverPort();
        p.connectTimeoutSeconds = 2;
        FbConnection c;
        c.setParams(p);
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(DbError, c.open());
        // With a 2-second connect time-out, 8 seconds leave a margin while still catching a
        // connection that hangs.
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!c.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestDataLayer)
#include "tst_data_layer.moc"
