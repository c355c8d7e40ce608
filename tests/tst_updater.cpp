/*
 * Tests the updater that sits beside the program, using data-driven Qt Test slots. The slots cover
 * release-date and host parsing, settings read from an ini file, and the choice to fetch a new
 * updater from the installed file's time. They also cover which downloads may replace that file,
 * and how old program versions are refused by launching it. Each test builds an Installation and
 * changes its settings before calling make(), which hands the settings, scripted messages, real
 * downloader and recording launcher to an Updater. The test then checks the messages shown, the
 * paths launched, the requests a local TestHttpServer recorded and the bytes left on disk.
 */
#include "app/UpdateRules.h"
#include "app/UpdateSettings.h"
#include "app/Updater.h"
#include "platform/HttpDownloader.h"
#include "platform/IniFile.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The updater beside the program: the release rules, the check of its age, its download
// from the update host, the version gate and the hand-over.
class TestUpdater : public QObject
{
    Q_OBJECT

    const QDateTime kRelease{QDate(2025, 6, 1), QTime(0, 0)};
    // Different from kNew, so comparing the file's bytes shows which updater stayed.
    const QByteArray kOld = QByteArrayLiteral("old updater, still whole");
    // 200,011 bytes in all, so a cut body and a size limit one byte below the full size have room
    // to differ.
    const QByteArray kNew = QByteArray(200000, 'N') + QByteArrayLiteral("new updater");

    // Two installation folders in a private place, the updater in one of them or none.
    struct Installation {
        // Removed with the Installation, taking both folders with it; each test gets its own
        // private tree.
        QTemporaryDir dir;
        ScriptedMessages messages;
        RecordingLauncher launcher;
        HttpDownloader downloader;
        UpdateSettings settings;

        // Names both folders inside the temporary directory without creating them; tests call
        // mkpath or install when a folder must exist.
        explicit Installation(const QString& host)
        {
            settings.host = host;
            settings.firstFolder = dir.filePath(QStringLiteral("x86"));
            settings.secondFolder = dir.filePath(QStringLiteral("programs"));
            // One second keeps the silent-server case well inside the ten-second bound checked in
            // failedDownloadsKeepTheOldUpdater.
            settings.timeoutSeconds = 1;
        }
        // Asks UpdateRules for the path, so tests look at the same file the updater writes and
        // launches.
        QString updater(const QString& folder) const { return UpdateRules::updaterPath(folder); }
        // Creates the folder, writes the content and then sets the modification time, so the time
        // is the last change made to the file.
        void install(const QString& folder, const QByteArray& content, const QDateTime& time)
        {
            QDir().mkpath(folder);
            QFile f(updater(folder));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.flush(); // a later flush would stamp the file again
            // On failure QVERIFY returns from this helper only, but Qt Test still records the
            // failure for the running test.
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
        // Each call builds a fresh Updater over the same members, so a second make() sees whatever
        // the first left on disk.
        Updater make() { return Updater(settings, messages, downloader, launcher); }
    };

    // A missing file reads as empty, which equals neither kOld nor kNew.
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lowercase hex SHA-256, the same form settingsFromConfig expects Sha256 to be stored in.
    static QByteArray digestOf(const QByteArray& content)
    {
        return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    }

    // Counts the downloads asked of it and makes none.
    struct CountingDownloader : Downloader {
        // Writes no file and returns a non-empty text; noUpdateHost only checks that calls stays
        // at zero.
        QString download(const QUrl&, const QString&, const Terms&, const Progress&) override
        {
            ++calls;
            return QStringLiteral("not here");
        }
        int calls = 0;
    };

