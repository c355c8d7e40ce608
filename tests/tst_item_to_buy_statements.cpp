/*
 * Checks the report's statements line by line against golden copies written out in full, and
 * checks how they take their parameters. The master and detail must match kMaster and kDetail
 * exactly, and the detail may name only ITEMNO, once for each reference. The batch statement built
 * for n codes must carry exactly n positional markers in a single in-list and stay under 64 KiB of
 * text. The generated statements are compared as QStringLists, so how the text is split into lines
 * is part of what is checked.
 */
#include "firebird/SqlParameters.h"
#include "stock/ItemToBuyStatements.h"

#include <QTest>

// Golden statements of the item-to-buy report, written out in full from the report's description.
namespace golden
{

// The master takes no parameter: every subselect and procedure is correlated with a.ITEMNO. It
// keeps items with a positive minimum quantity whose StockReminder is below zero, where
// StockReminder is the quantities for 1, 2 and 4 passed to GET_ITEMByWH, plus OnOrder, minus
// OnSales, minus the minimum. That expression appears in both the select list and the where
// clause, so the two copies must change together.
const QStringList kMaster{
    QStringLiteral("select a.ITEMNO"),
    QStringLiteral(", a.ITEMDESCRIPTION"),
    QStringLiteral(", a.PURCHPRICE"),
    QStringLiteral(", icat.NAME Category"),
    QStringLiteral(", a.RESERVED2 Subcat"),
    QStringLiteral(", ic.ChildCount"),
    QStringLiteral(", coalesce(a.MINIMUMQTY,0) MINIMUMQTY"),
    QStringLiteral(", coalesce(ts.OnSales,0) OnSales"),
    QStringLiteral(", coalesce(td.OnOrder,0) OnOrder"),
    QStringLiteral(
        ",(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
        "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 1) a1 on g.ItemNo_Qty = a1.ItemNoWH ) LTC"),
    QStringLiteral(",(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
                   "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 2) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
                   "Mezanine"),
    QStringLiteral(",(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
                   "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 3) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
                   "Booking"),
    QStringLiteral(
        ",(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
        "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 4) a1 on g.ItemNo_Qty = a1.ItemNoWH ) Rak"),
    QStringLiteral(",cast((select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g "
                   "join GET_ITEMByWH ('12/12/2099', a.ITEMNO, 1) a1 on g.ItemNo_Qty = a1.ItemNoWH "
                   ") +(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
                   "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 2) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
                   "+(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
                   "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 4) a1 on g.ItemNo_Qty = a1.ItemNoWH ) + "
                   "td.ONORDER - ts.ONSALES -a.MINIMUMQTY  as numeric(18,2)) StockReminder"),
    QStringLiteral("from ITEM a"),
    QStringLiteral("left outer join Department DDept on DDept.DeptID=a.DeptID"),
    QStringLiteral("left outer join Project DProj on DProj.ProjectID=a.ProjectID"),
    QStringLiteral("left outer join ItemCategory ICat on ICat.CategoryID=a.CategoryID"),
    QStringLiteral("left outer join WareHS DWHI on DWHI.WarehouseID=a.WarehouseID"),
    QStringLiteral("left outer join IsChild(a.ItemNo, 1) ic on ic.ItemNo = a.ItemNo"),
    QStringLiteral("left outer join item_indented(a.ItemNo) i on a.ItemNo = i.ItemNo_Indent"),
    QStringLiteral("left outer join Get_TotItemSales(a.ItemNo, '12/12/2099') ts on a.ItemNo = "
                   "ts.ItemNo"),
    QStringLiteral("left outer join Get_TotItemOrder(a.ItemNo, '12/12/2099') td on a.ItemNo = "
                   "td.ItemNo"),
    QStringLiteral("WHERE"),
    QStringLiteral("a.MINIMUMQTY > 0"),
    QStringLiteral("and"),
    QStringLiteral("cast((select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g "
                   "join GET_ITEMByWH ('12/12/2099', a.ITEMNO, 1) a1 on g.ItemNo_Qty = a1.ItemNoWH "
                   ") +(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
                   "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 2) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
                   "+(select a1.QUANTITY from GETITEMQUANTITY (a.ITEMNO,'12/12/2099', -1) g join "
                   "GET_ITEMByWH ('12/12/2099', a.ITEMNO, 4) a1 on g.ItemNo_Qty = a1.ItemNoWH ) + "
                   "td.ONORDER - ts.ONSALES -a.MINIMUMQTY  as numeric(18,2))<0"),
    QStringLiteral("order by a.FirstParentItem, i.Item_indent"),
};

// The detail binds the item code as :ITEMNO wherever the master used a.ITEMNO and filters on it in
// the where clause. Unlike the master, it sums all four GET_ITEMByWH quantities, 1 to 4, into both
// TotQty and StockReminder. Each subselect breaks its line after the GETITEMQUANTITY call, so
// moving a break fails the line-by-line comparison.
const QStringList kDetail{
    QStringLiteral("select a.ITEMNO"),
    QStringLiteral(", a.ITEMDESCRIPTION"),
    QStringLiteral(", a.IndentLevel"),
    QStringLiteral(", a.RATIO2"),
    QStringLiteral(", a.RATIO3"),
    QStringLiteral(", coalesce(a.MINIMUMQTY,0) MINIMUMQTY"),
    QStringLiteral(", coalesce(ts.OnSales,0) OnSales"),
    QStringLiteral(", coalesce(td.OnOrder,0) OnOrder"),
    QStringLiteral(",(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 1) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "LTC"),
    QStringLiteral(",(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 2) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "Mezanine"),
    QStringLiteral(",(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 3) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "Booking"),
    QStringLiteral(",(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 4) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "Rak"),
    QStringLiteral(",cast((select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 1) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 2) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 3) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 4) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+ td.ONORDER - ts.ONSALES as numeric(18,2)) TotQty"),
    QStringLiteral(",cast((select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 1) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 2) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 3) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+(select a1.QUANTITY from GETITEMQUANTITY (:ITEMNO,'12/12/2099', -1) g"),
    QStringLiteral(
        "join GET_ITEMByWH ('12/12/2099', :ITEMNO, 4) a1 on g.ItemNo_Qty = a1.ItemNoWH ) "
        "+ td.ONORDER - ts.ONSALES -a.MINIMUMQTY  as numeric(18,2)) StockReminder"),
    QStringLiteral("from ITEM a"),
    QStringLiteral("left outer join WareHS DWHI on DWHI.WarehouseID=a.WarehouseID"),
    QStringLiteral("left outer join Get_TotItemSales(:ITEMNO, '12/12/2099') ts on a.ItemNo = "
                   "ts.ItemNo"),
    QStringLiteral("left outer join Get_TotItemOrder(:ITEMNO, '12/12/2099') td on a.ItemNo = "
                   "td.ItemNo"),
    QStringLiteral("WHERE"),
    QStringLiteral("a.itemno = :ITEMNO"),
    QStringLiteral("order by a.FirstParentItem"),
};

} // namespace golden

class TestItemToBuyStatements : public QObject
{
    Q_OBJECT

private slots:
    // The row names which statement failed, master or detail.
    void text_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("master") << itemToBuyMasterStatement() << golden::kMaster;
        QTest::newRow("detail") << itemToBuyDetailStatement() << golden::kDetail;
    }
    void text()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        // Line by line first, so a failure names the line that differs.
        for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i)
            QCOMPARE(actual.at(i), expected.at(i));
        // This runs only after all the shared lines match, and it catches lines added or dropped
        // at the end, which the loop above never reaches.
        QCOMPARE(actual.size(), expected.size());
    }

    // The details bind the master's item code by name; the master itself takes no parameter,
    // and the batch form takes its codes by markers.
    void parameters_data()
    {
        // Each row gives a statement's lines and how many named parameters parsing must find in
        // them.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("count");
        QTest::newRow("master") << itemToBuyMasterStatement() << 0;
        // The 27 counts every :ITEMNO reference in kDetail: two in each of the four
        // single-quantity columns, eight each in TotQty and StockReminder, one each in the sales
        // and order joins, and one in the where clause, giving 8 + 8 + 8 + 2 + 1.
        QTest::newRow("detail") << itemToBuyDetailStatement() << 27;
        // The batch form takes positional ? markers, and the test expects parsing to find no named
        // parameter in it.
        QTest::newRow("detail batch") << itemToBuyDetailBatchStatement(3) << 0;
    }
    void parameters()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, count);
        // The lines are joined with CRLF before parsing, the same joining the reader test uses
        // before it prepares the detail.
        const QStringList names = parseNamedParameters(lines.join(QStringLiteral("\r\n"))).names;
        QCOMPARE(names.size(), count);
        // Because every name is ITEMNO, one code repeated once for each name fills the whole
        // statement.
        for (const QString& name : names)
            QCOMPARE(name, QStringLiteral("ITEMNO"));
    }

    // Each batch size its own statement, with one marker per code and none elsewhere.
    void batchMarkers_data()
    {
        QTest::addColumn<int>("markers");
        QTest::newRow("one") << 1;
        // The row name gives this count as the servers' limit, and the largest batch must still
        // pass the text-size check below.
        QTest::newRow("the servers' limit") << 1500;
    }
    void batchMarkers()
    {
        QFETCH(int, markers);
        const QString text = itemToBuyDetailBatchStatement(markers).join(QStringLiteral("\r\n"));
        // Counting ? over the whole text shows there is no marker anywhere outside the in-list.
        QCOMPARE(text.count(QLatin1Char('?')), markers);
        // The markers must form one unbroken list that closes a derived table aliased a and ends
        // its line. With 3 markers the text must contain "in (?,?,?)) a" followed by CRLF, and
        // with 1 marker repeated(0) adds nothing, leaving "in (?)) a".
        QVERIFY(text.contains(QStringLiteral("in (?") + QStringLiteral(",?").repeated(markers - 1) +
                              QStringLiteral(")) a\r\n")));
        // Well within the servers' limit on a statement's text.
        QVERIFY(text.toUtf8().size() < 64 * 1024);
    }
};

// The tests only compare strings, so QTEST_APPLESS_MAIN creates no application object.
QTEST_APPLESS_MAIN(TestItemToBuyStatements)
#include "tst_item_to_buy_statements.moc"
