/*
 * Maps a row source onto table cells. resolveFields turns each column's field name into a field
 * index once (m_fields, parallel to m_columns) and caches the source's row count in m_rows, and it
 * runs whenever the source, the columns or the data change. data then reads values by row and
 * field index with no name lookups.
 */
#include "core/widgets/DataGridModel.h"

DataGridModel::DataGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DataGridModel::setSource(GridRowSource *source)
{
    // A full reset, since the rows and the field indexes both change.
    beginResetModel();
    m_source = source;
    resolveFields();
    endResetModel();
}

void DataGridModel::setColumns(const QList<DataGridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void DataGridModel::reload()
{
    // The columns stay as they are: only the rows go and come again, so the
    // titles keep their layout and the view lays out only the rows.
    if (m_rows > 0) {
        // m_rows drops to 0 between the begin and end calls, so the view reads the emptied count
        // when endRemoveRows fires.
        beginRemoveRows(QModelIndex(), 0, m_rows - 1);
        m_rows = 0;
        endRemoveRows();
    }
    resolveFields();
    const int rows = m_rows;
    if (rows > 0) {
        // resolveFields already stored the new count; it is zeroed so beginInsertRows sees an
        // empty table, then restored before endInsertRows.
        m_rows = 0;
        beginInsertRows(QModelIndex(), 0, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void DataGridModel::resolveFields()
{
    m_fields.clear();
    m_rows = m_source ? m_source->rowCount() : 0;
    for (const DataGridColumn &column : m_columns)
        m_fields.append(m_source ? m_source->fieldIndex(column.fieldName) : -1);
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size() || index.row() >= m_rows)
        return {};
    if (role == Qt::TextAlignmentRole)
        return m_columns.at(index.column()).alignment.toInt();
    if (role != Qt::DisplayRole || !m_source)
        return {};
    const int field = m_fields.at(index.column());
    // A column whose field was not resolved shows empty text rather than no data.
    if (field < 0)
        return QString();
    const QVariant value = m_source->fieldValue(index.row(), field);
    // Null field values show as empty text.
    return value.isNull() ? QString() : value.toString();
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
