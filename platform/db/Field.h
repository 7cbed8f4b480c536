// A field of a dataset: its name, kind and width, and typed access to its value in the
// dataset's active record (the edit buffer while editing or inserting).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Kolvetra::Db {

class Query;

enum class FieldKind {
    Integer,  // 32-bit signed
    SmallInt, // 16-bit signed
    LargeInt, // 64-bit signed (external servers)
    Real,     // double
    Boolean,
    Text,     // at most Size characters
    Memo,     // text of any length
    Blob,     // bytes
    DateTime, // external servers
};

class Field
{
public:
    Field(Query *dataset, QString name, FieldKind kind, int size);

    const QString &FieldName() const { return m_name; }
    FieldKind Kind() const { return m_kind; }
    // Width of a Text field in characters (0 for the other kinds).
    int Size() const { return m_size; }
    bool IsLookup() const { return !m_lookupKeyField.isEmpty(); }

    // The stored value (a null QVariant when empty).
    QVariant Value() const;
    // Sets the value of the active record; raises DbError outside edit or insert state and
    // for a text longer than the field's width.
    void SetValue(const QVariant &value);
    void Clear() { SetValue(QVariant()); }
    bool IsNull() const;

    // Empty values read as 0, false or "".
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QString AsString() const;
    QByteArray AsBytes() const;

    // Converts a value to this field's kind (a null stays null); raises DbError when it
    // cannot be represented.
    QVariant normalized(const QVariant &value) const;

private:
    friend class Query;

    Query *m_dataset;
    QString m_name;
    FieldKind m_kind;
    int m_size;
    int m_column = -1; // position in the stored record, -1 for a lookup
    // Lookup: m_lookupKeyField of this dataset equals m_lookupKey of m_lookupDataset,
    // whose m_lookupResult is this field's value.
    QString m_lookupKeyField;
    Query *m_lookupDataset = nullptr;
    QString m_lookupKey;
    QString m_lookupResult;
};

} // namespace Kolvetra::Db
