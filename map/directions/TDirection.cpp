// Direction settings, the page's route delivery into waypoints and steps, the status
// query with its bounded wait, zooming, step magnification and route optimisation.
#include "map/directions/TDirection.h"

#include "map/TGMFunctions.h"
#include "map/directions/TDirectionScripts.h"
#include "map/directions/TDirections.h"

#include <QLocale>
#include <stdexcept>

namespace {

// "latitude,longitude" as the page writes it ("." decimals); 0 for what is missing.
void ReadPoint(const QString &text, double &latitude, double &longitude)
{
    const int comma = text.indexOf(QLatin1Char(','));
    // The C locale reads "." as the decimal point whatever the host's own locale is.
    const QLocale c = QLocale::c();
    latitude = comma < 0 ? 0 : c.toDouble(text.left(comma).trimmed());
    longitude = comma < 0 ? 0 : c.toDouble(text.mid(comma + 1).trimmed());
}

} // namespace

TDirection::TDirection(TOverlayCollection *collection)
    : TOverlayItem(collection)
{}

TDirection::~TDirection() = default;

TDirectionsHost *TDirection::Host() const
{
    // The host comes through the owning collection, cast to TDirections. Without a collection it
    // is null, and the callers below then skip all host work.
    return fCollection ? static_cast<TDirections *>(fCollection)->Host() : nullptr;
}

void TDirection::SetShow(bool value)
{
    if (value == fShow)
        return;
    fShow = value;
    // Before the map is ready only the flag changes and nothing is sent to the page.
    if (!MapReady())
        return;
    if (value) {
        // Showing runs the route script with its declaration but without reload.
        RunScript(true, false, 2);
        return;
    }
    // Hiding clears the page's route object and, in draggable mode, also removes its dragged
    // markers.
    Exec(fName + QStringLiteral(".clear();"));
    if (fDraggableDrivingDirections)
        Exec(QStringLiteral("DirectionsRemoveMarkers(dNewMarkers%1);").arg(fName));
}

void TDirection::SetRoutes(const QStringList &value)
{
    // The routes are stored even when hidden or not ready. The page is reloaded only when the
    // direction is shown and the map is ready.
    fRoutes = value;
    if (fShow && MapReady())
        Reload();
}

void TDirection::SetTravelMode(TTravelMode value)
{
    if (value == fTravelMode)
        return;
    fTravelMode = value;
    if (fShow && MapReady())
        Reload();
}

void TDirection::SetAvoidHighways(bool value)
{
    if (value == fAvoidHighways)
        return;
    fAvoidHighways = value;
    if (fShow && MapReady())
        Reload();
}

void TDirection::SetShowMarkers(bool value)
{
    if (value == fShowMarkers)
        return;
    fShowMarkers = value;
    // The page hears of the change only outside draggable mode; the flag itself is always stored.
    if (!fDraggableDrivingDirections && fShow && MapReady())
        Exec(QStringLiteral("DirectionsChangeMarker(%1, %2)")
                 .arg(fName, value ? QStringLiteral("1") : QStringLiteral("0")));
}

void TDirection::SetDraggableDrivingDirections(bool value)
{
    if (value == fDraggableDrivingDirections)
        return;
    fDraggableDrivingDirections = value;
    // Any change of draggable mode resets the markers flag to true.
    fShowMarkers = true;
    if (!MapReady())
        return;
    // Leaving draggable mode first removes the dragged markers; a shown route is then cleared and
    // run again with reload.
    if (!value)
        Exec(QStringLiteral("DirectionsRemoveMarkers(dNewMarkers%1);").arg(fName));
    if (fShow) {
        Exec(fName + QStringLiteral(".clear();"));
        RunScript(true, true, 2);
    }
}

void TDirection::SetDirectionPolyline(const TDirectionPolyline &value)
{
    // The polyline is copied and nothing is sent to the page here.
    fDirectionPolyline.Assign(value);
}

void TDirection::StyleChanged()
{
    if (fShow && MapReady())
        Exec(DirectionStyleScript(*this));
}

