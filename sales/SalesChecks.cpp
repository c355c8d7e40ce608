/*
 * Runs the sales achievement queries, with one FbQuery per company and one on the control
 * database. salesList reads the window's entries from the control database only. Each check,
 * ranking or invoice command stores its statement in m_working and runs it on the three companies
 * at once through openCompanies. It then either sums their first rows into Figures or previews a
 * report over the three queries. A scope guard in each of these commands drops the three company
 * connections on return or throw, so preview runs before the guard. m_workingTeam records which
 * team m_working ranks, so rankTeam can reuse the ranking that checkTeam built.
 */
#include "sales/SalesChecks.h"

#include "firebird/ConcurrentQueries.h"
#include "firebird/Decimal.h"
#include "platform/WaitCursor.h"
#include "records/ConnectionSet.h"
#include "records/SalesTeamRecords.h"
#include "sales/SalesCheckRules.h"
#include "sales/SalesStatements.h"

#include <QScopeGuard>

namespace
{

const QString kRankingLayout = QStringLiteral("Printrank");
const QString kInvoiceLayout = QStringLiteral("printdetail");
const QString kInvoiced = QStringLiteral("INVAMTBEFORETAX");
const QString kReturns = QStringLiteral("TOTRETUR");

// Amounts are summed as doubles whatever the column type; a missing value is 0.
double amount(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    return value.isNull() ? 0 : value.toDouble();
}

void setLines(FbQuery& query, const QStringList& lines)
{
    // Replaces the whole statement text, so nothing of the previous command's lines remains.
    query.clearSql();
    for (const QString& line : lines)
        query.addSql(line);
}

} // namespace

// The three company queries use the krt, soka and kw connections, in the order KRT, BSM, TWSP.
// m_companies keeps that order, which fixes the order in which errors are reported.
SalesChecks::SalesChecks(ConnectionSet& connections, ReportViewer& viewer, Messages& messages,
                         const QLocale& locale, const Clock* clock, QObject* parent)
    : QObject(parent), m_connections(connections), m_krt(&connections.krt),
      m_bsm(&connections.soka), m_twsp(&connections.kw),
      m_control(&connections.control), m_companies{&m_krt, &m_bsm, &m_twsp},
      m_report(viewer, messages, locale, clock)
{
    // Children, so that support and tests find them by name.
    for (FbQuery* query : {&m_krt, &m_bsm, &m_twsp, &m_control})
        query->setParent(this);
    m_krt.setObjectName(QStringLiteral("Zkrt"));
    m_bsm.setObjectName(QStringLiteral("Zbsm"));
    m_twsp.setObjectName(QStringLiteral("Ztwsp"));
    m_control.setObjectName(QStringLiteral("Zedp"));
}

SalesList SalesChecks::salesList(const SalesScope& scope)
{
    // The wait cursor covers the control reads. The full list combines every team with every team
    // member, while a restricted scope gets only its own members. The company connections are not
    // touched here.
    WaitCursor wait;
    if (seesAllSalesmen(scope)) {
        const QStringList teams = ControlRecords::salesTeamNames(m_control);
        const QStringList members = ControlRecords::salesTeamMembers(m_control);
        return fullSalesList(teams, members);
    }
    return restrictedSalesList(scope, ControlRecords::scopeMembers(m_control, scope));
}

void SalesChecks::openCompanies(const QStringList& lines, const SalesPeriod& period,
                                const QString& salesman, bool allRows)
{
    // The three companies at the same time, each on its own connection in a worker thread
    // that reads what the command needs; the window keeps painting, and the user's input
    // waits until they are back.
    ConcurrentQueries statements;
    FbOpenOptions options;
    // allRows is used by the report commands, which read every row. A sum reads only the first
    // row, so one row is asked for.
    options.prefetchRows = allRows ? -1 : 1;
    for (FbQuery* query : m_companies) {
        setLines(*query, lines);
        // Only statements that declare the salesman parameter receive the name. The period
        // parameters are set on every statement, so each statement run here must declare them.
        if (query->paramNames().contains(QLatin1String(kSalesmanParam), Qt::CaseInsensitive))
            query->setParam(QLatin1String(kSalesmanParam), salesman);
        query->setParam(QLatin1String(kPeriodFirstParam), period.first);
        query->setParam(QLatin1String(kPeriodLastParam), period.last);
        statements.add(*query, options);
    }
    // The exec call returns only after all three queries have finished, with user input held back
    // meanwhile. Failures are checked after that, so one company's error never interrupts the
    // others.
    statements.exec(QEventLoop::ExcludeUserInputEvents);
    // The first company that failed, in company order, ends the command.
    for (int i = 0; i < int(m_companies.size()); ++i)
        if (statements.failed(i))
            throw DbError(statements.error(i));
}

