// The GeoXML collection: page build, add and delete, the Earth view's local layers and
// the load reports.
#include "map/geoxml/TGeoXMLs.h"

#include "map/overlays/TMapOverlays.h"

void TGeoXMLs::Assign(const TGeoXMLs &source)
{
    // The list is cleared first, then each source layer is copied into a new item at the end.
    // Order is kept, and only Show and URL are taken over.
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Insert(Count())->Assign(*source.Items(i));
}

QStringList TGeoXMLs::CreationStatements()
{
    QStringList out;
    for (int i = 0; i < Count(); ++i) {
        TGeoXML *g = Items(i);
        // A layer without a name gets a fresh one from the owner before its statements are built,
        // since each statement refers to it by name.
        if (g->Name().isEmpty())
            g->SetName(Owner()->NewItemName(Prefix()));
        // Local layers are declared too, so the Earth parse can assign to their variables later.
        out << QStringLiteral("var %1;").arg(g->Name());
        // Local files are shown only in the Earth view.
        if (g->XMLType() == xtRemote)
            out << GeoXMLScript(*g, false, 2);
    }
    return out;
}

void TGeoXMLs::EnterEarthView()
{
    if (!MapReady())
        return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Show() && Items(i)->XMLType() == xtLocal)
            Items(i)->AddToMap();
}

void TGeoXMLs::LeaveEarthView()
{
    if (!MapReady())
        return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Show() && Items(i)->XMLType() == xtLocal)
            Items(i)->RemoveFromMap();
}

bool TGeoXMLs::Route(const QString &name, const QString &action, const QString &p1)
{
    // False leaves the name to other collections. An unknown GeoXML name, or another action, is
    // still consumed.
    if (TMapOverlays::KindOf(name) != okGeoXML)
        return false;
    if (action == QLatin1String("returngeoxmlstatus"))
        if (TGeoXML *g = Find(name))
            g->PageLoaded(p1);
    return true;
}

void TGeoXMLs::AddToPage(TOverlayItem *item, bool)
{
    // The batch flag is ignored: a shown remote layer is added at once.
    const QString script = GeoXMLScript(*static_cast<TGeoXML *>(item), true, 2);
    if (!script.isEmpty())
        Exec(script);
}

void TGeoXMLs::RemoveFromPage(TOverlayItem *item)
{
    // A hidden layer is not on the page, so nothing is removed for it.
    if (item->Show())
        static_cast<TGeoXML *>(item)->RemoveFromMap();
}
