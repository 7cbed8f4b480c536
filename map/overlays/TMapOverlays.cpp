// Page build statements and callback routing across the overlay collections.
#include "map/overlays/TMapOverlays.h"

#include "map/TGMFunctions.h"

namespace {

// A corner "lat|lng" as the page composes it ("." decimals), split at the first "|".
void ReadCorner(const QString &text, double &latitude, double &longitude)
{
    // With no "|", indexOf gives -1, so left(-1) yields the whole text as latitude and the
    // longitude is read from an empty string. Example: "51.5|-0.12" has its bar at 4, giving
    // latitude from "51.5" and longitude from "-0.12".
    const int bar = text.indexOf(QLatin1Char('|'));
    latitude = HostTextToFloat(LocalizeDecimalSeparator(text.left(bar)));
    longitude = HostTextToFloat(LocalizeDecimalSeparator(bar < 0 ? QString() : text.mid(bar + 1)));
}

double ReadPageNumber(const QString &text)
{
    return HostTextToFloat(LocalizeDecimalSeparator(text));
}

// Only type, sender and index are filled here; events that carry coordinates, area or a click
// position are built in place instead.
void Raise(TOverlayOwner *owner, TOverlayItem *item, TOverlayEventType type)
{
    TOverlayEvent e;
    e.Type = type;
    e.Sender = item;
    e.Index = item->Index();
    owner->RaiseOverlayEvent(e);
}

struct ShapeEvents
{
    TOverlayEventType Click, MouseOver, MouseOut, Change, RightClick;
};

} // namespace

TMapOverlays::TMapOverlays(TOverlayOwner *owner)
    : fOwner(owner)
    , fMarkers(owner)
    , fPolygons(owner)
    , fPolylines(owner)
    , fCircles(owner)
    , fTextLabels(owner)
{}

TOverlayKind TMapOverlays::KindOf(const QString &name)
{
    // The first match wins, so "polyl" must come before "poly". A name such as "polyline3" also
    // contains "poly" and would otherwise be taken for a polygon.
    static const struct
    {
        const char *Word;
        TOverlayKind Kind;
    } order[] = {{"marker", okMarker}, {"polyl", okPolyline},   {"poly", okPolygon},
                 {"circle", okCircle}, {"direct", okDirection}, {"geoxml", okGeoXML}};
    for (const auto &entry : order)
        if (name.contains(QLatin1String(entry.Word)))
            return entry.Kind;
    return okNone;
}

bool TMapOverlays::NameTaken(const QString &name) const
{
    // The test stops at the first collection that has the name; the two optional collections are
    // tested only while they are registered.
    return fMarkers.FindByName(name) || fPolygons.FindByName(name) || fPolylines.FindByName(name)
           || fCircles.FindByName(name) || fTextLabels.FindByName(name)
           || (fDirections && fDirections->FindByName(name))
           || (fGeoXMLs && fGeoXMLs->FindByName(name));
}

QStringList TMapOverlays::CreationStatements()
{
    QStringList out;
    // This order decides the order of the page-build statements.
    out << fMarkers.CreationStatements() << fPolygons.CreationStatements()
        << fPolylines.CreationStatements() << fCircles.CreationStatements()
        << fTextLabels.CreationStatements();
    if (fDirections)
        out << fDirections->CreationStatements();
    if (fGeoXMLs)
        out << fGeoXMLs->CreationStatements();
    return out;
}

