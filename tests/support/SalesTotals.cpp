/*
 * Computes expected sales figures apart from the program: salesmen() reads one company's counts
 * and sums per salesman in a single query of correlated subselects, achieved() adds invoiced less
 * returns of the named salesmen over the companies, and rupiah() formats a whole amount by hand.
 */
#include "tests/support/SalesTotals.h"

#include "firebird/Decimal.h"
#include "firebird/FbQuery.h"

#include <QHash>
#include <cmath>

namespace SalesTotals
{

namespace
{

double number(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    return value.toDouble();
}

// One salesman's figures in one company.
struct Salesman {
    QString division;
    int invoices = 0;    // IDR sales in the period
    double invoiced = 0; // their lines before tax
    double returns = 0;  // every invoice's returns, whatever its date or currency
};

QHash<QString, Salesman> salesmen(const ConnectionParams& company, QDate first, QDate last)
{
    FbConnection connection;
    connection.setParams(company);
    FbQuery q(&connection);
    // The same condition limits the count and the sum; the returns subselect matches only the
    // salesman.
    const QString period =
        QStringLiteral("m.SALESMANID=s.SALESMANID and m.CURRENCYID=2 and m.DELIVERYORDER=0 and "
                       "m.INVOICEDATE between :A and :B");
    q.setSql(
        QStringLiteral("select s.FIRSTNAME, s.JOBTITLE, (select count(*) from ARINV m where ") +
        period +
        QStringLiteral(") N, (select sum(d.LINEAMOUNT) from ARINV m join ARINVDET d on "
                       "d.ARINVOICEID=m.ARINVOICEID where ") +
        period +
        QStringLiteral(") INV, (select sum(m.RETURNAMOUNT) from ARINV m where "
                       "m.SALESMANID=s.SALESMANID) RET from SALESMAN s where "
                       "s.FIRSTNAME<>'Kantor'"));
    q.setParam(QStringLiteral("A"), first);
    q.setParam(QStringLiteral("B"), last);
    q.open();
    QHash<QString, Salesman> out;
    // Salesmen sharing a first name overwrite each other, and the last row read is kept.
    for (q.first(); !q.eof(); q.next())
        out.insert(q.field(QStringLiteral("FIRSTNAME")).toString(),
                   {q.field(QStringLiteral("JOBTITLE")).toString(),
                    q.field(QStringLiteral("N")).toInt(), number(q.field(QStringLiteral("INV"))),
                    number(q.field(QStringLiteral("RET")))});
    return out;
}

} // namespace

double achieved(const Companies& companies, const QStringList& names, QDate first, QDate last,
                bool lastDivisionOnly)
{
    double total = 0;
    for (const ConnectionParams& company : companies) {
        const QHash<QString, Salesman> all = salesmen(company, first, last);
        QString division;
        // A named salesman absent from the company gives a default Salesman with no invoices and
        // is skipped; among the rest, plain string comparison picks the division that sorts last.
        for (const QString& name : names)
            if (all.value(name).invoices > 0 && all.value(name).division > division)
                division = all.value(name).division;
        for (const QString& name : names) {
            const Salesman s = all.value(name);
            if (s.invoices > 0 && (!lastDivisionOnly || s.division == division))
                total += s.invoiced - s.returns;
        }
    }
    return total;
}

QString rupiah(double value)
{
    // For example -1234567.5 rounds half away from zero to -1234568; dots go in at 4 and then at
    // 1, giving "1.234.568", shown as "(1.234.568)".
    QString digits = QString::number(std::llabs(std::llround(value)));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return std::llround(value) < 0 ? QLatin1Char('(') + digits + QLatin1Char(')') : digits;
}

} // namespace SalesTotals
