#pragma once

#include "core/widgets/GridRowSource.h"

#include <QAbstractTableModel>
#include <QList>

// One column of a data-bound grid: its name (what sorting uses), its title,
// the field it shows and its alignment.
struct DataGridColumn
{
    QString name;
    QString title;
    QString fieldName;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The table model of a data-bound grid: the fields of its columns over the
// rows of a row source.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataGridModel(QObject *parent = nullptr);

    void setSource(GridRowSource *source);
    GridRowSource *source() const { return m_source; }
    void setColumns(const QList<DataGridColumn> &columns);
    const QList<DataGridColumn> &columns() const { return m_columns; }
    // Reads the source again (after its statement ran).
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void resolveFields();

    GridRowSource *m_source = nullptr;
    QList<DataGridColumn> m_columns;
    QList<int> m_fields;
    int m_rows = 0;
};
