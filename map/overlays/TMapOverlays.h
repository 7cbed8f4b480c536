// The overlay collections of one map component, with what spans them: the statements
// that create every item in a new page, unique script names, and the routing of page
// callbacks to an item by its script name.
#pragma once

#include "map/overlays/TCircle.h"
#include "map/overlays/TMarkers.h"
#include "map/overlays/TPoly.h"
#include "map/overlays/TTextLabel.h"

#include <QStringList>

enum TOverlayKind { okNone, okMarker, okPolyline, okPolygon, okCircle, okDirection, okGeoXML };

class TMapOverlays
{
public:
    explicit TMapOverlays(TOverlayOwner *owner);

    TMarkers &Markers() { return fMarkers; }
    TPolygons &Polygons() { return fPolygons; }
    TPolylines &Polylines() { return fPolylines; }
    TCircles &Circles() { return fCircles; }
    TTextLabels &TextLabels() { return fTextLabels; }
    // The directions and GeoXML layers are collections of their own folders; they are
    // registered here (not owned; null = none) so that their items take part in the page
    // build, the name checks and the routing of page messages.
    void SetDirections(TOverlayCollection *directions) { fDirections = directions; }
    void SetGeoXMLs(TOverlayCollection *geoxmls) { fGeoXMLs = geoxmls; }
    TOverlayCollection *Directions() const { return fDirections; }
    TOverlayCollection *GeoXMLs() const { return fGeoXMLs; }

    // The kind of item a script name belongs to: the first of "marker", "polyl", "poly",
    // "circle", "direct", "geoxml" that occurs in it.
    static TOverlayKind KindOf(const QString &name);
    // Whether an item of these collections bears the name.
    bool NameTaken(const QString &name) const;

    // Statements of the page build, collection by collection (markers, polygons,
    // polylines, circles, text labels, directions, GeoXML layers); items without a name
    // get one first.
    QStringList CreationStatements();

    // Handles a page callback addressed to an overlay of these collections. Returns false
    // when the name is not of their kinds (the caller handles the rest); a name of their
    // kinds that no item bears is ignored. Numbers are read as the page sends them.
    // Directions and GeoXML layers go to their registered collection (ignored while none
    // is registered).
    bool Route(const QString &name, const QString &action, const QString &p1, const QString &p2,
               const QString &p3, const QString &p4);
    // A right click on the map while `hovered` was under the mouse: raises the item's
    // right-click event and returns true when such an item exists.
    bool RouteRightClick(const QString &hovered, int x, int y);
    // Before the switch to the Earth view: hides the markers it cannot draw.
    bool HideEarthIncompatibleMarkers() { return fMarkers.HideEarthIncompatible(); }

private:
    TOverlayOwner *fOwner;
    TMarkers fMarkers;
    TPolygons fPolygons;
    TPolylines fPolylines;
    TCircles fCircles;
    TTextLabels fTextLabels;
    TOverlayCollection *fDirections = nullptr;
    TOverlayCollection *fGeoXMLs = nullptr;
};
