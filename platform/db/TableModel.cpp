// Forwards the dataset's notifications as model resets and data changes.
#include "platform/db/TableModel.h"

#include "platform/db/Query.h"

namespace Kolvetra::Db {

TableModel::TableModel(Query *dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
{
    // A reset makes views reread every row and column; the dataset sends it when rows, the current
    // record or the state may all have changed.
    connect(dataset, &Query::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // A row of -1 is ignored; any other row is repainted across all its columns.
    connect(dataset, &Query::rowChanged, this, [this](int row) {
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset, &Query::currentChanged, this, &TableModel::currentRowChanged);
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A closed dataset shows no rows, while columnCount still reports its fields so the headers
    // remain.
    if (parent.isValid() || !m_dataset || !m_dataset->Active())
        return 0;
    return m_dataset->displayCount();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return m_dataset->FieldCount();
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_dataset->displayValue(index.row(), index.column());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_dataset
        && section < m_dataset->FieldCount())
        return m_dataset->Fields(section).FieldName();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Lookup fields take their values from another dataset and are never editable; stored fields
    // are.
    if (index.isValid() && m_dataset && !m_dataset->Fields(index.column()).IsLookup())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_dataset || role != Qt::EditRole)
        return false;
    // Moving first posts any pending edit of the previous record, and Edit then puts the new
    // current record into edit mode before the value is set. True is returned whenever the role is
    // EditRole.
    setCurrentRow(index.row());
    m_dataset->Edit();
    m_dataset->Fields(index.column()).SetValue(value);
    return true;
}

int TableModel::columnOf(const QString &fieldName) const
{
    if (!m_dataset)
        return -1;
    // Field names match case-insensitively; the result is -1 when there is no such field or no
    // dataset.
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        if (m_dataset->Fields(i).FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TableModel::currentRow() const
{
    return m_dataset ? m_dataset->displayRow() : -1;
}

void TableModel::setCurrentRow(int row)
{
    // Ignored while the dataset is closed.
    if (m_dataset && m_dataset->Active())
        m_dataset->moveToDisplayRow(row);
}

} // namespace Kolvetra::Db

#include "moc_TableModel.cpp"
