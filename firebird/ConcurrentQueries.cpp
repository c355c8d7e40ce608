/*
 * Builds on ConcurrentJobs so that each job runs one FbQuery::Opening on its query's connection,
 * while the query itself is finished on the asking thread. Each jobFinished marks its entry as ran
 * and calls adoptReady(), which finishes openings strictly in add order. For example, with three
 * queries where the third ends first, nothing is adopted until the first ends, and the end of the
 * second then adopts both the second and the third. finished is emitted once the last entry has
 * been adopted.
 */
#include "firebird/ConcurrentQueries.h"

#include "firebird/FbConnection.h"

ConcurrentQueries::ConcurrentQueries(QObject* parent) : QObject(parent)
{
    connect(&m_jobs, &ConcurrentJobs::jobFinished, this, [this](int job) {
        m_entries[size_t(job)].ran = true;
        adoptReady();
    });
}

ConcurrentQueries::~ConcurrentQueries()
{
    // The workers must be gone before their openings are.
    m_jobs.disconnect(this);
    m_jobs.stop();
}

int ConcurrentQueries::add(FbQuery& query, const FbQuery::OpenOptions& options)
{
    // One connection per query: two workers on the same connection would both use it at the same
    // time.
    for (const Entry& entry : m_entries)
        if (entry.opening->connection() == query.connection())
            throw DbError(QStringLiteral("Dua query memakai koneksi yang sama"));
    Entry entry;
    entry.query = &query;
    entry.opening = std::make_unique<FbQuery::Opening>(query.beginOpen(options));
    // The Opening sits behind a unique_ptr, so the pointer the job captures stays valid when
    // m_entries grows and moves its Entry values.
    FbQuery::Opening* opening = entry.opening.get();
    // The job reads the jobs' shared cancel flag while it runs.
    const std::atomic<bool>* cancelled = &m_jobs.cancelledFlag();
    m_jobs.add([opening, cancelled] { opening->run(cancelled); }, opening->connection());
    m_entries.push_back(std::move(entry));
    return int(m_entries.size()) - 1;
}

void ConcurrentQueries::start()
{
    m_jobs.start();
    // With no queries adoptReady never runs, so finished is emitted here.
    if (m_entries.empty())
        emit finished();
}

void ConcurrentQueries::exec(QEventLoop::ProcessEventsFlags flags)
{
    m_jobs.exec(flags);
}

void ConcurrentQueries::cancel()
{
    m_jobs.cancel();
}

void ConcurrentQueries::adoptReady()
{
    while (m_adopted < int(m_entries.size()) && m_entries[size_t(m_adopted)].ran) {
        const int index = m_adopted++;
        Entry& entry = m_entries[size_t(index)];
        try {
            // The QPointer is null when the query was destroyed while its opening ran; that
            // outcome is recorded as this error.
            if (!entry.query)
                throw DbError(QStringLiteral("Query sudah tidak ada"));
            entry.query->finishOpen(std::move(*entry.opening));
        } catch (const DbError& e) {
            entry.error = e.message();
        }
        emit queryFinished(index);
        if (isFinished())
            emit finished();
    }
}
