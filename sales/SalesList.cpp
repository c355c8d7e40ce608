/*
 * Builds the entries of the sales window's pick list and checks a restricted user's chosen name. A
 * scope whose first entry is "1" sees every salesman; such users get the full list of teams and
 * members. Other users get a restricted list, and scopeRefusal checks their box text against the
 * entries loaded for them.
 */
#include "sales/SalesList.h"

#include "sales/SalesCheckRules.h"

bool seesAllSalesmen(const SalesScope& scope)
{
    return scope.sales1 == QLatin1String("1");
}

SalesList fullSalesList(const QStringList& teams, const QStringList& members)
{
    // With 2 teams and 3 members this gives 6 entries: the teams, "All Sales", then the members,
    // with teamCount 2.
    return {teams + QStringList{QLatin1String(kAllSalesEntry)} + members, int(teams.size())};
}

SalesList restrictedSalesList(const SalesScope& scope, const QStringList& teamMembers)
{
    if (teamMembers.isEmpty())
        return {{scope.sales1, scope.sales2, scope.dept1, scope.dept2, scope.dept3}, 0};
    return {QStringList{scope.sales1} + teamMembers, 0};
}

QString scopeRefusal(const QString& text, const std::optional<QStringList>& entries)
{
    if (!entries)
        return QStringLiteral("Daftar sales belum terbaca, silahkan buka kembali Sales Report");
    if (text.isEmpty())
        return QStringLiteral("Pilih nama sales dari daftar terlebih dahulu");
    // "All Sales" is refused even when it is in the entries.
    if (text == QLatin1String(kAllSalesEntry) || !entries->contains(text))
        return QStringLiteral("Nama sales \"%1\" tidak ada dalam daftar anda").arg(text);
    return {};
}
