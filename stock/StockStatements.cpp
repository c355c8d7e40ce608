/*
 * Builds the SQL text of a stock check and the grid column bindings that match its result.
 * stockStatement joins a first line from firstLine (the select list, joins and containing filters)
 * with lines for item type, code class, an optional GROUP BY and the order. The select aliases
 * follow the scheme stem + '_' + suffix, which companyColumns binds by the same names, so the two
 * must change together. filtersOf turns a StockSearch into the texts, and only the searched
 * field's text is filled in.
 */
#include "stock/StockStatements.h"

#include "firebird/SqlText.h"
#include "records/DateRules.h"

namespace
{

// Warehouses in the order of the select list: column stem, warehouse number, table alias.
struct Warehouse {
    const char* stem;
    int number;
    const char* alias;
};

// The select order differs from the warehouse numbers: RAK (number 4) comes last, and WIP (number
// 11) uses alias a7. KAPUK must stay first because the old-stock select takes only the first
// entry.
constexpr Warehouse kWarehouses[] = {
    {"KAPUK", 0, "a0"}, {"LTC", 1, "a1"},      {"MEZANINE", 2, "a2"}, {"BOOKING", 3, "a3"},
    {"PEC", 5, "a5"},   {"PRODUKSI", 6, "a6"}, {"WIP", 11, "a7"},     {"RAK", 4, "a4"},
};

// The quote text opens and closes the literal; inside, each occurrence of it is doubled.
QString literal(const QString& quote, const QString& text)
{
    // A one-character quote goes to sqlQuoted. Longer quotes are doubled here, so with quote "$$"
    // the text a$$b becomes $$a$$$$b$$. An empty quote returns the text bare.
    if (quote.size() == 1)
        return sqlQuoted(text, quote.front());
    QString body = text;
    if (!quote.isEmpty())
        body.replace(quote, quote + quote);
    return quote + body + quote;
}

QString warehouseSelect(const Warehouse& w, const QString& suffix, const QString& date)
{
    // With suffix X, stem LTC gives the column LTC_X. It names both the QUANTITY inside the
    // subselect and the subselect's outer value.
    const QString column = QLatin1String(w.stem) + QLatin1Char('_') + suffix;
    const QString alias = QLatin1String(w.alias);
    // The subselect joins the item's quantity as of the cutoff with its row for this warehouse
    // number.
    return QStringLiteral("(select ") + alias + QStringLiteral(".QUANTITY ") + column +
           QStringLiteral(" from GetItemQuantity (a.ITEMNO,") + date +
           QStringLiteral(",-1) g join GET_ITEMByWH (") + date + QStringLiteral(",a.ITEMNO,") +
           QString::number(w.number) + QStringLiteral(") ") + alias +
           QStringLiteral(" on g.ItemNo_Qty = ") + alias +
           QStringLiteral(".ItemNoWH where 1=1 and g.ITEMNO = a.ITEMNO) ") + column;
}

QString warehouseSelects(const QString& suffix, const QString& date, bool kapukOnly)
{
    QString result;
    for (const Warehouse& w : kWarehouses) {
        if (!result.isEmpty())
            result += QLatin1Char(',');
        result += warehouseSelect(w, suffix, date);
        // Breaking after the first entry leaves only the KAPUK column, the one old stock binds as
        // QTY.
        if (kapukOnly)
            break;
    }
    return result;
}

// The average cost, 0 where either balance is 0; the text between the select head and the
// name of the cost column.
QString averageCost(const QString& date)
{
    // This is the middle of a CASE. The caller writes "CASE WHEN (SELECT eb.QTYBAL ... (a.ITEMNO,"
    // before it and ") eb) END AS ..." after it. The result is 0 when the quantity or cost balance
    // is 0, and otherwise COSTBAL / QTYBAL, so no division by a zero quantity takes place.
    return date +
           QStringLiteral(") eb) = 0 THEN 0 WHEN (SELECT eb.COSTBAL FROM GET_OBITEMS "
                          "(a.ITEMNO,") +
           date +
           QStringLiteral(") eb) = 0 THEN 0 ELSE (SELECT eb.COSTBAL FROM GET_OBITEMS "
                          "(a.ITEMNO,") +
           date + QStringLiteral(") eb) / (SELECT eb.QTYBAL FROM GET_OBITEMS (a.ITEMNO,") + date;
}

QString firstLine(StockSource source, const QString& suffix, const StockFilters& f)
{
    // The MM/dd/yyyy cutoff is wrapped in the quote text as it stands and is used as a parameter
    // of every procedure call.
    const QString date = f.quote + f.cutoff + f.quote;
    QString line;
    switch (source) {
    // Only this select sums open IREQDET rows (CLOSED = '0') and reads on-sales totals. The sum is
    // why stockStatement adds a GROUP BY for this source.
    case StockSource::AllCompanies:
        line = QStringLiteral("select a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, "
                              "coalesce(sum(ir.QUANTITY - ir.QTYTRANSFERED),0) AS IR_") +
               suffix +
               QStringLiteral(", a.PURCHPRICE,CASE WHEN (SELECT eb.QTYBAL FROM GET_OBITEMS "
                              "(a.ITEMNO,") +
               averageCost(date) + QStringLiteral(") eb) END AS HPP_") + suffix +
               QStringLiteral(", ad.ONORDER ONPO_") + suffix +
               QStringLiteral(", az.ONSALES ONSO_") + suffix + QLatin1Char(',') +
               warehouseSelects(suffix, date, false) +
               QStringLiteral(" from item a LEFT OUTER JOIN GET_TOTITEMORDER(a.ITEMNO, ") + date +
               QStringLiteral(") AD on AD.ITEMNO = a.ITEMNO LEFT OUTER JOIN "
                              "Get_TotItemSales(a.ITEMNO, ") +
               date +
               QStringLiteral(") AZ on AZ.ITEMNO = a.ITEMNO LEFT OUTER JOIN IREQDET ir ON "
                              "ir.ITEMNO = a.ITEMNO AND ir.CLOSED = '0' where a.ITEMDESCRIPTION "
                              "containing ");
        break;
    case StockSource::KrtOnly:
    // KRT-only and old stock share the tail. Old stock adds the reserved columns that
    // companyColumns binds (MFD, KONDISI, CATATAN, TIPE_BARANG) and reads KAPUK alone. Both name
    // the cost column plain HPP, which matches costColumn.
    case StockSource::OldStock: {
        const bool old = source == StockSource::OldStock;
        line =
            old ? QStringLiteral("select a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, a.PURCHPRICE, "
                                 "a.reserved2 SUBKATEGORI ,a.reserved3 MFD ,a.reserved4 KONDISI "
                                 ",a.reserved5 CATATAN, a.Notes TIPE_BARANG ,CASE WHEN (SELECT "
                                 "eb.QTYBAL FROM GET_OBITEMS (a.ITEMNO,")
                : QStringLiteral("select a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, "
                                 "a.PURCHPRICE,CASE WHEN (SELECT eb.QTYBAL FROM GET_OBITEMS "
                                 "(a.ITEMNO,");
        line += averageCost(date) + QStringLiteral(") eb) END AS HPP ,ad.ONORDER ONPO_") + suffix +
                QLatin1Char(',') + warehouseSelects(suffix, date, old) +
                QStringLiteral(" from item a LEFT OUTER JOIN GET_TOTITEMORDER(a.ITEMNO, ") + date +
                QStringLiteral(") AD on AD.ITEMNO = a.ITEMNO where a.ITEMDESCRIPTION containing ");
        break;
    }
    }
    // Description and code filters are always present; an empty text stays an empty literal.
    line += literal(f.quote, f.description) + QStringLiteral("and a.ITEMNO containing ") +
            literal(f.quote, f.code);
    // Only old stock filters on the type text, through NOTES.
    if (source == StockSource::OldStock)
        line += QStringLiteral("and a.NOTES containing ") + literal(f.quote, f.type);
    return line;
}

QString effectiveSuffix(StockSource source, const QString& suffix)
{
    // The three-company check keeps the caller's suffix, and every other source uses kSuffixKrt.
    return source == StockSource::AllCompanies ? suffix : QString(kSuffixKrt);
}

} // namespace

