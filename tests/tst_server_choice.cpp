// vid_test: links app
#include "app/ServerChoice.h"
#include "app/ServerSettings.h"
#include "records/ConnectionSet.h"
#include "tests/support/ScriptedPinger.h"

#include <QtTest>

// The server the program settles on, for every combination of servers that answer.
class TestServerChoice : public QObject
{
    Q_OBJECT

private slots:
    // Each row scripts whether the LAN echo answers and which hosts accept an attach. It then
    // gives the server, address, port, attach result and message expected, plus the exact
    // interleaving of attach attempts and messages.
    void choice_data()
    {
        QTest::addColumn<bool>("lanReplies");
        QTest::addColumn<QStringList>("attachable");
        QTest::addColumn<int>("server");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QString>("message");
        // Attach attempts and messages told, in the order the user meets them: the LAN message
        // shows before its attach, the others after their outcome.
        QTest::addColumn<QStringList>("tried");
        using S = ServerChoice::Server;
        // All three hosts would accept. Because the LAN echo answers, only the LAN attach is
        // tried, on port 3051.
        const QStringList all{"lan", "ho", "fb"};
        QTest::newRow("lan") << true << all << int(S::Lan) << "lan" << 3051 << true
                             << "Akses Lokal Terhubung"
                             << QStringList{"Akses Lokal Terhubung", "lan:3051"};
        // The echo decides: a LAN server that then refuses is not replaced by another.
        QTest::newRow("lan answers, refuses")
            << true << QStringList{"ho", "fb"} << int(S::Lan) << "lan" << 3051 << false
            << "Akses Lokal Terhubung" << QStringList{"Akses Lokal Terhubung", "lan:3051"};
        // With the LAN silent, head office is tried first on port 3015. It succeeds, so the
        // fallback host never appears in the attempts.
        QTest::newRow("head office")
            << false << all << int(S::HeadOffice) << "ho" << 3015 << true
            << "Database terkoneksi HO" << QStringList{"ho:3015", "Database terkoneksi HO"};
        // Head office refuses and the fallback on the same port 3015 accepts. This is the only row
        // whose choice counts as offline.
        QTest::newRow("fallback") << false << QStringList{"fb"} << int(S::Fallback) << "fb" << 3015
                                  << true << "Database terkoneksi ke Dediz (Mode Offline)"
                                  << QStringList{"ho:3015", "fb:3015",
                                                 "Database terkoneksi ke Dediz (Mode Offline)"};
        // Both remote attaches fail and the failure message comes last. The expected address and
        // port are still the head office's, with attached false.
        QTest::newRow("none") << false << QStringList{} << int(S::None) << "ho" << 3015 << false
                              << "Koneksi server bermasalah"
                              << QStringList{"ho:3015", "fb:3015", "Koneksi server bermasalah"};
    }
    // Both lambdas append to the one attempts list, so the order of attach calls relative to
    // messages is checked, not just their presence.
    void choice()
    {
        QFETCH(bool, lanReplies);
        QFETCH(QStringList, attachable);
        QFETCH(int, server);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(bool, attached);
        QFETCH(QString, message);
        QFETCH(QStringList, tried);
        ScriptedPinger pinger(lanReplies);
        ServerSettings servers;
        servers.lan = QStringLiteral("lan");
        servers.headOffice = QStringLiteral("ho");
        servers.fallback = QStringLiteral("fb");
        QStringList attempts;
        const ServerChoice choice = chooseServer(
            pinger, servers,
            [&](const QString& host, int hostPort) {
                // Each attempt is logged as host:port, for example "ho:3015", before its outcome
                // is decided.
                attempts << QStringLiteral("%1:%2").arg(host).arg(hostPort);
                return attachable.contains(host);
            },
            [&](const QString& told) { attempts << told; });
        // Only the LAN host is ever pinged. Head office and fallback are reached by attach
        // attempts alone, in every row.
        QCOMPARE(pinger.asked, QStringList{"lan"});
        QCOMPARE(attempts, tried);
        QCOMPARE(int(choice.server), server);
        QCOMPARE(choice.address, address);
        QCOMPARE(choice.port, port);
        QCOMPARE(choice.attached, attached);
        QCOMPARE(choice.message, message);
        // offline() must be true exactly when the fallback was chosen, and false for None as well
        // as for LAN and head office.
        QCOMPARE(choice.offline(), choice.server == ServerChoice::Server::Fallback);
    }

    // Compression is asked for over the wide-area link only, for every database of the set.
    void wireCompressionOverTheWideAreaOnly_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("compressed");
        // The LAN port selects the uncompressed case.
        QTest::newRow("LAN") << int(ConnectionSet::kLanPort) << false;
        QTest::newRow("head office or fallback") << int(ConnectionSet::kRemotePort) << true;
    }
    void wireCompressionOverTheWideAreaOnly()
    {
        QFETCH(int, port);
        QFETCH(bool, compressed);
        ConnectionSet set;
        // The control connection and the set's own address and port are given the same port, so
        // the company connections built next take it up.
        set.setControlServer(QStringLiteral("server"), port);
        set.serverAddress = QStringLiteral("server");
        set.serverPort = port;
        set.configureCompanies(QStringLiteral("2025"), QStringLiteral("2024"),
                               QStringLiteral("25"));
        // All five connections of the set are checked, the control connection included.
        for (const FbConnection* c : {&set.control, &set.krt, &set.soka, &set.kw, &set.oldStock})
            QCOMPARE(c->params().wireCompression, compressed);
    }
};

// No GUI application is needed: the choice runs on the scripted pinger and lambdas alone.
QTEST_GUILESS_MAIN(TestServerChoice)
#include "tst_server_choice.moc"