SalesChecks::Figures SalesChecks::sumCompanies(const QStringList& lines, const SalesPeriod& period,
                                               const QString& salesman)
{
    // No salesman argument is passed here. The division statement is bound through openCompanies'
    // default.
    openCompanies(lines, period, salesman);
    QList<CompanySales> sales;
    for (FbQuery* query : m_companies) {
        // Only the first row counts; a company without one adds nothing.
        if (query->eof())
            sales << CompanySales{};
        else
            sales << CompanySales{amount(query->field(kInvoiced)), amount(query->field(kReturns))};
    }
    // Only the achieved amount comes from the companies. The callers fill in the division and
    // target from the control database.
    return {{}, achievedAmount(sales), {}};
}

SalesChecks::Figures SalesChecks::checkTeam(const QString& team, const SalesPeriod& period)
{
    WaitCursor wait;
    // The connections are dropped whether the command returns or throws, and only after the
    // figures have been read.
    const auto close = qScopeGuard([this] { closeCompanies(); });
    const QStringList members = ControlRecords::teamMembers(m_control, team);
    m_division = teamDivisionStatement(members);
    // Stored together with the team's name, so that a following invoice detail for this team can
    // rank it without reading the members again.
    m_working = rankingStatement(members);
    m_workingTeam = team;

    const ControlRecords::Target target = ControlRecords::teamTarget(m_control, team);

    Figures figures = sumCompanies(m_division, period);
    figures.division = target.division;
    figures.target = target.target;
    return figures;
}

SalesChecks::Figures SalesChecks::checkSalesman(const QString& name, const SalesPeriod& period)
{
    WaitCursor wait;
    const auto close = qScopeGuard([this] { closeCompanies(); });
    m_working = singleSalesmanStatement();
    // Cleared so that a later rankTeam rebuilds its own ranking instead of running this
    // single-salesman statement.
    m_workingTeam.reset();

    const ControlRecords::Target target = ControlRecords::salesmanTarget(m_control, name);

    Figures figures = sumCompanies(m_working, period, name);
    figures.division = target.division;
    figures.target = target.target;
    return figures;
}

void SalesChecks::rankAllSales(const SalesPeriod& period)
{
    rankSalesmen({}, period);
}

void SalesChecks::rankSalesmen(const QStringList& names, const SalesPeriod& period)
{
    // The wait cursor ends before preview, so it does not stay up while the report window is open.
    // The guard drops the connections only after preview returns.
    const auto close = qScopeGuard([this] { closeCompanies(); });
    {
        WaitCursor wait;
        m_working = rankingStatement(names);
        m_workingTeam.reset();
        openCompanies(m_working, period, {}, true);
    }
    preview(kRankingLayout);
}

void SalesChecks::rankTeam(const QString& team, const SalesPeriod& period)
{
    const auto close = qScopeGuard([this] { closeCompanies(); });
    {
        WaitCursor wait;
        // Only the team check's own ranking of this team fits the report; anything else the
        // working statement holds (another team, one salesman, invoices, nothing yet) is
        // replaced by this team's ranking.
        if (m_workingTeam != team) {
            m_working = rankingStatement(ControlRecords::teamMembers(m_control, team));
            m_workingTeam = team;
        }
        openCompanies(m_working, period, {}, true);
    }
    preview(kRankingLayout);
}

void SalesChecks::showInvoices(const QString& salesman, const SalesPeriod& period)
{
    const auto close = qScopeGuard([this] { closeCompanies(); });
    {
        WaitCursor wait;
        // The all-sales entry picks the variant for all salesmen. The text is still bound wherever
        // the statement declares the salesman parameter.
        m_working = invoiceDetailStatement(salesman == QLatin1String(kAllSalesEntry));
        m_workingTeam.reset();
        openCompanies(m_working, period, salesman, true);
    }
    preview(kInvoiceLayout);
}

void SalesChecks::preview(const QString& layout)
{
    // The report layout reaches each company query by its object name, set in the constructor.
    m_report.preview(layout, {{m_krt.objectName(), &m_krt},
                              {m_bsm.objectName(), &m_bsm},
                              {m_twsp.objectName(), &m_twsp}});
}

void SalesChecks::closeCompanies()
{
    // Drops only the company connections. The control connection stays open for the next list or
    // target read.
    for (FbConnection* connection : {&m_connections.krt, &m_connections.soka, &m_connections.kw})
        connection->drop();
}
