/*
 * Tests how IniFile reads and rewrites Config.ini, and which defaults ServerSettings falls back
 * to, using files in temporary folders. main also serves as a helper. Given the closed-folder flag
 * and a path, it performs one save and exits with a code instead of running the tests. The
 * closed-folder case needs this when it runs as superuser: it launches its own binary again as an
 * ordinary user, because the superuser ignores the folder's mode.
 */
#include "app/ServerSettings.h"
#include "platform/IniFile.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace
{

// Switches main into helper mode. It must be the first argument and be followed by exactly one
// path.
const QString kClosedFolderFlag = QStringLiteral("--write-in-closed-folder");
// The uid and gid the helper runs under through setpriv. The folder and the file are given to this
// owner first.
constexpr uid_t kNobody = 65534;
// Exit code for "the probe could be created". It is distinct from 0 (saved) and 1 (save failed).
constexpr int kFolderOpen = 3;

// The save into a closed folder, in a process of an ordinary user.
int writeInClosedFolder(const QString& path)
{
    // Probes first. If a new file can be made in the folder, the folder is not closed for this
    // user and the save would prove nothing, so the probe is removed and kFolderOpen is returned.
    QFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return kFolderOpen;
    }
    // The error text goes to stdout, which the parent merges with stderr and shows when the helper
    // fails.
    const QString error = IniFile(path).write(QStringLiteral("Config"), {{"LTC", "0"}});
    std::fputs(qPrintable(error), stdout);
    return error.isEmpty() ? 0 : 1;
}

} // namespace

