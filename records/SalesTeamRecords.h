#pragma once

#include "records/LoginState.h"

#include <QList>
#include <QString>
#include <QStringList>

class FbQuery;

// The sales-team rows of EXTENDEDDET (one per member of a team): team name, salesman name,
// the salesman's own target and the team's target. Names are written into the statements
// as literals with their quotes doubled. Reads run on a query the caller keeps, as the
// control records' do.
namespace ControlRecords
{

struct SalesTeamRow {
    QString team;     // INFO1
    QString salesman; // INFO2
};

// Every team name, once each, as the sales list shows them.
QStringList salesTeamNames(FbQuery& reader);
// The salesman name of every row, in table order (a member of two teams comes twice).
QStringList salesTeamMembers(FbQuery& reader);
// Every sales-team row, whole, in table order.
QList<SalesTeamRow> salesTeamRows(FbQuery& reader);
// The salesmen of one team, and of the teams a restricted sales scope names.
QStringList teamMembers(FbQuery& reader, const QString& team);
QStringList scopeMembers(FbQuery& reader, const SalesScope& scope);

// A target record: the division (team) it belongs to and the target text as stored; both
// empty without one.
struct Target {
    QString division;
    QString target;
};
// The team's own target, the highest target text of its rows.
Target teamTarget(FbQuery& reader, const QString& team);
// The salesman's own target.
Target salesmanTarget(FbQuery& reader, const QString& salesman);

// Statements for programs that read them on queries of their own.
QString teamMembersSql(const QString& team);
QString teamTargetSql(const QString& team);
QString salesmanTargetSql(const QString& salesman);
// The rows (team, salesman) of the teams a sales scope names in dept1 to dept3.
QString scopeTeamsSql(const SalesScope& scope);

} // namespace ControlRecords
