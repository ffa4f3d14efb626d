#include "core/widgets/ColumnGrid.h"

#include <QHeaderView>

ColumnGrid::ColumnGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

QString ColumnGrid::cells(int column, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *title = horizontalHeaderItem(column);
        return title ? title->text() : QString();
    }
    const QTableWidgetItem *cell = item(row - 1, column);
    return cell ? cell->text() : QString();
}

void ColumnGrid::setCells(int column, int row, const QString &text)
{
    if (column < 0 || row < 0)
        return;
    if (column >= columnCount())
        setColumnCount(column + 1);
    if (row == 0) {
        QTableWidgetItem *title = horizontalHeaderItem(column);
        if (!title) {
            title = new QTableWidgetItem;
            setHorizontalHeaderItem(column, title);
        }
        title->setText(text);
        return;
    }
    itemCell(column, row)->setText(text);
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
    QTableWidgetItem *cell = itemCell(column, row);
    cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
    cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool ColumnGrid::hasCheckBox(int column, int row) const
{
    const QTableWidgetItem *cell = row >= 1 ? item(row - 1, column) : nullptr;
    return cell && cell->data(Qt::CheckStateRole).isValid();
}

bool ColumnGrid::isChecked(int column, int row) const
{
    return hasCheckBox(column, row) && item(row - 1, column)->checkState() == Qt::Checked;
}

void ColumnGrid::setChecked(int column, int row, bool checked)
{
    if (hasCheckBox(column, row))
        item(row - 1, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ColumnGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem *cell = item(row, column))
            cell->setTextAlignment(alignment);
}

void ColumnGrid::setColumnFont(int column, const QFont &font)
{
    m_fonts.insert(column, font);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem *cell = item(row, column))
            cell->setFont(font);
}

QTableWidgetItem *ColumnGrid::itemCell(int column, int row)
{
    if (row < 1 || column < 0)
        return nullptr;
    if (column >= columnCount())
        setColumnCount(column + 1);
    if (row > rowCount())
        setRowCount(row);
    QTableWidgetItem *cell = item(row - 1, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        if (m_alignments.contains(column))
            cell->setTextAlignment(m_alignments.value(column));
        if (m_fonts.contains(column))
            cell->setFont(m_fonts.value(column));
        setItem(row - 1, column, cell);
    }
    return cell;
}
