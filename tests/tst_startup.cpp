// vid_test: DB
#include "app/MainWindow.h"
#include "firebird/FbQuery.h"
#include "platform/IcmpPinger.h"
#include "records/ConnectionSet.h"
#include "records/DateRules.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QGroupBox>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

// Start-up of the main window: the server choice, the application record, the connections.
class TestStartup : public QObject
{
    Q_OBJECT

    static void renameApplicationRecord(const QString& from, const QString& to)
    {
        // A connection separate from any window, opened with the LAN control parameters from
        // TestServers.
        FbConnection c;
        c.setParams(TestServers::lanControl());
        // Only rows carrying the old INFO1 value change, so calling it again with the names
        // swapped restores exactly what was renamed.
        c.execute(QStringLiteral("update EXTENDEDDET set INFO1 = :TO where EXTENDEDTYPEID = 3 and "
                                 "INFO1 = :FROM"),
                  {{"TO", to}, {"FROM", from}});
    }

private slots:
    // Every test here uses the live servers. An unconfigured run fails once here with a clear
    // reason.
    void initTestCase() { QVERIFY2(TestServers::available(), "test servers not configured"); }

    void serverChoice_data()
    {
        QTest::addColumn<bool>("lanReplies");
        QTest::addColumn<QString>("headOffice");
        QTest::addColumn<bool>("headOfficeSilent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("serverName"); // the marker row of the chosen server's copy
        // The real addresses of the three configured test servers.
        const auto s = WindowFixture::testServers();
        QTest::newRow("lan") << true << s.headOffice << false << "Akses Lokal Terhubung" << s.lan
                             << 3051 << false << "LAN";
        QTest::newRow("head office") << false << s.headOffice << false << "Database terkoneksi HO"
                                     << s.headOffice << 3015 << false << "HO";
        // Nothing listens on the LAN address's head-office port but a socket that never
        // answers: the attempt has to give up by the time-out and fall back.
        QTest::newRow("fallback") << false << s.lan << true
                                  << "Database terkoneksi ke Dediz (Mode Offline)" << s.fallback
                                  << 3015 << true << "FALLBACK";
    }
    void serverChoice()
    {
        QFETCH(bool, lanReplies);
        QFETCH(QString, headOffice);
        QFETCH(bool, headOfficeSilent);
        QFETCH(QString, message);
        QFETCH(QString, chosen);
        QFETCH(int, port);
        QFETCH(bool, offline);
        QFETCH(QString, serverName);
        // Declared before the fixture, so it is destroyed after it and keeps holding the port for
        // the whole start-up.
        QTcpServer silent;
        if (headOfficeSilent) {
            QVERIFY(silent.listen(QHostAddress(headOffice), ConnectionSet::kRemotePort));
            silent.pauseAccepting(); // the handshake completes in the kernel, then nothing
        }
        const auto s = WindowFixture::testServers();
        // Addresses are passed in the order LAN, head office, fallback, together with whether the
        // LAN echo answers.
        WindowFixture f({s.lan, headOffice, s.fallback}, lanReplies);
        QElapsedTimer timer;
        timer.start();
        f.window->runStartup();
        // Config.ini gives 3 s to connect; the server's own default would wait minutes.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        // Exactly one message is shown, the one for the chosen server.
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.pinger.asked, QStringList{s.lan});
        // A wait cursor is shown while pinging and must be gone once start-up returns.
        QVERIFY(f.pinger.waitCursorShown);
        QVERIFY(!QGuiApplication::overrideCursor());
        ConnectionSet& db = f.window->connections();
        QCOMPARE(db.serverAddress, chosen);
        QCOMPARE(db.serverPort, port);
        QCOMPARE(f.window->offlineMode(), offline);
        QVERIFY(db.control.isOpen());
        // Each server's database copy holds its own EXTENDEDTYPEID 99 marker row. Reading it
        // proves which server the control connection actually reached, not just the address
        // stored.
        FbQuery marker(&db.control);
        marker.setSql(QStringLiteral("select INFO2 from EXTENDEDDET where EXTENDEDTYPEID = 99 and "
                                     "INFO1 = 'SERVERNAME'"));
        marker.open();
        QCOMPARE(marker.field(QStringLiteral("INFO2")).toString(), serverName);
        // The application record is read, the companies configured on that server and closed.
        QCOMPARE(f.window->applicationRecord().version, QStringLiteral("3.4"));
        QCOMPARE(f.window->applicationRecord().periodStart, QStringLiteral("01/01/2026"));
        QCOMPARE(f.window->updaterDate(), QDateTime(QDate(2025, 6, 1), QTime(0, 0)));
        // Each company database name is derived from the suffix TestServers holds for it. The
        // old-stock database takes no suffix.
        const auto suffixes = TestServers::suffixes();
        QCOMPARE(db.krt.params().database, ConnectionSet::krtDatabase(suffixes.krt));
        QCOMPARE(db.soka.params().database, ConnectionSet::sokaDatabase(suffixes.soka));
        QCOMPARE(db.kw.params().database, ConnectionSet::kwDatabase(suffixes.kw));
        QCOMPARE(db.oldStock.params().database, ConnectionSet::oldStockDatabase());
        // The company connections point at the chosen server and port but are left closed after
        // start-up.
        for (FbConnection* c : {&db.krt, &db.soka, &db.kw, &db.oldStock}) {
            QCOMPARE(c->params().host, chosen);
            QCOMPARE(c->params().port, port);
            QVERIFY(!c->isOpen());
        }
    }

