#include "stock/ItemToBuyReader.h"

#include "firebird/ConcurrentJobs.h"
#include "firebird/FbStatement.h"
#include "firebird/FbTransaction.h"
#include "stock/ItemToBuyDetails.h"

#include <QScopeGuard>

namespace
{

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

ItemToBuyReader::ItemToBuyReader(const std::array<ConnectionParams, 3>& companies,
                                 const QStringList& masterStatement, QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < 3; ++i)
        m_connections[size_t(i)].setParams(companies[size_t(i)]);
    m_masterText = masterStatement.join(kLineBreak);
}

ItemToBuyReader::~ItemToBuyReader() = default;

bool ItemToBuyReader::read()
{
    m_data = {};
    m_error.clear();
    m_itemCount = -1;
    m_detailsRead = 0;
    if (m_cancelled)
        return false;
    // Company A's job hands its item codes, batch by batch as its rows arrive, to the jobs of
    // B and C, which meanwhile attach and prepare.
    ItemCodeFeed items;
    ConcurrentJobs jobs;
    jobs.add([this, &items] { readMaster(items); }, &m_connections[0]);
    for (int company = 1; company <= 2; ++company)
        jobs.add([this, company, &items] { readDetails(company, items); },
                 &m_connections[size_t(company)]);
    // The first failure ends the others: their own ends say nothing more.
    connect(&jobs, &ConcurrentJobs::jobFinished, this, [this, &jobs](int job) {
        if (jobs.failed(job) && m_error.isEmpty() && !m_cancelled) {
            m_error = jobs.error(job);
            jobs.cancel();
        }
    });
    m_jobs = &jobs;
    const auto done = qScopeGuard([this] { m_jobs = nullptr; });
    jobs.exec();
    return !m_cancelled && m_error.isEmpty();
}

void ItemToBuyReader::cancel()
{
    m_cancelled = true;
    if (m_jobs)
        m_jobs->cancel();
}

void ItemToBuyReader::ItemCodeFeed::give(ItemCodeBatch batch)
{
    QMutexLocker lock(&m_lock);
    m_batches << std::move(batch);
    m_given.wakeAll();
}

void ItemToBuyReader::ItemCodeFeed::end()
{
    QMutexLocker lock(&m_lock);
    m_ended = true;
    m_given.wakeAll();
}

std::optional<ItemCodeBatch> ItemToBuyReader::ItemCodeFeed::take(qsizetype index,
                                                                 const ConcurrentJobs& jobs)
{
    QMutexLocker lock(&m_lock);
    while (index >= m_batches.size() && !m_ended) {
        jobs.throwIfCancelled();
        m_given.wait(&m_lock, 50);
    }
    if (index < m_batches.size())
        return m_batches.at(index);
    return std::nullopt;
}

void ItemToBuyReader::readMaster(ItemCodeFeed& items)
{
    FbConnection& connection = m_connections[0];
    // B and C wait for codes until A's last row or its failure; a failure also ends them.
    const auto ended = qScopeGuard([&items] { items.end(); });
    // The attachment ends with the job, whatever happens; statement and transaction first.
    const auto detach = qScopeGuard([&connection] { connection.detach(); });
    connection.open();
    m_jobs->throwIfCancelled();
    FbTransaction snapshot(connection, FbTransaction::Mode::Snapshot);
    FbStatement statement(connection, snapshot);
    statement.prepare(m_masterText);
    statement.execute({});
    m_data.master.fields = statement.columnNames();
    const int column = int(m_data.master.fields.indexOf(QStringLiteral("ITEMNO")));
    // B and C read the first items while A's later rows are still worked out.
    ItemCodeBatcher batcher(m_codesPerRun);
    QVector<QVariant> row;
    while (statement.fetch(row)) {
        if (column >= 0)
            if (std::optional<ItemCodeBatch> batch = batcher.add(row.at(column).toString()))
                items.give(std::move(*batch));
        m_data.master.rows.push_back(row);
    }
    statement.commit();
    snapshot.commit();
    if (std::optional<ItemCodeBatch> batch = batcher.finish())
        items.give(std::move(*batch));
    m_itemCount = column >= 0 ? int(m_data.master.rows.size()) : 0;
}

void ItemToBuyReader::readDetails(int company, ItemCodeFeed& items)
{
    FbConnection& connection = m_connections[size_t(company)];
    ItemToBuyData::Detail& detail = m_data.details[size_t(company - 1)];
    const auto detach = qScopeGuard([&connection] { connection.detach(); });
    connection.open();
    m_jobs->throwIfCancelled();
    FbTransaction snapshot(connection, FbTransaction::Mode::Snapshot);
    ItemToBuyDetails details(connection, snapshot, m_codesPerRun);
    details.prepare();
    detail.fields = details.fields();
    // Until A's last batch; when A fails, the read is cancelled.
    for (qsizetype i = 0;; ++i) {
        const std::optional<ItemCodeBatch> batch = items.take(i, *m_jobs);
        if (!batch)
            break;
        details.read(*batch, detail.rowsByItem);
        m_detailsRead += batch->items;
        m_jobs->throwIfCancelled();
    }
    details.finish();
    snapshot.commit();
}
