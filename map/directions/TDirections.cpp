// The direction collection: creation in a new page, add and delete statements and the
// routing of the page's route deliveries.
#include "map/directions/TDirections.h"

#include "map/directions/TDirectionScripts.h"
#include "map/overlays/TMapOverlays.h"

namespace {

// The status number a message carries; anything that is not a number counts as 0.
int StatusNumber(const QString &text)
{
    bool ok = false;
    // The text is trimmed before conversion: " 3 " gives 3, while "" or "x" give 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void TDirections::Assign(const TDirections &source)
{
    // The collection is emptied first. Each source item is then copied into a new item appended at
    // the end, so the order is kept.
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Insert(Count())->Assign(*source.Items(i));
}

QStringList TDirections::CreationStatements()
{
    QStringList out;
    const QString country = fHost ? fHost->BaseCountryCode() : QString();
    for (int i = 0; i < Count(); ++i) {
        TDirection *d = Items(i);
        // An unnamed direction gets a fresh name from the owner, using the collection prefix,
        // before any statement uses the name.
        if (d->Name().isEmpty())
            d->SetName(Owner()->NewItemName(Prefix()));
        const QString n = d->Name();
        // These declarations are written for every direction, shown or not. Because the draggable
        // marker arrays are declared here, DirectionScript below runs with `declare` false.
        out << QStringLiteral("var %1;").arg(n) << QStringLiteral("var dNewMarkers%1 = [];").arg(n)
            << QStringLiteral("var dLatLngs%1 = [];").arg(n)
            << QStringLiteral("var dIcons%1 = [];").arg(n);
        if (d->Show()) {
            // The new page delivers the route again.
            if (DirectionRequests(*d, 2))
                d->ClearWaypoints();
            out << DirectionScript(*d, false, false, 2, country);
        }
    }
    return out;
}

void TDirections::AddToPage(TOverlayItem *item, bool)
{
    // Adding at run time declares the variables and uses add mode 2, so the route is requested
    // only when the direction is shown.
    static_cast<TDirection *>(item)->RunScript(true, false, 2);
}

void TDirections::RemoveFromPage(TOverlayItem *item)
{
    // Only a shown direction has page state to remove: its draggable markers, then the route.
    if (item->Show())
        Exec(
            QStringLiteral("DirectionsRemoveMarkers(dNewMarkers%1);%1.clear();").arg(item->Name()));
}

bool TDirections::Route(const QString &name, const QString &action, const QString &p1,
                        const QString &p2, const QString &p3, const QString &p4)
{
    // Returns false only when the name is not of the direction kind; past this check every path
    // returns true, even when no item bears the name.
    if (TMapOverlays::KindOf(name) != okDirection)
        return false;
    TDirection *d = Find(name);
    if (action == QLatin1String("upgradingdirection")) {
        // Only "1" marks the direction as upgrading; any other value ends the upgrade. The status
        // slot receives p1's number whether or not an item was found.
        if (d)
            d->PageUpgrading(p1 == QLatin1String("1"));
        if (fHost)
            fHost->SetDirectionStatus(StatusNumber(p1));
    } else if (action == QLatin1String("returndirectionstatus")) {
        // Only "1" and "0" reach the direction. Other answers, such as the number written by the
        // status query, update only the slot.
        if (d && (p1 == QLatin1String("1") || p1 == QLatin1String("0")))
            d->PageStatus(p1 == QLatin1String("1"), p2);
        if (fHost)
            fHost->SetDirectionStatus(StatusNumber(p1));
    } else if (!d) {
        // Waypoint and step deliveries for an unknown name are consumed without effect.
        return true;
    } else if (action == QLatin1String("addwaypoint")) {
        d->PageAddWayPoint(p1, p2, p3, p4);
    } else if (action == QLatin1String("addstep")) {
        d->PageAddStep(p1, p2, p3);
    }
    return true;
}
