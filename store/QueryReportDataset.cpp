// The report engine reading a query of the database layer through the adapter.
#include "store/QueryReportDataset.h"

#include "platform/db/Query.h"

namespace Kolvetra {

QStringList QueryReportDataset::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < fQuery.FieldCount(); ++i)
        names << fQuery.Fields(i).FieldName();
    return names;
}

int QueryReportDataset::rowCount() const
{
    // A record being inserted is not printed: only the rows the database holds.
    return fQuery.Active() ? fQuery.RecordCount() : 0;
}

QVariant QueryReportDataset::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fQuery.FieldCount())
        return {};
    // While a record is being inserted the shown rows hold it at the current position.
    if (fQuery.State() == Db::DatasetState::Insert && row >= fQuery.displayRow())
        ++row;
    return fQuery.displayValue(row, field);
}

} // namespace Kolvetra