const TWayPoint &TDirection::Waypoints(int index) const
{
    // Throws std::out_of_range for any index outside 0 to WaypointCount() − 1.
    if (index < 0 || index >= WaypointCount())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return *fWaypoints[size_t(index)];
}

void TDirection::Reload()
{
    if (fDraggableDrivingDirections)
        Exec(QStringLiteral("DirectionsRemoveMarkers(dNewMarkers%1);").arg(fName));
    RunScript(true, true, 2);
}

void TDirection::RunScript(bool declare, bool reload, int addMode)
{
    TDirectionsHost *host = Host();
    // The status is reset to −1 (no answer yet) before a new route is requested, so a later
    // QueryStatus cannot read the previous route's answer.
    if (host)
        host->SetDirectionStatus(-1);
    // When DirectionRequests answers true, the old waypoints are dropped. The page then delivers
    // new ones through PageAddWayPoint and PageAddStep.
    if (DirectionRequests(*this, addMode))
        ClearWaypoints();
    Exec(DirectionScript(*this, declare, reload, addMode,
                         host ? host->BaseCountryCode() : QString()));
}

void TDirection::UpdateRoutes()
{
    // Skipped while the page is delivering a route (see PageUpgrading), so a reload never starts
    // in the middle of a delivery.
    if (fShow && !fRouteUpgrading && MapReady())
        Reload();
}

int TDirection::QueryStatus()
{
    TDirectionsHost *host = Host();
    if (!host || !MapReady())
        return 0;
    // The status is set to −1 before the query, so only an answer to this query can change it.
    host->SetDirectionStatus(-1);
    try {
        Exec(DirectionStatusQuery(fName));
    } catch (const std::runtime_error &) {
        // A page without the direction's object answers nothing: no status.
        return 0;
    }
    // Waits at most kStatusWaitMs, and only when the answer did not already arrive during Exec.
    if (host->DirectionStatus() == -1)
        host->WaitForDirectionStatus(kStatusWaitMs);
    // No answer within the wait (for instance a statement that failed) counts as 0.
    const int status = host->DirectionStatus();
    return status == -1 ? 0 : status;
}

void TDirection::ZoomDirection()
{
    // Only status 1 zooms. 0 (no answer) and any other value do nothing.
    if (QueryStatus() != 1)
        return;
    // Example: with fName "d1" the script declares d1bounds, centres the map on it and zooms so
    // that it fits.
    Exec(QStringLiteral("var %1bounds = %1.getBounds(); map.setCenter(%1bounds.getCenter()); "
                        "map.setZoom(map.getBoundsZoomLevel(%1bounds));")
             .arg(fName));
}

bool TDirection::GetRoutesStatus() const
{
    return fShow && MapReady() && fRouteUpgrading;
}

void TDirection::ShowStepMapBlowup(int stepID)
{
    // Negative step ids are ignored, and the blowup needs status 1.
    if (stepID < 0 || QueryStatus() != 1)
        return;
    bool found = false;
    double latitude = 0;
    double longitude = 0;
    // Step id 0 stands for the last waypoint. Real step ids start at 1, since PageAddStep
    // pre-increments fUniqueStepID from 0.
    if (stepID == 0) {
        if (!fWaypoints.empty()) {
            latitude = fWaypoints.back()->Latitude;
            longitude = fWaypoints.back()->Longitude;
            found = true;
        }
    } else {
        for (const auto &wp : fWaypoints) {
            // The search stops at the first step with that id. An unknown id shows nothing and
            // raises no event.
            for (int i = 0; i < wp->Count() && !found; ++i) {
                if (wp->Steps(i).UniqueStepID == stepID) {
                    latitude = wp->Steps(i).Latitude;
                    longitude = wp->Steps(i).Longitude;
                    found = true;
                }
            }
            if (found)
                break;
        }
    }
    if (!found)
        return;
    Exec(QStringLiteral("map.showMapBlowup(new GLatLng(%1,%2));")
             .arg(FloatToJS(latitude), FloatToJS(longitude)));
    TDirectionEvent e;
    e.Type = deDirectionMapBlowup;
    RaiseEvent(e);
}

