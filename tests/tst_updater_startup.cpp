// vid_test: DB
#include "app/MainWindow.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "platform/IniFile.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QtTest>

// The updater in the running program: the check and the version gate at start-up against
// the application record, and the "Update" and "About" commands.
class TestUpdaterStartup : public QObject
{
    Q_OBJECT

    static void setApplication(const char* version, const char* release)
    {
        // Each call opens its own connection to the LAN control server and writes the version into
        // INFO5 and the release time into INFO8 of the application row that the start-up gate
        // reads.
        FbConnection c;
        c.setParams(TestServers::lanControl());
        c.execute(QStringLiteral("update EXTENDEDDET set INFO5=:V, INFO8=:R where "
                                 "EXTENDEDTYPEID=3 and INFO1='VADIDUDIRARA'"),
                  {{"V", QLatin1String(version)}, {"R", QLatin1String(release)}});
    }
    // Reads the INFO6 slot of the type-2 row with that NIK, or returns a null QString when no row
    // matches.
    static QString statusOf(const QString& nik)
    {
        FbConnection c;
        c.setParams(TestServers::lanControl());
        FbQuery q(&c);
        q.setSql(QStringLiteral("select INFO6 from EXTENDEDDET where EXTENDEDTYPEID=2 and "
                                "INFO1=:NIK"));
        q.setParam(QStringLiteral("NIK"), nik);
        q.open();
        return q.eof() ? QString() : q.field(QStringLiteral("INFO6")).toString();
    }
    // These are the two updaters the program is expected to launch, in this order: the one in the
    // fixture's updater folder, then second/AutoUpdate.exe under the fixture directory.
    // untrustedUpdater takes first() as the installed one.
    static QStringList bothUpdaters(const WindowFixture& f)
    {
        return {QDir(f.updaterFolder()).filePath(QStringLiteral("AutoUpdate.exe")),
                f.dir.filePath(QStringLiteral("second/AutoUpdate.exe"))};
    }
    static void trigger(WindowFixture& f, const char* action)
    {
        // Finds the window's action by its object name and fires it as the menu would.
        f.window->findChild<QAction*>(QLatin1String(action))->trigger();
    }

private slots:
    void initTestCase() { QVERIFY2(TestServers::available(), "test servers not configured"); }
    // Runs after every test function. It puts back an accepted version and a release older than
    // the installed updater, which acceptedReleaseWithCurrentUpdaterGoesOn relies on because it
    // sets nothing itself.
    void cleanup() { setApplication("3.4", "01/06/2025"); }