    // A key and a self-signed certificate for 127.0.0.1 (or another name), made now.
    static QSslConfiguration makeServerTls(const QTemporaryDir& dir, const QString& name)
    {
        // qFatal stops the whole run, not one row, when the tool cannot be found on the search
        // path.
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            qFatal("openssl is needed to make a test certificate");
        const QString key = dir.filePath(name + QStringLiteral(".key"));
        const QString cert = dir.filePath(name + QStringLiteral(".pem"));
        const bool ip = name.front().isDigit();
        QProcess p;
        // An unencrypted P-256 key (-nodes) and a certificate valid for two days, both written
        // into the caller's temporary directory.
        p.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                          QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=") + name, QStringLiteral("-addext"),
                          QStringLiteral("subjectAltName=") +
                              (ip ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + name,
                          QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
        // Waits up to sixty seconds. A timeout or a non-zero exit aborts with openssl's error
        // output.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qFatal("openssl failed: %s", p.readAllStandardError().constData());
        // Starts from the process default and adds the first certificate in the PEM file and the
        // EC key as the server's identity.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate::fromPath(cert).value(0));
        QFile k(key);
        k.open(QIODevice::ReadOnly);
        tls.setPrivateKey(QSslKey(k.readAll(), QSsl::Ec));
        return tls;
    }

private slots:
    // Only the exact texts "3.4", "3.3" and "3.0" pass. "3.1" lies between them yet fails, and
    // "3.40" and " 3.4" fail too, so neither order nor trimming matters.
    void versionGate_data()
    {
        QTest::addColumn<QString>("released");
        QTest::addColumn<bool>("runs");
        QTest::newRow("3.4") << "3.4" << true;
        QTest::newRow("3.3") << "3.3" << true;
        QTest::newRow("3.0") << "3.0" << true;
        QTest::newRow("3.1, between accepted ones") << "3.1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("3.40") << "3.40" << false;
        QTest::newRow("padded") << " 3.4" << false;
    }
    void versionGate()
    {
        QFETCH(QString, released);
        QFETCH(bool, runs);
        // Nothing listens on a dead host, so the gate can be checked without any download.
        Installation inst(TestHttpServer::deadHost());
        QCOMPARE(inst.make().admitVersion(released), runs);
        if (runs) {
            QVERIFY(inst.messages.shown.isEmpty());
            QVERIFY(inst.launcher.launched.isEmpty());
        } else {
            // A refused version gives exactly one warning. With no digest set, both folders'
            // updater paths are launched even though no updater file was installed.
            QCOMPARE(inst.messages.texts(Messages::Kind::Warning),
                     QStringList{QStringLiteral(
                         "Versi program tidak terbaru, silahkan update software anda")});
            QCOMPARE(inst.messages.shown.size(), 1);
            // The first folder's updater first, then the second's.
            QCOMPARE(inst.launcher.launched,
                     (QStringList{inst.updater(inst.settings.firstFolder),
                                  inst.updater(inst.settings.secondFolder)}));
        }
    }

    // Day first, then month and year, with an optional time whose hour may have one digit. Any
    // other shape, or a day or hour that does not exist, gives a null QDateTime.
    void releaseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("date") << "01/06/2025" << QDateTime(QDate(2025, 6, 1), QTime(0, 0));
        QTest::newRow("date and time")
            << "01/06/2025 13:45:10" << QDateTime(QDate(2025, 6, 1), QTime(13, 45, 10));
        QTest::newRow("short time")
            << "01/06/2025 7:05" << QDateTime(QDate(2025, 6, 1), QTime(7, 5));
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("year first") << "2025-06-01" << QDateTime();
        QTest::newRow("no such day") << "31/02/2025" << QDateTime();
        QTest::newRow("no such hour") << "01/06/2025 25:00" << QDateTime();
    }
    void releaseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(UpdateRules::parseReleaseDate(text), expected);
    }

