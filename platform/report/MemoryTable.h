// An in-memory table with named, typed columns that stays open while the application runs
// (the region list and route step reports fill one before each preparation).
#pragma once

#include "platform/report/ReportDataset.h"

#include <QList>
#include <QMetaType>

class MemoryTable : public ReportDataset
{
public:
    struct Column
    {
        QString name;
        QMetaType::Type type = QMetaType::QString;
        int size = 0; // text columns: the most characters kept (0: no limit)
    };

    explicit MemoryTable(QList<Column> columns = {});

    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;

    // Appends a row; values are converted to the column types and texts cut to their size.
    void appendRow(const QVariantList &values);
    void setValue(int row, int field, const QVariant &value);
    void clear();
    const QList<Column> &columns() const { return fColumns; }

private:
    QVariant convert(int field, const QVariant &value) const;

    QList<Column> fColumns;
    QList<QVariantList> fRows;
};
