// The map component's side of the directions and GeoXML layers.
#include "map/directions/TGoMapsDirections.h"

#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/overlays/TGoMapsOverlays.h"

// Both collections take this object as their host. fMap is declared before them, so it is set when
// their initialisers call map->OverlayOwner().
TGoMapsDirections::TGoMapsDirections(TGoMaps *map)
    : fMap(map)
    , fDirections(map->OverlayOwner(), this)
    , fGeoXMLs(map->OverlayOwner(), this)
{
    // Registration makes the overlays include both collections in the page build, the name checks
    // and the message routing.
    fMap->Overlays().SetDirections(&fDirections);
    fMap->Overlays().SetGeoXMLs(&fGeoXMLs);
}

TGoMapsDirections::~TGoMapsDirections()
{
    // A collection is unregistered only if it is still the registered one, so a collection
    // registered later by someone else is left in place.
    if (fMap->Overlays().Directions() == &fDirections)
        fMap->Overlays().SetDirections(nullptr);
    if (fMap->Overlays().GeoXMLs() == &fGeoXMLs)
        fMap->Overlays().SetGeoXMLs(nullptr);
}

QString TGoMapsDirections::BaseCountryCode() const
{
    return fMap->MapSettings()->BaseCountryCode;
}

void TGoMapsDirections::SetDirectionStatus(int status)
{
    fMap->ReturnDirectionStatus = status;
}

int TGoMapsDirections::DirectionStatus() const
{
    return fMap->ReturnDirectionStatus;
}

void TGoMapsDirections::WaitForDirectionStatus(int limitMs)
{
    // The wait ends as soon as the component's slot leaves -1, or when `limitMs` has passed.
    TGMWaits::WaitUntil([this] { return fMap->ReturnDirectionStatus != -1; }, limitMs);
}

void TGoMapsDirections::RaiseDirectionEvent(const TDirectionEvent &event)
{
    TOverlayEvent e;
    // Each direction event type maps to its overlay event type. The other fields are copied
    // unchanged, so those an event does not carry keep their defaults of -1 or empty.
    switch (event.Type) {
    case deDirectionLoad:
        e.Type = oeDirectionLoad;
        break;
    case deDirectionError:
        e.Type = oeDirectionError;
        break;
    case deDirectionAddWayPoint:
        e.Type = oeDirectionAddWayPoint;
        break;
    case deDirectionAddStep:
        e.Type = oeDirectionAddStep;
        break;
    case deDirectionMapBlowup:
        e.Type = oeDirectionMapBlowup;
        break;
    }
    e.Sender = event.Sender;
    e.Index = event.Index;
    e.Error = event.Error;
    e.WayPointIndex = event.WayPointIndex;
    e.StepIndex = event.StepIndex;
    fMap->OverlayOwner()->RaiseOverlayEvent(e);
}

TTSP TGoMapsDirections::RouteOptimiser(const TWayPointsList &waypoints, TTravelMode travelMode,
                                       bool avoidHighways, TTSPMode mode, bool roundTrip)
{
    // The solver receives a local copy, so the caller's `waypoints` stay as given.
    TWayPointsList stops = waypoints;
    return fMap->TSPSolver(stops, travelMode, avoidHighways, mode, roundTrip);
}

void TGoMapsDirections::ExecEarthScript(const QString &script)
{
    fMap->ExecEarthScript(script);
}

void TGoMapsDirections::RaiseGeoXMLLoad(TGeoXML *sender, int index)
{
    TOverlayEvent e;
    // A GeoXML load carries only its type, its sender and its index.
    e.Type = oeGeoXMLLoad;
    e.Sender = sender;
    e.Index = index;
    fMap->OverlayOwner()->RaiseOverlayEvent(e);
}
