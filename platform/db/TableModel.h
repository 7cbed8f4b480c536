// A table model over a dataset for grids: one row per record (the one being inserted
// included), one column per field. The dataset's current record and the model's current
// row follow each other.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace Kolvetra::Db {

class Query;

class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TableModel(Query *dataset, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Edits the current record: moves there, puts it in edit state and sets the field
    // (the dataset posts it when it moves on).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The column of a field, -1 when there is none.
    int columnOf(const QString &fieldName) const;
    int currentRow() const;
    // Makes row current in the dataset.
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    QPointer<Query> m_dataset;
};

} // namespace Kolvetra::Db