    // The installed updater's time against the release date of 01/06/2025 00:00.
    void updaterTimes_data()
    {
        // Each row says where an old updater sits, whether the second folder exists, the file's
        // time, whether a download is expected, and which folder must then hold kNew.
        QTest::addColumn<QString>("installedIn"); // "first", "second" or "" for none
        QTest::addColumn<bool>("secondExists");
        QTest::addColumn<QDateTime>("installedAt");
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<QString>("target");
        const QDateTime release(QDate(2025, 6, 1), QTime(0, 0));
        // Only a time strictly before the release time is outdated. Two seconds before is the
        // smallest step the file system keeps.
        QTest::newRow("a day older") << "first" << false << release.addDays(-1) << true << "first";
        QTest::newRow("two seconds older")
            << "first" << false << release.addSecs(-2) << true << "first";
        // An equal time counts as current, so nothing is fetched.
        QTest::newRow("same time") << "first" << false << release << false << "";
        // The file system keeps times in two-second steps: 00:00:01 reads as 00:00:00.
        QTest::newRow("one second newer") << "first" << false << release.addSecs(1) << false << "";
        QTest::newRow("a day newer") << "first" << false << release.addDays(1) << false << "";
        QTest::newRow("older, in the second folder")
            << "second" << true << release.addDays(-1) << true << "second";
        // An installed updater is replaced in the folder where it sits, even when the second
        // folder also exists.
        QTest::newRow("older, in the first while the second exists")
            << "first" << true << release.addDays(-30) << true << "first";
        // With no updater, the new one goes to the second folder when that folder exists, and to
        // the first otherwise.
        QTest::newRow("none installed, second folder exists")
            << "" << true << QDateTime() << true << "second";
        QTest::newRow("none installed, only the first folder")
            << "" << false << QDateTime() << true << "first";
    }
    void updaterTimes()
    {
        QFETCH(QString, installedIn);
        QFETCH(bool, secondExists);
        QFETCH(QDateTime, installedAt);
        QFETCH(bool, downloads);
        QFETCH(QString, target);
        TestHttpServer server(kNew);
        QVERIFY(server.listen());
        Installation inst(server.host());
        // The first folder always exists here, so the missing-folder error in noInstallationFolder
        // does not arise.
        QDir().mkpath(inst.settings.firstFolder);
        if (secondExists)
            QDir().mkpath(inst.settings.secondFolder);
        auto folder = [&](const QString& which) {
            return which == QLatin1String("first") ? inst.settings.firstFolder
                                                   : inst.settings.secondFolder;
        };
        // An empty installedIn leaves both folders without an updater.
        if (!installedIn.isEmpty())
            inst.install(folder(installedIn), kOld, installedAt);

        inst.make().fetchIfOutdated(kRelease);

        if (!downloads) {
            QVERIFY(inst.messages.shown.isEmpty());
            QVERIFY(server.requests.isEmpty());
            // Every no-download row installs in the first folder, so this reads back the untouched
            // kOld.
            QCOMPARE(contentOf(inst.updater(folder(installedIn))), kOld);
            return;
        }
        // texts() without a kind lists every message shown. A successful download adds nothing
        // after this one.
        QCOMPARE(inst.messages.texts(), QStringList{QStringLiteral("Download updater")});
        // Exactly one GET for the fixed updater path; no retry and no second request.
        QCOMPARE(server.requests,
                 QStringList{QStringLiteral("GET /vidarera/AutoUpdate.exe HTTP/1.1")});
        QCOMPARE(contentOf(inst.updater(folder(target))), kNew);
        // The fresh file's own time is now, so the next start leaves it alone.
        QVERIFY(inst.make().installed()->time > kRelease);
    }

