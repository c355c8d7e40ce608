/*
 * Builds the Debian package once with cpack into a temporary directory and unpacks its files with
 * dpkg-deb. Every later slot reads the stored package path and unpacked root, so all of them
 * depend on `initTestCase` having succeeded. Most checks run external tools through `output()`,
 * which returns standard output only. The checks compare that output, or files read from the
 * unpacked tree, with control fields, with the program's own settings readers and `--help`, and
 * with the notes that explain lintian's remaining tags.
 */
#include "app/ServerSettings.h"
#include "app/UpdateSettings.h"
#include "platform/IniFile.h"
#include "stock/StockSettings.h"
#include "stock/StockViewRules.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The Debian package as CPack builds it from this tree: its files, its declared dependencies,
// the sample Config.ini, desktop entry, manual pages and AppStream metadata it carries, and
// what lintian and appstreamcli say of it. Installing and removing it: scripts/check-package.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in `initTestCase`; empty until then.
    QString m_deb;
    QString m_root; // the package unpacked

    // The build tree is taken as the directory above the test binary, where cpack's configuration
    // file is expected.
    static QString buildDir()
    {
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    }

    // The application id names both the desktop entry and the metainfo file, and must equal the
    // metadata's id element.
    static constexpr auto kAppId = "id.co.vidarera.vidarera";

    // Waits up to 120 seconds and discards standard error. Through `exitCode`, the exit code is
    // reported only for a normal exit and -1 otherwise.
    static QString output(const QString& program, const QStringList& args, int* exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(120000);
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString field(const QString& name) const
    {
        // `dpkg-deb -f` prints one control field; trimming drops the trailing newline.
        return output(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, name}).trimmed();
    }

    // Package names of the Depends field, without versions.
    QStringList dependencies() const
    {
        // Each comma-separated entry keeps only its first word, so "libfoo (>= 1.0)" becomes
        // "libfoo". For alternatives joined by '|', only the first one is kept.
        QStringList names;
        for (const QString& entry : field(QStringLiteral("Depends")).split(QLatin1Char(',')))
            names << entry.trimmed().section(QLatin1Char(' '), 0, 0);
        return names;
    }

