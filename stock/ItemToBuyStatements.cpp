#include "stock/ItemToBuyStatements.h"

namespace
{

// Every quantity and order procedure of the report looks at this far date: all movements count.
const QString kFarDate = QStringLiteral("'12/12/2099'");

// The quantity of an item in warehouse n, as its two halves; `item` is the item column or
// the parameter.
QStringList warehouseQuantity(const QString& item, int n)
{
    return {QStringLiteral("(select a1.QUANTITY from GETITEMQUANTITY (") + item + QLatin1Char(',') +
                kFarDate + QStringLiteral(", -1) g"),
            QStringLiteral("join GET_ITEMByWH (") + kFarDate + QStringLiteral(", ") + item +
                QStringLiteral(", ") + QString::number(n) +
                QStringLiteral(") a1 on g.ItemNo_Qty = a1.ItemNoWH )")};
}

// Warehouses 1 to 4 in the order of the select list, with their column names.
const char* const kWarehouseColumns[] = {" LTC", " Mezanine", " Booking", " Rak"};

// The quantities of warehouses 1 to 4; a sub-select either keeps its halves on two lines or
// joins them on one.
QList<QStringList> warehouseQuantities(const QString& item, bool oneLine)
{
    QList<QStringList> quantities;
    for (int n = 1; n <= 4; ++n) {
        const QStringList halves = warehouseQuantity(item, n);
        quantities << (oneLine ? QStringList{halves.join(QLatin1Char(' '))} : halves);
    }
    return quantities;
}

// Lines built piece by piece; a sub-select of the detail statement spans a line break.
class Lines
{
public:
    void line(const QString& text) { m_lines += text; }
    void lines(const QStringList& texts) { m_lines += texts; }
    void piece(const QString& text) { m_lines.last() += text; }
    void pieces(const QStringList& parts)
    {
        piece(parts.first());
        for (qsizetype i = 1; i < parts.size(); ++i)
            line(parts.at(i));
    }
    QStringList take() { return m_lines; }

private:
    QStringList m_lines;
};

// The select list both statements share around their own columns: the item, `own`, the
// order balances and the quantity of each warehouse under its name.
void selectList(Lines& out, const QStringList& own, const QList<QStringList>& warehouses)
{
    out.line(QStringLiteral("select a.ITEMNO"));
    out.line(QStringLiteral(", a.ITEMDESCRIPTION"));
    out.lines(own);
    out.line(QStringLiteral(", coalesce(a.MINIMUMQTY,0) MINIMUMQTY"));
    out.line(QStringLiteral(", coalesce(ts.OnSales,0) OnSales"));
    out.line(QStringLiteral(", coalesce(td.OnOrder,0) OnOrder"));
    for (qsizetype i = 0; i < warehouses.size(); ++i) {
        out.line(QStringLiteral(","));
        out.pieces(warehouses.at(i));
        out.piece(QLatin1String(kWarehouseColumns[i]));
    }
}

// A line starting with `lead`, then "cast(" q1 " +" q2 ... the order balance and `tail`.
void castOfSum(Lines& out, const QString& lead, const QList<QStringList>& quantities,
               const QString& tail)
{
    out.line(lead + QStringLiteral("cast("));
    for (qsizetype i = 0; i < quantities.size(); ++i) {
        if (i > 0)
            out.piece(QStringLiteral(" +"));
        out.pieces(quantities.at(i));
    }
    out.piece(QStringLiteral(" + td.ONORDER - ts.ONSALES") + tail);
}

const QString kLessMinimum = QStringLiteral(" -a.MINIMUMQTY  as numeric(18,2))");
const QString kStockReminder = kLessMinimum + QStringLiteral(" StockReminder");
const QString kWarehouseJoin =
    QStringLiteral("left outer join WareHS DWHI on DWHI.WarehouseID=a.WarehouseID");

// The open sales and purchase orders of `item`.
QStringList orderJoins(const QString& item)
{
    return {QStringLiteral("left outer join Get_TotItemSales(") + item + QStringLiteral(", ") +
                kFarDate + QStringLiteral(") ts on a.ItemNo = ts.ItemNo"),
            QStringLiteral("left outer join Get_TotItemOrder(") + item + QStringLiteral(", ") +
                kFarDate + QStringLiteral(") td on a.ItemNo = td.ItemNo")};
}

} // namespace

