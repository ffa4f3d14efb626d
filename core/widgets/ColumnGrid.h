#pragma once

#include "core/widgets/TextGrid.h"

// The column grid of the forms (the TMS column grid, `TAdvColumnGrid`): a
// grid of texts and check boxes whose first row is the fixed title row, as
// the forms count it: row 0 holds the titles, the items start at row 1, and
// the row count includes the title row. It keeps the look its form gives it;
// the common look leaves it alone.
class ColumnGrid : public TextGrid
{
    Q_OBJECT

public:
    explicit ColumnGrid(QWidget *parent = nullptr);

    // Rows including the title row (at least 1).
    int gridRowCount() const { return rowCount() + 1; }
    void setGridRowCount(int rows) { setRowCount(rows > 1 ? rows - 1 : 0); }

    // Row 0 is the title of the column; rows from 1 are the items.
    QString cells(int column, int row) const;
    void setCells(int column, int row, const QString &text);
    // Empties every item cell (texts and check boxes); titles and the row
    // count stay.
    void clearNormalCells();

    // A check box in an item cell.
    void addCheckBox(int column, int row, bool checked);
    bool hasCheckBox(int column, int row) const;
    bool isChecked(int column, int row) const;
    void setChecked(int column, int row, bool checked);

    // The font of the column's item cells.
    void setColumnFont(int column, const QFont &font) { setCellFont(column, font); }
};
