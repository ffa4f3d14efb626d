#pragma once

#include <QHash>
#include <QTableWidget>

// What the grids that hold their own texts share: cells made on first
// write, with the alignment and font their column gives new cells.
class TextGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit TextGrid(QWidget *parent = nullptr);

    // Alignment of the column's cells, the present ones and those to come.
    void setColumnAlignment(int column, Qt::Alignment alignment);

protected:
    // The text of a cell; empty for a cell that holds none.
    QString textAt(int row, int column) const;
    // The cell, made (and the grid grown) when it does not exist yet.
    QTableWidgetItem *cellAt(int row, int column);
    // The font the column gives its cells.
    void setCellFont(int column, const QFont &font);

private:
    QHash<int, Qt::Alignment> m_alignments;
    QHash<int, QFont> m_fonts;
};
