// A route drawn by the page's directions service through a list of points, with the
// waypoints and steps the page delivers back, the route line style, draggable driving
// routes, zooming, step magnification and reordering by the route optimiser.
#pragma once

#include "map/directions/TDirectionPolyline.h"
#include "map/directions/TDirectionsHost.h"
#include "map/directions/TWayPoint.h"
#include "map/overlays/TOverlayCollection.h"

#include <QStringList>
#include <memory>
#include <vector>

class TDirections;

class TDirection : public TOverlayItem
{
public:
    explicit TDirection(TOverlayCollection *collection);
    ~TDirection() override;

    const QStringList &Routes() const { return fRoutes; }
    TTravelMode TravelMode() const { return fTravelMode; }
    bool AvoidHighways() const { return fAvoidHighways; }
    bool ShowMarkers() const { return fShowMarkers; }
    bool DraggableDrivingDirections() const { return fDraggableDrivingDirections; }
    TDirectionPolyline &DirectionPolyline() { return fDirectionPolyline; }
    const TDirectionPolyline &DirectionPolyline() const { return fDirectionPolyline; }

    void SetShow(bool value);
    void SetRoutes(const QStringList &value);
    void SetTravelMode(TTravelMode value);
    void SetAvoidHighways(bool value);
    void SetShowMarkers(bool value);
    void SetDraggableDrivingDirections(bool value);
    // Copies the style (no statements; use the style's setters to restyle a drawn line).
    void SetDirectionPolyline(const TDirectionPolyline &value);

    int WaypointCount() const { return int(fWaypoints.size()); }
    // Throws std::out_of_range "List index out of bounds (N)" for a bad index.
    const TWayPoint &Waypoints(int index) const;
    // Requests the route again when shown and no delivery is in progress.
    void UpdateRoutes();
    void ZoomDirection();
    // True while the page delivers the route of this shown direction on a ready map.
    bool GetRoutesStatus() const;
    // Magnifies the step numbered `stepID` (0: the last waypoint) when the route is loaded.
    void ShowStepMapBlowup(int stepID);
    // Orders `Routes` by the route optimiser; `refreshMap` requests the new route.
    TTSP TSPSolver(TTSPMode mode, bool roundTrip, bool refreshMap);
    // Copies Show, Routes, AvoidHighways, ShowMarkers, DraggableDrivingDirections and the
    // line style (no statements).
    void Assign(const TDirection &source);

    // Runs the direction script; with a request, the waypoint list is emptied first.
    void RunScript(bool declare, bool reload, int addMode);
    // The direction status as the page reports it now (0 when it does not answer).
    int QueryStatus();
    bool RouteUpgrading() const { return fRouteUpgrading; }
    // Frees every waypoint and its steps; step numbers start again at 1.
    void ClearWaypoints();

    // The page's delivery (see TDirections::Route).
    void PageUpgrading(bool upgrading);
    void PageAddWayPoint(const QString &point, const QString &address, const QString &distance,
                         const QString &duration);
    void PageAddStep(const QString &point, const QString &description, const QString &distance);
    void PageStatus(bool loaded, const QString &error);

    // Restyles the drawn line after a style change.
    void StyleChanged();

    // How long the status query waits for the page's answer, in milliseconds.
    static constexpr int kStatusWaitMs = 5000;

private:
    TDirectionsHost *Host() const;
    void Reload();
    void RaiseEvent(TDirectionEvent event);

    QStringList fRoutes;
    TTravelMode fTravelMode = tmDriving;
    bool fAvoidHighways = false;
    bool fShowMarkers = true;
    bool fDraggableDrivingDirections = false;
    TDirectionPolyline fDirectionPolyline{this};

    bool fRouteUpgrading = false;
    std::vector<std::unique_ptr<TWayPoint>> fWaypoints;
    int fCurrentWaypoint = -1;
    int fUniqueStepID = 0;
};
