#pragma once

#include "core/widgets/GridCellDelegate.h"
#include "core/widgets/TextGrid.h"

// The memory grid of the forms (the RealGrid memory grid, `TRealGrid`): a
// grid that holds its own texts, with column titles above the rows. Rows
// count from 0 and the titles are not a row. Each cell can be drawn in its
// own colours through the cell styler (the form's draw handler).
class MemoryGrid : public TextGrid
{
    Q_OBJECT

public:
    explicit MemoryGrid(QWidget *parent = nullptr);

    // Sets the columns by their titles (an empty title for a data column).
    void setColumnTitles(const QStringList &titles);

    // The text of a cell; empty outside the grid.
    QString cells(int column, int row) const { return textAt(row, column); }
    // Sets the text of a cell, growing the grid when the cell lies beyond it.
    void setCells(int column, int row, const QString &text);
    // Removes every row; the columns stay.
    void clearRows() { setRowCount(0); }

    // A column's own font (the common look sets its name and size).
    void setColumnFont(int column, const QFont &font) { m_delegate->setColumnFont(column, font); }
    void setCellStyler(GridCellStyler styler) { m_delegate->setStyler(std::move(styler)); }
    GridCellDelegate *cellDelegate() const { return m_delegate; }

private:
    GridCellDelegate *m_delegate;
};
