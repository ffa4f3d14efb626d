#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QTableView;

// How one grid cell is drawn. A form's draw handler receives it filled with
// the grid's own look and the cell's text, and may change any of it.
struct GridCellStyle
{
    QColor background;
    QColor textColor;
    bool bold = false;
    QString text;
    Qt::Alignment alignment;
};

// Called for every cell that is drawn: column and row (data rows from 0).
using GridCellStyler = std::function<void(int column, int row, GridCellStyle &style)>;

// Draws the cells of the project's grids: the column's own font, when it has
// one, then the form's draw handler. Selected cells keep the grid's
// selection colours, as the grids of the host suite do.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridCellDelegate(QObject *parent = nullptr);

    void setStyler(GridCellStyler styler) { m_styler = std::move(styler); }

    // A column's own font; a column without one uses the grid's font.
    QFont columnFont(int column) const { return m_columnFonts.value(column); }
    void setColumnFont(int column, const QFont &font) { m_columnFonts.insert(column, font); }
    QList<int> columnsWithFont() const { return m_columnFonts.keys(); }

    // How a cell of the view is drawn: its colours, boldness and text after
    // the column's font and the form's draw handler.
    GridCellStyle drawnStyle(const QAbstractItemView *view, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    GridCellStyler m_styler;
    QHash<int, QFont> m_columnFonts;
};

// The common look of the memory grid and the data-bound grid: header font,
// header and row heights, a flat white body and the selection colours.
void applyRealGridLook(QTableView *grid, GridCellDelegate *delegate, const QString &fontName,
                       int fontSize, int headerHeight, int rowHeight);
