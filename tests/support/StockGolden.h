/*
 * Holds hand-written expected SQL for the three stock statements, each as a list of lines, for
 * tests to compare against what the program builds. kWarehousesKrt and kAverageCost are shared
 * fragments spliced into the first line of a statement. allCompaniesKrt is written for the KRT
 * suffix, and withSuffix derives another company's version by renaming that suffix. In each list
 * the first element runs from the select through the where clause, and later elements add the
 * filter, grouping and ordering lines.
 */
#pragma once

#include <QString>
#include <QStringList>

// Golden statements, written out in full from the stock check's description.
namespace golden
{

// Eight correlated subqueries, one per warehouse column, each joining the item's total quantity at
// the cutoff with GET_ITEMByWH for one warehouse index. The columns come in the order KAPUK, LTC,
// MEZANINE, BOOKING, PEC, PRODUKSI, WIP, RAK, so WIP takes index 11 and RAK, listed last, takes
// index 4. The fragment starts with the subquery itself, so callers put the separating comma
// before it.
inline const QString kWarehousesKrt = QStringLiteral(
    "(select a0.QUANTITY KAPUK_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,0) a0 on g.ItemNo_Qty = a0.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) KAPUK_KRT"
    ",(select a1.QUANTITY LTC_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,1) a1 on g.ItemNo_Qty = a1.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) LTC_KRT"
    ",(select a2.QUANTITY MEZANINE_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,2) a2 on g.ItemNo_Qty = a2.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) MEZANINE_KRT"
    ",(select a3.QUANTITY BOOKING_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,3) a3 on g.ItemNo_Qty = a3.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) BOOKING_KRT"
    ",(select a5.QUANTITY PEC_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,5) a5 on g.ItemNo_Qty = a5.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) PEC_KRT"
    ",(select a6.QUANTITY PRODUKSI_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,6) a6 on g.ItemNo_Qty = a6.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) PRODUKSI_KRT"
    ",(select a7.QUANTITY WIP_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,11) a7 on g.ItemNo_Qty = a7.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) WIP_KRT"
    ",(select a4.QUANTITY RAK_KRT from GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join "
    "GET_ITEMByWH ('09/29/2025',a.ITEMNO,4) a4 on g.ItemNo_Qty = a4.ItemNoWH where 1=1 and "
    "g.ITEMNO = a.ITEMNO) RAK_KRT");

// Average cost is COSTBAL / QTYBAL from GET_OBITEMS, guarded so that a zero quantity or a zero
// cost yields 0 instead of a division; for example, cost 300 over quantity 4 gives 75. The
// fragment ends with AS and no alias, so the caller appends the column name directly after it
// (HPP_KRT or HPP).
inline const QString kAverageCost = QStringLiteral(
    "CASE WHEN (SELECT eb.QTYBAL FROM GET_OBITEMS (a.ITEMNO,'09/29/2025') eb) = 0 THEN 0 "
    "WHEN (SELECT eb.COSTBAL FROM GET_OBITEMS (a.ITEMNO,'09/29/2025') eb) = 0 THEN 0 "
    "ELSE (SELECT eb.COSTBAL FROM GET_OBITEMS (a.ITEMNO,'09/29/2025') eb) / "
    "(SELECT eb.QTYBAL FROM GET_OBITEMS (a.ITEMNO,'09/29/2025') eb) END AS ");

// Three companies, company A, description "kabel", default code class and sort.
inline QStringList allCompaniesKrt()
{
    // IR_KRT sums open request quantities less what was already transferred, coalesced to 0 when
    // an item has no open IREQDET rows. That aggregate is why the GROUP BY line lists every plain
    // column. The text is compared exactly, so spacing such as 'kabel'and must match the builder's
    // output byte for byte.
    return {QStringLiteral("select a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, "
                           "coalesce(sum(ir.QUANTITY - ir.QTYTRANSFERED),0) AS IR_KRT, "
                           "a.PURCHPRICE,") +
                kAverageCost +
                QStringLiteral("HPP_KRT, ad.ONORDER ONPO_KRT, az.ONSALES ONSO_KRT,") +
                kWarehousesKrt +
                QStringLiteral(
                    " from item a LEFT OUTER JOIN GET_TOTITEMORDER(a.ITEMNO, '09/29/2025') AD "
                    "on AD.ITEMNO = a.ITEMNO LEFT OUTER JOIN Get_TotItemSales(a.ITEMNO, "
                    "'09/29/2025') AZ on AZ.ITEMNO = a.ITEMNO LEFT OUTER JOIN IREQDET ir ON "
                    "ir.ITEMNO = a.ITEMNO AND ir.CLOSED = '0' where a.ITEMDESCRIPTION "
                    "containing 'kabel'and a.ITEMNO containing ''"),
            QStringLiteral("and a.ITEMTYPE=0"),
            QStringLiteral("and left (a.ITEMNO,1) in('3','5','7','9')"),
            QStringLiteral("GROUP BY a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, a.PURCHPRICE, "
                           "az.ONSALES, ad.ONORDER"),
            QStringLiteral("Order by a.ITEMDESCRIPTION asc")};
}

// Takes the lines by value and turns every _KRT into an underscore plus the suffix; for example,
// suffix SM turns LTC_KRT into LTC_SM. Every occurrence is replaced, including the IR_KRT,
// HPP_KRT, ONPO_KRT and ONSO_KRT aliases.
inline QStringList withSuffix(QStringList lines, const QString& suffix)
{
    for (QString& line : lines)
        line.replace(QStringLiteral("_KRT"), QLatin1Char('_') + suffix);
    return lines;
}

// KRT only, code "3A-1", all code classes, sorted by code.
inline QStringList krtOnly()
{
    // Unlike the all-companies statement, this one has no request or sales join and no GROUP BY,
    // and its average cost column is plain HPP. The code-class line adds '1' to the allowed first
    // characters of the item code.
    return {QStringLiteral("select a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, a.PURCHPRICE,") +
                kAverageCost + QStringLiteral("HPP ,ad.ONORDER ONPO_KRT,") + kWarehousesKrt +
                QStringLiteral(
                    " from item a LEFT OUTER JOIN GET_TOTITEMORDER(a.ITEMNO, '09/29/2025') AD "
                    "on AD.ITEMNO = a.ITEMNO where a.ITEMDESCRIPTION containing ''and a.ITEMNO "
                    "containing '3A-1'"),
            QStringLiteral("and a.ITEMTYPE=0"),
            QStringLiteral("and left (a.ITEMNO,1) in('3','5','7','9','1')"),
            QStringLiteral("Order by a.ITEMNO asc")};
}

// Old stock, type "XL", code class 1, sorted by type.
inline QStringList oldStock()
{
    // Selects only the first warehouse column, written inline instead of through kWarehousesKrt,
    // and turns the type filter into a NOTES match. The code-class line allows only item codes
    // starting with '1'.
    return {QStringLiteral("select a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, a.PURCHPRICE, "
                           "a.reserved2 SUBKATEGORI ,a.reserved3 MFD ,a.reserved4 KONDISI "
                           ",a.reserved5 CATATAN, a.Notes TIPE_BARANG ,") +
                kAverageCost +
                QStringLiteral(
                    "HPP ,ad.ONORDER ONPO_KRT,(select a0.QUANTITY KAPUK_KRT from "
                    "GetItemQuantity (a.ITEMNO,'09/29/2025',-1) g join GET_ITEMByWH "
                    "('09/29/2025',a.ITEMNO,0) a0 on g.ItemNo_Qty = a0.ItemNoWH where 1=1 and "
                    "g.ITEMNO = a.ITEMNO) KAPUK_KRT from item a LEFT OUTER JOIN "
                    "GET_TOTITEMORDER(a.ITEMNO, '09/29/2025') AD on AD.ITEMNO = a.ITEMNO where "
                    "a.ITEMDESCRIPTION containing ''and a.ITEMNO containing ''and a.NOTES "
                    "containing 'XL'"),
            QStringLiteral("and a.ITEMTYPE=0"), QStringLiteral("and left (a.ITEMNO,1) in('1')"),
            QStringLiteral("Order by a.NOTES asc")};
}

} // namespace golden
