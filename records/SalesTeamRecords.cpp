/*
 * Reads the sales-team rows (record type 8) of EXTENDEDDET on the caller's reader. Each public
 * reader builds its statement, often through a Sql function that other programs also use. It then
 * hands the statement to column, which gathers one slot from every row, or to target, which reads
 * only the first row.
 */
#include "records/SalesTeamRecords.h"

#include "firebird/FbQuery.h"
#include "firebird/SqlText.h"
#include "records/ControlRecordRows.h"

namespace ControlRecords
{

namespace
{
// Replaces the reader's statement and reads the slot of each row up to eof; no rows gives an empty
// list.
QStringList column(FbQuery& reader, const QString& sql, const char* slot)
{
    reader.setSql(sql);
    QStringList values;
    for (reader.open(); !reader.eof(); reader.next())
        values << slotText(reader, slot);
    return values;
}

// Only the first row counts, so the statement's order decides which target is taken; with no row,
// slotText makes both texts empty.
Target target(FbQuery& reader, const QString& sql, const char* slot)
{
    reader.setSql(sql);
    reader.open();
    return {slotText(reader, "INFO1"), slotText(reader, slot)};
}
} // namespace

QStringList salesTeamNames(FbQuery& reader)
{
    return column(reader,
                  QStringLiteral("select distinct(INFO1) from EXTENDEDDET where EXTENDEDTYPEID=8"),
                  "INFO1");
}

QStringList salesTeamMembers(FbQuery& reader)
{
    return column(reader, QStringLiteral("select INFO2 from EXTENDEDDET where EXTENDEDTYPEID=8"),
                  "INFO2");
}

QList<SalesTeamRow> salesTeamRows(FbQuery& reader)
{
    reader.setSql(QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=8"));
    QList<SalesTeamRow> rows;
    for (reader.open(); !reader.eof(); reader.next())
        rows.append({slotText(reader, "INFO1"), slotText(reader, "INFO2")});
    return rows;
}

QString teamMembersSql(const QString& team)
{
    return QStringLiteral(
               "select a.INFO1, a.INFO2 from EXTENDEDDET a where a.EXTENDEDTYPEID=8 and a.INFO1=") +
           sqlQuoted(team);
}

QStringList teamMembers(FbQuery& reader, const QString& team)
{
    return column(reader, teamMembersSql(team), "INFO2");
}

// The tests are joined by or, so a team named in two dept fields still gives its rows once.
QString scopeTeamsSql(const SalesScope& scope)
{
    return QStringLiteral("select a.INFO1, a.INFO2 from EXTENDEDDET a where a.EXTENDEDTYPEID=8 "
                          "and (a.INFO1=") +
           sqlQuoted(scope.dept1) + QStringLiteral(" or a.INFO1=") + sqlQuoted(scope.dept2) +
           QStringLiteral(" OR a.INFO1=") + sqlQuoted(scope.dept3) + QLatin1Char(')');
}

QStringList scopeMembers(FbQuery& reader, const SalesScope& scope)
{
    return column(reader, scopeTeamsSql(scope), "INFO2");
}

QString teamTargetSql(const QString& team)
{
    // The order compares stored text: "900" comes before "1000", so teamTarget's first row holds
    // the highest target text.
    return QStringLiteral("select INFO1,INFO2,INFO3,INFO4 from EXTENDEDDET where EXTENDEDTYPEID=8 "
                          "and INFO1=") +
           sqlQuoted(team) + QStringLiteral("\norder by info4 desc");
}

Target teamTarget(FbQuery& reader, const QString& team)
{
    return target(reader, teamTargetSql(team), "INFO4");
}

QString salesmanTargetSql(const QString& salesman)
{
    // Not ordered: for a salesman in several teams, the first row the server returns decides the
    // division.
    return QStringLiteral("select INFO1,INFO2,INFO3 from EXTENDEDDET where EXTENDEDTYPEID=8 and "
                          "INFO2=") +
           sqlQuoted(salesman);
}

Target salesmanTarget(FbQuery& reader, const QString& salesman)
{
    return target(reader, salesmanTargetSql(salesman), "INFO3");
}

QString memberName(const FbQuery& query)
{
    return slotText(query, "INFO2");
}

} // namespace ControlRecords
