/*
 * Holds the stateless rules behind the achievement window. They map the box text and position to a
 * command, combine the per-company amounts, measure the period, parse the target, and build the
 * percentage and message texts.
 */
#include "sales/SalesCheckRules.h"

#include "presentation/NumberFormat.h"

#include <cstdlib>

SalesCheck chooseCheck(const QString& text, int position, int teamCount)
{
    // The all-sales entry is tested before the position, so it picks the all-sales ranking
    // wherever it stands. Next, any position inside the team block is a team: with teamCount 2,
    // positions 0 and 1 are teams. After that come the all-team entry and, last, any non-empty
    // text as one salesman.
    if (text == QLatin1String(kAllSalesEntry))
        return SalesCheck::AllSalesRanking;
    if (position < teamCount)
        return SalesCheck::Team;
    if (text == QLatin1String(kAllTeamEntry))
        return SalesCheck::AllTeamRanking;
    if (!text.isEmpty())
        return SalesCheck::Salesman;
    return SalesCheck::Nothing;
}

InvoiceDetail chooseInvoiceDetail(const QString& text, int position, int teamCount)
{
    // This uses the same team-block rule as chooseCheck. The all-sales entry has no case of its
    // own here, so it goes to Invoices.
    if (position < teamCount)
        return InvoiceDetail::TeamRanking;
    if (text.isEmpty())
        return InvoiceDetail::Nothing;
    return InvoiceDetail::Invoices;
}

double achievedAmount(const QList<CompanySales>& companies)
{
    double invoiced = 0;
    double returns = 0;
    // With invoiced amounts of 100, 50 and 0 and returns of 10, 0 and 5, the result is 150 - 15 =
    // 135.
    for (const CompanySales& c : companies) {
        invoiced += c.invoiced;
        returns += c.returns;
    }
    return invoiced - returns;
}

int periodDays(QDate start, QDate end)
{
    // Reversed dates count the same as ordered ones. Equal dates give 0, which makes the prorated
    // percentage "-".
    return int(std::abs(start.daysTo(end)));
}

std::optional<double> parseTarget(const QString& text)
{
    bool ok = false;
    // The C locale uses a dot as the decimal point, so a value written as 1.500.000 fails to
    // parse. Surrounding spaces are trimmed.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Gives the whole-target percentage and the target prorated to days/360 of itself. With achieved
// 50, target 360 and 30 days: whole = 50/360*100 ≈ 13.89 and prorated = 50/(30*360/360)*100 ≈
// 166.67. A zero target gives "- / -".
QString percentageText(double achieved, double target, int days, const QLocale& locale)
{
    const QString pattern = QStringLiteral("0.00");
    const QString undefined = QStringLiteral("-");
    const bool hasTarget = target != 0;
    const QString whole =
        hasTarget ? formatFloat(pattern, achieved / target * 100, locale) + QLatin1Char('%')
                  : undefined;
    const QString prorated =
        hasTarget && days != 0
            ? formatFloat(pattern, achieved / (days * target / 360) * 100, locale) +
                  QLatin1Char('%')
            : undefined;
    return whole + QStringLiteral(" / ") + prorated;
}

bool targetPassed(double achieved, double target)
{
    // Strictly greater, so reaching exactly the target brings no congratulation.
    return target < achieved;
}

QString congratulation(const QString& name)
{
    return QStringLiteral("Selamat pencapaian omset ") + name + QStringLiteral(" sudah 100%");
}

QString targetNotANumber(const QString& text)
{
    return QStringLiteral("Target \"%1\" bukan angka.").arg(text);
}
