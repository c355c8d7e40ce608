// vid_test: DB
#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"
#include "sales/ReceivablesStatements.h"
#include "tests/support/TestServers.h"

#include <QtTest>

// The receivables statements as login completes them with the user's sales filter, run on
// company KRT's demo data (db/README.md, "Receivables").
namespace
{

using Row = QVariantHash; // upper-case field name -> value

// Every row of the statement; *error gets the server's message when it fails.
QList<Row> rowsOf(FbConnection& connection, const QStringList& lines, QString* error)
{
    FbQuery query(&connection);
    for (const QString& line : lines)
        query.addSql(line);
    QList<Row> rows;
    try {
        // Rows are read until eof; a DbError from open or next stops the loop and sets *error, but
        // the rows read before it are still returned, so callers check error before trusting the
        // list.
        for (query.open(); !query.eof(); query.next()) {
            Row row;
            // Field names are upper-cased so lookups such as "FIRSTNAME" match whatever case the
            // server reports.
            for (const QString& name : query.fieldNames())
                row.insert(name.toUpper(), query.field(name));
            rows << row;
        }
    } catch (const DbError& e) {
        *error = e.message();
    }
    return rows;
}

// Gives one field's value as text per row, in row order; a row without that field gives an empty
// string.
QStringList column(const QList<Row>& rows, const char* name)
{
    QStringList values;
    for (const Row& row : rows)
        values << row.value(QLatin1String(name)).toString();
    return values;
}

// Takes the list by value so the caller's copy keeps its order; the test uses it to compare
// results regardless of server order and to check that a list is already sorted.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Lets SalesScope be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(SalesScope)

class TestReceivablesDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(TestServers::available(), "test servers not configured"); }

    void filteredStatements_data()
    {
        QTest::addColumn<SalesScope>("scope");
        QTest::addColumn<QStringList>("members");  // the team lookup's answer, in its order
        QTest::addColumn<QStringList>("salesmen"); // in both results; KRT has no Hendra
        // A first field of "1" skips the team lookup below, so members stays empty and no salesman
        // is filtered out.
        QTest::newRow("all salesmen") << SalesScope{"1", "", "", "", ""} << QStringList{}
                                      << QStringList{"Andi",  "Budi", "Citra",  "Dewi",  "Eko",
                                                     "Fajar", "Gita", "Kantor", "Ma'ruf"};
        QTest::newRow("two teams") << SalesScope{"Andi", "", "Team Proyek", "Team Retail", ""}
                                   << QStringList{"Andi", "Budi", "Citra", "Dewi", "Eko"}
                                   << QStringList{"Andi", "Budi", "Citra", "Dewi", "Eko"};
        // The apostrophe in "Ma'ruf" checks that such a name still matches once it is placed in
        // the filter statement.
        QTest::newRow("five names, one with a quote")
            << SalesScope{"Andi", "Ma'ruf", "", "", ""} << QStringList{}
            << QStringList{"Andi", "Ma'ruf"};
    }
    void filteredStatements()
    {
        QFETCH(SalesScope, scope);
        QFETCH(QStringList, members);
        QFETCH(QStringList, salesmen);

        // The team members, read as login reads them.
        QStringList found;
        // The lookup runs on the control database, not on KRT; its answer must equal members,
        // order included, before it feeds salesFilterLines.
        if (scope.sales1 != QLatin1String("1")) {
            FbConnection control;
            control.setParams(TestServers::lanControl());
            FbQuery lookup(&control);
            lookup.setSql(teamLookupStatement(scope));
            try {
                for (lookup.open(); !lookup.eof(); lookup.next())
                    found << ControlRecords::memberName(lookup);
            } catch (const DbError& e) {
                // QFAIL returns from the test function, so a failed lookup ends this row here.
                QFAIL(qPrintable(e.message()));
            }
        }
        QCOMPARE(found, members);
        // One filter carries a summary part and a detail part, each appended below to its own
        // statement start.
        const FilterLines filter = salesFilterLines(scope, found);

        FbConnection krt;
        krt.setParams(TestServers::params(TestServers::lan(), ConnectionSet::kLanPort,
                                          ConnectionSet::krtDatabase(TestServers::suffixes().krt)));

        // Summary: one IDR row per salesman with invoices; Andi's all-time figures.
        QString error;
        const QList<Row> summary = rowsOf(krt, summaryStatementStart() + filter.summary, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The summary's row order is not checked, so its names are sorted first; the expected
        // lists are written in sorted order.
        QCOMPARE(sorted(column(summary, "FIRSTNAME")), salesmen);
        // Every row is in IDR, and the row count equals the salesman count, one row each.
        QCOMPARE(column(summary, "CURRENCYNAME"), QStringList(salesmen.size(), "IDR"));
        // If Andi is missing, indexOf gives -1 and value yields an empty Row, so the amount checks
        // fail rather than crash.
        const Row andi = summary.value(column(summary, "FIRSTNAME").indexOf("Andi"));
        QCOMPARE(andi.value("INVOICEAMOUNT").toString(), QStringLiteral("3885000.00"));
        QCOMPARE(andi.value("PRIMEOWING").toString(), QStringLiteral("2675000.00"));

        // Detail: per customer of each salesman, invoices still owed, ordered by salesman.
        const QList<Row> detail = rowsOf(krt, detailStatementStart() + filter.detail, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList names = column(detail, "SALESMANNAME");
        // Comparing the names with a sorted copy checks the ordering by salesman without fixing
        // the order of one salesman's own rows.
        QCOMPARE(names, sorted(names));
        // The names are already grouped, so removeDuplicates leaves each salesman once, in order,
        // which must match the summary's list.
        QStringList distinct = names;
        distinct.removeDuplicates();
        QCOMPARE(distinct, salesmen);
        QList<QStringList> andiRows;
        for (const Row& row : detail)
            if (row.value("SALESMANNAME").toString() == QLatin1String("Andi"))
                andiRows << QStringList{
                    row.value("PERSONNAME").toString(), row.value("INVOICE_SI").toString(),
                    row.value("PAID_SI").toString(), row.value("OUTSTANDING_SI").toString(),
                    row.value("RETUR_SI").toString()};
        // Andi has one KRT customer: 2775000 invoiced, nothing paid and 100000 returned leaves
        // 2675000 outstanding, the same as the summary's PRIMEOWING.
        QCOMPARE(andiRows, (QList<QStringList>{
                               {"Toko Pak'De", "2775000.00", "0.00", "2675000.00", "100000.00"}}));
    }
};

// Runs without a GUI application, since only database access is exercised.
QTEST_GUILESS_MAIN(TestReceivablesDb)
#include "tst_receivables_db.moc"
