/*
 * Builds the text of the two receivables statements as lists of lines, plus the lines that limit
 * them to the salesmen a login may see. A caller appends the summary or detail filter lines to the
 * matching statement start, because both starts stop at a condition inside an open where clause.
 * The filter lines then close each statement with its order by, and for the detail also its group
 * by. Every name placed in the text passes through sqlQuoted first.
 */
#include "sales/ReceivablesStatements.h"

#include "firebird/SqlText.h"
#include "records/SalesTeamRecords.h"

// Crosses every currency with every salesman (the join on 1=1) and looks up each pair's totals.
// Only IDR rows for which the lookup returned a salesman remain, so a salesman without totals
// gives no row.
QStringList summaryStatementStart()
{
    return {
        QStringLiteral("select distinct L.CurrencyName, S.FIRSTNAME, S.JOBTITLE, "
                       "V.INVAMTBEFORETAX, V.BASETAXINVAMT, V.INVOICEAMOUNT, V.PAIDAMOUNT, "
                       "V.TAXPAIDAMOUNT, V.PRIMEOWING, V.BASEOWING"),
        QStringLiteral("from Currency L"),
        QStringLiteral("left outer join Salesman S on 1=1"),
        QStringLiteral("left outer join sales_BySalesmansum(s.SalesmanID, "
                       "L.CurrencyID,'1/1/2000','1/1/2030') V"),
        QStringLiteral("on V.SalesmanID=S.SalesmanID and V.CurrencyID=L.CurrencyID"),
        QStringLiteral("where"),
        QStringLiteral("V.SalesmanID is not null"),
        QStringLiteral("and l.CURRENCYNAME='IDR'"),
    };
}

// Sums per customer, salesman and type over invoices that are not delivery orders and still owe
// something. The group by that the sums need comes only from kDetailClosingLine, so this start is
// not a complete statement on its own.
QStringList detailStatementStart()
{
    return {
        QStringLiteral("select distinct(L.PERSONNAME), l.SALESMANNAME, l.TYPENAME"),
        QStringLiteral(",sum(m.INVOICEAMOUNT) Invoice_SI"),
        QStringLiteral(",sum(m.PAIDAMOUNT) Paid_SI"),
        QStringLiteral(",sum(m.OWING) Outstanding_SI"),
        QStringLiteral(",sum(m.TERMDISCOUNT) Term_disc"),
        QStringLiteral(",sum(m.RETURNAMOUNT) Retur_SI"),
        QStringLiteral("from ARINV M"),
        QStringLiteral("left outer join View_ARINVDET(M.ARINVOICEID, null, 0, M.ARInvoiceID) V"),
        QStringLiteral("on M.ARINVOICEID=V.ARINVOICEID"),
        QStringLiteral("left outer join LookUp_PurcSales(M.SalesmanID, M.TermsID, M.Tax1ID, "
                       "M.Tax2ID, M.Shipvia, M.CustomerID, M.WarehouseID, M.FreightAccnt) L"),
        QStringLiteral("on M.SalesmanID=L.SalesmanID or M.TermsID=L.TermID"),
        QStringLiteral("or M.Tax1ID=L.Tax1ID or M.Tax2ID=L.Tax2ID or"),
        QStringLiteral("M.Shipvia=L.Shipvia or M.CustomerID=L.PersonID"),
        QStringLiteral("or M.WarehouseID=L.WarehouseID or M.FreightAccnt=L.FreightAccnt"),
        QStringLiteral("where"),
        QStringLiteral("M.InvoiceDate Between '1/1/2000' and '12/31/2099'  "),
        QStringLiteral("and M.DeliveryOrder=0"),
        QStringLiteral("and ( V.PrimeOwing > 0) "),
    };
}

QString teamLookupStatement(const SalesScope& scope)
{
    return ControlRecords::scopeTeamsSql(scope);
}

// With names A and B and column X, the lines are "and (X in (A)" and "or X in (B))", each name
// quoted. A single name opens and closes its bracket on one line. The loop never runs for an empty
// list, so no line is added.
QStringList memberCondition(const QStringList& names, const QString& column)
{
    QStringList lines;
    for (qsizetype k = 0; k < names.size(); ++k) {
        const bool first = k == 0;
        const bool last = k == names.size() - 1;
        lines += (first ? QStringLiteral("and (") : QStringLiteral("or ")) + column +
                 QStringLiteral(" in (") + sqlQuoted(names.at(k)) +
                 (last ? QStringLiteral("))") : QStringLiteral(")"));
    }
    return lines;
}

// Chooses one of three restrictions. Sales1 equal to "1" adds nothing. With no team members, the
// scope's own five values form a single in-list. Otherwise each team member becomes one
// alternative of a bracketed condition.
FilterLines salesFilterLines(const SalesScope& scope, const QStringList& teamMembers)
{
    const QString summaryColumn = QStringLiteral("S.FIRSTNAME");
    const QString detailColumn = QStringLiteral("L.SALESMANNAME");
    FilterLines lines;
    if (scope.sales1 == QLatin1String("1")) {
        // Sees every salesman: no restriction.
    } else if (teamMembers.isEmpty()) {
        // All five scope values are quoted and joined by commas into one bracketed list, and both
        // statements share it.
        const QString names =
            QLatin1Char('(') +
            QStringList{sqlQuoted(scope.sales1), sqlQuoted(scope.sales2), sqlQuoted(scope.dept1),
                        sqlQuoted(scope.dept2), sqlQuoted(scope.dept3)}
                .join(QLatin1Char(',')) +
            QLatin1Char(')');
        lines.summary += QStringLiteral("and ") + summaryColumn + QStringLiteral(" in ") + names;
        lines.detail += QStringLiteral("and ") + detailColumn + QStringLiteral(" in ") + names;
    } else {
        lines.summary = memberCondition(teamMembers, summaryColumn);
        lines.detail = memberCondition(teamMembers, detailColumn);
    }
    // The closing lines come last in every case, so even an unrestricted statement ends with its
    // order by.
    lines.summary += QLatin1String(kSummaryClosingLine);
    lines.detail += QLatin1String(kDetailClosingLine);
    return lines;
}
