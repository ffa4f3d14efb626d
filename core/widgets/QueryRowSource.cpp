/*
 * Adapts a query for grids; once the guarded query is gone, each call falls back to no rows, -1 or
 * a null value.
 */
#include "core/widgets/QueryRowSource.h"

#include "core/db/AdoQuery.h"

QueryRowSource::QueryRowSource(AdoQuery *query)
    : m_query(query)
{
}

int QueryRowSource::rowCount() const
{
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

int QueryRowSource::fieldIndex(const QString &name) const
{
    return m_query ? m_query->columnIndex(name) : -1;
}

QVariant QueryRowSource::fieldValue(int row, int field) const
{
    return m_query ? m_query->value(row, field) : QVariant();
}

int QueryRowSource::currentRow() const
{
    // Records count from 1 and rows from 0, so record 1 is row 0.
    return m_query ? m_query->recNo() - 1 : -1;
}

void QueryRowSource::setCurrentRow(int row)
{
    if (m_query)
        m_query->setRecNo(row + 1);
}
