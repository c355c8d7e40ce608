/*
 * Runs the demo data generator script with the system Python into temporary folders, then reads
 * back the fixed-width .dat file it leaves per table to check the volume options. generate builds
 * and runs the command line, records splits one table's file into records, and text cuts one field
 * out of a record. requestedCounts compares runs with and without invoices and checks the salesmen
 * and their team membership. refusedVolume checks that out-of-range options make the script exit
 * non-zero with a message on its error output.
 */
#include "tests/support/ProcessRun.h"
#include "tests/support/TestServers.h"

#include <QFile>
#include <QMultiHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Debian's own interpreter, the one the database scripts use.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Fixed-width records of the generator: every field is a flag character and its width.
constexpr int kIntField = 13;
// Info fields are read with width kInfoField - 1 and integer fields with kIntField - 1, because
// the first character of each field is the flag.
constexpr int kInfoField = 101;
constexpr int kFirstNameWidth = 40;

// The salesmen and teams that every run has before any added ones: ten and four, the minimums
// refusedVolume expects the script to enforce.
const QStringList kFixedSalesmen = {"Andi",  "Budi", "Citra",  "Dewi",   "Eko",
                                    "Fajar", "Gita", "Hendra", "Ma'ruf", "Kantor"};
const QStringList kFixedTeams = {"Team Proyek", "Team Retail", "Team Timur", "Team Solo"};

// Runs the generator for one database into a folder of its own; its exit code.
int generate(const QString& workDir, const QString& database, const QStringList& volume,
             QString* errors = nullptr)
{
    // Each run gets the same item count and writes its database into its own folder, so runs never
    // share output; the volume options are appended last.
    const ProcessRun run = runProcess(kPython,
                                      QStringList{TestServers::sourceFile("db/demo_data.py"),
                                                  "--db", database, "--items", "300", "--work",
                                                  workDir, "--target", workDir + "/out.fdb"} +
                                          volume,
                                      120000);
    // -1 when the process did not finish, which no test accepts; errors is only filled when it
    // did.
    if (!run.finished)
        return -1;
    if (errors)
        *errors = QString::fromLocal8Bit(run.err);
    return run.exitCode;
}

QList<QByteArray> records(const QString& workDir, const QString& table)
{
    QFile file(workDir + '/' + table + ".dat");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file ending in a newline leaves one empty element after split, dropped here so the size is
    // the record count; a missing file gives no records.
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString text(const QByteArray& record, int offset, int width)
{
    // Skips the flag character at offset and trims the padding: text(record, 13, 40) reads
    // characters 14 to 53.
    return QString::fromLatin1(record.mid(offset + 1, width)).trimmed();
}

} // namespace

// The demo generator's sales volume options; its default output is what the database
// tests already check against the documented values.
class TestDemoVolume : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every run writes under this folder, which QTemporaryDir removes with the test object.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Invoices, salesmen and teams as asked for; the added salesmen shared out over the
    // added teams, each in exactly one.
    void requestedCounts()
    {
        const QStringList volume = {"--salesmen", "25", "--teams", "7"};
        const QString none = m_dir.filePath("krt-none");
        const QString many = m_dir.filePath("krt-many");
        const QString control = m_dir.filePath("edp");
        // The run without invoices is the baseline, so the difference in ARINV records counts only
        // the requested invoices, whatever else the generator puts in that table.
        QCOMPARE(generate(none, "krt", volume + QStringList{"--invoices", "0"}), 0);
        QCOMPARE(generate(many, "krt", volume + QStringList{"--invoices", "1000"}), 0);
        // Teams are read from the control database, so a third run generates edp with the same
        // salesman and team volume.
        QCOMPARE(generate(control, "edp", volume + QStringList{"--invoices", "1000"}), 0);

        QCOMPARE(records(many, "ARINV").size() - records(none, "ARINV").size(), 1000);

        QStringList salesmen;
        for (const QByteArray& record : records(many, "SALESMAN"))
            salesmen << text(record, kIntField, kFirstNameWidth);
        QCOMPARE(QSet<QString>(salesmen.begin(), salesmen.end()).size(), salesmen.size());
        QCOMPARE(salesmen.size(), 24); // Hendra works for the other two companies only
        QStringList fixed = kFixedSalesmen;
        fixed.removeOne("Hendra");
        for (const QString& name : fixed)
            QVERIFY2(salesmen.contains(name), qPrintable(name));

        QMultiHash<QString, QString> teamOf; // salesman -> team
        QSet<QString> teams;
        // Records whose type field reads 8 are taken as team membership: the team in the first
        // info field, the member in the second.
        for (const QByteArray& record : records(control, "EXTENDEDDET")) {
            if (text(record, kIntField, kIntField - 1) != "8")
                continue;
            const QString team = text(record, 2 * kIntField, kInfoField - 1);
            const QString member = text(record, 2 * kIntField + kInfoField, kInfoField - 1);
            teams << team;
            // Only added teams are mapped, so teamOf is meant to hold the added salesmen alone.
            if (!kFixedTeams.contains(team))
                teamOf.insert(member, team);
        }
        QCOMPARE(teams.size(), 7);
        QStringList added = salesmen;
        for (const QString& name : kFixedSalesmen)
            added.removeOne(name);
        // 24 listed, less the nine fixed ones found there, leaves 15; removeOne on Hendra, who is
        // absent from this company, changes nothing.
        QCOMPARE(added.size(), 15);
        for (const QString& name : added)
            QCOMPARE(teamOf.count(name), 1);
        // 15 entries for 15 names each counted once means no added salesman sits in two added
        // teams, and every entry belongs to an added salesman.
        QCOMPARE(teamOf.size(), 15);
    }

    void refusedVolume_data()
    {
        QTest::addColumn<QStringList>("volume");
        QTest::addColumn<QString>("error");
        QTest::newRow("fewer salesmen than the fixed ones")
            << QStringList{"--salesmen", "9"} << "--salesmen must be at least 10";
        QTest::newRow("fewer teams than the fixed ones")
            << QStringList{"--teams", "3"} << "--teams must be at least 4";
        // 12 salesmen give two added ones for three added teams, so one added team would be left
        // without a salesman.
        QTest::newRow("an added team without a salesman")
            << QStringList{"--salesmen", "12", "--teams", "7"}
            << "every added team needs an added salesman";
    }
    void refusedVolume()
    {
        QFETCH(QStringList, volume);
        QFETCH(QString, error);
        QString errors;
        // Each row gets a folder named after its data tag; only a non-zero exit is required, and
        // then the message is looked for on the error output.
        QVERIFY(generate(m_dir.filePath(QTest::currentDataTag()), "edp", volume, &errors) != 0);
        QVERIFY2(errors.contains(error), qPrintable(errors));
    }
};

QTEST_MAIN(TestDemoVolume)
#include "tst_demo_volume.moc"
