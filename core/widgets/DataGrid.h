#pragma once

#include "core/widgets/DataGridModel.h"
#include "core/widgets/GridCellDelegate.h"

#include <QTableView>

#include <memory>

class AdoQuery;
class QueryRowSource;

// The data-bound grid of the forms (the RealGrid data-bound grid,
// `TRealDBGrid`): shows the rows of a query component through its columns,
// and makes the row the user selects the query's current row. Each column
// may carry a sort mark, shown in its title; a click on a title is handed to
// the form (titleClicked), which decides the order and sets the marks.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    enum class SortMark { None, Ascending, Descending };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Shows the rows of a query component (its data source): the grid
    // follows each open, close and move of the query, and the row the user
    // selects becomes the query's current record.
    void setQuery(AdoQuery *query);
    // Any other source of rows (not owned); refresh() shows its changes.
    void setRowSource(GridRowSource *source);
    void setColumns(const QList<DataGridColumn> &columns);
    const QList<DataGridColumn> &columns() const { return m_model->columns(); }
    // Index of the column of that name; -1 when none.
    int columnByName(const QString &name) const;
    // Shows the source's rows again and selects its current row.
    void refresh();

    SortMark sortMark(int column) const { return m_marks.value(column, SortMark::None); }
    void setSortMark(int column, SortMark mark);

    void setColumnFont(int column, const QFont &font) { m_delegate->setColumnFont(column, font); }
    void setCellStyler(GridCellStyler styler) { m_delegate->setStyler(std::move(styler)); }
    GridCellDelegate *cellDelegate() const { return m_delegate; }

signals:
    void titleClicked(int column);

private:
    void showSortMarks();
    void followCurrentRow();

    DataGridModel *m_model;
    GridCellDelegate *m_delegate;
    QHash<int, SortMark> m_marks;
    std::unique_ptr<QueryRowSource> m_querySource;
    QMetaObject::Connection m_queryActive;
    QMetaObject::Connection m_queryMoved;
};