bool TMapOverlays::Route(const QString &name, const QString &action, const QString &p1,
                         const QString &p2, const QString &p3, const QString &p4)
{
    const TOverlayKind kind = KindOf(name);
    // These two kinds always return true, even with no collection registered, so the caller never
    // treats them as its own.
    if (kind == okDirection || kind == okGeoXML) {
        if (TOverlayCollection *c = kind == okDirection ? fDirections : fGeoXMLs)
            c->RouteMessage(name, action, p1, p2, p3, p4);
        return true;
    }
    if (kind != okMarker && kind != okPolyline && kind != okPolygon && kind != okCircle)
        return false;
    // Hover tracking runs before the item lookup, so the hovered name changes even for a name no
    // item bears; mouseout resets it to "map", which KindOf maps to no overlay kind.
    if (action == QLatin1String("mouseover"))
        fOwner->SetHoveredItem(name);
    else if (action == QLatin1String("mouseout"))
        fOwner->SetHoveredItem(QStringLiteral("map"));

    if (kind == okMarker) {
        TMarker *m = fMarkers.Find(name);
        if (!m)
            return true;
        if (action == QLatin1String("click"))
            m->PageClick();
        else if (action == QLatin1String("dblclick"))
            m->PageDblClick();
        else if (action == QLatin1String("mouseover"))
            Raise(fOwner, m, oeMarkerMouseOver);
        else if (action == QLatin1String("mouseout"))
            Raise(fOwner, m, oeMarkerMouseOut);
        else if (action == QLatin1String("dragstart"))
            m->PageDragStart(HostTextToFloat(p1), HostTextToFloat(p2));
        else if (action == QLatin1String("dragend"))
            m->PageDragEnd(HostTextToFloat(p1), HostTextToFloat(p2));
        else if (action == QLatin1String("infowindowopen"))
            m->PageInfoWindow(true);
        else if (action == QLatin1String("infowindowclose"))
            m->PageInfoWindow(false);
        else if (action == QLatin1String("addoverlay"))
            m->PageShown(true);
        else if (action == QLatin1String("removeoverlay"))
            m->PageShown(false);
        return true;
    }

    TOverlayItem *item = nullptr;
    // The three shape kinds are mapped onto one set of event types so the action handling below
    // can be shared.
    ShapeEvents events{};
    if (kind == okPolygon) {
        item = fPolygons.Find(name);
        events = {oePolygonClick, oePolygonMouseOver, oePolygonMouseOut, oePolygonChange,
                  oePolygonRightClick};
    } else if (kind == okPolyline) {
        item = fPolylines.Find(name);
        events = {oePolylineClick, oePolylineMouseOver, oePolylineMouseOut, oePolylineChange,
                  oePolylineRightClick};
    } else {
        item = fCircles.Find(name);
        events = {oeCircleClick, oeCircleMouseOver, oeCircleMouseOut, oeCircleChange,
                  oeCircleRightClick};
    }
    if (!item)
        return true;
    if (action == QLatin1String("click")) {
        Raise(fOwner, item, events.Click);
    } else if (action == QLatin1String("mouseover")) {
        Raise(fOwner, item, events.MouseOver);
    } else if (action == QLatin1String("mouseout")) {
        Raise(fOwner, item, events.MouseOut);
    } else if (action == QLatin1String("changed")) {
        TOverlayEvent e;
        e.Type = events.Change;
        e.Sender = item;
        e.Index = item->Index();
        // A polyline reports its corners only; the others send the area first.
        const bool withArea = kind != okPolyline;
        if (withArea)
            e.Area = ReadPageNumber(p1);
        ReadCorner(withArea ? p2 : p1, e.North, e.East);
        ReadCorner(withArea ? p3 : p2, e.South, e.West);
        fOwner->RaiseOverlayEvent(e);
    } else if (action == QLatin1String("addoverlay") || action == QLatin1String("removeoverlay")) {
        const bool shown = action == QLatin1String("addoverlay");
        // The cast follows from the kind: circle names were looked up in fCircles, and polygon and
        // polyline names in the TPoly lists.
        if (kind == okCircle)
            static_cast<TCircle *>(item)->PageShown(shown);
        else
            static_cast<TPoly *>(item)->PageShown(shown);
    }
    return true;
}

bool TMapOverlays::RouteRightClick(const QString &hovered, int x, int y)
{
    TOverlayItem *item = nullptr;
    // This initial type is only a default; an event is raised only when an item is found, and each
    // case that finds one sets the type.
    TOverlayEventType type = oeMarkerRightClick;
    switch (KindOf(hovered)) {
    case okMarker:
        item = fMarkers.Find(hovered);
        type = oeMarkerRightClick;
        break;
    case okPolyline:
        item = fPolylines.Find(hovered);
        type = oePolylineRightClick;
        break;
    case okPolygon:
        item = fPolygons.Find(hovered);
        type = oePolygonRightClick;
        break;
    case okCircle:
        item = fCircles.Find(hovered);
        type = oeCircleRightClick;
        break;
    default:
        break;
    }
    // A hovered "map" or an unknown name returns false, so the caller handles the click as one on
    // the map itself.
    if (!item)
        return false;
    TOverlayEvent e;
    e.Type = type;
    e.Sender = item;
    e.Index = item->Index();
    e.X = x;
    e.Y = y;
    fOwner->RaiseOverlayEvent(e);
    return true;
}
