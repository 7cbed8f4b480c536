// Helpers shared by every dataset adapter.
#include "platform/ui/DataLink.h"

namespace Kolvetra::Ui {

int DataLink::fieldColumn(const QString &field) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace Kolvetra::Ui

#include "moc_DataLink.cpp"
