/*
 * Binds a table view to a row source through its DataGridModel. setQuery wraps a query in a
 * QueryRowSource the grid owns, setRowSource hands any source to the model, and refresh reloads
 * the rows and then selects the source's current row. Selection moves go the other way, into the
 * source's current row, and each side first checks the other's row, so a move is not echoed back.
 * Sort marks are kept in the grid, not in the header, and showSortMarks redraws the header
 * indicator from them after each change or title click.
 */
#include "core/widgets/DataGrid.h"

#include "core/db/AdoQuery.h"
#include "core/widgets/QueryRowSource.h"

#include <QHeaderView>

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataGridModel(this))
    , m_delegate(new GridCellDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    QHeaderView *titles = horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(-1, Qt::AscendingOrder);
    // The header flips its indicator by itself on a click: the marks are the
    // form's, so they are shown again before the form hears of the click.
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        showSortMarks();
        emit titleClicked(column);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                GridRowSource *source = m_model->source();
                // The source is moved only when its row differs, so a selection made by
                // followCurrentRow does not set the source's row again.
                if (source && current.isValid() && source->currentRow() != current.row())
                    source->setCurrentRow(current.row());
            });
}

DataGrid::~DataGrid() = default;

void DataGrid::setQuery(AdoQuery *query)
{
    // Links to any earlier query go first, so a replaced query no longer refreshes or moves this
    // grid.
    disconnect(m_queryActive);
    disconnect(m_queryMoved);
    auto source = query ? std::make_unique<QueryRowSource>(query) : nullptr;
    // The model gets the new source before the old one is released on the next line, so it is not
    // left pointing at a destroyed QueryRowSource; a null query leaves the model with no source
    // and zero rows.
    setRowSource(source.get());
    m_querySource = std::move(source);
    if (!query)
        return;
    m_queryActive = connect(query, &AdoQuery::activeChanged, this, &DataGrid::refresh);
    m_queryMoved = connect(query, &AdoQuery::currentRowChanged, this, &DataGrid::followCurrentRow);
}

void DataGrid::followCurrentRow()
{
    GridRowSource *source = m_model->source();
    // Nothing to follow without a source, or when its current row lies outside the rows the model
    // shows, as with -1 on an empty result.
    if (!source || source->currentRow() < 0 || source->currentRow() >= m_model->rowCount())
        return;
    // Already on that row; returning keeps the current column as it is.
    if (currentIndex().row() == source->currentRow())
        return;
    // Keeps the column the user is in; with no current cell it takes the leftmost visible column,
    // or 0 when the header reports -1.
    const int column = currentIndex().isValid() ? currentIndex().column()
                                                : qMax(0, horizontalHeader()->logicalIndexAt(0));
    setCurrentIndex(m_model->index(source->currentRow(), column));
}

void DataGrid::setRowSource(GridRowSource *source)
{
    m_model->setSource(source);
    refresh();
}

void DataGrid::setColumns(const QList<DataGridColumn> &columns)
{
    m_model->setColumns(columns);
    // Widths go by position, so columns[i] sizes view column i; this must follow setColumns so the
    // columns exist.
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns.at(i).width);
    // Marks are kept by column index, so new columns show any marks those indexes already carry.
    showSortMarks();
}

int DataGrid::columnByName(const QString &name) const
{
    const QList<DataGridColumn> &all = m_model->columns();
    // Case-insensitive, so "Price" finds "PRICE"; with duplicate names the first one wins.
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::refresh()
{
    m_model->reload();
    // The reload leaves the view without the source's current row, so it is selected again here.
    followCurrentRow();
}

void DataGrid::setSortMark(int column, SortMark mark)
{
    // None is stored as absence, so sortMark falls back to its None default for that column.
    if (mark == SortMark::None)
        m_marks.remove(column);
    else
        m_marks.insert(column, mark);
    showSortMarks();
}

void DataGrid::showSortMarks()
{
    QHeaderView *titles = horizontalHeader();
    // The header has one indicator only: the lowest marked column wins, so marks on columns 3 and
    // 1 show on 1.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const SortMark mark = sortMark(column);
        if (mark != SortMark::None) {
            titles->setSortIndicator(column, mark == SortMark::Ascending ? Qt::AscendingOrder
                                                                         : Qt::DescendingOrder);
            return;
        }
    }
    // No marked column among the model's columns; section -1 hides the indicator.
    titles->setSortIndicator(-1, Qt::AscendingOrder);
}