QStringList stockStatement(StockSource source, const QString& suffix, const StockFilters& filters)
{
    const QString s = effectiveSuffix(source, suffix);
    // The code class is appended right after "in", for example "and left (a.ITEMNO,1)
    // in('3','5','7','9')".
    QStringList lines{firstLine(source, s, filters), QStringLiteral("and a.ITEMTYPE=0"),
                      QStringLiteral("and left (a.ITEMNO,1) in") + filters.codeClass};
    QString sortBy = filters.sortBy;
    if (source == StockSource::AllCompanies) {
        lines += QStringLiteral("GROUP BY a.ITEMNO, a.ITEMDESCRIPTION, a.UNITPRICE, a.PURCHPRICE, "
                                "az.ONSALES, ad.ONORDER");
        // NOTES is not grouped, so the database refuses to order the grouped rows by it.
        if (sortBy == kSortByType)
            sortBy = kSortByCode;
    }
    lines += QStringLiteral("Order by ") + sortBy;
    return lines;
}

QString costColumn(StockSource source, const QString& suffix)
{
    // This must equal the alias firstLine gives the cost column: HPP_ plus the suffix only in the
    // three-company select.
    if (source == StockSource::AllCompanies)
        return QStringLiteral("HPP_") + suffix;
    return QStringLiteral("HPP");
}

