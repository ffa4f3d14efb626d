#include "core/widgets/MemoryGrid.h"

#include <QHeaderView>

MemoryGrid::MemoryGrid(QWidget *parent)
    : QTableWidget(parent)
    , m_delegate(new GridCellDelegate(this))
{
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void MemoryGrid::setColumnTitles(const QStringList &titles)
{
    setColumnCount(static_cast<int>(titles.size()));
    setHorizontalHeaderLabels(titles);
}

QString MemoryGrid::cells(int column, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void MemoryGrid::setCells(int column, int row, const QString &text)
{
    if (column < 0 || row < 0)
        return;
    if (column >= columnCount())
        setColumnCount(column + 1);
    if (row >= rowCount())
        setRowCount(row + 1);
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        if (m_alignments.contains(column))
            cell->setTextAlignment(m_alignments.value(column));
        setItem(row, column, cell);
    }
    cell->setText(text);
}

void MemoryGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem *cell = item(row, column))
            cell->setTextAlignment(alignment);
}
