// The one way grids, navigator bars and data-bound editors reach a dataset: its rows as a
// table model, its current record, field values by name and the edit cycle. The database
// layer adapts its datasets to this interface; MemoryDataLink serves in-memory tables.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace Kolvetra::Ui {

// The kind of a field, as the editors and grid columns need to know it.
enum class FieldKind { Text, Integer, Float, Boolean, DateTime, Blob };

// What the dataset is doing with its current record.
enum class DataState { Inactive, Browse, Edit, Insert };

class DataLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DataLink() override = default;

    // All records, one row each, one column per field in fieldNames() order. Views read it
    // only; every write goes through setFieldValue() so the dataset's state follows.
    virtual QAbstractItemModel *model() const = 0;
    // Field names in column order.
    virtual QStringList fieldNames() const = 0;
    // Model column of a field (names compared without regard to case), -1 when unknown.
    int fieldColumn(const QString &field) const;

    // Row of the current record in model(), -1 when there is none.
    virtual int currentRow() const = 0;
    // Makes a row current; an edit under way is posted first, as a dataset does on
    // scrolling. Returns false when the row does not exist or the post failed.
    virtual bool setCurrentRow(int row) = 0;

    // Value of a field of the current record (invalid QVariant when there is no record
    // or no such field; a null value is a null QVariant of the field's type).
    virtual QVariant fieldValue(const QString &field) const = 0;
    // Largest number of characters a text field holds; 0 when unlimited or not text.
    virtual int fieldSize(const QString &field) const = 0;
    virtual FieldKind fieldKind(const QString &field) const = 0;
    // Writes a field of the current record, putting the dataset in edit state first when
    // it browses. Returns false (and changes nothing) when there is no current record or
    // no such field, or the value does not fit the field.
    virtual bool setFieldValue(const QString &field, const QVariant &value) = 0;

    virtual DataState state() const = 0;
    // The edit cycle. Each returns false when the dataset cannot do it now.
    virtual bool edit() = 0;   // browse -> edit on the current record
    virtual bool insert() = 0; // appends a new record, makes it current, state insert
    virtual bool post() = 0;   // keeps the edited or inserted record, state browse
    virtual bool cancel() = 0; // restores the edited record or drops the inserted one
    virtual bool remove() = 0; // deletes the current record; a neighbour becomes current

signals:
    // The current record changed: another row, or none (-1).
    void currentChanged(int row);
    // Values changed: a field of the current record (field names it) or, with an empty
    // name, any number of records at once (reload, insert, delete, cancel).
    void dataChanged(const QString &field);
    void stateChanged(Kolvetra::Ui::DataState state);
};

} // namespace Kolvetra::Ui