TTSP TDirection::TSPSolver(TTSPMode mode, bool roundTrip, bool refreshMap)
{
    TDirectionsHost *host = Host();
    if (!host)
        return {};
    TWayPointsList list;
    // The routes go to the optimiser as addresses, in their current order.
    for (const QString &route : fRoutes)
        list.AddAddress(route);
    const TTSP result = host->RouteOptimiser(list, fTravelMode, fAvoidHighways, mode, roundTrip);
    // On success the routes take the optimiser's order. The map is redrawn only when refreshMap is
    // set, the direction is shown and UpdateRoutes' own conditions hold. The result is returned
    // even on error.
    if (!result.Error) {
        fRoutes = result.WayPoints;
        if (refreshMap && fShow)
            UpdateRoutes();
    }
    return result;
}

void TDirection::Assign(const TDirection &source)
{
    // Copies settings only. Waypoints and the page are left untouched.
    fShow = source.fShow;
    fRoutes = source.fRoutes;
    fAvoidHighways = source.fAvoidHighways;
    fShowMarkers = source.fShowMarkers;
    fDraggableDrivingDirections = source.fDraggableDrivingDirections;
    fDirectionPolyline.Assign(source.fDirectionPolyline);
}

void TDirection::ClearWaypoints()
{
    fWaypoints.clear();
    // With no current waypoint, steps delivered before the next waypoint are dropped, and step ids
    // start again at 1.
    fCurrentWaypoint = -1;
    fUniqueStepID = 0;
}

void TDirection::RaiseEvent(TDirectionEvent event)
{
    // Without a host the event is dropped. Otherwise it is stamped with this direction and its
    // index before it is passed on.
    if (TDirectionsHost *host = Host()) {
        event.Sender = this;
        event.Index = Index();
        host->RaiseDirectionEvent(event);
    }
}

void TDirection::PageUpgrading(bool upgrading)
{
    fRouteUpgrading = upgrading;
    // The start of a delivery clears the old waypoints so the new route replaces them; the end
    // only clears the flag.
    if (upgrading)
        ClearWaypoints();
}

void TDirection::PageAddWayPoint(const QString &point, const QString &address,
                                 const QString &distance, const QString &duration)
{
    auto wp = std::make_unique<TWayPoint>();
    ReadPoint(point, wp->Latitude, wp->Longitude);
    wp->Address = address;
    wp->RouteDistanceHTML = distance;
    wp->RouteDurationHTML = duration;
    fWaypoints.push_back(std::move(wp));
    // The new waypoint becomes current, so the steps that follow attach to it.
    fCurrentWaypoint = WaypointCount() - 1;
    TDirectionEvent e;
    e.Type = deDirectionAddWayPoint;
    e.WayPointIndex = WaypointCount() - 1;
    RaiseEvent(e);
}

void TDirection::PageAddStep(const QString &point, const QString &description,
                             const QString &distance)
{
    // A step before any waypoint has nowhere to go.
    if (fCurrentWaypoint < 0 || fCurrentWaypoint >= WaypointCount())
        return;
    TStep step;
    ReadPoint(point, step.Latitude, step.Longitude);
    step.DescriptionHTML = description;
    step.DistanceHTML = distance;
    // Example: the first step after ClearWaypoints gets id 1 and the next gets 2, counting across
    // all waypoints.
    step.UniqueStepID = ++fUniqueStepID;
    TWayPoint &wp = *fWaypoints[size_t(fCurrentWaypoint)];
    wp.Add(step);
    TDirectionEvent e;
    e.Type = deDirectionAddStep;
    e.WayPointIndex = WaypointCount() - 1;
    // StepIndex is the count after the add, so the first step of a waypoint reports 1.
    e.StepIndex = wp.Count();
    RaiseEvent(e);
}

void TDirection::PageStatus(bool loaded, const QString &error)
{
    TDirectionEvent e;
    e.Type = loaded ? deDirectionLoad : deDirectionError;
    // The error text is set only for a failed load.
    if (!loaded)
        e.Error = error;
    RaiseEvent(e);
}