    void refusedReleaseEndsTheProgram()
    {
        // The release is earlier than the fixture's installed updater, so no download happens and
        // only the version gate acts.
        setApplication("3.1", "01/06/2025");
        WindowFixture f(WindowFixture::testServers());
        f.window->show();
        f.window->runStartup();
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("Akses Lokal Terhubung"),
                              QStringLiteral(
                                  "Versi program tidak terbaru, silahkan update software anda")}));
        // The second message, the gate's refusal, has to be a warning and not an error or
        // information.
        QCOMPARE(f.messages.shown[1].kind, Messages::Kind::Warning);
        // The refusal hands over to both updaters before the program ends.
        QCOMPARE(f.launcher.launched, bothUpdaters(f));
        QVERIFY(!f.window->isVisible());
        // Start-up stopped at the gate: the companies were never configured.
        QVERIFY(f.window->connections().krt.params().database.isEmpty());
    }

    void newerReleaseFetchesTheUpdaterBeforeTheGate()
    {
        // Later than the installed updater's time in the fixture (01/01/2030).
        setApplication("3.1", "02/01/2030 08:00");
        // These bytes differ from the fixture's installed updater, so launcher.contents can show
        // which file was actually launched.
        const QByteArray fresh = QByteArray(50000, 'U') + QByteArrayLiteral("fresh updater");
        TestHttpServer server(fresh);
        QVERIFY(server.listen());
        WindowFixture f(WindowFixture::testServers());
        // Points the Update section's Host at the local server. The test takes an empty result
        // from write as a successful write.
        QVERIFY(IniFile(f.configPath())
                    .write(QStringLiteral("Update"), {{QStringLiteral("Host"), server.host()}})
                    .isEmpty());
        f.window->show();
        f.window->runStartup();
        QCOMPARE(
            f.messages.texts(),
            (QStringList{
                QStringLiteral("Akses Lokal Terhubung"), QStringLiteral("Download updater"),
                QStringLiteral("Versi program tidak terbaru, silahkan update software anda")}));
        // The updater is fetched exactly once, even though the gate then refuses the release.
        QCOMPARE(server.requests.size(), 1);
        // The refused release hands over to the updater just fetched.
        QCOMPARE(f.launcher.launched, bothUpdaters(f));
        // The first launched file holds the downloaded bytes, so the download replaced the
        // installed updater before the launch.
        QCOMPARE(f.launcher.contents.value(0), fresh);
        QVERIFY(!f.window->isVisible());
    }

    // A fetched updater that fails its digest is dropped and start-up goes on; a refused
    // release then launches no updater that fails it.
    void untrustedUpdater_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("accepted release") << "3.4";
        QTest::newRow("refused release") << "3.1";
    }
    void untrustedUpdater()
    {
        QFETCH(QString, version);
        const bool accepted = version == QLatin1String("3.4");
        // The release is later than the installed updater's time, so both rows go through the
        // download first.
        setApplication(qPrintable(version), "02/01/2030 08:00");
        TestHttpServer server(QByteArrayLiteral("someone else's program"));
        QVERIFY(server.listen());
        WindowFixture f(WindowFixture::testServers());
        // This is a 64-character Sha256 value that the served bytes are expected not to match.
        const QByteArray trusted = QByteArray(64, 'a');
        QVERIFY(IniFile(f.configPath())
                    .write(QStringLiteral("Update"), {{QStringLiteral("Host"), server.host()},
                                                      {QStringLiteral("Sha256"), trusted}})
                    .isEmpty());
        // Taken before start-up, so the check below reads the same path that the refusal message
        // names.
        const QString installed = bothUpdaters(f).first();
        f.window->show();
        f.window->runStartup();
        QStringList expected{QStringLiteral("Akses Lokal Terhubung"),
                             QStringLiteral("Download updater")};
        // Only a refused release reaches the gate. It then reports the installed updater, by its
        // native path, as not run because it too fails the configured digest.
        if (!accepted)
            expected << QStringLiteral("Versi program tidak terbaru, silahkan update software anda")
                     << QStringLiteral("Program update %1 tidak dijalankan: isinya tidak sesuai "
                                       "Sha256 di Config.ini")
                            .arg(QDir::toNativeSeparators(installed));
        QCOMPARE(f.messages.texts(), expected);
        QCOMPARE(server.requests.size(), 1);
        QFile file(installed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file still holds the fixture's content, so the rejected download never overwrote it.
        QCOMPARE(file.readAll(), QByteArray("installed updater"));
        // Nothing is launched in either row: an accepted release needs no updater, and a refused
        // one finds none that passes the digest.
        QVERIFY(f.launcher.launched.isEmpty());
        QCOMPARE(f.window->isVisible(), accepted);
        // The companies are configured only when start-up passes the gate.
        QCOMPARE(f.window->connections().krt.params().database.isEmpty(), !accepted);
    }

    // Without an update host, as a package installs the program, start-up says nothing of an
    // updater however old it is; the version gate still holds.
    void noUpdateHost_data() { untrustedUpdater_data(); }
    void noUpdateHost()
    {
        QFETCH(QString, version);
        const bool accepted = version == QLatin1String("3.4");
        setApplication(qPrintable(version), "02/01/2030 08:00");
        WindowFixture f(WindowFixture::testServers());
        // An empty Host turns the updater check off entirely, even though the release here is
        // later than the installed updater.
        QVERIFY(IniFile(f.configPath())
                    .write(QStringLiteral("Update"), {{QStringLiteral("Host"), QString()}})
                    .isEmpty());
        f.window->show();
        f.window->runStartup();
        QStringList expected{QStringLiteral("Akses Lokal Terhubung")};
        if (!accepted)
            expected << QStringLiteral(
                "Versi program tidak terbaru, silahkan update software anda");
        QCOMPARE(f.messages.texts(), expected);
        // Without a host, a refused release still launches the updaters already installed.
        QCOMPARE(f.launcher.launched, accepted ? QStringList() : bothUpdaters(f));
        QCOMPARE(f.window->isVisible(), accepted);
    }

    void acceptedReleaseWithCurrentUpdaterGoesOn()
    {
        // This test depends on the defaults that cleanup restores: an accepted version and a
        // release before the updater's time.
        WindowFixture f(WindowFixture::testServers());
        f.window->show();
        f.window->runStartup();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Akses Lokal Terhubung")});
        QVERIFY(f.launcher.launched.isEmpty());
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->connections().krt.params().database.isEmpty());
    }

    void updateCommand()
    {
        WindowFixture f(WindowFixture::testServers());
        f.window->show();
        QVERIFY(f.login(QStringLiteral("100005")));
        // The snapshot is taken after login, so only changes made by the Update command would
        // show.
        const QByteArray config = f.configText();
        f.messages.clear();
        // Declining the confirmation leaves the program running with nothing launched.
        f.messages.answers = {false};
        trigger(f, "Update1");
        QVERIFY(f.launcher.launched.isEmpty());
        QVERIFY(f.window->isVisible());

        f.messages.answers = {true};
        trigger(f, "Update1");
        // Ends at once: no closing question, no saved settings, no status stamp.
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("Anda yakin ingin menjalankan update aplikasi ?"),
                              QStringLiteral("Anda yakin ingin menjalankan update aplikasi ?")}));
        QCOMPARE(f.launcher.launched, bothUpdaters(f));
        QVERIFY(!f.window->isVisible());
        // The config text is unchanged and the user row still reads Online, so ending through
        // Update saves no settings and stamps no status.
        QCOMPARE(f.configText(), config);
        QCOMPARE(statusOf(QStringLiteral("100005")), QStringLiteral("Online"));
    }

    void aboutBox()
    {
        WindowFixture f(WindowFixture::testServers());
        // The About box needs neither a shown window nor start-up to run.
        trigger(f, "About1");
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, Messages::Kind::Information);
        // The text is split on blank CRLF lines into six parts. Five are compared word for word,
        // and the last is only checked to be a single non-empty line.
        const QStringList lines = f.messages.shown[0].text.split(QStringLiteral("\r\n\r\n"));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.mid(0, 5),
                 (QStringList{QStringLiteral("Aplikasi Vid Arera V 3.4"),
                              QStringLiteral("Akses Dediz Update"), QStringLiteral("ON SO dan IR"),
                              QStringLiteral("Stock potong DO"),
                              QStringLiteral("Last Update 09/09/25")}));
        QVERIFY(!lines[5].isEmpty() && !lines[5].contains(QLatin1Char('\n')));
    }
};

QTEST_MAIN(TestUpdaterStartup)
#include "tst_updater_startup.moc"
