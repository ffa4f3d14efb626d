#include "core/widgets/DataGrid.h"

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
                if (source && current.isValid() && source->currentRow() != current.row())
                    source->setCurrentRow(current.row());
            });
}

void DataGrid::setRowSource(GridRowSource *source)
{
    m_model->setSource(source);
    refresh();
}

void DataGrid::setColumns(const QList<DataGridColumn> &columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns.at(i).width);
    showSortMarks();
}

int DataGrid::columnByName(const QString &name) const
{
    const QList<DataGridColumn> &all = m_model->columns();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::refresh()
{
    m_model->reload();
    GridRowSource *source = m_model->source();
    if (!source || source->rowCount() == 0)
        return;
    const int row = qBound(0, source->currentRow(), source->rowCount() - 1);
    setCurrentIndex(m_model->index(row, qMax(0, horizontalHeader()->logicalIndexAt(0))));
}

void DataGrid::setSortMark(int column, SortMark mark)
{
    if (mark == SortMark::None)
        m_marks.remove(column);
    else
        m_marks.insert(column, mark);
    showSortMarks();
}

void DataGrid::showSortMarks()
{
    QHeaderView *titles = horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const SortMark mark = sortMark(column);
        if (mark != SortMark::None) {
            titles->setSortIndicator(column, mark == SortMark::Ascending ? Qt::AscendingOrder
                                                                         : Qt::DescendingOrder);
            return;
        }
    }
    titles->setSortIndicator(-1, Qt::AscendingOrder);
}
