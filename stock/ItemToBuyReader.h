#pragma once

#include "firebird/FbConnection.h"
#include "stock/ItemToBuyBatches.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWaitCondition>
#include <array>
#include <atomic>
#include <optional>
#include <vector>

class ConcurrentJobs;

// The item-to-buy report's data: company A's rows, and for each of their item codes the rows
// of companies B and C.
struct ItemToBuyData {
    struct Rows {
        QStringList fields;
        std::vector<QVector<QVariant>> rows;
    };
    Rows master;
    // Per company B and C: the fields, and the rows of each item code (none where the company
    // lacks the code).
    struct Detail {
        QStringList fields;
        ItemRows rowsByItem;
    };
    std::array<Detail, 2> details;
};

// Reads the item-to-buy data on connections of its own, in worker threads: the master
// statement on company A and, as A's rows arrive, the details of their items on B and on C
// at the same time (both attach and prepare while A works), many codes per run of one
// prepared statement, in one read-only snapshot transaction per company. Nothing else in the
// program changes meanwhile, so a cancelled or failed read leaves everything as it was.
class ItemToBuyReader : public QObject
{
    Q_OBJECT
public:
    // The three companies' connection parameters (A, B, C) and the master statement's lines.
    ItemToBuyReader(const std::array<ConnectionParams, 3>& companies,
                    const QStringList& masterStatement, QObject* parent = nullptr);
    ~ItemToBuyReader() override;

    // Reads everything, waiting in a local event loop (windows keep painting). True when
    // complete; otherwise cancelled() or error() says why.
    bool read();
    void cancel();
    bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }

    // Progress: master items, once all are known (-1 before), and the items whose details are
    // read so far, counted per company (at most twice the items). Safe to read while read()
    // runs.
    int itemCount() const { return m_itemCount; }
    int detailsRead() const { return m_detailsRead; }

    // Item codes per run of the detail statement; before read().
    void setCodesPerRun(int codes) { m_codesPerRun = codes; }

    ItemToBuyData& data() { return m_data; }

    // Well under the servers' limit of 1500 values in an IN list.
    static constexpr int kCodesPerRun = 500;

private:
    // Company A's item codes in batches, handed from its job to those of B and C.
    class ItemCodeFeed
    {
    public:
        void give(ItemCodeBatch batch);
        void end(); // after the last batch, or when A failed
        // Batch `index` once given; nullopt after the last. Throws once the jobs are cancelled.
        std::optional<ItemCodeBatch> take(qsizetype index, const ConcurrentJobs& jobs);

    private:
        QMutex m_lock;
        QWaitCondition m_given;
        QList<ItemCodeBatch> m_batches;
        bool m_ended = false;
    };

    void readMaster(ItemCodeFeed& items);
    void readDetails(int company, ItemCodeFeed& items);

    std::array<FbConnection, 3> m_connections;
    QString m_masterText;
    int m_codesPerRun = kCodesPerRun;
    ItemToBuyData m_data;
    ConcurrentJobs* m_jobs = nullptr; // those running now
    bool m_cancelled = false;
    QString m_error;
    std::atomic<int> m_itemCount{-1};
    std::atomic<int> m_detailsRead{0};
};
