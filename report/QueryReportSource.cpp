/*
 * Adapts an FbQuery to the report's forward-only cursor. Every call goes straight to the query, so
 * the report moves the query's own current row. A closed query reads as end of data.
 */
#include "report/QueryReportSource.h"

#include "firebird/FbQuery.h"

QueryReportSource::QueryReportSource(FbQuery& query) : m_query(query) {}

void QueryReportSource::first()
{
    if (!m_query.isActive())
        m_query.open();
    m_query.first();
}

bool QueryReportSource::eof() const
{
    return !m_query.isActive() || m_query.eof();
}

void QueryReportSource::next()
{
    m_query.next();
}

QVariant QueryReportSource::value(const QString& field) const
{
    // Guarding on eof() means a closed query or a cursor past the end yields an invalid QVariant
    // instead of a row read.
    if (eof())
        return {};
    return m_query.value(m_query.currentRow(), m_query.fieldIndex(field));
}

int QueryReportSource::fieldPosition(const QString& field) const
{
    return m_query.fieldIndex(field);
}

QVariant QueryReportSource::valueAt(int position) const
{
    if (eof())
        return {};
    return m_query.value(m_query.currentRow(), position);
}

bool QueryReportSource::hasField(const QString& field) const
{
    // fieldIndex() gives a negative index for a field the query lacks.
    return m_query.fieldIndex(field) >= 0;
}