    // Whatever goes wrong, the old updater stays byte for byte and start-up goes on quietly.
    void failedDownloadsKeepTheOldUpdater_data()
    {
        // For -1 the server still listens but the installation points at a dead host, so the
        // server records no request.
        QTest::addColumn<int>("answer"); // -1: nothing listens
        QTest::newRow("host down") << -1;
        QTest::newRow("404") << int(TestHttpServer::Answer::NotFound);
        QTest::newRow("body cut halfway") << int(TestHttpServer::Answer::CutHalfway);
        QTest::newRow("never answers") << int(TestHttpServer::Answer::Silent);
    }
    void failedDownloadsKeepTheOldUpdater()
    {
        QFETCH(int, answer);
        TestHttpServer server(kNew);
        QVERIFY(server.listen());
        if (answer >= 0)
            server.answer = TestHttpServer::Answer(answer);
        Installation inst(answer < 0 ? TestHttpServer::deadHost() : server.host());
        // Ten days older than the release, so a download is always attempted.
        const QDateTime old = kRelease.addDays(-10);
        inst.install(inst.settings.firstFolder, kOld, old);

        QElapsedTimer timer;
        timer.start();
        inst.make().fetchIfOutdated(kRelease);
        // With the one-second timeout, the silent server must be given up on well inside ten
        // seconds.
        QVERIFY2(timer.elapsed() < 10000, "the download must give up on its own");

        QCOMPARE(inst.messages.texts(), QStringList{QStringLiteral("Download updater")});
        QCOMPARE(server.requests.size(), answer < 0 ? 0 : 1);
        QCOMPARE(contentOf(inst.updater(inst.settings.firstFolder)), kOld);
        // The old file's time is unchanged too, so the next start will try the download again.
        QCOMPARE(inst.make().installed()->time, old);
        // No half-written file is left beside it.
        QCOMPARE(QDir(inst.settings.firstFolder).entryList(QDir::Files),
                 QStringList{QStringLiteral("AutoUpdate.exe")});
    }

