#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

// Company A's item codes cut into batches for the detail statement of B and C.

using ItemRows = QHash<QString, std::vector<QVector<QVariant>>>;

struct ItemCodeBatch {
    QStringList codes; // each code once over all batches; none when all were asked before
    int items = 0;     // master rows done with this batch, repeated codes included
};

// Takes the codes of A's rows as they come, in order.
class ItemCodeBatcher
{
public:
    explicit ItemCodeBatcher(int perBatch) : m_perBatch(perBatch) {}
    // The batch this code fills to `perBatch` codes.
    std::optional<ItemCodeBatch> add(const QString& code);
    // What is left after the last row.
    std::optional<ItemCodeBatch> finish();

private:
    int m_perBatch;
    QSet<QString> m_seen;
    ItemCodeBatch m_open;
};

// Gives every code of `batch` the rows whose code in `itemColumn` the server takes for it.
void handOutRows(const QStringList& batch, int itemColumn, std::vector<QVector<QVariant>>& rows,
                 ItemRows& rowsByItem);
