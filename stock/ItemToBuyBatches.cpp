#include "stock/ItemToBuyBatches.h"

#include <utility>

namespace
{

// Codes compare as the server compares them under the schema's binary collation: trailing
// blanks do not count.
QString serverKey(const QString& code)
{
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end);
}

} // namespace

std::optional<ItemCodeBatch> ItemCodeBatcher::add(const QString& code)
{
    ++m_open.items;
    if (m_seen.contains(code))
        return std::nullopt;
    m_seen.insert(code);
    m_open.codes << code;
    if (m_open.codes.size() < m_perBatch)
        return std::nullopt;
    return std::exchange(m_open, {});
}

std::optional<ItemCodeBatch> ItemCodeBatcher::finish()
{
    if (m_open.items == 0)
        return std::nullopt;
    return std::exchange(m_open, {});
}

void handOutRows(const QStringList& batch, int itemColumn, std::vector<QVector<QVariant>>& rows,
                 ItemRows& rowsByItem)
{
    QHash<QString, QStringList> byKey;
    for (const QString& code : batch)
        byKey[serverKey(code)] << code;
    for (QVector<QVariant>& row : rows) {
        const QString key = serverKey(row.at(itemColumn).toString());
        QStringList codes = byKey.value(key);
        // A collation that ignores case found it: any code of the batch equal but for case.
        if (codes.isEmpty())
            for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
                if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                    codes << it.value();
        for (const QString& code : codes)
            rowsByItem[code].push_back(row);
    }
}
