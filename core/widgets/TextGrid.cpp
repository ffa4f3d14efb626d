/*
 * A read-only table whose cells are made on first write; alignments and fonts are kept per column,
 * so cells made later get them too.
 */
#include "core/widgets/TextGrid.h"

#include <QHeaderView>

TextGrid::TextGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void TextGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem *cell = item(row, column))
            cell->setTextAlignment(alignment);
}

void TextGrid::setCellFont(int column, const QFont &font)
{
    m_fonts.insert(column, font);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem *cell = item(row, column))
            cell->setFont(font);
}

QString TextGrid::textAt(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

QTableWidgetItem *TextGrid::cellAt(int row, int column)
{
    // Columns grow before rows; for example, cellAt(5, 2) on a grid of 3 rows and 2 columns makes
    // it 6 rows by 3 columns.
    if (column >= columnCount())
        setColumnCount(column + 1);
    if (row >= rowCount())
        setRowCount(row + 1);
    QTableWidgetItem *cell = item(row, column);
    // An existing cell keeps its own settings; only a new one takes the column's stored alignment
    // and font.
    if (!cell) {
        cell = new QTableWidgetItem;
        if (m_alignments.contains(column))
            cell->setTextAlignment(m_alignments.value(column));
        if (m_fonts.contains(column))
            cell->setFont(m_fonts.value(column));
        setItem(row, column, cell);
    }
    return cell;
}
