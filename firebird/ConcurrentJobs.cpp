/*
 * Runs each added job on a QThread of its own and reports back on the thread that owns the
 * ConcurrentJobs object. start() makes one JobThread per entry and links its finished signal to
 * complete(). complete() joins and deletes the thread, marks the entry done, counts down m_running
 * and emits finished at zero. exec() waits for that in a local event loop, while stop() cancels,
 * waits and then completes every entry itself. A job's error is written by its worker into its
 * entry and read only after complete() has joined the thread.
 */
#include "firebird/ConcurrentJobs.h"

#include "firebird/FbConnection.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace
{

// One job's thread; a job that throws ends with its error kept.
class JobThread : public QThread
{
public:
    JobThread(const ConcurrentJobs::Job& job, std::optional<DbError>& error)
        : m_job(job), m_error(error)
    {
    }

protected:
    // Texts of any other std::exception are kept as a DbError, decoded with the local 8-bit
    // encoding.
    void run() override
    {
        try {
            m_job();
        } catch (const DbError& e) {
            m_error = e;
        } catch (const std::exception& e) {
            m_error = DbError(QString::fromLocal8Bit(e.what()));
        }
    }

private:
    // References into the Entry, which sits behind a unique_ptr and outlives the thread, because
    // complete() joins the thread before deleting it.
    const ConcurrentJobs::Job& m_job;
    std::optional<DbError>& m_error;
};

} // namespace

ConcurrentJobs::ConcurrentJobs(QObject* parent) : QObject(parent) {}

ConcurrentJobs::~ConcurrentJobs()
{
    if (m_running > 0)
        stop();
}

int ConcurrentJobs::add(Job job, FbConnection* connection)
{
    // Jobs are added only before start(); the index returned is the one used by jobFinished,
    // failed() and error().
    Q_ASSERT(!m_started);
    auto entry = std::make_unique<Entry>();
    entry->job = std::move(job);
    entry->connection = connection;
    m_entries.push_back(std::move(entry));
    return count() - 1;
}

void ConcurrentJobs::start()
{
    if (m_started)
        return;
    m_started = true;
    for (int i = 0; i < count(); ++i) {
        Entry* entry = m_entries[size_t(i)].get();
        entry->thread = new JobThread(entry->job, entry->error);
        // Emitted by the worker as it ends; `this` lives in the starting thread, so the call
        // is queued there.
        connect(entry->thread, &QThread::finished, this, [this, i] { complete(i); });
        ++m_running;
        entry->thread->start();
    }
    // With no jobs no thread will end to emit finished, so it is emitted here.
    if (m_running == 0)
        emit finished();
}

void ConcurrentJobs::exec(QEventLoop::ProcessEventsFlags flags)
{
    start();
    // With nothing running no loop is built, because finished would never arrive to end it.
    if (m_running == 0)
        return;
    QEventLoop loop;
    connect(this, &ConcurrentJobs::finished, &loop, &QEventLoop::quit);
    loop.exec(flags);
    // The loop can end with jobs still running when the program quits its event loops; stop() then
    // ends and joins them.
    if (m_running > 0)
        stop();
}

void ConcurrentJobs::cancel()
{
    m_cancelled = true;
    for (const auto& entry : m_entries)
        if (entry->thread && !entry->done && entry->connection)
            entry->connection->cancelOperation();
}

void ConcurrentJobs::stop(int graceMs)
{
    cancel();
    // One deadline for all entries, so the grace is shared, not per job: once it passes, each job
    // still running has its link closed on the client side.
    const QDeadlineTimer grace(graceMs);
    for (const auto& entry : m_entries)
        if (entry->thread && !entry->done && !entry->thread->wait(grace) && entry->connection)
            entry->connection->cancelOperation(true);
    // complete() joins each thread without a limit; entries already done return early, and a
    // queued finished signal arriving later finds done set and does nothing.
    for (int i = 0; i < count(); ++i)
        complete(i);
}

void ConcurrentJobs::throwIfCancelled() const
{
    if (m_cancelled)
        throw DbError(QStringLiteral("Proses dibatalkan"));
}

QString ConcurrentJobs::error(int job) const
{
    const auto& error = m_entries.at(size_t(job))->error;
    return error ? error->message() : QString();
}

void ConcurrentJobs::complete(int job)
{
    Entry& entry = *m_entries[size_t(job)];
    // Skips entries that are done or never started, so both the signal and stop() may call this
    // for the same job.
    if (entry.done || !entry.thread)
        return;
    // finished is emitted while the worker may still be inside QThread; wait() joins it before the
    // delete.
    entry.thread->wait();
    delete entry.thread;
    entry.thread = nullptr;
    entry.done = true;
    --m_running;
    emit jobFinished(job);
    if (m_running == 0)
        emit finished();
}
