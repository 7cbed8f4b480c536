// Collection statements of the markers.
#include "map/overlays/TMarkers.h"

#include "map/overlays/TOverlayScripts.h"

// Builds one statement: a bounds object grown by each marker's point through its page variable,
// then the map centred on it at the zoom level that holds it.
void TMarkers::ZoomMarkers()
{
    if (!MapReady() || Count() == 0)
        return;
    QString script = QStringLiteral("var bounds = new GLatLngBounds();");
    for (int i = 0; i < Count(); ++i)
        script += QStringLiteral(" bounds.extend(%1.getPoint());").arg(Items(i)->Name());
    script += QStringLiteral(
        " map.setCenter(bounds.getCenter()); map.setZoom(map.getBoundsZoomLevel(bounds));");
    Exec(script);
}

// Clear and Insert emit no script, so the copy changes only the list.
void TMarkers::Assign(const TMarkers &source)
{
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Insert(Count())->Assign(*source.Items(i));
}

// Nameless markers get a fresh name first, because the declaration and creation statements use it
// as the page variable; the manager is refreshed once after all.
QStringList TMarkers::CreationStatements()
{
    QStringList out;
    for (int i = 0; i < Count(); ++i) {
        TMarker *m = Items(i);
        if (m->Name().isEmpty())
            m->SetName(Owner()->NewItemName(Prefix()));
        out << QStringLiteral("var %1;").arg(m->Name()) << m->CreationScript(false, 2);
    }
    out << QStringLiteral("mmanager.refresh();");
    return out;
}

void TMarkers::AddToPage(TOverlayItem *item, bool batchOpen)
{
    Exec(static_cast<TMarker *>(item)->CreationScript(true, batchOpen ? 0 : 2));
}

// The text label is unlinked even when the marker is hidden, but a hidden marker sends no removal
// statements; a managed one leaves the marker manager before the map.
void TMarkers::RemoveFromPage(TOverlayItem *item)
{
    auto *m = static_cast<TMarker *>(item);
    m->UnLinkTextLabel();
    if (!m->Show())
        return;
    if (m->MarkerManager().Active())
        Exec(QStringLiteral("mmanager.removeMarker(%1);").arg(m->Name()));
    Exec(QStringLiteral("map.removeOverlay(%1);").arg(m->Name()));
    Exec(QStringLiteral("mmanager.refresh();"));
}

void TMarkers::Rebuild(TOverlayItem *item)
{
    auto *m = static_cast<TMarker *>(item);
    Exec(QStringLiteral("map.removeOverlay(%1);").arg(m->Name()));
    // Only the default and custom icons are recreated in the Earth view, matching what
    // HideEarthIncompatible keeps shown.
    const bool drawable = m->Icon().IconType() == itDefault || m->Icon().IconType() == itCustom;
    if (m->Show() && (!Owner()->EarthView() || drawable))
        Exec(m->CreationScript(true, 2));
    Exec(QStringLiteral("mmanager.refresh();"));
}

void TMarkers::Detach(TOverlayItem *item)
{
    static_cast<TMarker *>(item)->UnLinkTextLabel();
}

bool TMarkers::HideEarthIncompatible()
{
    bool hidden = false;
    for (int i = 0; i < Count(); ++i) {
        TMarker *m = Items(i);
        const TIconType type = m->Icon().IconType();
        if (m->Show() && type != itDefault && type != itCustom) {
            m->SetShow(false);
            hidden = true;
        }
    }
    return hidden;
}
