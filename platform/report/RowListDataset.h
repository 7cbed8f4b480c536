// A plain list of rows under field names, for tests and small fixed sources.
#pragma once

#include "platform/report/ReportDataset.h"

#include <QList>

class RowListDataset : public ReportDataset
{
public:
    RowListDataset(QStringList fields, QList<QVariantList> rows)
        : fFields(std::move(fields))
        , fRows(std::move(rows))
    {}

    QStringList fieldNames() const override { return fFields; }
    int rowCount() const override { return int(fRows.size()); }
    QVariant value(int row, int field) const override
    {
        if (row < 0 || row >= fRows.size() || field < 0 || field >= fRows.at(row).size())
            return {};
        return fRows.at(row).at(field);
    }

private:
    QStringList fFields;
    QList<QVariantList> fRows;
};
