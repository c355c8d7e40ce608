// vid_test: links stockcore
#include "stock/ItemToBuyBatches.h"

#include <QTest>

// Which of a batch's codes a detail row belongs to, as the server matched it.
class TestItemToBuyBatches : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a batch of the master's codes, the codes on the company's rows, and which
    // batch codes must receive rows and how many. A code matches exactly, or across trailing
    // blanks on either side, or ignoring case, but only when no code in the batch has the same
    // case.
    void handOut_data()
    {
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QStringList>("rowCodes"); // the company's codes, as the server sent them
        QTest::addColumn<QStringList>("expected"); // code=rows, for the codes given rows
        QTest::newRow("same code")
            << QStringList{"A", "B"} << QStringList{"B"} << QStringList{"B=1"};
        QTest::newRow("company's code padded")
            << QStringList{"X"} << QStringList{"X "} << QStringList{"X=1"};
        QTest::newRow("master's code padded")
            << QStringList{"X  ", "Y"} << QStringList{"X"} << QStringList{"X  =1"};
        QTest::newRow("case counts where the code is there")
            << QStringList{"abc", "ABC"} << QStringList{"ABC"} << QStringList{"ABC=1"};
        QTest::newRow("collation ignoring case")
            << QStringList{"abc", "x"} << QStringList{"ABC"} << QStringList{"abc=1"};
        // With no rows, no batch code appears in the result, not even with a count of zero.
        QTest::newRow("nobody's") << QStringList{"A"} << QStringList{} << QStringList{};
    }
    void handOut()
    {
        QFETCH(QStringList, batch);
        QFETCH(QStringList, rowCodes);
        QFETCH(QStringList, expected);
        // Each fake row carries its code in column 1, the column index passed to handOutRows.
        std::vector<QVector<QVariant>> rows;
        for (const QString& code : rowCodes)
            rows.push_back({QStringLiteral("row"), code});
        ItemRows rowsByItem;
        handOutRows(batch, 1, rows, rowsByItem);
        QStringList given;
        for (auto it = rowsByItem.cbegin(); it != rowsByItem.cend(); ++it) {
            for (const QVector<QVariant>& row : it.value())
                QVERIFY(rowCodes.contains(row.at(1).toString()));
            given << it.key() + QLatin1Char('=') + QString::number(it.value().size());
        }
        // Sorting makes the comparison independent of the map's iteration order.
        given.sort();
        QCOMPARE(given, expected);
    }
};

QTEST_APPLESS_MAIN(TestItemToBuyBatches)
#include "tst_item_to_buy_batches.moc"