private slots:
    void initTestCase()
    {
        // A missing tool fails here rather than passing unchecked; scripts/install-deps has them.
        for (const char* tool : {"cpack", "dpkg-deb", "gzip", "lintian", "appstreamcli"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
        const QString cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
        QVERIFY(m_dir.isValid());
        QProcess p;
        // Channels are merged so a failing cpack's diagnostics end up in the failure message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(cpack,
                {QStringLiteral("--config"), buildDir() + QStringLiteral("/CPackConfig.cmake"),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_dir.path()});
        // The packaging run gets four minutes.
        QVERIFY(p.waitForFinished(240000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("*.deb")});
        // Exactly one .deb is expected, so the package under test is never ambiguous.
        QCOMPARE(debs.size(), 1);
        m_deb = m_dir.filePath(debs.first());
        m_root = m_dir.filePath(QStringLiteral("root"));
        int status = -1;
        // `-x` unpacks the package's file tree under "root", which the content checks read; the
        // status must be 0.
        output(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}, &status);
        QCOMPARE(status, 0);
    }

    void control()
    {
        QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("vidarera"));
        // `VID_VERSION` is a compile-time definition, so the package and this test must come from
        // the same configuration.
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(VID_VERSION));
        QCOMPARE(field(QStringLiteral("Recommends")),
                 QStringLiteral("iputils-ping, ca-certificates"));
        // The file name must be name_version_architecture.deb, with the architecture read from the
        // package's own control field.
        QCOMPARE(QFileInfo(m_deb).fileName(),
                 QStringLiteral("vidarera_%1_%2.deb")
                     .arg(QStringLiteral(VID_VERSION), field(QStringLiteral("Architecture"))));
    }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("program") << "./usr/bin/vidarera" << true;
        QTest::newRow("look-up command") << "./usr/bin/vidarera-stock" << true;
        QTest::newRow("desktop entry")
            << "./usr/share/applications/id.co.vidarera.vidarera.desktop" << false;
        QTest::newRow("AppStream metadata")
            << "./usr/share/metainfo/id.co.vidarera.vidarera.metainfo.xml" << false;
        QTest::newRow("copyright") << "./usr/share/doc/vidarera/copyright" << false;
        QTest::newRow("changelog") << "./usr/share/doc/vidarera/changelog.gz" << false;
        QTest::newRow("manual page") << "./usr/share/man/man1/vidarera.1.gz" << false;
        QTest::newRow("look-up manual page") << "./usr/share/man/man1/vidarera-stock.1.gz" << false;
        QTest::newRow("lintian overrides") << "./usr/share/lintian/overrides/vidarera" << false;
        QTest::newRow("icon, scalable")
            << "./usr/share/icons/hicolor/scalable/apps/vidarera.svg" << false;
        QTest::newRow("icon, 256")
            << "./usr/share/icons/hicolor/256x256/apps/vidarera.png" << false;
        QTest::newRow("readme") << "./usr/share/doc/vidarera/README.md" << false;
        QTest::newRow("sample settings") << "./usr/share/doc/vidarera/Config.ini.sample" << false;
        QTest::newRow("guide") << "./usr/share/doc/vidarera/panduan.md" << false;
        QTest::newRow("guide's pictures") << "./usr/share/doc/vidarera/img/cek-stok.png" << false;
    }
    void files()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        // `dpkg-deb -c` lists permissions and owner first and the "./" path last. Matching a space
        // plus the path rejects longer paths that merely end the same way.
        const QStringList listing =
            output(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb}).split('\n');
        const auto line = std::find_if(listing.begin(), listing.end(), [&](const QString& l) {
            return l.endsWith(QLatin1Char(' ') + path);
        });
        QVERIFY2(line != listing.end(), qPrintable(path));
        // Executables must be exactly rwxr-xr-x and owned by root. For data files the line must
        // not start that way, so any other mode passes.
        QCOMPARE(line->startsWith(QStringLiteral("-rwxr-xr-x root/root")), executable);
    }

    // The libraries the programs need at run time, and the report and grid fonts.
    void declaredDependencies_data()
    {
        QTest::addColumn<QString>("package");
        // libqt6network6 brings the TLS backend an https update host needs.
        for (const char* name :
             {"libfbclient2", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6",
              "libqt6network6", "fonts-liberation2", "fonts-dejavu-extra"})
            QTest::newRow(name) << QString::fromLatin1(name);
        // Debian 12 names the xlsxwriter library package after its soname.
        QTest::newRow("xlsxwriter") << QStringLiteral("libxlsxwriter");
    }
    void declaredDependencies()
    {
        QFETCH(QString, package);
        const QStringList names = dependencies();
        // A declared name matches if it is the wanted package exactly, or extends it and ends in a
        // digit. That lets a soname-suffixed name such as libxlsxwriter plus a version digit
        // satisfy the row.
        QVERIFY2(std::any_of(names.begin(), names.end(),
                             [&](const QString& n) {
                                 return n == package ||
                                        (n.startsWith(package) && n.back().isDigit());
                             }),
                 qPrintable(names.join(QLatin1Char(','))));
    }

    // Every library a packaged program names comes from a declared package.
    void everyLinkedLibraryDeclared()
    {
        const QStringList names = dependencies();
        // `objdump -p` lists each `NEEDED` soname, and ldd maps sonames to the files the loader
        // would use. The two outputs are joined on the soname.
        static const QRegularExpression neededLine(QStringLiteral("NEEDED\\s+(\\S+)"));
        static const QRegularExpression lddLine(QStringLiteral("(\\S+) => (/\\S+)"));
        for (const char* program : {"vidarera", "vidarera-stock"}) {
            const QString file = m_root + QStringLiteral("/usr/bin/") + QLatin1String(program);
            QHash<QString, QString> pathOf; // soname -> file
            for (const auto& m : lddLine.globalMatch(output(QStringLiteral("ldd"), {file})))
                pathOf[m.captured(1)] = m.captured(2);
            const QString header = output(QStringLiteral("objdump"), {QStringLiteral("-p"), file});
            for (const auto& m : neededLine.globalMatch(header)) {
                // A soname that ldd could not resolve gives an empty path and fails with that
                // soname as the message.
                const QString library = pathOf.value(m.captured(1));
                QVERIFY2(!library.isEmpty(), qPrintable(m.captured(1)));
                // dpkg knows a file by the path it unpacked, before or after the /usr merge.
                QString owner;
                for (const QString& path : {library, QFileInfo(library).canonicalFilePath()}) {
                    // The canonical path is tried only when `dpkg -S` found no owner for the path
                    // as given. The package name is the text before the first ':', which drops a
                    // multi-arch suffix.
                    if (owner.isEmpty())
                        owner = output(QStringLiteral("dpkg"), {QStringLiteral("-S"), path})
                                    .section(QLatin1Char(':'), 0, 0);
                }
                // The owner must appear in Depends exactly; there is no digit allowance as in
                // `declaredDependencies`.
                QVERIFY2(names.contains(owner),
                         qPrintable(library + QStringLiteral(" of ") + owner));
            }
        }
    }

    // The stripped programs run and answer without a display or database.
    void packagedProgramsRun()
    {
        int status = -1;
        // The output must be exactly the version line with its newline, and the exit status 0.
        QCOMPARE(output(m_root + QStringLiteral("/usr/bin/vidarera"), {QStringLiteral("--version")},
                        &status),
                 QStringLiteral("Vid Arera " VID_VERSION "\n"));
        QCOMPARE(status, 0);
        // These are the unpacked binaries, run straight from the temporary tree.
        QVERIFY(output(m_root + QStringLiteral("/usr/bin/vidarera-stock"),
                       {QStringLiteral("--help")}, &status)
                    .contains(QStringLiteral("--desc")));
        QCOMPARE(status, 0);
    }

    void desktopEntry()
    {
        // The entry is read with the program's own `IniFile` reader. Categories is a ';' list, so
        // Office must be one of its items.
        const IniFile entry(m_root + QStringLiteral("/usr/share/applications/") +
                            QLatin1String(kAppId) + QStringLiteral(".desktop"));
        const QString section = QStringLiteral("Desktop Entry");
        QCOMPARE(entry.read(section, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.read(section, QStringLiteral("Name")), QStringLiteral("Vid Arera"));
        QCOMPARE(entry.read(section, QStringLiteral("Exec")), QStringLiteral("vidarera"));
        QCOMPARE(entry.read(section, QStringLiteral("Icon")), QStringLiteral("vidarera"));
        QVERIFY(entry.read(section, QStringLiteral("Categories"))
                    .split(QLatin1Char(';'))
                    .contains(QStringLiteral("Office")));
    }

    // The sample reads as the program reads it: every server key taken, and the view settings
    // the ones a fresh installation writes, in the order it writes them.
    void sampleSettings()
    {
        const QString path = m_root + QStringLiteral("/usr/share/doc/vidarera/Config.ini.sample");
        const IniFile sample(path);
        // The sample goes through the same readers the program uses, so these values are what an
        // installation built from it would get.
        const ServerSettings servers = ServerSettings::read(sample);
        QCOMPARE(servers.lan, QStringLiteral("192.168.1.10"));
        QCOMPARE(servers.headOffice, QStringLiteral("10.10.0.5"));
        QCOMPARE(servers.fallback, QStringLiteral("10.10.0.6"));
        QCOMPARE(servers.connection.connectTimeoutSeconds, 10);
        QCOMPARE(servers.connection.charset, QStringLiteral("WIN1252"));
        // "/usr/bin" is passed as the program's folder, and the expected `firstFolder` shows the
        // reader adopts it.
        const UpdateSettings update = UpdateSettings::read(sample, QStringLiteral("/usr/bin"));
        // A package installation fetches no updater unless a host is set.
        QVERIFY(update.host.isEmpty());
        QCOMPARE(update.firstFolder, QStringLiteral("/usr/bin"));
        QCOMPARE(update.timeoutSeconds, 30);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QPair<QString, QString>> written;
        // Only key=value lines inside `[Config]` that are not ';' comments are collected, in file
        // order. `section('=', 1)` keeps any later '=' as part of the value.
        bool inConfig = false;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inConfig = line == QStringLiteral("[Config]");
            else if (inConfig && !line.startsWith(QLatin1Char(';')) && line.contains('='))
                written << qMakePair(line.section('=', 0, 0), line.section('=', 1));
        }
        // A default `StockSettings` with the description filter stands for a fresh installation.
        // Its `values()` must equal the sample's pairs as an ordered list, so the order matters
        // too.
        StockSettings fresh;
        fresh.filterKind = kFilterDescription;
        QCOMPARE(written, fresh.values());
    }

    // Compressed as policy asks: best compression, no file name or time stamp in the header,
    // so the same tree gives the same package.
    void compressedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("changelog") << "/usr/share/doc/vidarera/changelog.gz";
        QTest::newRow("vidarera(1)") << "/usr/share/man/man1/vidarera.1.gz";
        QTest::newRow("vidarera-stock(1)") << "/usr/share/man/man1/vidarera-stock.1.gz";
    }
    void compressedFiles()
    {
        QFETCH(QString, path);
        QFile file(m_root + path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reads gzip's fixed ten-byte header; each check below looks at one field of it.
        const QByteArray header = file.read(10);
        QCOMPARE(header.left(3), QByteArray("\x1f\x8b\x08"));
        QCOMPARE(header.at(3) & 0x08, 0);                // no file name
        QCOMPARE(header.mid(4, 4), QByteArray(4, '\0')); // no time stamp
        QCOMPARE(header.at(8), '\x02');                  // -9
    }

    // The changelog's latest entry is this version, so dpkg and lintian agree on it.
    void changelogEntry()
    {
        // `gzip -dc` decompresses to standard output and leaves the file untouched.
        const QString text =
            output(QStringLiteral("gzip"),
                   {QStringLiteral("-dc"),
                    m_root + QStringLiteral("/usr/share/doc/vidarera/changelog.gz")});
        QVERIFY2(text.startsWith(QStringLiteral("vidarera (" VID_VERSION ") ")), qPrintable(text));
        // The trailer line's maintainer is the text after " -- " up to the double space before the
        // date. It must equal the control file's Maintainer field.
        QCOMPARE(text.section(QStringLiteral(" -- "), 1).section(QLatin1String("  "), 0, 0),
                 field(QStringLiteral("Maintainer")));
    }

    // Each page has the sections an administrator looks for, and an entry for every option
    // its program's --help offers.
    void manualPages_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("vidarera") << "vidarera";
        QTest::newRow("vidarera-stock") << "vidarera-stock";
    }
    void manualPages()
    {
        QFETCH(QString, program);
        // Roff writes hyphens as "\-", so they are turned into plain '-' to match option names as
        // `--help` prints them.
        const QString page =
            output(QStringLiteral("gzip"),
                   {QStringLiteral("-dc"), m_root + QStringLiteral("/usr/share/man/man1/") +
                                               program + QStringLiteral(".1.gz")})
                .replace(QStringLiteral("\\-"), QStringLiteral("-"));
        // Each heading is searched as ".SH " plus its name anywhere in the page.
        for (const char* section :
             {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"})
            QVERIFY2(page.contains(QStringLiteral(".SH ") + QLatin1String(section)), section);
        const QString help =
            output(m_root + QStringLiteral("/usr/bin/") + program, {QStringLiteral("--help")});
        // Only the OPTIONS section is searched: the text after ".SH OPTIONS" up to the next
        // section heading.
        const QString options =
            page.section(QStringLiteral(".SH OPTIONS"), 1).section(QStringLiteral("\n.SH "), 0, 0);
        // Every '--' word in `--help` counts as offered, and repeated mentions are simply checked
        // again.
        static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
        int offered = 0;
        for (const auto& m : option.globalMatch(help)) {
            ++offered;
            // An entry of its own: a tagged paragraph whose tag names the option.
            const QRegularExpression entry(QStringLiteral("^\\.TP\n\\.B[IR]? [^\n]*%1(?![a-z-])")
                                               .arg(QRegularExpression::escape(m.captured())),
                                           QRegularExpression::MultilineOption);
            // The option must sit on the tag line of a `.TP` paragraph, set with `.B`, `.BI` or
            // `.BR`. It must not be followed by another letter or hyphen, so an entry for
            // `--description` would not count for `--desc`.
            QVERIFY2(entry.match(options).hasMatch(), qPrintable(m.captured()));
        }
        // At least two options are required, so an empty `--help` cannot pass the loop with
        // nothing checked.
        QVERIFY(offered >= 2);
    }

    // Errors and warnings fail; every info tag left is explained in packaging/README.md.
    void lintianClean()
    {
        int status = -1;
        // `--fail-on none` keeps lintian's exit status at 0 whatever it reports, so the verdict
        // comes from the tag lines parsed below.
        const QString report = output(QStringLiteral("lintian"),
                                      {QStringLiteral("--display-info"),
                                       QStringLiteral("--fail-on"), QStringLiteral("none"), m_deb},
                                      &status);
        QCOMPARE(status, 0);
        // The source tree is located through the `VID_SOURCE_DIR` environment variable. The notes
        // must name each tag in backticks.
        QFile notes(qEnvironmentVariable("VID_SOURCE_DIR") +
                    QStringLiteral("/packaging/README.md"));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        const QString explained = QString::fromUtf8(notes.readAll());
        static const QRegularExpression tagLine(QStringLiteral("^([EWIXP]): \\S+: (\\S+)"),
                                                QRegularExpression::MultilineOption);
        for (const auto& m : tagLine.globalMatch(report)) {
            QVERIFY2(m.captured(1) == QLatin1String("I"), qPrintable(report));
            QVERIFY2(explained.contains(QLatin1Char('`') + m.captured(2) + QLatin1Char('`')),
                     qPrintable(m.captured(2) + QStringLiteral(" not in packaging/README.md")));
        }
    }

    // appstreamcli reads the metadata together with the desktop entry it names.
    void appStreamValid()
    {
        int status = -1;
        // `--no-net` keeps validation offline; a non-zero status fails with the printed report.
        const QString report = output(QStringLiteral("appstreamcli"),
                                      {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                       QStringLiteral("--strict"), m_root},
                                      &status);
        QVERIFY2(status == 0, qPrintable(report));
    }

    // The metadata names this release, and its screenshots are the guide's pictures.
    void appStreamContent()
    {
        QFile file(m_root + QStringLiteral("/usr/share/metainfo/") + QLatin1String(kAppId) +
                   QStringLiteral(".metainfo.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString id;
        QStringList releases, images, languages;
        // Only start elements are handled. `readElementText` consumes an element through its end
        // tag.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // A summary with no `xml:lang` counts as English.
            const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            if (xml.name() == QLatin1String("id"))
                id = xml.readElementText();
            else if (xml.name() == QLatin1String("release"))
                releases << xml.attributes().value(QStringLiteral("version")).toString();
            else if (xml.name() == QLatin1String("image"))
                images << xml.readElementText().section(QLatin1Char('/'), -1);
            else if (xml.name() == QLatin1String("summary"))
                languages << (lang.isEmpty() ? QStringLiteral("en") : lang);
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(id, QLatin1String(kAppId));
        // The first release element must be this version, so releases are listed newest first.
        QCOMPARE(releases.value(0), QStringLiteral(VID_VERSION));
        // Exactly one English and one Indonesian summary are expected, in that order.
        QCOMPARE(languages, QStringList({"en", "id"}));
        QVERIFY(!images.isEmpty());
        // Screenshot URLs are cut to their last path segment, and each such file must ship among
        // the guide's pictures.
        for (const QString& image : images)
            QVERIFY2(QFile::exists(m_root + QStringLiteral("/usr/share/doc/vidarera/img/") + image),
                     qPrintable(image));
    }
};

// Only a core application object is needed, since every check runs tools or reads files.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
