// A dataset of the database layer as the report engine's table-shaped source: its fields
// (lookups included) under their names and its rows as the query holds them in memory. It
// reads the query live, so a query opened again with another parameter value is printed
// as it then stands.
#pragma once

#include "platform/report/ReportDataset.h"

namespace Kolvetra {

namespace Db {
class Query;
}

class QueryReportDataset final : public ReportDataset
{
public:
    // The query is not owned and must outlive the adapter; a closed query has no rows.
    explicit QueryReportDataset(const Db::Query &query)
        : fQuery(query)
    {}

    QStringList fieldNames() const override;
    int rowCount() const override;
    // The stored value (a null value where the row has none), or an invalid value outside
    // the rows or fields.
    QVariant value(int row, int field) const override;

private:
    const Db::Query &fQuery;
};

} // namespace Kolvetra
