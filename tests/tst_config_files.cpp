#include "app/ServerSettings.h"
#include "platform/HttpDownloader.h"
#include "platform/IniFile.h"
#include "stock/StockSettings.h"
#include "tests/support/TestHttpServer.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

// The program's own files under crashes and odd contents: Config.ini and the updater are
// replaced whole or not at all, whatever moment the process dies, and any Config.ini reads
// without harm.
namespace
{

const QString kChildFlag = QStringLiteral("--write-loop");
constexpr int kKeys = 14;
constexpr qsizetype kUpdaterSize = 4 << 20;

// Section "Config" as one generation writes it: every key holds the generation's number.
QList<QPair<QString, QString>> generation(int number)
{
    QList<QPair<QString, QString>> values;
    for (int k = 0; k < kKeys; ++k)
        values << qMakePair(QStringLiteral("KEY%1").arg(k), QString::number(number));
    return values;
}

// Tells the parent, one line each, that a write begins ("w"), how many bytes of the updater
// have come ("r<bytes>") and that a write has ended ("d").
void mark(const QByteArray& line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Writes forever: Config.ini generation after generation, or the updater download.
int writeLoop(const QString& kind, const QString& target, const QString& host)
{
    HttpDownloader downloader;
    const QUrl url(QStringLiteral("http://%1/vidarera/AutoUpdate.exe").arg(host));
    Downloader::Terms terms;
    terms.timeoutMs = 30000;
    for (int g = 1;; ++g) {
        mark("w");
        if (kind == QLatin1String("ini"))
            IniFile(target).write(QStringLiteral("Config"), generation(g));
        else
            downloader.download(url, target, terms, [](qint64 received, qint64) {
                mark("r" + QByteArray::number(received));
                return true;
            });
        mark("d");
    }
}

} // namespace

class TestConfigFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Starts the loop in a child process and kills it after a random moment, `times` times;
    // `check` judges the file after each kill. Returns how many kills came during a write.
    int killRepeatedly(const QString& kind, const QString& target, const QString& host, int times,
                       const std::function<void(int)>& check)
    {
        int midWrite = 0;
        for (int i = 0; i < times; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {kChildFlag, kind, target, host});
            if (!child.waitForStarted())
                qFatal("the writing child did not start");
            // Start-up of the child takes some milliseconds; spread the kills over it and
            // over several writes.
            QTest::qWait(int(QRandomGenerator::global()->bounded(20, 120)));
            child.kill();
            child.waitForFinished();
            midWrite += child.readAllStandardOutput().endsWith("w\n");
            check(i);
            if (QTest::currentTestFailed())
                break;
        }
        return midWrite;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Config.ini with a large other section, so that a write takes long enough to be hit.
    void configIniKilledWhileWriting()
    {
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        // Written here, not by the program: the rounds start from it whatever the saves do.
        QByteArray start = "[Server]\r\nLAN=127.0.0.2\r\n[Padding]\r\n";
        for (int i = 0; i < 20000; ++i)
            start += "Line" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
        start += "[Config]\r\n";
        for (const auto& [key, value] : generation(0))
            start += key.toLatin1() + "=" + value.toLatin1() + "\r\n";
        auto restart = [&] {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   f.write(start) == start.size();
        };
        QVERIFY(restart());
        // Each round starts from generation 0, so a later generation found after the kill is
        // a save of that round that committed.
        int committed = 0;
        const int hits = killRepeatedly(QStringLiteral("ini"), path, {}, 60, [&](int round) {
            const IniFile ini(path);
            const QString first = ini.read(QStringLiteral("Config"), QStringLiteral("KEY0"));
            QVERIFY2(!first.isEmpty(), qPrintable(QStringLiteral("round %1").arg(round)));
            committed += first != QLatin1String("0");
            for (int k = 1; k < kKeys; ++k)
                QCOMPARE(ini.read(QStringLiteral("Config"), QStringLiteral("KEY%1").arg(k)), first);
            QCOMPARE(ini.read(QStringLiteral("Server"), QStringLiteral("LAN")),
                     QStringLiteral("127.0.0.2"));
            QCOMPARE(ini.read(QStringLiteral("Padding"), QStringLiteral("Line19999")),
                     QString(40, QLatin1Char('x')));
            QVERIFY(restart());
        });
        qInfo("%d of 60 kills came while Config.ini was being written, %d rounds saved", hits,
              committed);
        QVERIFY(hits > 0);
        QVERIFY2(committed > 0, "no save committed before its kill");
    }

