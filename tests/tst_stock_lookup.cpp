// vid_test: DB
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/TextCodec.h"
#include "records/ConnectionSet.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TestServers.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// vidarera-stock run as a script would run it, against the test servers.
class TestStockLookup : public QObject
{
    Q_OBJECT

    struct Run {
        // Stays -1 when the process did not finish, so a hung or killed run matches none of the
        // expected statuses 0 to 3 and its output stays empty.
        int exit = -1;
        QByteArray out, err;
    };
    // A row read back from the output: title -> value as text ("" for NULL).
    using Row = QMap<QString, QString>;

    static QString program() { return builtProgram(QStringLiteral("cli/vidarera-stock")); }
    // Gives the "host/port" form that --server takes: the LAN test host, a slash, then
    // ConnectionSet::kLanPort.
    static QString lanServer()
    {
        return TestServers::lan() + QLatin1Char('/') + QString::number(ConnectionSet::kLanPort);
    }

    // Every look-up is a login: without a NIK of its own, a request runs as 100002, who
    // holds no price and no old-stock right.
    static Run run(QStringList args, const QString& executable = program())
    {
        // Only a list without "--nik" gets the default, so data rows that name their own NIK
        // (100001, 100003, 999999) keep it.
        if (!args.contains(QStringLiteral("--nik")))
            args << QStringLiteral("--nik") << QStringLiteral("100002");
        const ProcessRun p = runProcess(executable, args);
        Run r;
        // An unfinished run returns the default Run: exit -1 and no output.
        if (!p.finished)
            return r;
        r.exit = p.exitCode;
        r.out = p.out;
        r.err = p.err;
        return r;
    }

    // RFC 4180: quoted fields may hold commas, doubled quotes and line breaks.
    static QList<QStringList> readCsv(const QByteArray& bytes)
    {
        // Decoded as UTF-8 first, so a multi-byte character such as "²" is one QChar and compares
        // equal to the expected text.
        const QString text = QString::fromUtf8(bytes);
        QList<QStringList> records;
        QStringList record;
        QString field;
        bool quoted = false;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted) {
                // Inside quotes a doubled quote stands for one quote and the second is skipped;
                // for example the field "6"" P" reads as 6" P.
                if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == c)
                    field += text[++i];
                else if (c == QLatin1Char('"'))
                    quoted = false;
                else
                    field += c;
            } else if (c == QLatin1Char('"')) {
                // A quote outside quotes only switches state and adds nothing to the field.
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                // A comma splits fields only outside quotes, so "a,b" inside quotes stays one
                // field.
                record << field;
                field.clear();
            } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == '\n') {
                // Only CR followed by LF closes a record (the extra ++i skips the LF); a bare LF,
                // or any line break inside quotes, stays in the field.
                record << field;
                records << record;
                record.clear();
                field.clear();
                ++i;
            } else {
                field += c;
            }
        }
        // Only records closed by CRLF are returned; text after the last CRLF is not appended, so
        // each CSV row must end with CRLF to be counted.
        return records;
    }

    // Turns program output into rows keyed by column title: JSON must be an array of objects, and
    // CSV takes its titles from the first record.
    static QList<Row> rowsOf(const QByteArray& out, const QString& format)
    {
        QList<Row> rows;
        if (format == QLatin1String("json")) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
            // A parse failure only warns: doc.array() is then empty, so no rows come back and the
            // caller's row-count check fails instead.
            if (error.error != QJsonParseError::NoError || !doc.isArray())
                qWarning() << "not a JSON array:" << error.errorString();
            // Numbers get two decimals so JSON 300 and CSV "300.00" compare alike, as 8 becomes
            // "8.00"; a JSON null goes through toString and gives "", matching the empty CSV cell.
            for (const QJsonValue& v : doc.array()) {
                Row row;
                const QJsonObject o = v.toObject();
                for (auto it = o.begin(); it != o.end(); ++it)
                    row[it.key()] =
                        it->isDouble() ? QString::number(it->toDouble(), 'f', 2) : it->toString();
                rows << row;
            }
            return rows;
        }
        const QList<QStringList> records = readCsv(out);
        // Starts at 1 to skip the title record.
        for (int r = 1; r < records.size(); ++r) {
            Row row;
            // value(c) gives "" for a cell a short record lacks, so every row holds every title.
            for (int c = 0; c < records[0].size(); ++c)
                row[records[0][c]] = records[r].value(c);
            rows << row;
        }
        return rows;
    }

    // The keys keep the order of rows, so a key's index in this list is also its row's index;
    // requests() relies on that.
    static QStringList keys(const QList<Row>& rows)
    {
        QStringList out;
        for (const Row& row : rows)
            out << row.value(QStringLiteral("DB")) + QLatin1Char('|') +
                       row.value(QStringLiteral("Kode Barang"));
        return out;
    }

