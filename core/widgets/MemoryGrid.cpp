/*
 * Holds its own cell texts and draws every cell through one delegate that carries the column fonts
 * and the cell styler.
 */
#include "core/widgets/MemoryGrid.h"

MemoryGrid::MemoryGrid(QWidget *parent)
    : TextGrid(parent)
    , m_delegate(new GridCellDelegate(this))
{
    setItemDelegate(m_delegate);
}

void MemoryGrid::setColumnTitles(const QStringList &titles)
{
    setColumnCount(static_cast<int>(titles.size()));
    setHorizontalHeaderLabels(titles);
}

void MemoryGrid::setCells(int column, int row, const QString &text)
{
    if (column >= 0 && row >= 0)
        cellAt(row, column)->setText(text);
}
