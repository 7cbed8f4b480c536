// The database layer's dataset behind the user interface's DataLink: grids and data-bound
// editors of the windows reach the data module's datasets through it. A write the dataset
// refuses returns false and leaves its message in lastError().
#pragma once

#include "platform/ui/DataLink.h"

namespace Kolvetra {

namespace Db {
class Query;
class TableModel;
} // namespace Db

class QueryDataLink final : public Ui::DataLink
{
    Q_OBJECT
public:
    explicit QueryDataLink(Db::Query *dataset, QObject *parent = nullptr);

    QAbstractItemModel *model() const override;
    QStringList fieldNames() const override;
    int currentRow() const override;
    bool setCurrentRow(int row) override;
    QVariant fieldValue(const QString &field) const override;
    int fieldSize(const QString &field) const override;
    Ui::FieldKind fieldKind(const QString &field) const override;
    bool setFieldValue(const QString &field, const QVariant &value) override;
    Ui::DataState state() const override;
    bool edit() override;
    bool insert() override;
    bool post() override;
    bool cancel() override;
    bool remove() override;

    // The message of the last refused operation (empty after one that succeeded).
    QString lastError() const { return m_lastError; }
    Db::Query *dataset() const { return m_dataset; }

private:
    template <typename F> bool attempt(F &&operation);

    Db::Query *m_dataset;
    Db::TableModel *m_model;
    QString m_lastError;
};

} // namespace Kolvetra