    // What a download must meet before it replaces the updater; the old one stays byte for
    // byte otherwise, and start-up goes on without another word.
    void downloadTerms_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("sha256"); // [Update] Sha256
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QString>("redirect"); // "", "same origin", "other port"
        QTest::addColumn<bool>("replaced");
        // An empty sha256 in a row means no digest is set, and a download is then judged on size
        // and redirect alone.
        const int whole = int(TestHttpServer::Answer::Whole);
        const int redirect = int(TestHttpServer::Answer::Redirect);
        // For example, 200,011 bytes. The limit is inclusive: maxBytes equal to this passes and
        // one byte less fails.
        const qint64 size = kNew.size();
        // 256 << 20 is 268,435,456 bytes, the default maxBytes checked in settingsFromConfig.
        const qint64 noLimit = qint64(256) << 20;
        QTest::newRow("matching digest") << whole << digestOf(kNew) << noLimit << "" << true;
        // A digest written in capitals still matches, so the comparison ignores case.
        QTest::newRow("matching digest in capitals")
            << whole << digestOf(kNew).toUpper() << noLimit << "" << true;
        QTest::newRow("digest of another file")
            << whole << digestOf(kOld) << noLimit << "" << false;
        QTest::newRow("digest that is no digest")
            << whole << QByteArray("yes") << noLimit << "" << false;
        QTest::newRow("body at the limit") << whole << QByteArray() << size << "" << true;
        QTest::newRow("body a byte over the limit")
            << whole << QByteArray() << size - 1 << "" << false;
        // The Unsized answer is refused at a limit one byte short as well.
        QTest::newRow("unsized body a byte over the limit")
            << int(TestHttpServer::Answer::Unsized) << QByteArray() << size - 1 << "" << false;
        // A redirect to the same host and port is followed and the digest still matches: two
        // requests, and the file is replaced.
        QTest::newRow("redirect on the same host and port")
            << redirect << digestOf(kNew) << noLimit << "same origin" << true;
        // A redirect to another port is not followed: elsewhere never receives a request and kOld
        // stays.
        QTest::newRow("redirect to another port")
            << redirect << QByteArray() << noLimit << "other port" << false;
    }
    void downloadTerms()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, sha256);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, redirect);
        QFETCH(bool, replaced);
        TestHttpServer server(kNew);
        // A second server on another port, serving the same body, used only as a redirect target.
        TestHttpServer elsewhere(kNew);
        QVERIFY(server.listen());
        QVERIFY(elsewhere.listen());
        server.answer = TestHttpServer::Answer(answer);
        const QString to =
            redirect == QLatin1String("other port") ? elsewhere.host() : server.host();
        // Points the redirect at a different path on the chosen server.
        server.redirectTo = "http://" + to.toLatin1() + "/vidarera/moved/AutoUpdate.exe";
        Installation inst(server.host());
        inst.settings.sha256 = sha256;
        inst.settings.maxBytes = maxBytes;
        inst.install(inst.settings.firstFolder, kOld, kRelease.addDays(-10));

        Updater updater = inst.make();
        updater.fetchIfOutdated(kRelease);
        // After any fetch outcome, "3.4" still passes and shows no message, as the next check
        // confirms.
        QVERIFY(updater.admitVersion(QStringLiteral("3.4")));

        QCOMPARE(inst.messages.texts(), QStringList{QStringLiteral("Download updater")});
        QCOMPARE(contentOf(inst.updater(inst.settings.firstFolder)), replaced ? kNew : kOld);
        // Hidden entries are listed too, so a leftover temporary file of any name would fail the
        // row.
        QCOMPARE(QDir(inst.settings.firstFolder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("AutoUpdate.exe")});
        QCOMPARE(server.requests.size(), redirect == QLatin1String("same origin") ? 2 : 1);
        QVERIFY(elsewhere.requests.isEmpty());
    }

    // Over TLS the update host proves itself with a certificate this machine trusts.
    void httpsHost_data()
    {
        QTest::addColumn<QString>("certifiedName");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("trusted certificate") << "127.0.0.1" << true << true;
        QTest::newRow("untrusted certificate") << "127.0.0.1" << false << false;
        QTest::newRow("trusted certificate of another name") << "localhost" << true << false;
    }
    void httpsHost()
    {
        QFETCH(QString, certifiedName);
        QFETCH(bool, trusted);
        QFETCH(bool, replaced);
        // Fails the test rather than skipping it when Qt Network has no TLS backend.
        QVERIFY2(QSslSocket::supportsSsl(), "no TLS backend for Qt Network");
        QTemporaryDir certs;
        const QSslConfiguration tls = makeServerTls(certs, certifiedName);
        TestHttpServer server(kNew);
        // The server answers over TLS with the freshly made certificate and key.
        QVERIFY(server.listen(tls));
        // This process alone trusts the certificate, as a workstation would trust the
        // company's own.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        // Puts the original default back when the test ends, even after a failed check returns
        // early, so later tests are unaffected.
        auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(original); });
        if (trusted) {
            QSslConfiguration withCertificate = original;
            // The self-signed certificate is added as its own certificate authority, so the client
            // can verify the server's chain.
            withCertificate.addCaCertificate(tls.localCertificate());
            QSslConfiguration::setDefaultConfiguration(withCertificate);
        }
        Installation inst(QStringLiteral("https://") + server.host());
        inst.install(inst.settings.firstFolder, kOld, kRelease.addDays(-10));

        inst.make().fetchIfOutdated(kRelease);

        QCOMPARE(inst.messages.texts(), QStringList{QStringLiteral("Download updater")});
        QCOMPARE(contentOf(inst.updater(inst.settings.firstFolder)), replaced ? kNew : kOld);
        // Nothing was asked over a connection the client did not trust.
        QCOMPARE(server.requests.size(), replaced ? 1 : 0);
    }

    // A package installation (no update host on Linux) fetches nothing and says nothing, and
    // the version gate still holds.
    void noUpdateHost()
    {
        // An empty host yields no valid updater address, as the "empty" row of updaterUrl shows.
        Installation inst(QString{});
        QDir().mkpath(inst.settings.firstFolder);
        CountingDownloader counting;
        // The Updater is built by hand so it gets the counting downloader instead of the
        // Installation's.
        Updater updater(inst.settings, inst.messages, counting, inst.launcher);
        updater.fetchIfOutdated(kRelease); // no updater installed: older than any release
        QCOMPARE(counting.calls, 0);
        QVERIFY(inst.messages.shown.isEmpty());
        // With no update host, "3.1" is still refused and the same single warning is shown.
        QVERIFY(!updater.admitVersion(QStringLiteral("3.1")));
        QCOMPARE(inst.messages.texts(),
                 QStringList{
                     QStringLiteral("Versi program tidak terbaru, silahkan update software anda")});
    }

    // With a digest set, only an updater that has it is launched, by the gate and by the
    // command alike; a differing one is named to the user.
    void launchChecksTheDigest_data()
    {
        // Each row gives the content installed in each folder, the folders whose updater must be
        // launched, and those named as refused.
        QTest::addColumn<QByteArray>("first"); // the updater in each folder; empty: none
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("launched"); // "first", "second"
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("the trusted one in the first folder")
            << kNew << QByteArray() << QStringList{"first"} << QStringList();
        QTest::newRow("the trusted one in the second folder")
            << QByteArray() << kNew << QStringList{"second"} << QStringList();
        QTest::newRow("another file")
            << kOld << QByteArray() << QStringList() << QStringList{"first"};
        QTest::newRow("another file beside the trusted one")
            << kOld << kNew << QStringList{"second"} << QStringList{"first"};
        QTest::newRow("the trusted one with a byte more")
            << QByteArray() << kNew + '\0' << QStringList() << QStringList{"second"};
    }
    void launchChecksTheDigest()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, launched);
        QFETCH(QStringList, refused);
        Installation inst(TestHttpServer::deadHost());
        // The digest of kNew. An updater with any other bytes, even one extra byte, must not be
        // launched.
        inst.settings.sha256 = digestOf(kNew);
        if (!first.isEmpty())
            inst.install(inst.settings.firstFolder, first, kRelease);
        if (!second.isEmpty())
            inst.install(inst.settings.secondFolder, second, kRelease);
        auto paths = [&](const QStringList& which) {
            QStringList out;
            for (const QString& w : which)
                out << inst.updater(w == QLatin1String("first") ? inst.settings.firstFolder
                                                                : inst.settings.secondFolder);
            return out;
        };
        // One warning per refused updater, giving its path with native separators, in the
        // first-then-second order of the row.
        QStringList refusals;
        for (const QString& path : paths(refused))
            refusals << QStringLiteral("Program update %1 tidak dijalankan: isinya tidak sesuai "
                                       "Sha256 di Config.ini")
                            .arg(QDir::toNativeSeparators(path));

        // The version warning comes first, then one refusal for each folder whose updater does not
        // match.
        QVERIFY(!inst.make().admitVersion(QStringLiteral("3.1")));
        QCOMPARE(inst.messages.texts(Messages::Kind::Warning),
                 QStringList{
                     QStringLiteral("Versi program tidak terbaru, silahkan update software anda")} +
                     refusals);
        QCOMPARE(inst.launcher.launched, paths(launched));
        // Each recorded launch content equals kNew, so only files with the trusted bytes were
        // launched.
        for (const QByteArray& content : inst.launcher.contents)
            QCOMPARE(content, kNew);

        // The command ends the program only when an updater was launched to take over.
        inst.messages.clear();
        inst.launcher.launched.clear();
        // Scripts the answer to the confirmation question as OK.
        inst.messages.answers = {true};
        // The command returns true only when some updater was launched.
        QCOMPARE(inst.make().confirmAndLaunch(), !launched.isEmpty());
        // The confirmation is not a warning, so only the refusals appear in this list.
        QCOMPARE(inst.messages.texts(Messages::Kind::Warning), refusals);
        QCOMPARE(inst.launcher.launched, paths(launched));
    }

    // Neither folder is created. The download message is followed by the missing-folder error, and
    // no request reaches the server.
    void noInstallationFolder()
    {
        TestHttpServer server(kNew);
        QVERIFY(server.listen());
        Installation inst(server.host());
        inst.make().fetchIfOutdated(kRelease);
        QCOMPARE(inst.messages.texts(),
                 (QStringList{QStringLiteral("Download updater"),
                              QStringLiteral("Terjadi kesalahan !! Direktori tidak ketemu")}));
        QVERIFY(server.requests.isEmpty());
    }

    void updateCommand_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // The command asks exactly one confirmation. OK launches both folders' updaters and returns
    // true; Cancel launches none and returns false.
    void updateCommand()
    {
        QFETCH(bool, agreed);
        Installation inst(TestHttpServer::deadHost());
        inst.messages.answers = {agreed};
        QCOMPARE(inst.make().confirmAndLaunch(), agreed);
        QCOMPARE(inst.messages.texts(Messages::Kind::Confirmation),
                 QStringList{QStringLiteral("Anda yakin ingin menjalankan update aplikasi ?")});
        const QStringList both{inst.updater(inst.settings.firstFolder),
                               inst.updater(inst.settings.secondFolder)};
        QCOMPARE(inst.launcher.launched, agreed ? both : QStringList());
    }

    void settingsFromConfig()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Lines end in CRLF, and Sha256 is in capitals with a space on each side. read() must trim
        // it and lowercase it.
        f.write("[Update]\r\nHost=updates.local:8080\r\nFirstFolder=/opt/a\r\nSecondFolder=/opt/"
                "b\r\nTimeout=7\r\nSha256= "
                "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08 \r\n");
        f.close();
        // The second argument is the program's own folder, which read() uses for defaults when the
        // section is missing.
        const UpdateSettings s = UpdateSettings::read(IniFile(path), dir.path());
        QCOMPARE(s.host, QStringLiteral("updates.local:8080"));
        QCOMPARE(s.firstFolder, QStringLiteral("/opt/a"));
        QCOMPARE(s.secondFolder, QStringLiteral("/opt/b"));
        QCOMPARE(s.timeoutSeconds, 7);
        QCOMPARE(s.sha256,
                 QByteArray("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"));
        // maxBytes is absent from the file, so it takes the default of 268,435,456 bytes.
        QCOMPARE(s.maxBytes, qint64(256) << 20);
        // A bare host and port get the http scheme and the fixed updater path.
        QCOMPARE(UpdateRules::updaterUrl(s.host).toString(),
                 QStringLiteral("http://updates.local:8080/vidarera/AutoUpdate.exe"));
        // Without the section: two distinct folders, the program's own among them here.
        const UpdateSettings d =
            UpdateSettings::read(IniFile(dir.filePath(QStringLiteral("none.ini"))), dir.path());
        QCOMPARE(d.firstFolder, dir.path());
        QVERIFY(!d.secondFolder.isEmpty() && d.secondFolder != d.firstFolder);
        // A missing Timeout defaults to thirty seconds, and a missing Sha256 turns the digest
        // check off.
        QCOMPARE(d.timeoutSeconds, 30);
        QVERIFY(d.sha256.isEmpty());
