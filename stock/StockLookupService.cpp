/*
 * Runs the statements of a stock check on each company's database together and collects one result
 * per company. `check` fills the queries and hands them to a ConcurrentQueries that lives only
 * during the call; `cancel` reaches it through m_running while exec runs.
 */
#include "stock/StockLookupService.h"

#include "firebird/ConcurrentQueries.h"
#include "firebird/DbError.h"
#include "firebird/FbQuery.h"
#include "records/LoginState.h"

// Counts results that carry an error; two failures out of three gives 2.
int StockResults::failures() const
{
    int n = 0;
    for (const CompanyResult& r : companies)
        n += r.failed();
    return n;
}

FbQuery* StockLookupService::Queries::of(Company company) const
{
    return pickFor(company, a, b, c, oldStock);
}

StockLookupService::StockLookupService(const Queries& queries, QObject* parent)
    : QObject(parent), m_queries(queries)
{
}

bool StockLookupService::allowed(const StockSearch& search, const LoginState& session)
{
    if (!session.loggedIn)
        return false;
    // Any source other than old stock is open to every logged-in user, and old stock also needs
    // the right.
    return search.source != StockSource::OldStock || session.rights.oldStock;
}

StockResults StockLookupService::check(const StockSearch& search, const LoginState& session,
                                       int prefetchRows)
{
    StockResults results;
    if (!allowed(search, session))
        return results;
    const StockFilters filters = filtersOf(search);
    ConcurrentQueries statements;
    // m_running is a QPointer, so once `statements` is destroyed on return it reads null and a
    // later cancel does nothing.
    m_running = &statements;
    // Every check closes what other features had open on the same database.
    FbOpenOptions options;
    options.closeConnectionQueriesFirst = true;
    options.prefetchRows = prefetchRows;
    for (Company company : search.companies()) {
        FbQuery* query = m_queries.of(company);
        query->clearSql();
        for (const QString& line :
             stockStatement(search.source, QString(namesOf(company).suffix), filters))
            query->addSql(line);
        statements.add(*query, options);
        results.companies.append({company, query, {}, true});
    }
    statements.exec();
    // After a cancel, `ran` stays false and no errors are filled in.
    if (statements.isCancelled())
        return results;
    results.ran = true;
    for (int i = 0; i < results.companies.size(); ++i) {
        CompanyResult& r = results.companies[i];
        r.error = statements.error(i);
        // A failed company is marked not empty, so a failure is never reported as an empty result.
        r.empty = r.failed() ? false : r.query->eof();
    }
    return results;
}

void StockLookupService::cancel()
{
    if (m_running)
        m_running->cancel();
}
