#pragma once

#include "core/db/AdoQuery.h"
#include "core/widgets/GridRowSource.h"

#include <QPointer>

// The rows of a query component as a data-bound grid reads them; the
// grid's current row is the query's current record.
class QueryRowSource : public GridRowSource
{
public:
    explicit QueryRowSource(AdoQuery *query);

    AdoQuery *query() const { return m_query; }

    int rowCount() const override;
    int fieldIndex(const QString &name) const override;
    QVariant fieldValue(int row, int field) const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;

private:
    QPointer<AdoQuery> m_query;
};