QVector<GridColumnSpec> companyColumns(StockSource source, const QString& suffix)
{
    // Every quantity field is stem + this text, for example "LTC" + "_" + suffix.
    const QString s = QLatin1Char('_') + effectiveSuffix(source, suffix);
    // These 7 bindings set widths on columns 1, 2, 5 and 6. The zero widths on the others leave
    // them unchanged.
    if (source == StockSource::OldStock) {
        return {
            {QStringLiteral("ITEMNO"), QStringLiteral("Kode Barang"), 0},
            {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Deskripsi Barang"), 150},
            {QStringLiteral("TIPE_BARANG"), QStringLiteral("Tipe Barang"), 150},
            {QStringLiteral("KAPUK") + s, QStringLiteral("QTY"), 0},
            {QStringLiteral("MFD"), QStringLiteral("MFD"), 0},
            {QStringLiteral("KONDISI"), QStringLiteral("KONDISI"), 100},
            {QStringLiteral("CATATAN"), QStringLiteral("KETERANGAN"), 150},
        };
    }
    // Index 7 binds ONPO, where startColumns has the field Kapuk titled On PO.
    QVector<GridColumnSpec> columns{
        {QStringLiteral("ITEMNO"), QStringLiteral("Kode Barang"), 0},
        {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Deskripsi Barang"), 0},
        {QStringLiteral("UNITPRICE"), QStringLiteral("Harga Barang"), 0},
        {QStringLiteral("LTC") + s, QStringLiteral("LTC"), 0},
        {QStringLiteral("MEZANINE") + s, QStringLiteral("MEZANINE"), 0},
        {QStringLiteral("RAK") + s, QStringLiteral("RAK"), 0},
        {QStringLiteral("BOOKING") + s, QStringLiteral("BOOKING"), 0},
        {QStringLiteral("ONPO") + s, QStringLiteral("ON ORDER"), 0},
        {QStringLiteral("PEC") + s, QStringLiteral("PEC"), 0},
        {QStringLiteral("PRODUKSI") + s, QStringLiteral("PRODUKSI"), 0},
        {QStringLiteral("WIP") + s, QStringLiteral("WIP"), 0},
        {QStringLiteral("PURCHPRICE"), QStringLiteral("Harga Beli"), 0},
        {costColumn(source, suffix), QStringLiteral("HPP"), 0},
    };
    // ONSO and IR exist only in the three-company select, and they bring the count to 15.
    if (source == StockSource::AllCompanies) {
        columns += {QStringLiteral("ONSO") + s, QStringLiteral("ON SO"), 0};
        columns += {QStringLiteral("IR") + s, QStringLiteral("IR"), 0};
    }
    return columns;
}

QVector<GridColumnSpec> startColumns()
{
    static constexpr const char* kFields[kStockGridColumns] = {
        "Kode", "Deskripsi", "Harga", "LTC",      "Mezanine", "Rak",   "Booking", "Kapuk",
        "PEC",  "Produksi",  "WIP",   "Purchase", "HPP",      "On SO", "IR"};
    static constexpr int kWidths[kStockGridColumns] = {85, 200, 90, 45, 70, 45, 60, 70,
                                                       45, 60,  45, 64, 64, 64, 64};
    QVector<GridColumnSpec> columns;
    for (int i = 0; i < kStockGridColumns; ++i) {
        const QString field = QLatin1String(kFields[i]);
        // Before the first check, each column's field and title are the same text.
        columns += {field, field, kWidths[i]};
    }
    // Index 7 holds the Kapuk field, yet its title reads On PO, matching the ONPO column a check
    // binds there.
    columns[7].title = QStringLiteral("On PO");
    return columns;
}

QString codeClassList(CodeClass codeClass)
{
    // Class3579, and any value outside the enum, falls through to the 3-5-7-9 list after the
    // switch.
    switch (codeClass) {
    case CodeClass::Class3579:
        break;
    case CodeClass::All:
        return kCodeClassAll;
    case CodeClass::One:
        return kCodeClassOne;
    }
    return kCodeClass3579;
}

QString sortExpression(SortOrder order)
{
    // Description, and any value outside the enum, falls through to ordering by description.
    switch (order) {
    case SortOrder::Description:
        break;
    case SortOrder::Code:
        return kSortByCode;
    case SortOrder::Type:
        return kSortByType;
    }
    return kSortByDescription;
}

QVector<Company> StockSearch::companies() const
{
    switch (source) {
    case StockSource::KrtOnly:
        return {Company::A};
    case StockSource::OldStock:
        return {Company::OldStock};
    case StockSource::AllCompanies:
        break;
    }
    // The three-company source and any other value read A, B and C in that order.
    return {Company::A, Company::B, Company::C};
}

StockFilters filtersOf(const StockSearch& search)
{
    StockFilters f;
    f.cutoff = monthDayYear(search.cutoff);
    // Only the searched field's text is copied, and the other two filter texts stay empty.
    switch (search.field) {
    case SearchField::Description:
        f.description = search.text;
        break;
    case SearchField::Code:
        f.code = search.text;
        break;
    case SearchField::Type:
        f.type = search.text;
        break;
    }
    f.codeClass = codeClassList(search.codeClass);
    f.sortBy = sortExpression(search.sort);
    return f;
}
