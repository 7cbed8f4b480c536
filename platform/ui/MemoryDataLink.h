// An in-memory table behind the DataLink interface: the dataset of lists that live only
// while the program runs, and the stand-in dataset of the user-interface tests.
#pragma once

#include "platform/ui/DataLink.h"

#include <QList>
#include <memory>

namespace Kolvetra::Ui {

namespace Internal {
class MemoryTableModel;
}

class MemoryDataLink final : public DataLink
{
    Q_OBJECT
public:
    struct Field
    {
        QString name;
        FieldKind kind = FieldKind::Text;
        int size = 0; // characters a text field holds, 0 = unlimited
    };

    explicit MemoryDataLink(const QList<Field> &fields, QObject *parent = nullptr);
    ~MemoryDataLink() override;

    // Replaces every record (values in field order, converted to the field kinds); the
    // first record becomes current. An edit under way is dropped.
    void setRows(const QList<QVariantList> &rows);
    // Appends a record without touching the current one or the state.
    void appendRow(const QVariantList &values);
    int rowCount() const;
    // The stored values of a record, in field order.
    QVariantList row(int row) const;

    QAbstractItemModel *model() const override;
    QStringList fieldNames() const override;
    int currentRow() const override { return m_current; }
    bool setCurrentRow(int row) override;
    QVariant fieldValue(const QString &field) const override;
    int fieldSize(const QString &field) const override;
    FieldKind fieldKind(const QString &field) const override;
    bool setFieldValue(const QString &field, const QVariant &value) override;
    DataState state() const override { return m_state; }
    bool edit() override;
    bool insert() override;
    bool post() override;
    bool cancel() override;
    bool remove() override;

private:
    // Converts a value to a field's kind; false when it does not fit.
    bool convert(const Field &field, const QVariant &in, QVariant *out) const;
    void setState(DataState state);
    void moveTo(int row);

    QList<Field> m_fields;
    std::unique_ptr<Internal::MemoryTableModel> m_model;
    int m_current = -1;
    DataState m_state = DataState::Browse;
    QVariantList m_saved; // the record as it was before the edit
    int m_beforeInsert = -1;
};

} // namespace Kolvetra::Ui