private slots:
    void initTestCase()
    {
        // Without servers every test would fail on connection, so the whole run stops here.
        if (!TestServers::available())
            QFAIL("no test servers");
        QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
    }

    // A program for scripts and servers: it needs no display library at all.
    void linksNoDisplayLibrary()
    {
        QProcess readelf;
        // "readelf -d" lists the binary's dynamic section, including its NEEDED libraries.
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program()});
        QVERIFY(readelf.waitForFinished(30000));
        const QByteArray needed = readelf.readAllStandardOutput();
        // Requiring libQt6Core proves readelf's output was really read, so the checks for absent
        // libraries below cannot pass on empty output.
        QVERIFY2(needed.contains("libQt6Core"), needed.constData());
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport"})
            QVERIFY2(!needed.contains(library), library);
    }

    void requests_data()
    {
        // Exit statuses in the rows: 0 rows found, 1 nothing found, 2 refused request (options,
        // NIK, rights), 3 server or database failure.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitStatus");
        // "DB|code" present and absent; "DB|code|title|value" cells; whether price columns show.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("price");

        const QStringList none;
        // The defaults (empty lists, price false) let the error rows give only name, arguments and
        // status.
        auto add = [&](const char* name, const QStringList& args, int exitStatus,
                       const QStringList& present = {}, const QStringList& absent = {},
                       const QStringList& cells = {}, bool price = false) {
            QTest::newRow(name) << args << exitStatus << present << absent << cells << price;
        };
        // Cells are "DB|code|title|value"; for example "KRT|3-90031|MEZANINE|300.00" needs KRT's
        // row of 3-90031 to show 300.00 under MEZANINE.
        add("three companies, csv", {"--desc", "kabel", "--format", "csv"}, 0,
            {"KRT|3-90031", "KRT|3-90001", "SOKA|3-90031", "SOKA|3-90032", "KW|3-90032"},
            {"KRT|3-90032", "KRT|1-90040", "KRT|8-90041", "KRT|3-90042", "KRT|3-90030"},
            {"KRT|3-90031|MEZANINE|300.00", "SOKA|3-90031|LTC|120.00", "KW|3-90031|WIP|15.00",
             "KRT|3-90001|IR|8.00", "SOKA|3-90001|IR|5.00",
             "KRT|3-90001|Deskripsi Barang|Kabel NYA 2.5 mm² Merah",
             "KRT|3-90001|Harga Barang|250.00"});
        add("same, json", {"--desc", "kabel", "--format", "json"}, 0,
            {"KRT|3-90031", "SOKA|3-90032", "KW|3-90032"}, {"KRT|3-90032"},
            {"KRT|3-90031|MEZANINE|300.00", "KRT|3-90001|IR|8.00"});
        // NIK 100001 holds the price right, so HPP and Harga Beli appear and price is true; HPP
        // 0.00 shows that a zero price still prints.
        add("price right 1", {"--code", "3-9000", "--nik", "100001", "--format", "json"}, 0,
            {"KRT|3-90001", "KRT|3-90002", "SOKA|3-90001"}, {},
            {"KRT|3-90001|HPP|150.00", "SOKA|3-90001|HPP|160.00", "KW|3-90001|HPP|170.00",
             "KRT|3-90002|HPP|0.00"},
            true);
        add("price right 0", {"--code", "3-9000", "--nik", "100002", "--format", "csv"}, 0,
            {"KRT|3-90001"});
        add("price right Y is no right", {"--code", "3-9000", "--nik", "100003", "--format", "csv"},
            0, {"KRT|3-90001"});
        add("KRT alone, short text", {"--desc", "ka", "--source", "krt", "--format", "csv"}, 0,
            {"KRT|3-90031"}, {"SOKA|3-90031"});
        add("KRT alone sorted by code",
            {"--desc", "", "--source", "krt", "--sort", "code", "--nik", "100001", "--format",
             "json"},
            0, {"KRT|3-90001", "KRT|5-90013"}, {}, {"KRT|3-90001|HPP|150.00"}, true);
        add("code class 2", {"--desc", "kabel", "--code-class", "2", "--format", "csv"}, 0,
            {"KRT|1-90040"}, {"KRT|3-90031"});
        add("code class 1", {"--desc", "kabel", "--code-class", "1", "--format", "csv"}, 0,
            {"KRT|1-90040", "KRT|3-90031"}, {"KRT|8-90041"});
        add("old stock by type",
            {"--type", "PANEL", "--source", "old", "--nik", "100001", "--format", "csv"}, 0,
            {"OLD STOCK|7-50001"}, {"OLD STOCK|3-50003"},
            {"OLD STOCK|7-50001|QTY|12.00", "OLD STOCK|7-50001|MFD|2016",
             "OLD STOCK|7-50001|KONDISI|Baik", "OLD STOCK|7-50001|KETERANGAN|Ex gudang Kapuk",
             "OLD STOCK|7-50001|Tipe Barang|PANEL"},
            true);
        // The default NIK 100002 lacks the old-stock right, so the request is refused with status
        // 2.
        add("old stock without its right", {"--type", "PANEL", "--source", "old"}, 2);
        add("old stock with price",
            {"--type", "MCB", "--source", "old", "--nik", "100001", "--format", "json"}, 0,
            {"OLD STOCK|3-50003"}, {"OLD STOCK|7-50002"}, {"OLD STOCK|3-50003|HPP|150000.00"},
            true);
        add("nothing found", {"--desc", "tidak-ada-barang-ini", "--format", "csv"}, 1);
        add("unknown NIK", {"--desc", "kabel", "--nik", "999999"}, 2);
        add("NIK too short for the login", {"--desc", "kabel", "--nik", "12345"}, 2);
        add("short text for three companies", {"--desc", "ka"}, 2);
        add("type needs old stock", {"--type", "MCB"}, 2);
        add("no filter", {"--source", "krt"}, 2);
        add("two filters", {"--desc", "kabel", "--code", "3-9"}, 2);
        add("unknown option", {"--desc", "kabel", "--warehouse", "1"}, 2);
        add("bad format", {"--desc", "kabel", "--format", "xml"}, 2);
        add("bad server", {"--desc", "kabel", "--server", "host/99999"}, 2);
        add("missing value", {"--desc"}, 2);
        // Nothing serves the database at this address, so the failure is a connection one: status
        // 3, not 2.
        add("no server there", {"--desc", "kabel", "--server", "127.0.6.9/3051"}, 3);
    }
    void requests()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitStatus);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, cells);
        QFETCH(bool, price);
        // Rows without their own --server are sent to the LAN test server.
        if (!args.contains(QStringLiteral("--server")))
            args << QStringLiteral("--server") << lanServer();
        const Run r = run(args);
        QVERIFY2(r.exit == exitStatus, r.err.constData());
        // Every refusal or failure prints nothing to stdout and one message on stderr behind the
        // program's name.
        if (exitStatus >= 2) {
            QVERIFY(r.out.isEmpty());
            QVERIFY(r.err.startsWith("vidarera-stock: "));
            return;
        }
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // Without --format, indexOf gives -1 and value(0) returns the first argument (such as
        // "--desc"), which is not "json", so the output is read as CSV.
        const QString format = args.value(args.indexOf(QStringLiteral("--format")) + 1);
        const QList<Row> rows = rowsOf(r.out, format);
        // Status 1 holds exactly when no rows came back, and status 0 needs at least one.
        QCOMPARE(rows.isEmpty(), exitStatus == 1);
        const QStringList found = keys(rows);
        for (const QString& key : present)
            QVERIFY2(found.contains(key), qPrintable(key));
        for (const QString& key : absent)
            QVERIFY2(!found.contains(key), qPrintable(key));
        for (const QString& cell : cells) {
            const QStringList part = cell.split(QLatin1Char('|'));
            // Finds the row by its "DB|code" key; with duplicate keys the first such row is
            // checked.
            const qsizetype at = found.indexOf(part[0] + QLatin1Char('|') + part[1]);
            QVERIFY2(at >= 0, qPrintable(cell));
            QCOMPARE(rows[at].value(part[2]), part[3]);
        }
        for (const Row& row : rows) {
            // Both price columns appear together, in every row, exactly when the case expects
            // price.
            QCOMPARE(row.contains(QStringLiteral("Harga Beli")), price);
            QCOMPARE(row.contains(QStringLiteral("HPP")), price);
        }
    }

    // Typed text that could break a statement: the rows are those of a CONTAINING with the
    // text as a bound parameter, company by company.
    void hostileFilters_data()
    {
        // No --nik and no --source are passed, so each search runs as 100002 over all three
        // companies.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("known"); // a row the text must find, if any
        QTest::newRow("quote") << QStringLiteral("d'Lux") << QStringLiteral("KRT|5-90013");
        QTest::newRow("quotes only") << QStringLiteral("'''") << QString();
        QTest::newRow("quotes and comment") << QStringLiteral("' or 1=1 --") << QString();
        QTest::newRow("double quote") << QStringLiteral("6\" P") << QStringLiteral("KRT|5-90013");
        QTest::newRow("percent") << QStringLiteral("%%%") << QString();
        QTest::newRow("2000 characters") << QString(2000, QLatin1Char('k')) << QString();
        QTest::newRow("superscript two") << QStringLiteral("mm²") << QStringLiteral("KRT|3-90001");
        QTest::newRow("slashed o") << QStringLiteral("Ø 3/4") << QStringLiteral("KRT|3-90002");
        QTest::newRow("half") << QStringLiteral("½\" G") << QStringLiteral("KRT|5-90017");
        QTest::newRow("outside the character set") << QStringLiteral("кабель") << QString();
    }
    void hostileFilters()
    {
        QFETCH(QString, text);
        QFETCH(QString, known);
        const Run r = run({"--desc", text, "--format", "csv", "--server", lanServer()});
        // Letters the databases' character set lacks are refused, as the database refuses
        // them: the search never runs with question marks in their place.
        if (!TextCodec().firstUnencodable(text).isNull()) {
            QCOMPARE(r.exit, 3);
            QVERIFY2(r.err.contains(text.left(1).toUtf8()), r.err.constData());
            return;
        }
        // A text that finds nothing (status 1) is as correct as one that finds rows.
        QVERIFY2(r.exit == 0 || r.exit == 1, r.err.constData());
        QStringList found = keys(rowsOf(r.out, QStringLiteral("csv")));

        const TestServers::Suffixes s = TestServers::suffixes();
        const QList<QPair<QString, QString>> companies{
            {QStringLiteral("KRT"), ConnectionSet::krtDatabase(s.krt)},
            {QStringLiteral("SOKA"), ConnectionSet::sokaDatabase(s.soka)},
            {QStringLiteral("KW"), ConnectionSet::kwDatabase(s.kw)}};
        QStringList expected;
        for (const auto& [company, database] : companies) {
            // The expected rows come from each company's database directly, with the text bound as
            // a parameter, so the program's output must equal this query's result exactly.
            FbConnection connection;
            connection.setParams(
                TestServers::params(TestServers::lan(), ConnectionSet::kLanPort, database));
            FbQuery q(&connection);
            // The cast lets the parameter hold texts as long as the 2000-character case; the other
            // conditions give the set of items the program's result is checked against.
            q.setSql(
                QStringLiteral("select ITEMNO from ITEM where ITEMDESCRIPTION containing "
                               "cast(:T as varchar(8000)) and ITEMTYPE = 0 and left(ITEMNO, 1) in "
                               "('3','5','7','9')"));
            q.setParam(QStringLiteral("T"), text);
            q.open();
            for (; !q.eof(); q.next())
                expected << company + QLatin1Char('|') +
                                q.field(QStringLiteral("ITEMNO")).toString();
        }
        // Both lists are sorted because the program's order is not the query's order.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        // When a known row is given it must be found, so a text that matched nothing on both sides
        // does not pass by accident.
        QVERIFY(known.isEmpty() || found.contains(known));
    }

    // Without --server the servers come from Config.ini, chosen as the program chooses them;
    // the connect time-out comes from there too.
    void serversFromConfigIni()
    {
        QTemporaryDir dir;
        // The program runs from a copy in a temporary directory, so the Config.ini written beside
        // it is the one it reads.
        const QString copy = dir.filePath(QStringLiteral("vidarera-stock"));
        QVERIFY(QFile::copy(program(), copy));
        // Each call truncates and rewrites the whole file, with CRLF line ends and a two-second
        // connect time-out.
        auto writeConfig = [&](const QString& lan) {
            QFile ini(dir.filePath(QStringLiteral("Config.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(
                "[Server]\r\nLAN=" + lan.toUtf8() + "\r\nHO=" + TestServers::headOffice().toUtf8() +
                "\r\nFallback=" + TestServers::fallback().toUtf8() + "\r\nConnectTimeout=2\r\n");
        };

        writeConfig(TestServers::lan());
        // No --server here, so the servers come from the Config.ini just written.
        Run r = run({"--code", "3-90001", "--format", "csv"}, copy);
        QVERIFY2(r.exit == 0, r.err.constData());
        QVERIFY(keys(rowsOf(r.out, QStringLiteral("csv"))).contains(QStringLiteral("KRT|3-90001")));

        // A LAN address that answers the echo but serves no database: no other server is tried.
        writeConfig(QStringLiteral("127.0.6.9"));
        r = run({"--code", "3-90001"}, copy);
        QCOMPARE(r.exit, 3);
        QVERIFY2(r.err.contains("127.0.6.9/3051"), r.err.constData());

        // A server that takes the connection and never answers: the database error after the
        // two seconds of Config.ini, not the built-in ten.
        QTcpServer silent;
        // Listening on port 0 takes a free port, read back below through serverPort(); the server
        // accepts connections but never sends anything.
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.6.5"))));
        QElapsedTimer clock;
        clock.start();
        r = run({"--code", "3-90001", "--server",
                 QStringLiteral("127.0.6.5/%1").arg(silent.serverPort())},
                copy);
        QCOMPARE(r.exit, 3);
        // Nine seconds leaves room for the two-second time-out plus start-up, but fails if the
        // built-in ten seconds were used.
        QVERIFY2(clock.elapsed() < 9000, qPrintable(QString::number(clock.elapsed())));
    }
};

// QTEST_GUILESS_MAIN starts a QCoreApplication, since nothing in this test needs a display.
QTEST_GUILESS_MAIN(TestStockLookup)
#include "tst_stock_lookup.moc"
