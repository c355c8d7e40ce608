#pragma once

#include "firebird/FbStatement.h"
#include "stock/ItemToBuyBatches.h"

// The detail rows of company B or C for a batch of item codes per run of one prepared
// statement, in the caller's transaction.
class ItemToBuyDetails
{
public:
    ItemToBuyDetails(FbConnection& connection, FbTransaction& transaction, int codesPerRun);

    // Before the codes are known. Throws DbError.
    void prepare();
    const QStringList& fields() const { return m_statement.columnNames(); }
    // Adds the rows of each code of the batch that the company holds. Throws DbError.
    void read(const ItemCodeBatch& batch, ItemRows& rowsByItem);
    void finish() { m_statement.commit(); }

private:
    FbStatement m_statement;
    int m_codesPerRun;
    int m_itemColumn = -1;
    QVariantList m_values;
    std::vector<QVector<QVariant>> m_rows;
};