// Config.ini as the program reads and rewrites it.
class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Writes the bytes as given, truncating any earlier content, so the CRLF line ends of each
    // case reach IniFile unchanged.
    QString writeFile(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The sample holds a garbage line, an entry with no key, blanks around a value and a
        // second LAN in the same section. The "key" row expects the first LAN to win.
        const QByteArray ini =
            "[Server]\r\nLAN=127.0.0.5\r\ngarbage line\r\n=novalue\r\nHO = 10.0.0.1 \r\n"
            "LAN=second\r\n[Config]\r\nLTC=0\r\n";
        QTest::newRow("key") << ini << "Server"
                             << "LAN"
                             << "127.0.0.5";
        QTest::newRow("case-insensitive") << ini << "server"
                                          << "lan"
                                          << "127.0.0.5";
        QTest::newRow("blanks trimmed") << ini << "Server"
                                        << "HO"
                                        << "10.0.0.1";
        QTest::newRow("other section") << ini << "Config"
                                       << "LTC"
                                       << "0";
        // A missing key, a missing section and an empty file all read as an empty string.
        QTest::newRow("missing key") << ini << "Config"
                                     << "RAK"
                                     << "";
        QTest::newRow("missing section") << ini << "Nope"
                                         << "LTC"
                                         << "";
        QTest::newRow("empty file") << QByteArray() << "Config"
                                    << "LTC"
                                    << "";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(IniFile(writeFile(content)).read(section, key), expected);
    }

    void missingFileReadsEmpty()
    {
        QCOMPARE(IniFile(dir.filePath(QStringLiteral("none.ini"))).read("Config", "LTC"),
                 QString());
    }

    void writeKeepsOtherSectionsAndOrder()
    {
        // The save replaces RAK and LTC in place and in their order. It leaves Extra untouched,
        // appends the new MEZANINE at the end of Config, and keeps the comment, the blank line and
        // the Server section byte for byte.
        const QString path =
            writeFile("; note\r\n[Server]\r\nLAN=1.2.3.4\r\n\r\n[Config]\r\nRAK=1\r\nLTC=1\r\n"
                      "Extra=keep\r\n");
        const QString error = IniFile(path).write(QStringLiteral("Config"),
                                                  {{"LTC", "0"}, {"MEZANINE", "1"}, {"RAK", "0"}});
        QVERIFY(error.isEmpty());
        QCOMPARE(readFile(path),
                 QByteArray("; note\r\n[Server]\r\nLAN=1.2.3.4\r\n\r\n[Config]\r\nRAK=0\r\n"
                            "LTC=0\r\nExtra=keep\r\nMEZANINE=1\r\n"));
    }

    void writeCreatesFileAndSection()
    {
        const QString path = dir.filePath(QStringLiteral("fresh.ini"));
        QVERIFY(IniFile(path).write(QStringLiteral("Config"), {{"DbAktif", "ALL"}}).isEmpty());
        QCOMPARE(IniFile(path).read("Config", "DbAktif"), QStringLiteral("ALL"));
    }

    void failedWriteNamesFileAndKeepsOldContent()
    {
        const QString path = writeFile("[Config]\r\nLTC=1\r\n");
        // A file where a folder should be: nothing can be written below it.
        const QString blocked = path + QStringLiteral("/Config.ini");
        const QString error = IniFile(blocked).write(QStringLiteral("Config"), {{"LTC", "0"}});
        // The message names the path that was asked for, and the real file keeps its old bytes.
        QCOMPARE(error, QStringLiteral("Unable to write to ") + blocked);
        QCOMPARE(readFile(path), QByteArray("[Config]\r\nLTC=1\r\n"));
    }

    // A program installed in a system folder: the folder takes no new file, Config.ini
    // itself is writable.
    void writesInPlaceWhenTheFolderIsClosed()
    {
        QTemporaryDir closed;
        const QString folder = closed.path();
        const QString path = closed.filePath(QStringLiteral("Config.ini"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Server]\r\nLAN=127.0.0.5\r\n");
        }
        // The scope guard restores the folder's mode even when a check fails, so QTemporaryDir can
        // still remove the folder.
        const QFileDevice::Permissions open = QFile::permissions(folder);
        auto reopen = qScopeGuard([&] { QFile::setPermissions(folder, open); });
        // The owner may list and enter the folder but not create files in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Without superuser rights the closed folder really refuses new files, so the save can run
        // in this process.
        if (::geteuid() != 0) {
            QVERIFY2(!QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly),
                     "the folder still takes new files");
            QCOMPARE(IniFile(path).write(QStringLiteral("Config"), {{"LTC", "0"}}), QString());
        } else {
            // The superuser ignores the folder's mode: the save runs as an ordinary user who
            // owns the folder and the file.
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            // setpriv sets the real and effective uid and gid and clears the supplementary groups,
            // then runs this same binary in helper mode on the path.
            child.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--reuid=%1").arg(kNobody),
                         QStringLiteral("--regid=%1").arg(kNobody),
                         QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                         kClosedFolderFlag, path});
            QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
            const QByteArray said = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit, said.constData());
            // kFolderOpen means the folder still took a new file for that user, so the case would
            // not test a closed folder.
            QVERIFY2(child.exitCode() != kFolderOpen, "the folder still takes new files");
            QVERIFY2(child.exitCode() == 0, said.constData());
        }
        // The same bytes are expected on both branches: the Config section is appended after a
        // blank line that follows the existing content.
        QCOMPARE(readFile(path),
                 QByteArray("[Server]\r\nLAN=127.0.0.5\r\n\r\n[Config]\r\nLTC=0\r\n"));
    }

    void serverSettingsFallBackToDefaults()
    {
        const QString path = writeFile("[Server]\r\nHO=127.0.0.7\r\nConnectTimeout=abc\r\n");
        const ServerSettings s = ServerSettings::read(IniFile(path));
        QCOMPARE(s.headOffice, QStringLiteral("127.0.0.7"));
        QCOMPARE(s.lan, QStringLiteral("127.0.0.1"));
        QCOMPARE(s.connection.connectTimeoutSeconds, 10);
        QCOMPARE(s.connection.charset, QStringLiteral("WIN1252"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The helper mode is checked before QTest starts, so the child process never runs any test
    // slot.
    if (args.size() == 3 && args.at(1) == kClosedFolderFlag)
        return writeInClosedFolder(args.at(2));
    TestIniFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ini_file.moc"
