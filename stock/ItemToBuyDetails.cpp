/*
 * Reads one company's detail rows for batches of item codes through a single statement prepared
 * with a fixed number of code markers. prepare must run before read, since read uses the item
 * column that prepare looks up from the statement's fields.
 */
#include "stock/ItemToBuyDetails.h"

#include "stock/ItemToBuyStatements.h"

ItemToBuyDetails::ItemToBuyDetails(FbConnection& connection, FbTransaction& transaction,
                                   int codesPerRun)
    : m_statement(connection, transaction), m_codesPerRun(codesPerRun)
{
}

void ItemToBuyDetails::prepare()
{
    m_statement.prepare(itemToBuyDetailBatchStatement(m_codesPerRun).join(QStringLiteral("\r\n")));
    m_itemColumn = int(fields().indexOf(QStringLiteral("ITEMNO")));
}

void ItemToBuyDetails::read(const ItemCodeBatch& batch, ItemRows& rowsByItem)
{
    // A batch whose codes were all asked before runs nothing. The padding below needs at least one
    // code: 3 codes with 500 markers repeat the third code 497 times.
    if (batch.codes.isEmpty())
        return;
    m_values.clear();
    for (const QString& code : batch.codes)
        m_values << code;
    // One statement for every batch: a short one repeats its last code.
    while (m_values.size() < m_codesPerRun)
        m_values << m_values.constLast();
    m_statement.execute(m_values);
    m_rows.clear();
    QVector<QVariant> row;
    while (m_statement.fetch(row))
        m_rows.push_back(row);
    handOutRows(batch.codes, m_itemColumn, m_rows, rowsByItem);
}
