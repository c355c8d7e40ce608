// vid_test: DB
#include "firebird/FbStatement.h"
#include "firebird/SqlParameters.h"
#include "records/ConnectionSet.h"
#include "stock/ItemToBuyReader.h"
#include "stock/ItemToBuyStatements.h"
#include "tests/support/TestServers.h"

#include <QScopeGuard>
#include <QtTest>

namespace
{

enum Company { Krt, Soka, Kw };

ConnectionParams company(Company which)
{
    const TestServers::Suffixes s = TestServers::suffixes();
    const QString database = which == Krt    ? ConnectionSet::krtDatabase(s.krt)
                             : which == Soka ? ConnectionSet::sokaDatabase(s.soka)
                                             : ConnectionSet::kwDatabase(s.kw);
    return TestServers::params(TestServers::lan(), ConnectionSet::kLanPort, database);
}

// A row as text, each value with its type, so that a value of another type or scale differs.
QStringList cells(const QVector<QVariant>& row)
{
    QStringList texts;
    for (const QVariant& value : row)
        texts << QLatin1String(value.typeName()) + QLatin1Char(':') + value.toString();
    return texts;
}

QList<QStringList> cells(const std::vector<QVector<QVariant>>& rows)
{
    QList<QStringList> texts;
    for (const QVector<QVariant>& row : rows)
        texts << cells(row);
    return texts;
}

// The detail as the report states it: the one-item statement, run for each code on its own.
struct OneByOne {
    QStringList fields;
    QHash<QString, QList<QStringList>> rowsByItem;
};

OneByOne oneByOne(Company which, const QStringList& codes)
{
    FbConnection connection;
    connection.setParams(company(which));
    connection.open();
    FbStatement statement(connection, FbStatement::Mode::ReadOnly);
    const ParsedSql detail =
        parseNamedParameters(itemToBuyDetailStatement().join(QStringLiteral("\r\n")));
    statement.prepare(detail.text);
    OneByOne result;
    result.fields = statement.columnNames();
    QVariantList values;
    QVector<QVariant> row;
    for (const QString& code : codes) {
        if (result.rowsByItem.contains(code))
            continue;
        values.fill(code, detail.names.size());
        statement.execute(values);
        QList<QStringList>& rows = result.rowsByItem[code];
        while (statement.fetch(row))
            rows << cells(row);
    }
    statement.commit();
    return result;
}

QStringList codesOf(const ItemToBuyData::Rows& master)
{
    const qsizetype column = master.fields.indexOf(QStringLiteral("ITEMNO"));
    QStringList codes;
    for (const QVector<QVariant>& row : master.rows)
        codes << row.at(column).toString();
    return codes;
}

// A master over company A that lists codes as they stand, in this order, repeats included.
QStringList listing(const QStringList& codes)
{
    QStringList lines;
    for (const QString& code : codes) {
        QString quoted = code;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        lines << (lines.isEmpty() ? QString() : QStringLiteral("union all ")) +
                     QStringLiteral("select cast('%1' as varchar(30)) ITEMNO from RDB$DATABASE")
                         .arg(quoted);
    }
    return lines;
}

// Codes that only the test's own items of company B carry: a quote and a double quote, a
// trailing blank in B that A's code lacks, and case.
const QString kQuoted = QString::fromUtf8("ITB'Q \"½\"");
const QString kTrailing = QStringLiteral("ITB-TRAIL");
const QString kCase = QStringLiteral("ITB-CASE");

} // namespace

// Company B's and C's details read in batches equal the one-item detail run for each code.
class TestItemToBuyReader : public QObject
{
    Q_OBJECT

    QStringList m_demoCodes; // the demo master's codes, in order

