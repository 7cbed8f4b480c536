// In-memory table: rows of values converted to their column's type on the way in.
#include "platform/report/MemoryTable.h"

MemoryTable::MemoryTable(QList<Column> columns)
    : fColumns(std::move(columns))
{}

QStringList MemoryTable::fieldNames() const
{
    QStringList names;
    for (const Column &c : fColumns)
        names << c.name;
    return names;
}

int MemoryTable::rowCount() const
{
    return int(fRows.size());
}

// A row or field outside the table gives an invalid QVariant rather than failing.
QVariant MemoryTable::value(int row, int field) const
{
    if (row < 0 || row >= fRows.size() || field < 0 || field >= fColumns.size())
        return {};
    return fRows.at(row).at(field);
}

// Extra values beyond the columns are dropped, and missing ones become null values of their
// column's type.
void MemoryTable::appendRow(const QVariantList &values)
{
    QVariantList row;
    for (int i = 0; i < fColumns.size(); ++i)
        row << convert(i, i < values.size() ? values.at(i) : QVariant());
    fRows.append(row);
}

void MemoryTable::setValue(int row, int field, const QVariant &value)
{
    // Indices outside the table are ignored silently.
    if (row >= 0 && row < fRows.size() && field >= 0 && field < fColumns.size())
        fRows[row][field] = convert(field, value);
}

void MemoryTable::clear()
{
    fRows.clear();
}

// A null or unconvertible value becomes a null of the column's type, so a column keeps one type;
// with size 5, "Ankara" is kept as "Ankar".
QVariant MemoryTable::convert(int field, const QVariant &value) const
{
    const Column &c = fColumns.at(field);
    if (value.isNull())
        return QVariant(QMetaType(c.type));
    QVariant v = value;
    if (!v.convert(QMetaType(c.type)))
        return QVariant(QMetaType(c.type));
    if (c.type == QMetaType::QString && c.size > 0)
        v = v.toString().left(c.size);
    return v;
}
