// What the overlay collections and items need from the map component that owns them:
// readiness, running a statement, fresh script names, the Earth map type, the click
// confirmation wait, the answer slots of the synchronous queries and the host events.
#pragma once

#include "map/TGMTypes.h"

#include <QString>

class TOverlayItem;

enum TOverlayEventType {
    oeMarkerClick,
    oeMarkerDblClick,
    oeMarkerRightClick,
    oeMarkerMouseOver,
    oeMarkerMouseOut,
    oeMarkerChange,
    oeMarkerDragStart,
    oeMarkerDragEnd,
    oeMarkerInfoWindowChange,
    oeMarkerStyleChange,
    oePolygonClick,
    oePolygonRightClick,
    oePolygonMouseOver,
    oePolygonMouseOut,
    oePolygonChange,
    oePolygonStyleChange,
    oePolylineClick,
    oePolylineRightClick,
    oePolylineMouseOver,
    oePolylineMouseOut,
    oePolylineChange,
    oePolylineStyleChange,
    oeCircleClick,
    oeCircleRightClick,
    oeCircleMouseOver,
    oeCircleMouseOut,
    oeCircleChange,
    oeCircleStyleChange,
    oeDirectionLoad,
    oeDirectionError,
    oeDirectionMapBlowup,
    oeDirectionAddWayPoint,
    oeDirectionAddStep,
    oeGeoXMLLoad
};

// One host event of an overlay: the item as sender, its position now, and the values
// the event carries (the others stay at their defaults).
struct TOverlayEvent
{
    TOverlayEventType Type = oeMarkerClick;
    TOverlayItem *Sender = nullptr;
    int Index = -1;
    double Latitude = 0;
    double Longitude = 0;
    double Area = 0;
    double North = 0;
    double East = 0;
    double South = 0;
    double West = 0;
    int X = 0;
    int Y = 0;
    bool Show = false;
    // Directions: the page's error text, the waypoint and the step concerned.
    QString Error;
    int WayPointIndex = 0;
    int StepIndex = 0;
};

class TOverlayOwner
{
public:
    virtual ~TOverlayOwner() = default;

    // Run time and the page built and initialised.
    virtual bool MapReady() const = 0;
    // Runs one statement in the page; callbacks it makes are handled before it returns.
    virtual void ExecJScript(const QString &script) = 0;
    // Statements between these two go to the page one after the other without a wait for
    // each; the end waits for them all and for the callbacks they make, and throws the
    // first failure. Owners whose statements run at once need neither.
    virtual void BeginStatementBatch() {}
    virtual void EndStatementBatch() {}
    // A fresh script name for an item: the prefix and a number not used in the page.
    virtual QString NewItemName(const QString &prefix) = 0;
    // The map shows the Earth type (mtSatellite3D).
    virtual bool EarthView() const = 0;
    // Dispatches messages for `ms` milliseconds (the marker click confirmation).
    virtual void WaitWithMessages(int ms) = 0;

    // Answer slots written by the page's "returnstatus", "getarea" and "getbounds".
    virtual void SetReturnStatus(int status) = 0;
    virtual int ReturnStatus() const = 0;
    virtual double ReturnArea() const = 0;
    virtual TBounds ReturnBounds() const = 0;
    // The directions' answer slot ("returndirectionstatus", "upgradingdirection"); owners
    // without directions keep none.
    virtual void SetReturnDirectionStatus(int) {}
    virtual int ReturnDirectionStatus() const { return -1; }

    // The overlay (or "map", or empty) last reported under the mouse.
    virtual void SetHoveredItem(const QString &name) = 0;
    // Raises the host event, when the host has set its handler.
    virtual void RaiseOverlayEvent(const TOverlayEvent &event) = 0;
};
