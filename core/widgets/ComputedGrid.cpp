/*
 * A read-only table view whose texts are computed on demand by a callback rather than stored. The
 * model keeps only row and column counts, titles and alignments. It asks m_text for each cell in
 * the forms' numbering, where row 0 is the title. reset(rows) adjusts the rows with the matching
 * remove or insert notices and then marks every cell changed so the view asks again.
 */
#include "core/widgets/ComputedGrid.h"

#include <QHeaderView>

ComputedGridModel::ComputedGridModel(QObject *parent) : QAbstractTableModel(parent) { }

void ComputedGridModel::setTitle(int column, const QString &title)
{
    // A title past the last column first widens the model by a full reset, so the header notice
    // names an existing section.
    if (column >= m_columns)
        setColumns(column + 1);
    m_titles.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ComputedGridModel::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void ComputedGridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    // An alignment for a column not yet present is stored and takes effect once the column exists,
    // with no notice now.
    if (m_rows > 0 && column < m_columns)
        emit dataChanged(index(0, column), index(m_rows - 1, column), {Qt::TextAlignmentRole});
}

void ComputedGridModel::reset(int rows)
{
    // Rows that stay are read again; those beyond go or come.
    if (rows < m_rows) {
        // E.g. going from 10 rows to 4 removes model rows 4 to 9.
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    // The callback's texts may have changed for every row that stays, so all cells are announced
    // with every role.
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

QString ComputedGridModel::text(int column, int row) const
{
    if (row == 0)
        return title(column);
    // Item rows run from 1 to m_rows, since row 0 is the title: with 3 rows, row 3 is the last
    // item, model row 2.
    if (row < 0 || row > m_rows || column < 0 || column >= m_columns || !m_text)
        return QString();
    return m_text(column, row);
}

int ComputedGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ComputedGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ComputedGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    if (role == Qt::TextAlignmentRole) {
        const auto found = m_alignments.constFind(index.column());
        // Returned as an int, the form Qt reads for the alignment role; no stored alignment gives
        // the view's default.
        return found == m_alignments.constEnd() ? QVariant() : QVariant(found.value().toInt());
    }
    if (role != Qt::DisplayRole)
        return {};
    // Model row 0 is the first item, asked for as form row 1.
    return text(index.column(), index.row() + 1);
}

QVariant ComputedGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal titles are the model's; anything else, such as the hidden row numbers,
    // falls back to the default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns)
        return title(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

ComputedGrid::ComputedGrid(QWidget *parent) : QTableView(parent), m_model(new ComputedGridModel(this))
{
    setModel(m_model);
    // The texts are computed, so editing is switched off.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

QString ComputedGrid::cells(int column, int row) const
{
    // Row 0 gives the column's title, as in the model's numbering.
    return m_model->text(column, row);
}