#ifdef Q_OS_WIN
        // On Windows the default host is the local address, which still yields a valid updater
        // URL.
        QCOMPARE(d.host, QStringLiteral("127.0.0.1"));
#else
        // A package installation is updated by its package.
        QCOMPARE(d.host, QString());
#endif
    }

    // Accepted hosts are a bare host, optionally with a port, or http or https in any case with an
    // optional trailing slash. Other schemes, paths of their own, user info and empty text give no
    // address.
    void updaterUrl_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url"); // empty: no address to fetch from
        QTest::newRow("address") << "10.10.0.5"
                                 << "http://10.10.0.5/vidarera/AutoUpdate.exe";
        QTest::newRow("address and port") << "updates.local:8080"
                                          << "http://updates.local:8080/vidarera/AutoUpdate.exe";
        QTest::newRow("https") << "https://updates.local"
                               << "https://updates.local/vidarera/AutoUpdate.exe";
        QTest::newRow("https with port and slash")
            << "HTTPS://updates.local:8443/"
            << "https://updates.local:8443/vidarera/AutoUpdate.exe";
        QTest::newRow("plain http named") << "http://10.10.0.5"
                                          << "http://10.10.0.5/vidarera/AutoUpdate.exe";
        QTest::newRow("another scheme") << "ftp://10.10.0.5"
                                        << "";
        QTest::newRow("a path of its own") << "https://updates.local/other"
                                           << "";
        QTest::newRow("a user") << "https://me@updates.local"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void updaterUrl()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        const QUrl made = UpdateRules::updaterUrl(host);
        // An invalid URL is compared as an empty string, the form the data rows use for "no
        // address".
        QCOMPARE(made.isValid() ? made.toString() : QString(), url);
    }
};

// Builds the application object and runs each private slot, with every _data row in turn. The moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
