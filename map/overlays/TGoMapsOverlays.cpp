// The map component as the owner of the overlay collections.
#include "map/overlays/TGoMapsOverlays.h"

#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"

TGoMapsOverlays::TGoMapsOverlays(TGoMaps *map)
    : fMap(map)
{}

// All statements are collected before the batch opens and then run inside one script batch. If a
// statement throws, the catch closes the batch first and then rethrows, so the component is never
// left inside an open batch and the caller still sees the failure.
void TGoMapsOverlays::CreateOverlays()
{
    const QStringList statements = fOverlays.CreationStatements();
    fMap->BeginScriptBatch();
    try {
        for (const QString &s : statements)
            fMap->ExecJScript(s);
    } catch (...) {
        fMap->EndScriptBatch();
        throw;
    }
    fMap->EndScriptBatch();
}

bool TGoMapsOverlays::Route(const QString &item, const QString &action, const QString &p1,
                            const QString &p2, const QString &p3, const QString &p4)
{
    return fOverlays.Route(item, action, p1, p2, p3, p4);
}

bool TGoMapsOverlays::RouteRightClick(int x, int y)
{
    // The hovered name is the component's static HoveredItem, which SetHoveredItem below writes as
    // the page reports mouseover and mouseout.
    return fOverlays.RouteRightClick(TGoMaps::HoveredItem, x, y);
}

bool TGoMapsOverlays::HideEarthIncompatibleMarkers()
{
    return fOverlays.HideEarthIncompatibleMarkers();
}

bool TGoMapsOverlays::MapReady() const
{
    return TGoMaps::IsMapReady();
}

void TGoMapsOverlays::ExecJScript(const QString &script)
{
    fMap->ExecJScript(script);
}

void TGoMapsOverlays::BeginStatementBatch()
{
    fMap->BeginScriptBatch();
}

void TGoMapsOverlays::EndStatementBatch()
{
    fMap->EndScriptBatch();
}

QString TGoMapsOverlays::NewItemName(const QString &prefix)
{
    // The name generator tests each candidate with this predicate, which checks it against every
    // collection through NameTaken, including the directions and GeoXML collections while they are
    // registered.
    return NewScriptName(prefix, [this](const QString &name) { return fOverlays.NameTaken(name); });
}

bool TGoMapsOverlays::EarthView() const
{
    // Only the mtSatellite3D map type counts as the Earth view; every other type does not.
    return fMap->MapSettings()->MapType == mtSatellite3D;
}

void TGoMapsOverlays::WaitWithMessages(int ms)
{
    TGMWaits::WaitWithMessages(ms);
}

void TGoMapsOverlays::SetReturnStatus(int status)
{
    fMap->ReturnStatus = status;
}

int TGoMapsOverlays::ReturnStatus() const
{
    return fMap->ReturnStatus;
}

double TGoMapsOverlays::ReturnArea() const
{
    return fMap->ReturnArea;
}

TBounds TGoMapsOverlays::ReturnBounds() const
{
    return fMap->ReturnBounds;
}

void TGoMapsOverlays::SetReturnDirectionStatus(int status)
{
    fMap->ReturnDirectionStatus = status;
}

int TGoMapsOverlays::ReturnDirectionStatus() const
{
    return fMap->ReturnDirectionStatus;
}

void TGoMapsOverlays::SetHoveredItem(const QString &name)
{
    TGoMaps::HoveredItem = name;
}

void TGoMapsOverlays::RaiseOverlayEvent(const TOverlayEvent &event)
{
    // With no handler set, the event is dropped.
    if (OnOverlayEvent)
        OnOverlayEvent(event);
}
