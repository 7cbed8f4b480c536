// The optimiser's stop list: two parallel lists of stop texts and type codes.
#include "map/routing/TWayPointsList.h"

#include <stdexcept>
#include <string>

namespace {

// The page script's number form: general format, at most 15 significant digits, "." always.
QString floatToJS(double value)
{
    // Qt's number formatting ignores the locale, so 52.5 gives "52.5" and 1e-20 gives "1e-20".
    return QString::number(value, 'g', 15);
}

} // namespace

void TWayPointsList::Clear()
{
    // Both lists are cleared together so entries at the same index keep matching.
    fPointList.clear();
    fTypeList.clear();
}

void TWayPointsList::AddAddress(const QString &address)
{
    insert(GetCount(), address, QStringLiteral("A"));
}

void TWayPointsList::AddCoordinates(double latitude, double longitude)
{
    // Coordinates are kept as text, not numbers, next to the type code "C".
    insert(GetCount(), CoordinatesText(latitude, longitude), QStringLiteral("C"));
}

void TWayPointsList::InsertAddress(int idx, const QString &address)
{
    insert(idx, address, QStringLiteral("A"));
}

void TWayPointsList::InsertCoordinates(int idx, double latitude, double longitude)
{
    insert(idx, CoordinatesText(latitude, longitude), QStringLiteral("C"));
}

void TWayPointsList::Delete(int idx)
{
    // Valid indices are 0 to Count - 1, checked before either list is touched.
    check(idx, GetCount() - 1);
    fPointList.removeAt(idx);
    fTypeList.removeAt(idx);
}

QString TWayPointsList::GetWayPoint(int idx) const
{
    check(idx, GetCount() - 1);
    return fPointList.at(idx);
}

QString TWayPointsList::GetWayPointType(int idx) const
{
    check(idx, GetCount() - 1);
    return fTypeList.at(idx);
}

QString TWayPointsList::CoordinatesText(double latitude, double longitude)
{
    // For (48.8566, 2.3522) this gives "48.8566, 2.3522".
    return floatToJS(latitude) + QStringLiteral(", ") + floatToJS(longitude);
}

void TWayPointsList::insert(int idx, const QString &point, const QString &type)
{
    // Allows idx equal to Count so appending goes through the same check.
    check(idx, GetCount());
    fPointList.insert(idx, point);
    fTypeList.insert(idx, type);
}

void TWayPointsList::check(int idx, int last) const
{
    // The upper limit is inclusive, and the message quotes the current count.
    if (idx < 0 || idx > last)
        throw std::out_of_range("way point index " + std::to_string(idx) + " out of range (count "
                                + std::to_string(GetCount()) + ")");
}