    // A child fetching a new updater over the old one is killed at a chosen point, round
    // after round: while the body is still coming, right when the whole body has come (the
    // file is being checked and put in place), at the very moment it is renamed into place,
    // or in a second download after a first one finished. After every kill, once its last
    // effects have settled, the folder holds the old updater or the new one, whole, and
    // nothing else.
    void updaterKilledWhileDownloading_data()
    {
        QTest::addColumn<qsizetype>("heldAt");  // bytes the server sends; -1: all of them
        QTest::addColumn<int>("finishedFirst"); // downloads the child completes before it
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("left");  // "old", "new" or "either"
        QTest::addColumn<bool>("atRename"); // the kill comes from the rename itself
        QTest::newRow("first byte") << qsizetype(1) << 0 << 3 << "old" << false;
        QTest::newRow("half the body") << kUpdaterSize / 2 << 0 << 3 << "old" << false;
        QTest::newRow("all but the last byte") << kUpdaterSize - 1 << 0 << 3 << "old" << false;
        QTest::newRow("whole body come") << qsizetype(-1) << 0 << 16 << "either" << false;
        QTest::newRow("second download's body come") << qsizetype(-1) << 1 << 8 << "new" << false;
#ifdef VID_KILL_BEFORE_RENAME
        // The step that gives the new file the updater's name outlives the process.
        QTest::newRow("renamed into place") << qsizetype(-1) << 0 << 3 << "new" << true;
#endif
    }
    void updaterKilledWhileDownloading()
    {
        QFETCH(qsizetype, heldAt);
        QFETCH(int, finishedFirst);
        QFETCH(int, rounds);
        QFETCH(QString, left);
        QFETCH(bool, atRename);
        QByteArray body(kUpdaterSize, Qt::Uninitialized);
        for (int i = 0; i < body.size(); ++i)
            body[i] = char('a' + i % 26);
        TestHttpServer server(body);
        QVERIFY(server.listen());
        if (heldAt >= 0) {
            server.answer = TestHttpServer::Answer::Held;
            server.heldAt = heldAt;
        }
        const qsizetype killAt = heldAt >= 0 ? heldAt : body.size();
        const QString folder = dir.filePath(QStringLiteral("updater"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/AutoUpdate.exe");
        const QByteArray old = "installed updater";

        for (int round = 0; round < rounds; ++round) {
            const QByteArray where = QByteArray("round ") + QByteArray::number(round);
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(old);
            }
            QProcess child;
#ifdef VID_KILL_BEFORE_RENAME
            if (atRename) {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VID_KILL_BEFORE_RENAME));
                child.setProcessEnvironment(env);
            }
#endif
            child.start(QCoreApplication::applicationFilePath(),
                        {kChildFlag, QStringLiteral("download"), path, server.host()});
            QVERIFY2(child.waitForStarted(), where);
            // The child's account of itself: downloads finished, bytes of the current one.
            int finished = 0;
            qsizetype current = 0;
            QByteArray pending;
            auto reached = [&] {
                QList<QByteArray> lines = (pending + child.readAllStandardOutput()).split('\n');
                pending = lines.takeLast(); // a line not yet ended
                for (const QByteArray& line : lines) {
                    if (line == "d")
                        ++finished;
                    if (line == "w" || line == "d")
                        current = 0;
                    else if (line.startsWith('r'))
                        current = line.mid(1).toLongLong();
                }
                return finished >= finishedFirst && current >= killAt;
            };
            if (atRename) {
                // The server answers from this process: wait with its events running.
                QTRY_VERIFY2_WITH_TIMEOUT(child.state() == QProcess::NotRunning, where, 60000);
            } else {
                QTRY_VERIFY2_WITH_TIMEOUT(reached(), where, 60000);
                child.kill();
                QVERIFY2(child.waitForFinished(), where);
            }
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            // A step the kill could not reach may still be ending; a file left over stays.
            const QStringList only{QStringLiteral("AutoUpdate.exe")};
            QTRY_COMPARE_WITH_TIMEOUT(
                QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), only, 5000);
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), where);
            const QByteArray now = f.readAll();
            const QByteArray what = where + ": " + QByteArray::number(now.size()) + " bytes";
            if (left == QLatin1String("old"))
                QVERIFY2(now == old, what);
            else if (left == QLatin1String("new"))
                QVERIFY2(now == body, what);
            else
                QVERIFY2(now == old || now == body, what);
        }
    }

    // Contents found in the field: what the program reads from each.
    void oddContents_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("lan");
        QTest::addColumn<QString>("dbAktif");

        const QByteArray plain = "[Server]\nLAN=127.0.0.9\n[Config]\nDbAktif=KRT\n";
        QTest::newRow("LF") << plain << "127.0.0.9"
                            << "KRT";
        QByteArray crlf = plain;
        crlf.replace("\n", "\r\n");
        QTest::newRow("CR LF") << crlf << "127.0.0.9"
                               << "KRT";
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + crlf << "127.0.0.9"
                                   << "KRT";
        QTest::newRow("duplicate keys: the first wins")
            << QByteArray("[Server]\r\nLAN=127.0.0.9\r\nLAN=127.0.0.8\r\n[Config]\r\n"
                          "DbAktif=KRT\r\n[config]\r\nDbAktif=OLD STOCK\r\n")
            << "127.0.0.9"
            << "KRT";
        QByteArray garbage;
        QRandomGenerator random(14);
        for (int i = 0; i < 4096; ++i)
            garbage.append(char(random.bounded(256)));
        QTest::newRow("garbage") << garbage << ""
                                 << "";
        QTest::newRow("garbage around the sections")
            << garbage + "\r\n" + crlf + garbage.left(100) << "127.0.0.9"
            << "KRT";
        QByteArray big = crlf;
        while (big.size() < (1 << 20))
            big += "; comment " + QByteArray(100, '#') + "\r\nNoise" +
                   QByteArray::number(big.size()) + "=" + QByteArray(60, 'n') + "\r\n";
        QTest::newRow("1 MB") << big << "127.0.0.9"
                              << "KRT";
        QTest::newRow("no line end at all") << QByteArray("[Server]") << ""
                                            << "";
        QTest::newRow("empty") << QByteArray() << ""
                               << "";
    }
    void oddContents()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, lan);
        QFETCH(QString, dbAktif);
        const QString path = dir.filePath(QStringLiteral("odd.ini"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        const IniFile ini(path);
        QCOMPARE(ini.read(QStringLiteral("Server"), QStringLiteral("LAN")), lan);
        QCOMPARE(ini.read(QStringLiteral("Config"), QStringLiteral("DbAktif")), dbAktif);
        // The program's own readings take whatever is there.
        const ServerSettings servers = ServerSettings::read(ini);
        QVERIFY(!servers.lan.isEmpty());
        restoreStockSettings(
            [&ini](const QString& key) { return ini.read(kSettingsSection, key); });

        // Saving the settings changes section Config only and keeps the rest readable.
        QVERIFY(ini.write(kSettingsSection, {{QStringLiteral("DbAktif"), QStringLiteral("ALL")},
                                             {QStringLiteral("Filter"), QStringLiteral("Kode")}})
                    .isEmpty());
        const IniFile after(path);
        QCOMPARE(after.read(QStringLiteral("Server"), QStringLiteral("LAN")), lan);
        QCOMPARE(after.read(QStringLiteral("Config"), QStringLiteral("DbAktif")),
                 QStringLiteral("ALL"));
        QCOMPARE(after.read(QStringLiteral("Config"), QStringLiteral("Filter")),
                 QStringLiteral("Kode"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QCOMPARE(written.startsWith("\xEF\xBB\xBF"), content.startsWith("\xEF\xBB\xBF"));
        if (content.size() > (1 << 19))
            QVERIFY(written.size() > content.size() - 100);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == kChildFlag)
        return writeLoop(args.at(2), args.at(3), args.value(4));
    TestConfigFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_config_files.moc"
