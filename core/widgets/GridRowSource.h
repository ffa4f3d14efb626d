#pragma once

#include <QString>
#include <QVariant>

// The rows a data-bound grid shows: the result held by a query component.
// The grid reads fields by row and makes the row the user selects the
// source's current row, as a data-bound grid moves its data set.
class GridRowSource
{
public:
    virtual ~GridRowSource() = default;

    virtual int rowCount() const = 0;
    // Index of the field of that name (case-insensitive); -1 when none.
    virtual int fieldIndex(const QString &name) const = 0;
    virtual QVariant fieldValue(int row, int field) const = 0;

    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
};
