#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

#include <functional>

// The texts of a computed grid's item cells: column and item row (from 1, as
// the column grid counts them).
using ComputedCellText = std::function<QString(int column, int row)>;

// The model of a computed grid: titles of its own, item cells asked of the
// form's function each time the view reads them.
class ComputedGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ComputedGridModel(QObject *parent = nullptr);

    void setCellText(ComputedCellText text) { m_text = std::move(text); }
    void setTitle(int column, const QString &title);
    QString title(int column) const { return m_titles.value(column); }
    void setColumns(int columns);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Makes the item rows `rows` and has the view read every cell anew.
    void reset(int rows);
    QString text(int column, int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ComputedCellText m_text;
    QHash<int, QString> m_titles;
    QHash<int, Qt::Alignment> m_alignments;
    int m_columns = 0;
    int m_rows = 0;
};

// A column grid (row 0 the titles, items from row 1, the row count with the
// title row) whose item cells the form does not store but computes when the
// grid draws or asks for them, so that a long result costs only what is on
// the screen. The form sets the number of rows after each load, from what it
// keeps of its result.
class ComputedGrid : public QTableView
{
    Q_OBJECT

public:
    explicit ComputedGrid(QWidget *parent = nullptr);

    void setCellText(ComputedCellText text) { m_model->setCellText(std::move(text)); }
    void setColumnCount(int columns) { m_model->setColumns(columns); }
    int columnCount() const { return m_model->columnCount(); }
    void setColumnAlignment(int column, Qt::Alignment alignment)
    {
        m_model->setColumnAlignment(column, alignment);
    }

    // Rows including the title row (at least 1); setting them reads every
    // cell anew.
    int gridRowCount() const { return m_model->rowCount() + 1; }
    void setGridRowCount(int rows) { m_model->reset(rows > 1 ? rows - 1 : 0); }

    // Row 0 is the title of the column; rows from 1 are the items. Only
    // titles are set.
    QString cells(int column, int row) const;
    void setTitle(int column, const QString &title) { m_model->setTitle(column, title); }

private:
    ComputedGridModel *m_model;
};