    void noServerStopsAtTheApplicationRecord()
    {
        // All three hosts are unreachable and the LAN echo fails, so every attach fails.
        const QString dead = WindowFixture::deadAddress();
        WindowFixture f({dead, dead, dead}, false);
        f.window->runStartup();
        // The connection failure message comes first, then an error from reading the application
        // record.
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[0].text, QStringLiteral("Koneksi server bermasalah"));
        QCOMPARE(f.messages.shown[1].kind, Messages::Kind::Error);
        // The error's wording is not pinned, only that it has text.
        QVERIFY(!f.messages.shown[1].text.isEmpty());
        // The sequence stopped: the companies were never configured; the login panel waits.
        QVERIFY(f.window->connections().krt.params().database.isEmpty());
        // GroupBox7 must stay visible while GroupBox2 stays hidden.
        QVERIFY(!f.window->findChild<QGroupBox*>(QStringLiteral("GroupBox7"))->isHidden());
        QVERIFY(f.window->findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->isHidden());
    }

    void missingApplicationRecordShowsConversionError()
    {
        // Renamed before the fixture is built, so start-up cannot find the record under its usual
        // name.
        renameApplicationRecord(QStringLiteral("VADIDUDIRARA"), QStringLiteral("VADIDUDIRARA-OFF"));
        // Back however the test ends: every later start-up needs the record.
        const auto restore = qScopeGuard([] {
            renameApplicationRecord(QStringLiteral("VADIDUDIRARA-OFF"),
                                    QStringLiteral("VADIDUDIRARA"));
        });
        WindowFixture f(WindowFixture::testServers(), true);
        f.window->runStartup();
        // An absent record leaves an empty date string, and the resulting conversion error is the
        // only error shown.
        QCOMPARE(f.messages.texts(Messages::Kind::Error),
                 QStringList{QStringLiteral("'' is not a valid date and time")});
        // Start-up stops before the companies are configured.
        QVERIFY(f.window->connections().krt.params().database.isEmpty());
    }

    void cutoffAndDateFields()
    {
        WindowFixture f(WindowFixture::testServers(), true);
        // The fixture's clock is fixed at 1 February 2024, 08:00, so both dates below are derived
        // from it.
        f.clock.moment = QDateTime(QDate(2024, 2, 1), QTime(8, 0));
        f.window->runStartup();
        // shortDate gives day/month/year, here "01/02/2024".
        QCOMPARE(shortDate(f.window->loginState().loginDate), QStringLiteral("01/02/2024"));
        // The cektgl widget's text is expected in month/day/year form, so it reads 02/28/2024.
        QCOMPARE(
            f.window->findChild<QWidget*>(QStringLiteral("cektgl"))->property("text").toString(),
            QStringLiteral("02/28/2024"));
    }

    void realEchoToLoopbackIsAnswered()
    {
        // Uses real ICMP rather than the scripted pinger. Loopback must answer within 2000 ms.
        IcmpPinger pinger;
        QVERIFY(pinger.echo(QStringLiteral("127.0.0.1"), 2000));
        // An unparsable host gives false rather than an error.
        QVERIFY(!pinger.echo(QStringLiteral("not an address"), 500));
    }
};

// The window needs a full application object, unlike the GUI-less choice tests.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
