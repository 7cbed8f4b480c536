// The table-shaped source that a template's master data band prints, known to the template
// by a name. Any source (a database query, an in-memory table, a row list) adapts to it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class ReportDataset
{
public:
    virtual ~ReportDataset() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // The value of field `field` (an index into fieldNames()) in row `row`.
    virtual QVariant value(int row, int field) const = 0;

    // Index of a field by name (exact match first, then case-insensitive), or -1.
    int fieldIndex(const QString &name) const;
};