    // Reads with `codesPerRun` codes per detail run and compares everything with one by one.
    void compareWithOneByOne(const QStringList& master, int codesPerRun)
    {
        ItemToBuyReader reader({company(Krt), company(Soka), company(Kw)}, master);
        reader.setCodesPerRun(codesPerRun);
        QVERIFY2(reader.read(), qPrintable(reader.error()));
        const ItemToBuyData& data = reader.data();
        const QStringList codes = codesOf(data.master);
        QCOMPARE(reader.itemCount(), codes.size());
        QCOMPARE(reader.detailsRead(), 2 * codes.size());
        int found = 0;
        for (Company which : {Soka, Kw}) {
            const ItemToBuyData::Detail& detail = data.details[size_t(which - 1)];
            const OneByOne expected = oneByOne(which, codes);
            QCOMPARE(detail.fields, expected.fields);
            for (const QString& code : codes) {
                const QList<QStringList> rows = cells(detail.rowsByItem.value(code));
                const QList<QStringList> want = expected.rowsByItem.value(code);
                QVERIFY2(
                    rows == want,
                    qPrintable(QStringLiteral("company %1, code '%2': %3, expected %4")
                                   .arg(int(which))
                                   .arg(code, rows.value(0).join(u'|'), want.value(0).join(u'|'))));
                found += int(rows.size());
            }
        }
        // The comparison saw rows, and codes that a company lacks.
        QVERIFY(found > 0);
        QVERIFY(found < 2 * codes.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::available(), "test servers not configured");
        ItemToBuyReader reader({company(Krt), company(Soka), company(Kw)},
                               itemToBuyMasterStatement());
        QVERIFY2(reader.read(), qPrintable(reader.error()));
        m_demoCodes = codesOf(reader.data().master);
        QVERIFY(m_demoCodes.size() >= 4);
        QVERIFY(m_demoCodes.contains(QStringLiteral("5-90013"))); // in neither B nor C
    }

    // Batches around the number of codes, where the last one is full, short or alone.
    void demoReport_data()
    {
        QTest::addColumn<int>("codesPerRun");
        const int n = int(m_demoCodes.size());
        QTest::newRow("one code per run") << 1;
        QTest::newRow("all but one per run") << n - 1;
        QTest::newRow("all in one run") << n;
        QTest::newRow("more than all") << n + 1;
        QTest::newRow("program's") << ItemToBuyReader::kCodesPerRun;
    }
    void demoReport()
    {
        QFETCH(int, codesPerRun);
        compareWithOneByOne(itemToBuyMasterStatement(), codesPerRun);
    }

    // Codes repeated, spelt oddly, differing from B's by a trailing blank or case, or held
    // by nobody; repeats fall in the same run and in later ones.
    void oddCodes_data()
    {
        QTest::addColumn<int>("codesPerRun");
        QTest::newRow("two per run") << 2;
        QTest::newRow("three per run") << 3;
        QTest::newRow("program's") << ItemToBuyReader::kCodesPerRun;
    }
    void oddCodes()
    {
        QFETCH(int, codesPerRun);
        FbConnection soka;
        soka.setParams(company(Soka));
        const QStringList held{kQuoted, kTrailing + QLatin1Char(' '), kCase};
        const auto remove = qScopeGuard([&] {
            for (const QString& code : held)
                soka.execute(QStringLiteral("delete from ITEM where ITEMNO = :ITEMNO"),
                             {{QStringLiteral("ITEMNO"), code}});
        });
        for (const QString& code : held)
            soka.execute(QStringLiteral("insert into ITEM (ITEMNO, ITEMDESCRIPTION, MINIMUMQTY) "
                                        "values (:ITEMNO, :ITEMNO, 1)"),
                         {{QStringLiteral("ITEMNO"), code}});
        const QStringList master{QStringLiteral("5-90010"),
                                 kQuoted,
                                 QStringLiteral("5-90010"),
                                 kTrailing,
                                 kCase.toLower(),
                                 QStringLiteral("5-90013"),
                                 kCase,
                                 QStringLiteral("nowhere"),
                                 kQuoted,
                                 QStringLiteral("5-90011"),
                                 QStringLiteral("5-90011")};
        compareWithOneByOne(listing(master), codesPerRun);
    }
};

QTEST_GUILESS_MAIN(TestItemToBuyReader)
#include "tst_item_to_buy_reader.moc"