QStringList itemToBuyMasterStatement()
{
    const QList<QStringList> w = warehouseQuantities(QStringLiteral("a.ITEMNO"), true);
    // Booking (3) is listed but never counted against the minimum.
    const QList<QStringList> counted{w.at(0), w.at(1), w.at(3)};

    Lines out;
    selectList(out,
               {QStringLiteral(", a.PURCHPRICE"), QStringLiteral(", icat.NAME Category"),
                QStringLiteral(", a.RESERVED2 Subcat"), QStringLiteral(", ic.ChildCount")},
               w);
    castOfSum(out, QStringLiteral(","), counted, kStockReminder);
    out.line(QStringLiteral("from ITEM a"));
    out.line(QStringLiteral("left outer join Department DDept on DDept.DeptID=a.DeptID"));
    out.line(QStringLiteral("left outer join Project DProj on DProj.ProjectID=a.ProjectID"));
    out.line(QStringLiteral("left outer join ItemCategory ICat on ICat.CategoryID=a.CategoryID"));
    out.line(kWarehouseJoin);
    out.line(QStringLiteral("left outer join IsChild(a.ItemNo, 1) ic on ic.ItemNo = a.ItemNo"));
    out.line(
        QStringLiteral("left outer join item_indented(a.ItemNo) i on a.ItemNo = i.ItemNo_Indent"));
    out.lines(orderJoins(QStringLiteral("a.ItemNo")));
    out.line(QStringLiteral("WHERE"));
    out.line(QStringLiteral("a.MINIMUMQTY > 0"));
    out.line(QStringLiteral("and"));
    castOfSum(out, QString(), counted, kLessMinimum + QStringLiteral("<0"));
    out.line(QStringLiteral("order by a.FirstParentItem, i.Item_indent"));
    return out.take();
}

namespace
{

const char* const kDetailItemColumns[] = {", a.IndentLevel", ", a.RATIO2", ", a.RATIO3"};

// The detail's select list and joins for `item`, the parameter or the item column;
// `warehouses` are the quantities of warehouses 1 to 4.
Lines detailLines(const QString& item, const QList<QStringList>& warehouses, const QString& from)
{
    QStringList own;
    for (const char* column : kDetailItemColumns)
        own << QLatin1String(column);
    Lines out;
    selectList(out, own, warehouses);
    // Here Booking counts, and the report reads neither total anyway.
    castOfSum(out, QStringLiteral(","), warehouses, QStringLiteral(" as numeric(18,2)) TotQty"));
    castOfSum(out, QStringLiteral(","), warehouses, kStockReminder);
    out.line(from);
    out.line(kWarehouseJoin);
    out.lines(orderJoins(item));
    return out;
}

} // namespace

QStringList itemToBuyDetailStatement()
{
    const QString item = QStringLiteral(":ITEMNO");
    Lines out = detailLines(item, warehouseQuantities(item, false), QStringLiteral("from ITEM a"));
    out.line(QStringLiteral("WHERE"));
    out.line(QStringLiteral("a.itemno = ") + item);
    out.line(QStringLiteral("order by a.FirstParentItem"));
    return out.take();
}

QStringList itemToBuyDetailBatchStatement(int markers)
{
    // The items of the batch with their warehouse quantities, each worked out once for the
    // select list and both totals.
    const QString item = QStringLiteral("a.ITEMNO");
    QString items = QStringLiteral("from (select a.ITEMNO, a.ITEMDESCRIPTION");
    for (const char* column : kDetailItemColumns)
        items += QLatin1String(column);
    items += QStringLiteral(", a.MINIMUMQTY, a.WarehouseID");
    QList<QStringList> quantities;
    const QList<QStringList> warehouses = warehouseQuantities(item, true);
    for (qsizetype i = 0; i < warehouses.size(); ++i) {
        const QString name = QLatin1String(kWarehouseColumns[i]).trimmed();
        items += QStringLiteral(", ") + warehouses.at(i).first() + QLatin1Char(' ') + name;
        quantities << QStringList{QStringLiteral("a.") + name};
    }
    QStringList list;
    list.fill(QStringLiteral("?"), markers);
    items += QStringLiteral(" from ITEM a where a.itemno in (") + list.join(QLatin1Char(',')) +
             QStringLiteral(")) a");
    // Rows are handed out by their code, so their order does not matter.
    return detailLines(item, quantities, items).take();
}
