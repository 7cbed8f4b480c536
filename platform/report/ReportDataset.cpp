// Field lookup shared by every dataset.
#include "platform/report/ReportDataset.h"

int ReportDataset::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    // An exact match wins, even over an earlier field whose name differs only in case.
    const int exact = names.indexOf(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // -1 when no name matches either way.
    return -1;
}
