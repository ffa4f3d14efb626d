/*
 * Puts the forms' row numbering onto the table underneath. Row 0 reads and writes the horizontal
 * header items, and row r from 1 on is table row r − 1. A check box is an item's check-state data,
 * so an item cell carries one only after addCheckBox.
 */
#include "core/widgets/ColumnGrid.h"

ColumnGrid::ColumnGrid(QWidget *parent)
    : TextGrid(parent)
{
}

QString ColumnGrid::cells(int column, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *title = horizontalHeaderItem(column);
        return title ? title->text() : QString();
    }
    // E.g. cells(2, 1) reads table row 0, column 2.
    return textAt(row - 1, column);
}

void ColumnGrid::setCells(int column, int row, const QString &text)
{
    if (column < 0 || row < 0)
        return;
    if (row > 0) {
        cellAt(row - 1, column)->setText(text);
        return;
    }
    // A title past the last column widens the grid: setCells(4, 0, …) on three columns makes five.
    if (column >= columnCount())
        setColumnCount(column + 1);
    QTableWidgetItem *title = horizontalHeaderItem(column);
    if (!title) {
        title = new QTableWidgetItem;
        setHorizontalHeaderItem(column, title);
    }
    title->setText(text);
}

void ColumnGrid::clearNormalCells()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            delete takeItem(row, column);
}

void ColumnGrid::addCheckBox(int column, int row, bool checked)
{
    if (row < 1 || column < 0)
        return;
    QTableWidgetItem *cell = cellAt(row - 1, column);
    cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
    cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool ColumnGrid::hasCheckBox(int column, int row) const
{
    const QTableWidgetItem *cell = row >= 1 ? item(row - 1, column) : nullptr;
    // Any check-state data counts, checked or not; row 0 and cells without an item have no check
    // box.
    return cell && cell->data(Qt::CheckStateRole).isValid();
}

bool ColumnGrid::isChecked(int column, int row) const
{
    // hasCheckBox has already made sure that row is at least 1 and that the item exists.
    return hasCheckBox(column, row) && item(row - 1, column)->checkState() == Qt::Checked;
}

void ColumnGrid::setChecked(int column, int row, bool checked)
{
    if (hasCheckBox(column, row))
        item(row - 1, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
