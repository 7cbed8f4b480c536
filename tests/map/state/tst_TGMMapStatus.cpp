// The map-state file: a map with every setting and overlay kind changed comes back field for
// field after a save and a load (under "." and "," separators); version 1.0 files; codes
// outside an enumeration; a foreign writer; files that are missing, truncated, binary, deeply
// nested or huge fail with what was read kept; a showing map is rebuilt after a load and no
// statement reaches the old page during it.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/directions/TDirections.h"
#include "map/geoxml/TGeoXMLs.h"
#include "map/overlays/TGoMapsOverlays.h"
#include "map/state/TGMMapStatus.h"
#include "map/xml/TGMXml.h"
#include "map/xml/TGMXmlNode.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Texts that the file must carry unchanged: markup, quotes, entities, Turkish letters, and
// letters and signs outside the file's code page.
const QString kNasty = QStringLiteral(
    "<b class=\"x\">a&b's &amp; &pos; ĞÜŞİÖÇ ğüşıöç Москва Ωμέγα 北京 😀 &#1052;</b>");

// A map component on the recording host, with its directions and GeoXML layers.
struct Component
{
    // The members are set up in the order they are declared, so map exists before directions,
    // geoxmls and status are bound to it; each of those refers to this map for as long as the
    // Component lives.
    Component()
        : host(new FakeScriptHost)
        , map(std::make_unique<TGoMaps>(nullptr, host))
        , directions(*map->Directions())
        , geoxmls(*map->GeoXMLs())
        , status(*map)
    {}
    TMapOverlays &o() { return map->Overlays(); }

    // The recording host handed to the map: tests read its statements, pageTexts and navigations,
    // and can set onStatement to watch each statement as it arrives.
    FakeScriptHost *host;
    std::unique_ptr<TGoMaps> map;
    TDirections &directions;
    TGeoXMLs &geoxmls;
    // Saves and loads the settings and collections of the map bound at construction; Save and Load
    // report failure by returning false and filling LastError.
    TGMMapStatus status;
};

// Every stored setting away from its default.
void ChangeSettings(TGoMaps &m)
{
    // Each section is reached through the map's own accessor, so the values written here are the
    // ones Save writes and ExpectSameSettings compares.
    TMapSettings &s = *m.MapSettings();
    s.AutoSize = false;
    s.BaseCountryCode = QStringLiteral("tr");
    s.ContinuousZoom = true;
    s.DefaultMapCursor = mcAllScroll;
    s.DoubleClickZoom = false;
    s.DragMapCursor = mcHelp;
    s.EnableDragging = false;
    s.Height = 480;
    s.HTMLGatewayFile = QStringLiteral("http://localhost/harita.html?a=1&b='2'");
    // Fifteen significant digits: the round trip compares doubles exactly, so the file must keep
    // every digit under either decimal separator.
    s.Latitude = 37.8645551234567;
    s.Longitude = -32.4817661234567;
    s.MapType = mtPhysical;
    s.ScrollWheelZoom = false;
    s.Width = 640;
    s.Zoom = 7;
    s.UseEarthCompatibilyMode = false;
    // Connection, controls, street view and Earth settings are separate sections of the file, and
    // each must come back on its own.
    TMapConnection &c = *m.MapConnection();
    c.Attempts = 9;
    c.TimeOut = 17;
    TMapControls &k = *m.MapControls();
    k.HideControlMouseOut = true;
    k.ShowDragZoomBackButton = true;
    k.ShowDragZoomButton = true;
    k.ShowGoogleBar = true;
    k.ShowLargeMap = true;
    k.ShowLargeMap3D = false;
    k.ShowMapType = false;
    k.ShowNavLabel = true;
    k.ShowOverviewMap = true;
    k.ShowScale = false;
    k.ShowSmallMap = true;
    k.ShowSmallZoom = true;
    k.ShowSmallZoom3D = true;
    k.ShowTraffic = true;
    k.ShowTrafficButton = true;
    k.ShowTrafficKeyButton = true;
    TDragZoomOptions &z = k.DragZoomOptions;
    z.PositionAnchor = caBottomLeft;
    z.PositionX = 11;
    z.PositionY = -12;
    z.RightMouseZoomOutEnabled = true;
    z.StartingButtonCSS = QStringLiteral("color:\"red\"");
    // A colour that is not symmetric, so swapped channels in the six-digit colour text would show
    // up.
    z.ZoomBoxFillColor = 0x123456;
    z.ZoomBoxFillOpacity = 0.35;
    // The "no colour" value must survive as itself rather than turn into a real colour.
    z.ZoomBoxStrokeColor = clNoColor;
    z.ZoomBoxStrokeWeight = 4;
    z.ZoomButtonBackCSS = QStringLiteral("a");
    // Markup and characters outside the file's code page go through an HTML field as well as the
    // plain text fields.
    z.ZoomButtonBackHTML = kNasty;
    z.ZoomButtonCSS = QStringLiteral("b");
    z.ZoomButtonHTML = QStringLiteral("Yakınlaş");
    z.ZoomingButtonCSS = QStringLiteral("c");
    z.ZoomingButtonHTML = QStringLiteral("d");
    TMapMenuOptions &n = k.MapMenuOptions;
    n.MapTypeStyle = mmMenu;
    n.PositionAnchor = caBottomRight;
    n.PositionX = 21;
    n.PositionY = 22;
    n.ShowNormalMap = false;
    n.ShowSatelliteMap = false;
    n.ShowHybridMap = false;
    n.ShowSatellite3DMap = true;
    TMapStreetView &v = *m.MapStreetView();
    v.BigWindowHeight = 601;
    v.BigWindowWidth = 602;
    v.BigWindowText = kNasty;
    v.BigWindowTitle = QStringLiteral("Sokak");
    v.SmallWindowHeight = 301;
    v.SmallWindowWidth = 302;
    v.ShowStreetViewLayer = true;
    TGELayers &l = *m.GELayers();
    l.ShowBorders = true;
    l.ShowBuildings = true;
    l.ShowBuildingsLowResolution = true;
    l.ShowRoads = true;
    l.ShowTerrain = false;
    TGEControls &g = *m.GEControls();
    g.ShowSun = true;
    g.ShowAtmosphere = true;
    // A three-state value set to its false state, unlike the plain booleans around it.
    g.ShowNavigationControl = stFalse;
    g.ShowScaleLegend = true;
    g.ShowStatusBar = true;
    g.ShowOverviewMap = true;
    g.ShowGrid = true;
}

// Exact EXPECT_EQ on doubles means the loaded value must equal the saved one bit for bit, not
// merely come close.
void ExpectSameSettings(TGoMaps &a, TGoMaps &b)
{
    const TMapSettings &s = *a.MapSettings(), &t = *b.MapSettings();
    EXPECT_EQ(s.AutoSize, t.AutoSize);
    EXPECT_EQ(s.BaseCountryCode, t.BaseCountryCode);
    EXPECT_EQ(s.ContinuousZoom, t.ContinuousZoom);
    EXPECT_EQ(s.DefaultMapCursor, t.DefaultMapCursor);
    EXPECT_EQ(s.DoubleClickZoom, t.DoubleClickZoom);
    EXPECT_EQ(s.DragMapCursor, t.DragMapCursor);
    EXPECT_EQ(s.EnableDragging, t.EnableDragging);
    EXPECT_EQ(s.Height, t.Height);
    EXPECT_EQ(s.HTMLGatewayFile, t.HTMLGatewayFile);
    EXPECT_EQ(s.Latitude, t.Latitude);
    EXPECT_EQ(s.Longitude, t.Longitude);
    EXPECT_EQ(s.MapType, t.MapType);
    EXPECT_EQ(s.ScrollWheelZoom, t.ScrollWheelZoom);
    EXPECT_EQ(s.Width, t.Width);
    EXPECT_EQ(s.Zoom, t.Zoom);
    EXPECT_EQ(s.UseEarthCompatibilyMode, t.UseEarthCompatibilyMode);
    const TMapConnection &c = *a.MapConnection(), &d = *b.MapConnection();
    EXPECT_EQ(c.Attempts, d.Attempts);
    EXPECT_EQ(c.TimeOut, d.TimeOut);
    const TMapControls &k = *a.MapControls(), &j = *b.MapControls();
    EXPECT_EQ(k.HideControlMouseOut, j.HideControlMouseOut);
    EXPECT_EQ(k.ShowDragZoomBackButton, j.ShowDragZoomBackButton);
    EXPECT_EQ(k.ShowDragZoomButton, j.ShowDragZoomButton);
    EXPECT_EQ(k.ShowGoogleBar, j.ShowGoogleBar);
    EXPECT_EQ(k.ShowLargeMap, j.ShowLargeMap);
    EXPECT_EQ(k.ShowLargeMap3D, j.ShowLargeMap3D);
    EXPECT_EQ(k.ShowMapType, j.ShowMapType);
    EXPECT_EQ(k.ShowNavLabel, j.ShowNavLabel);
    EXPECT_EQ(k.ShowOverviewMap, j.ShowOverviewMap);
    EXPECT_EQ(k.ShowScale, j.ShowScale);
    EXPECT_EQ(k.ShowSmallMap, j.ShowSmallMap);
    EXPECT_EQ(k.ShowSmallZoom, j.ShowSmallZoom);
    EXPECT_EQ(k.ShowSmallZoom3D, j.ShowSmallZoom3D);
    EXPECT_EQ(k.ShowTraffic, j.ShowTraffic);
    EXPECT_EQ(k.ShowTrafficButton, j.ShowTrafficButton);
    EXPECT_EQ(k.ShowTrafficKeyButton, j.ShowTrafficKeyButton);
    const TDragZoomOptions &z = k.DragZoomOptions, &y = j.DragZoomOptions;
    EXPECT_EQ(z.PositionAnchor, y.PositionAnchor);
    EXPECT_EQ(z.PositionX, y.PositionX);
    EXPECT_EQ(z.PositionY, y.PositionY);
    EXPECT_EQ(z.RightMouseZoomOutEnabled, y.RightMouseZoomOutEnabled);
    EXPECT_EQ(z.StartingButtonCSS, y.StartingButtonCSS);
    EXPECT_EQ(z.ZoomBoxFillColor, y.ZoomBoxFillColor);
    EXPECT_EQ(z.ZoomBoxFillOpacity, y.ZoomBoxFillOpacity);
    EXPECT_EQ(z.ZoomBoxStrokeColor, y.ZoomBoxStrokeColor);
    EXPECT_EQ(z.ZoomBoxStrokeWeight, y.ZoomBoxStrokeWeight);
    EXPECT_EQ(z.ZoomButtonBackCSS, y.ZoomButtonBackCSS);
    EXPECT_EQ(z.ZoomButtonBackHTML, y.ZoomButtonBackHTML);
    EXPECT_EQ(z.ZoomButtonCSS, y.ZoomButtonCSS);
    EXPECT_EQ(z.ZoomButtonHTML, y.ZoomButtonHTML);
    EXPECT_EQ(z.ZoomingButtonCSS, y.ZoomingButtonCSS);
    EXPECT_EQ(z.ZoomingButtonHTML, y.ZoomingButtonHTML);
    const TMapMenuOptions &n = k.MapMenuOptions, &o = j.MapMenuOptions;
    EXPECT_EQ(n.MapTypeStyle, o.MapTypeStyle);
    EXPECT_EQ(n.PositionAnchor, o.PositionAnchor);
    EXPECT_EQ(n.PositionX, o.PositionX);
    EXPECT_EQ(n.PositionY, o.PositionY);
    EXPECT_EQ(n.ShowNormalMap, o.ShowNormalMap);
    EXPECT_EQ(n.ShowSatelliteMap, o.ShowSatelliteMap);
    EXPECT_EQ(n.ShowHybridMap, o.ShowHybridMap);
    EXPECT_EQ(n.ShowSatellite3DMap, o.ShowSatellite3DMap);
    const TMapStreetView &v = *a.MapStreetView(), &w = *b.MapStreetView();
    EXPECT_EQ(v.BigWindowHeight, w.BigWindowHeight);
    EXPECT_EQ(v.BigWindowWidth, w.BigWindowWidth);
    EXPECT_EQ(v.BigWindowText, w.BigWindowText);
    EXPECT_EQ(v.BigWindowTitle, w.BigWindowTitle);
    EXPECT_EQ(v.SmallWindowHeight, w.SmallWindowHeight);
    EXPECT_EQ(v.SmallWindowWidth, w.SmallWindowWidth);
    EXPECT_EQ(v.ShowStreetViewLayer, w.ShowStreetViewLayer);
    const TGELayers &l = *a.GELayers(), &m = *b.GELayers();
    EXPECT_EQ(l.ShowBorders, m.ShowBorders);
    EXPECT_EQ(l.ShowBuildings, m.ShowBuildings);
    EXPECT_EQ(l.ShowBuildingsLowResolution, m.ShowBuildingsLowResolution);
    EXPECT_EQ(l.ShowRoads, m.ShowRoads);
    EXPECT_EQ(l.ShowTerrain, m.ShowTerrain);
    const TGEControls &g = *a.GEControls(), &h = *b.GEControls();
    EXPECT_EQ(g.ShowSun, h.ShowSun);
    EXPECT_EQ(g.ShowAtmosphere, h.ShowAtmosphere);
    EXPECT_EQ(g.ShowNavigationControl, h.ShowNavigationControl);
    EXPECT_EQ(g.ShowScaleLegend, h.ShowScaleLegend);
    EXPECT_EQ(g.ShowStatusBar, h.ShowStatusBar);
    EXPECT_EQ(g.ShowOverviewMap, h.ShowOverviewMap);
    EXPECT_EQ(g.ShowGrid, h.ShowGrid);
}

// Two of each overlay kind, the second of each with values away from the defaults; the
// second label is linked to the second marker.
void AddOverlays(TMapOverlays &o)
{
    // The first item of each kind stays at its defaults, so default values are written and read
    // back as well.
    o.Markers().Add();
    TMarker *m = o.Markers().Add();
    m->SetDraggable(true);
    m->SetInfoWindowText(kNasty);
    m->SetLatitude(-41.0123456789012);
    m->SetLongitude(179.987654321098);
    // Away from the value 1 that a new marker gets, so a lost zIndex would not compare equal.
    m->SetzIndex(7);
    m->MarkerManager().SetActive(true);
    m->MarkerManager().SetMaxZoom(15);
    m->MarkerManager().SetMinZoom(4);
    m->SetShow(true);
    TMarkerIcon &i = m->Icon();
    i.SetCaption(QStringLiteral("Çay \"ocağı\""));
    i.SetColor(0x010203);
    i.SetColorCorner(0x040506);
    i.SetColorLabel(0x070809);
    i.SetColorShadow(0x0A0B0C);
    i.SetColorStar(0x0D0E0F);
    i.SetColorStarStroke(0x101112);
    i.SetColorStroke(0xABCDEF);
    // Anchors of 3 to 6 stay above the floor of 1 that loading applies, so they come back
    // unchanged.
    i.SetCustomAnchorX(3);
    i.SetCustomAnchorY(4);
    i.SetCustomInfoWindowAnchorX(5);
    i.SetCustomInfoWindowAnchorY(6);
    i.SetFlatShape(iftRectangle);
    i.SetHeight(40);
    i.SetIconType(itLabeled);
    i.SetImageURL(QStringLiteral("http://localhost/icon?a=1&b=2"));
    i.SetLabelSize(12);
    i.SetShowStar(true);
    i.SetWidth(30);

    o.Polygons().Add();
    TPolygon *p = o.Polygons().Add();
    p->SetFillOpacity(0.25);
    p->SetShow(true);
    p->SetStrokeOpacity(0.75);
    p->SetStrokeWeight(5);
    // A polygon with no fill colour checks that clNoColor is stored for an overlay as well as for
    // the settings.
    p->SetFillColor(clNoColor);
    p->SetStrokeColor(0x00FF80);
    // Negative and fractional coordinates such as -3.25 and 4.125 test sign and decimal handling
    // of vertex texts.
    p->Vertexs().Add(1.5, 2.5);
    p->Vertexs().Add(-3.25, 4.125);
    p->Vertexs().Add(5, -6);

    o.Polylines().Add();
    TPolyline *l = o.Polylines().Add();
    l->SetShow(true);
    l->SetStrokeOpacity(0.5);
    l->SetStrokeWeight(9);
    l->SetStrokeColor(0x808080);
    l->Vertexs().Add(10, 20);
    l->Vertexs().Add(30, 40);

    o.Circles().Add();
    TCircle *c = o.Circles().Add();
    c->SetCenterLatitude(39.9);
    c->SetCenterLongitude(32.85);
    c->SetFillColor(0x112233);
    c->SetRadius(12.75);
    c->SetShow(true);
    c->SetStrokeOpacity(0.6);
    c->SetStrokeWeight(2);
    // The circle's vertex count is an integer setting, compared as a plain number after loading.
    c->SetVertexs(72);
    c->SetStrokeColor(0x445566);

    o.TextLabels().Add();
    TTextLabel *t = o.TextLabels().Add();
    t->SetShow(true);
    t->SetHeight(33);
    t->SetWidth(44);
    t->SetText(kNasty);
    t->SetAnchorPoint(laCenter);
    t->SetFontSize(1.25);
    t->SetOpacity(0.4);
    t->SetStroke(lbNone);
    t->SetStrokeWeight(3);
    t->SetStrokeColor(0x0000FF);
    t->SetFillColor(0x00FF00);
    // The label is linked to marker 1, the second marker; the file keeps this link as the marker's
    // position, which the load turns back into a pointer.
    o.Markers().Items(1)->LinkTextLabel(t, true);
}

// Two directions and two GeoXML layers, the second of each away from the defaults.
void AddLayers(Component &c)
{
    c.directions.Add();
    TDirection *d = c.directions.Add();
    d->SetShow(true);
    d->SetDraggableDrivingDirections(true);
    d->SetAvoidHighways(true);
    d->SetShowMarkers(false);
    // Routes mix a place name, a coordinate text and the awkward text, all of which must come back
    // in the same order.
    d->SetRoutes({QStringLiteral("Konya"), QStringLiteral("37.5, 32.25"), kNasty});
    TDirectionPolyline style;
    style.SetStrokeColor(0x0A0B0C);
    style.SetStrokeOpacity(0.9);
    style.SetStrokeWeight(7);
    d->SetDirectionPolyline(style);
    c.geoxmls.Add();
    TGeoXML *g = c.geoxmls.Add();
    g->SetShow(true);
    // A URL with a port, quotes and an ampersand, which must not be cut short or changed by
    // escaping.
    g->SetURL(QStringLiteral("http://127.0.0.1:8080/han.kml?a=1&b=\"2\""));
    g->SetXMLType(xtLocal);
}

void ExpectSameLayers(Component &a, Component &b)
{
    // ASSERT stops the comparison when the counts differ, so Items(k) is never read past the end
    // of the shorter list.
    ASSERT_EQ(a.directions.Count(), b.directions.Count());
    for (int k = 0; k < a.directions.Count(); ++k) {
        SCOPED_TRACE(k);
        const TDirection &d = *a.directions.Items(k), &e = *b.directions.Items(k);
        EXPECT_EQ(d.Show(), e.Show());
        EXPECT_EQ(d.DraggableDrivingDirections(), e.DraggableDrivingDirections());
        EXPECT_EQ(d.AvoidHighways(), e.AvoidHighways());
        EXPECT_EQ(d.ShowMarkers(), e.ShowMarkers());
        EXPECT_EQ(d.Routes(), e.Routes());
        EXPECT_EQ(d.DirectionPolyline().StrokeColor(), e.DirectionPolyline().StrokeColor());
        EXPECT_EQ(d.DirectionPolyline().StrokeOpacity(), e.DirectionPolyline().StrokeOpacity());
        EXPECT_EQ(d.DirectionPolyline().StrokeWeight(), e.DirectionPolyline().StrokeWeight());
    }
    ASSERT_EQ(a.geoxmls.Count(), b.geoxmls.Count());
    for (int k = 0; k < a.geoxmls.Count(); ++k) {
        SCOPED_TRACE(k);
        const TGeoXML &g = *a.geoxmls.Items(k), &h = *b.geoxmls.Items(k);
        EXPECT_EQ(g.Show(), h.Show());
        EXPECT_EQ(g.URL(), h.URL());
        EXPECT_EQ(g.XMLType(), h.XMLType());
    }
}

// `loaded`: b was loaded from a file written from a (anchors below 1 come back as 1).
void ExpectSameOverlays(TMapOverlays &a, TMapOverlays &b, bool loaded = true)
{
    // After a load, a saved anchor below 1 is expected as 1 and any other anchor as itself: 0
    // becomes 1 while 3 stays 3.
    const auto anchor = [loaded](int value) { return loaded ? std::max(1, value) : value; };
    ASSERT_EQ(a.Markers().Count(), b.Markers().Count());
    for (int k = 0; k < a.Markers().Count(); ++k) {
        SCOPED_TRACE(k);
        const TMarker &m = *a.Markers().Items(k), &n = *b.Markers().Items(k);
        EXPECT_EQ(m.Draggable(), n.Draggable());
        EXPECT_EQ(m.InfoWindowText(), n.InfoWindowText());
        EXPECT_EQ(m.Latitude(), n.Latitude());
        EXPECT_EQ(m.Longitude(), n.Longitude());
        EXPECT_EQ(m.zIndex(), n.zIndex());
        EXPECT_EQ(m.MarkerManager().Active(), n.MarkerManager().Active());
        EXPECT_EQ(m.MarkerManager().MaxZoom(), n.MarkerManager().MaxZoom());
        EXPECT_EQ(m.MarkerManager().MinZoom(), n.MarkerManager().MinZoom());
        EXPECT_EQ(m.Show(), n.Show());
        const TMarkerIcon &i = m.Icon(), &j = n.Icon();
        EXPECT_EQ(i.Caption(), j.Caption());
        EXPECT_EQ(i.Color(), j.Color());
        EXPECT_EQ(i.ColorCorner(), j.ColorCorner());
        EXPECT_EQ(i.ColorLabel(), j.ColorLabel());
        EXPECT_EQ(i.ColorShadow(), j.ColorShadow());
        EXPECT_EQ(i.ColorStar(), j.ColorStar());
        EXPECT_EQ(i.ColorStarStroke(), j.ColorStarStroke());
        EXPECT_EQ(i.ColorStroke(), j.ColorStroke());
        // The anchors are loaded through their setters, which store values below 1 as 1.
        EXPECT_EQ(anchor(i.CustomAnchorX()), j.CustomAnchorX());
        EXPECT_EQ(anchor(i.CustomAnchorY()), j.CustomAnchorY());
        EXPECT_EQ(anchor(i.CustomInfoWindowAnchorX()), j.CustomInfoWindowAnchorX());
        EXPECT_EQ(anchor(i.CustomInfoWindowAnchorY()), j.CustomInfoWindowAnchorY());
        EXPECT_EQ(i.FlatShape(), j.FlatShape());
        EXPECT_EQ(i.Height(), j.Height());
        EXPECT_EQ(i.IconType(), j.IconType());
        EXPECT_EQ(i.ImageURL(), j.ImageURL());
        EXPECT_EQ(i.LabelSize(), j.LabelSize());
        EXPECT_EQ(i.ShowStar(), j.ShowStar());
        EXPECT_EQ(i.Width(), j.Width());
    }
    // ASSERT_EQ inside this lambda returns only from the lambda, so mismatched vertex counts end
    // that one comparison while the outer loops keep going.
    auto sameVertices = [](const TVertexs &v, const TVertexs &w) {
        ASSERT_EQ(v.Count(), w.Count());
        for (int k = 0; k < v.Count(); ++k) {
            EXPECT_EQ(v.Items(k)->Latitude(), w.Items(k)->Latitude());
            EXPECT_EQ(v.Items(k)->Longitude(), w.Items(k)->Longitude());
        }
    };
    ASSERT_EQ(a.Polygons().Count(), b.Polygons().Count());
    for (int k = 0; k < a.Polygons().Count(); ++k) {
        SCOPED_TRACE(k);
        const TPolygon &p = *a.Polygons().Items(k), &q = *b.Polygons().Items(k);
        EXPECT_EQ(p.FillOpacity(), q.FillOpacity());
        EXPECT_EQ(p.Show(), q.Show());
        EXPECT_EQ(p.StrokeOpacity(), q.StrokeOpacity());
        EXPECT_EQ(p.StrokeWeight(), q.StrokeWeight());
        EXPECT_EQ(p.FillColor(), q.FillColor());
        EXPECT_EQ(p.StrokeColor(), q.StrokeColor());
        sameVertices(p.Vertexs(), q.Vertexs());
    }
    ASSERT_EQ(a.Polylines().Count(), b.Polylines().Count());
    for (int k = 0; k < a.Polylines().Count(); ++k) {
        SCOPED_TRACE(k);
        const TPolyline &p = *a.Polylines().Items(k), &q = *b.Polylines().Items(k);
        EXPECT_EQ(p.Show(), q.Show());
        EXPECT_EQ(p.StrokeOpacity(), q.StrokeOpacity());
        EXPECT_EQ(p.StrokeWeight(), q.StrokeWeight());
        EXPECT_EQ(p.StrokeColor(), q.StrokeColor());
        sameVertices(p.Vertexs(), q.Vertexs());
    }
    ASSERT_EQ(a.Circles().Count(), b.Circles().Count());
    for (int k = 0; k < a.Circles().Count(); ++k) {
        SCOPED_TRACE(k);
        const TCircle &c = *a.Circles().Items(k), &d = *b.Circles().Items(k);
        EXPECT_EQ(c.CenterLatitude(), d.CenterLatitude());
        EXPECT_EQ(c.CenterLongitude(), d.CenterLongitude());
        EXPECT_EQ(c.FillColor(), d.FillColor());
        EXPECT_EQ(c.Radius(), d.Radius());
        EXPECT_EQ(c.Show(), d.Show());
        EXPECT_EQ(c.StrokeOpacity(), d.StrokeOpacity());
        EXPECT_EQ(c.StrokeWeight(), d.StrokeWeight());
        EXPECT_EQ(c.Vertexs(), d.Vertexs());
        EXPECT_EQ(c.StrokeColor(), d.StrokeColor());
    }
    ASSERT_EQ(a.TextLabels().Count(), b.TextLabels().Count());
    for (int k = 0; k < a.TextLabels().Count(); ++k) {
        SCOPED_TRACE(k);
        const TTextLabel &t = *a.TextLabels().Items(k), &u = *b.TextLabels().Items(k);
        EXPECT_EQ(t.Show(), u.Show());
        EXPECT_EQ(t.Height(), u.Height());
        EXPECT_EQ(t.Width(), u.Width());
        EXPECT_EQ(t.Text(), u.Text());
        EXPECT_EQ(t.AnchorPoint(), u.AnchorPoint());
        EXPECT_EQ(t.FontSize(), u.FontSize());
        EXPECT_EQ(t.Latitude(), u.Latitude());
        EXPECT_EQ(t.Longitude(), u.Longitude());
        EXPECT_EQ(t.Opacity(), u.Opacity());
        EXPECT_EQ(t.Stroke(), u.Stroke());
        EXPECT_EQ(t.StrokeWeight(), u.StrokeWeight());
        EXPECT_EQ(t.StrokeColor(), u.StrokeColor());
        EXPECT_EQ(t.FillColor(), u.FillColor());
        // The two components hold different marker objects, so a link is compared by its position
        // in its own collection, with -1 meaning no link.
        const int linkedA = t.LinkedMarker() ? a.Markers().IndexOf(t.LinkedMarker()) : -1;
        const int linkedB = u.LinkedMarker() ? b.Markers().IndexOf(u.LinkedMarker()) : -1;
        EXPECT_EQ(linkedA, linkedB);
    }
}

// The leaf reached by a path of element names below the root ("markers/0/zindex": a
// number takes the item at that position).
TGMXmlNode *Leaf(TGMXml &xml, const QString &path)
{
    // Each step is either a child's position or its name: "markers/1/markericon/width" goes from
    // the root to markers, then to its second child, then to markericon, then to width.
    TGMXmlNode *node = xml.Nodes().Root();
    for (const QString &step : path.split(QLatin1Char('/'))) {
        bool isIndex = false;
        // A step counts as a position only if the whole step parses as an integer, so names such
        // as "zindex" are looked up by name.
        const int index = step.toInt(&isIndex);
        node = isIndex ? node->Children().Items(index) : node->Children().NodeByName(step);
        // A missing name ends the walk with nullptr, which the callers check or use as the node to
        // change.
        if (!node)
            return nullptr;
    }
    return node;
}

// Removes the element at `path` from the document, by writing its text without it.
void RemoveElement(TGMXml &xml, const QString &path)
{
    // The last step of the path, for example "markericon" from "markers/1/markericon".
    const QString name = path.section(QLatin1Char('/'), -1);
    TGMXmlNode *node = Leaf(xml, path);
    ASSERT_NE(node, nullptr) << path.toStdString();
    // Renaming keeps the siblings at their positions, but a reader that looks for the element by
    // its name no longer finds it.
    node->SetName(QStringLiteral("removed_") + name);
}

class MapStatus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Waits time out after 100 ms here, so a test that expects a wait to fail does not stall
        // for the 30 s restored in TearDown.
        TGMWaits::SetMaxWaitMs(100);
        QLocale::setDefault(QLocale::c());
        // MapReady is a static flag shared by every map, so it is cleared before and after each
        // test and cannot carry over from a shown map.
        TGoMaps::MapReady = false;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGMWaits::SetMaxWaitMs(30000);
        QLocale::setDefault(QLocale::c());
    }
    // Every file a test writes goes into this test's temporary folder, which is removed with the
    // fixture.
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

class MapStatusRoundTrip : public MapStatus, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MapStatusRoundTrip, EverySettingAndItemComesBack)
{
    // "C" writes decimals with a point and "tr_TR" with a comma; the save and the load both run
    // under the same locale.
    QLocale::setDefault(QLocale(QLatin1String(GetParam())));
    Component saved;
    ChangeSettings(*saved.map);
    AddOverlays(saved.o());
    AddLayers(saved);
    ASSERT_TRUE(saved.status.Save(file("full.xml"))) << saved.status.LastError().toStdString();

    Component loaded;
    // Items already in the target must be replaced by the file's items, not added to; otherwise
    // the count checks in ExpectSameOverlays fail.
    loaded.o().Markers().Add(); // replaced by the file's items
    loaded.o().TextLabels().Add();
    loaded.geoxmls.Add();
    ASSERT_TRUE(loaded.status.Load(file("full.xml"))) << loaded.status.LastError().toStdString();
    ExpectSameSettings(*saved.map, *loaded.map);
    ExpectSameOverlays(saved.o(), loaded.o());
    ExpectSameLayers(saved, loaded);
    // The link follows the loaded marker, not only its index.
    EXPECT_EQ(loaded.o().TextLabels().Items(1)->LinkedMarker(), loaded.o().Markers().Items(1));
    // A polygon with no fill colour must keep clNoColor, not pick up a colour when loaded.
    EXPECT_EQ(loaded.o().Polygons().Items(1)->FillColor(), clNoColor);
    // Neither map is showing, so the save and the load must send no script statement to the host.
    EXPECT_TRUE(loaded.host->statements.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Separators, MapStatusRoundTrip, ::testing::Values("C", "tr_TR"));

TEST_F(MapStatus, FileLayoutStartsWithFiledataAndKeepsTheSectionOrder)
{
    Component c;
    c.o().Markers().Add();
    TGMXml xml;
    c.status.Write(xml);
    // Lines end with CR LF and each level is indented by two more spaces, so the file's layout can
    // be compared line by line.
    const QStringList lines = xml.Text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{"<map>", "  <filedata>", "    <software>TGoMaps</software>",
                           "    <version>1.1</version>", "  </filedata>", "  <mapsettings>"}));
    QStringList sections;
    // A section is a line indented by exactly two spaces that opens a tag; its name is cut at the
    // first '>' and the '>' added back, so "  <markers>" becomes "<markers>".
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("  <")) && !line.startsWith(QLatin1String("  </"))
            && !line.startsWith(QLatin1String("   ")))
            sections << line.trimmed().section(QLatin1Char('>'), 0, 0) + QLatin1Char('>');
    EXPECT_EQ(sections, (QStringList{"<filedata>", "<mapsettings>", "<mapconnection>",
                                     "<mapcontrols>", "<mapstreetview>", "<gelayers>",
                                     "<gecontrols>", "<markers>", "<polygons>", "<polylines>",
                                     "<circles>", "<directions>", "<textlabels>", "<geoxmls>"}));
    // Colours as six upper-case digits red, green, blue; the default icon type's code is 2.
    EXPECT_EQ(Leaf(xml, "markers/0/markericon/color")->AsString(), QStringLiteral("FF0000"));
    EXPECT_EQ(Leaf(xml, "markers/0/markericon/icontype")->AsString(), QStringLiteral("2"));
    // Items inside a collection are elements named marker, reached here by position.
    EXPECT_EQ(Leaf(xml, "markers/0")->Name(), QStringLiteral("marker"));
}

TEST_F(MapStatus, EmptyMapGivesEmptySectionsAndEmptiesALoadedMap)
{
    Component empty;
    ASSERT_TRUE(empty.status.Save(file("empty.xml")));
    TGMXml xml;
    xml.LoadFromFile(file("empty.xml"));
    for (const char *section :
         {"markers", "polygons", "polylines", "circles", "directions", "textlabels", "geoxmls"})
        EXPECT_EQ(Leaf(xml, QLatin1String(section))->Children().Count(), 0) << section;

    Component full;
    ChangeSettings(*full.map);
    AddOverlays(full.o());
    AddLayers(full);
    // Loading the empty map's file into a full map resets every setting to the defaults of a new
    // map and empties every collection, including the directions and GeoXML layers.
    ASSERT_TRUE(full.status.Load(file("empty.xml")));
    ExpectSameSettings(*empty.map, *full.map);
    ExpectSameOverlays(empty.o(), full.o());
    ExpectSameLayers(empty, full);
}

TEST_F(MapStatus, EveryMapCursorComesBack)
{
    // The default cursor runs forward through the range while the drag cursor runs backward, so
    // every code is tried in both fields and swapped fields would show up.
    for (int cursor = mcDefault; cursor <= mcAllScroll; ++cursor) {
        Component a;
        a.map->MapSettings()->DefaultMapCursor = TMapCursor(cursor);
        a.map->MapSettings()->DragMapCursor = TMapCursor(mcAllScroll - cursor);
        TGMXml xml;
        // Write and Read work on an in-memory document, so no file is involved in this round trip.
        a.status.Write(xml);
        Component b;
        b.status.Read(xml);
        EXPECT_EQ(b.map->MapSettings()->DefaultMapCursor, cursor);
        EXPECT_EQ(b.map->MapSettings()->DragMapCursor, mcAllScroll - cursor);
    }
}

TEST_F(MapStatus, IconTypesUseTheirFileCodes)
{
    const struct
    {
        TIconType type;
        const char *code;
    } rows[]
        = {{itColorful, "0"}, {itCustom, "1"}, {itDefault, "2"}, {itFlat, "3"}, {itLabeled, "4"}};
    for (const auto &row : rows) {
        Component a;
        a.o().Markers().Add()->Icon().SetIconType(row.type);
        TGMXml xml;
        a.status.Write(xml);
        EXPECT_EQ(Leaf(xml, "markers/0/markericon/icontype")->AsString(), QLatin1String(row.code));
        Component b;
        b.status.Read(xml);
        EXPECT_EQ(b.o().Markers().Items(0)->Icon().IconType(), row.type) << row.code;
    }
}

TEST_F(MapStatus, CodesOutsideAnEnumerationLeaveTheSettingUnchanged)
{
    Component source;
    ChangeSettings(*source.map);
    AddOverlays(source.o());
    AddLayers(source);
    // The target's setting before the load (new items keep their defaults), the code just
    // past the enumeration's end, and how to read the setting back.
    const struct
    {
        const char *path;
        // Each row is tried with this code and with -1, one past each end of the range.
        int pastEnd;
        // For settings, the target is preset to a non-default value, so both a reset and an
        // overwrite would show; for items, new items keep their defaults.
        std::function<void(Component &)> preset;
        std::function<int(Component &)> value;
        int before;
    } rows[] = {
        {"mapsettings/defaultmapcursor", 14,
         [](Component &c) { c.map->MapSettings()->DefaultMapCursor = mcWait; },
         [](Component &c) { return int(c.map->MapSettings()->DefaultMapCursor); }, mcWait},
        {"mapsettings/dragmapcursor", 14,
         [](Component &c) { c.map->MapSettings()->DragMapCursor = mcWait; },
         [](Component &c) { return int(c.map->MapSettings()->DragMapCursor); }, mcWait},
        {"mapsettings/maptype", 7, [](Component &c) { c.map->MapSettings()->MapType = mtHybrid; },
         [](Component &c) { return int(c.map->MapSettings()->MapType); }, mtHybrid},
        {"mapcontrols/dragzoomoptions/positionanchor", 4,
         [](Component &c) { c.map->MapControls()->DragZoomOptions.PositionAnchor = caTopLeft; },
         [](Component &c) { return int(c.map->MapControls()->DragZoomOptions.PositionAnchor); },
         caTopLeft},
        {"mapcontrols/mapmenuoptions/positionanchor", 4,
         [](Component &c) { c.map->MapControls()->MapMenuOptions.PositionAnchor = caTopRight; },
         [](Component &c) { return int(c.map->MapControls()->MapMenuOptions.PositionAnchor); },
         caTopRight},
        {"mapcontrols/mapmenuoptions/maptypestyle", 3,
         [](Component &c) { c.map->MapControls()->MapMenuOptions.MapTypeStyle = mmHierarchical; },
         [](Component &c) { return int(c.map->MapControls()->MapMenuOptions.MapTypeStyle); },
         mmHierarchical},
        {"gecontrols/shownavigationcontrol", 3,
         [](Component &c) { c.map->GEControls()->ShowNavigationControl = stTrue; },
         [](Component &c) { return int(c.map->GEControls()->ShowNavigationControl); }, stTrue},
        {"textlabels/1/anchorpoint", 9, [](Component &) {},
         [](Component &c) { return int(c.o().TextLabels().Items(1)->AnchorPoint()); }, laTopLeft},
        {"textlabels/1/stroke", 3, [](Component &) {},
         [](Component &c) { return int(c.o().TextLabels().Items(1)->Stroke()); }, lbOnlySelected},
        {"markers/1/markericon/flatshape", 2, [](Component &) {},
         [](Component &c) { return int(c.o().Markers().Items(1)->Icon().FlatShape()); }, iftCircle},
        {"markers/1/markericon/icontype", 5, [](Component &) {},
         [](Component &c) { return int(c.o().Markers().Items(1)->Icon().IconType()); }, itDefault},
    };
    for (const auto &row : rows) {
        for (int code : {row.pastEnd, -1}) {
            SCOPED_TRACE(std::string(row.path) + " = " + std::to_string(code));
            // The source's value must differ from before, otherwise a kept value could not be told
            // apart from one that was read.
            ASSERT_NE(row.value(source), row.before);
            TGMXml xml;
            source.status.Write(xml);
            TGMXmlNode *leaf = Leaf(xml, QLatin1String(row.path));
            ASSERT_NE(leaf, nullptr);
            // The written code replaces the leaf's text in place, so every other element in the
            // document stays as the source wrote it.
            leaf->SetAsInteger(code);
            Component target;
            row.preset(target);
            ASSERT_NO_THROW(target.status.Read(xml)); // an unknown code is no failure
            EXPECT_EQ(row.value(target), row.before);
            // The fields after it were read.
            EXPECT_EQ(target.map->GEControls()->ShowGrid, true);
            EXPECT_EQ(target.o().TextLabels().Count(), 2);
        }
    }
}

TEST_F(MapStatus, Version10FileLoadsAndKeepsWhatItDoesNotHold)
{
    Component c;
    ChangeSettings(*c.map); // Earth settings and the compatibility mode away from defaults
    TGMXml earth;
    c.status.Write(earth);
    // This marker's zIndex of 5 must not survive: the file's markers replace it.
    c.o().Markers().Add();
    c.o().Markers().Items(0)->SetzIndex(5);
    // A 1.0 file has no GeoXML section, so this layer must still be here after the load.
    c.geoxmls.Add()->SetURL(QStringLiteral("http://127.0.0.1/kept.kml"));
    // The 1.0 fixture has an empty directions section, so this direction is removed.
    c.directions.Add();
    ASSERT_TRUE(c.status.Load(TestPaths::fixture(QStringLiteral("state/map_v10.xml"))))
        << c.status.LastError().toStdString();
    const TMapSettings &s = *c.map->MapSettings();
    EXPECT_EQ(s.DefaultMapCursor, mcHand);
    EXPECT_EQ(s.DragMapCursor, mcMove);
    EXPECT_EQ(s.MapType, mtHybrid);
    EXPECT_EQ(s.Latitude, 38.7205);
    EXPECT_EQ(s.Zoom, 11);
    EXPECT_EQ(c.map->MapConnection()->Attempts, 5);
    EXPECT_EQ(c.map->MapControls()->DragZoomOptions.StartingButtonCSS,
              QStringLiteral("display:\"block\""));
    EXPECT_EQ(c.map->MapControls()->DragZoomOptions.ZoomButtonHTML, QStringLiteral("Yakınlaştır"));
    EXPECT_EQ(c.map->MapControls()->MapMenuOptions.MapTypeStyle, mmHierarchical);
    // Not in a 1.0 file: kept as they were.
    EXPECT_FALSE(s.UseEarthCompatibilyMode);
    EXPECT_TRUE(c.map->GELayers()->ShowRoads);
    EXPECT_FALSE(c.map->GELayers()->ShowTerrain);
    EXPECT_EQ(c.map->GEControls()->ShowNavigationControl, stFalse);
    EXPECT_TRUE(c.map->GEControls()->ShowGrid);
    ASSERT_EQ(c.geoxmls.Count(), 1);
    EXPECT_EQ(c.geoxmls.Items(0)->URL(), QStringLiteral("http://127.0.0.1/kept.kml"));
    EXPECT_EQ(c.directions.Count(), 0); // the file's section is empty

    ASSERT_EQ(c.o().Markers().Count(), 1);
    const TMarker &m = *c.o().Markers().Items(0);
    EXPECT_EQ(m.InfoWindowText(), QStringLiteral("Kayseri 'Çarşı'"));
    EXPECT_EQ(m.zIndex(), 1); // a new marker's own value
    EXPECT_EQ(m.Icon().IconType(), itLabeled);
    EXPECT_EQ(m.Icon().Caption(), QStringLiteral("Çarşı"));
    // A custom anchor of 32 read from the old file, well above the floor of 1 that loading
    // applies.
    EXPECT_EQ(m.Icon().CustomAnchorY(), 32);
    ASSERT_EQ(c.o().Polygons().Count(), 1);
    EXPECT_EQ(c.o().Polygons().Items(0)->Vertexs().Count(), 3);
    // Vertex 2 is the third vertex of the fixture's only polygon.
    EXPECT_EQ(c.o().Polygons().Items(0)->Vertexs().Items(2)->Longitude(), 35.6);
    EXPECT_EQ(c.o().Polylines().Count(), 0);
    ASSERT_EQ(c.o().Circles().Count(), 1);
    EXPECT_EQ(c.o().Circles().Items(0)->Radius(), 2.5);
    ASSERT_EQ(c.o().TextLabels().Count(), 1);
    const TTextLabel &l = *c.o().TextLabels().Items(0);
    EXPECT_EQ(l.Text(), QStringLiteral("<b>Çarşı</b>"));
    EXPECT_EQ(l.AnchorPoint(), laBottomCenter);
    // The label's link points to the marker loaded from the same file, not only to the same
    // position.
    EXPECT_EQ(l.LinkedMarker(), c.o().Markers().Items(0));
    // A linked label stands where its marker is.
    EXPECT_EQ(l.Latitude(), 38.7225);
}

TEST_F(MapStatus, LabelsLinkOnlyToALoadedMarker)
{
    const struct
    {
        int markerlinked;
        int expected;
    } rows[] = {{-1, -1}, {0, 0}, {1, 1}, {2, -1}, {1000, -1}, {-7, -1}};
    Component source;
    AddOverlays(source.o());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.markerlinked);
        TGMXml xml;
        source.status.Write(xml);
        // Only the link's position is changed; the rest of the document stays as written, so both
        // markers are always loaded.
        Leaf(xml, "textlabels/1/markerlinked")->SetAsInteger(row.markerlinked);
        Component target;
        target.status.Read(xml);
        const TMarker *linked = target.o().TextLabels().Items(1)->LinkedMarker();
        // The marker is found by position in the target's own collection, since it is a new object
        // created by the load.
        EXPECT_EQ(linked ? target.o().Markers().IndexOf(linked) : -1, row.expected);
    }
}

TEST_F(MapStatus, ForeignSoftwareFailsAndLeavesTheComponentAsItWas)
{
    Component source;
    ChangeSettings(*source.map);
    AddOverlays(source.o());
    TGMXml xml;
    source.status.Write(xml);
    // Only the software name is changed, so the failure comes from the header check alone and
    // nothing after it is read.
    Leaf(xml, "filedata/software")->SetAsString(QStringLiteral("TOtherMaps"));
    xml.SaveToFile(file("foreign.xml"));

    Component target;
    // A twin built the same way gives the state that the target must still have after the failed
    // load.
    Component untouched;
    target.o().Markers().Add()->SetLatitude(12);
    untouched.o().Markers().Add()->SetLatitude(12);
    EXPECT_FALSE(target.status.Load(file("foreign.xml")));
    // The error text names the software that was found in the file.
    EXPECT_TRUE(target.status.LastError().contains(QLatin1String("TOtherMaps")));
    ExpectSameSettings(*untouched.map, *target.map);
    // Neither component was loaded from a file, so anchors are compared without the floor of 1.
    ExpectSameOverlays(untouched.o(), target.o(), false);
}

// A document that fails part-way: what was read before the failure keeps its new values,
// what comes after keeps the old ones.
TEST_F(MapStatus, FailureKeepsWhatWasReadBeforeIt)
{
    Component source;
    ChangeSettings(*source.map);
    AddOverlays(source.o());
    const struct
    {
        const char *what;
        std::function<void(TGMXml &)> spoil;
        bool settingsRead; // the map's latitude came from the file
        int markersRead;   // markers in the collection afterwards
        bool polygonsRead; // polygons replaced
    } rows[] = {
        {"no filedata", [](TGMXml &x) { x.Nodes().Root()->Children().Clear(); }, false, 3, false},
        {"unreadable version", [](TGMXml &x) { Leaf(x, "filedata/version")->SetAsString("1.1.1"); },
         false, 3, false},
        {"unreadable zoom", [](TGMXml &x) { Leaf(x, "mapsettings/zoom")->SetAsString("on üç"); },
         true, 3, false},
        {"missing mapcontrols", [](TGMXml &x) { RemoveElement(x, "mapcontrols"); }, true, 3, false},
        {"missing markericon of the second marker",
         [](TGMXml &x) { RemoveElement(x, "markers/1/markericon"); }, true, 1, false},
        {"unreadable width of the second icon",
         [](TGMXml &x) { Leaf(x, "markers/1/markericon/width")->SetAsString("x"); }, true, 2,
         false},
        {"missing vertex longitude",
         [](TGMXml &x) { RemoveElement(x, "polygons/1/vertices/2/longitude"); }, true, 2, true},
        {"missing geoxmls", [](TGMXml &x) { RemoveElement(x, "geoxmls"); }, true, 2, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TGMXml xml;
        source.status.Write(xml);
        row.spoil(xml);
        // Writing to the same path each time truncates it, so no row sees another row's content.
        xml.SaveToFile(file("spoilt.xml"));
        Component target;
        // Three markers and one polygon in the target make it visible whether each collection was
        // replaced, and up to which item.
        for (int i = 0; i < 3; ++i)
            target.o().Markers().Add()->SetLatitude(12);
        target.o().Polygons().Add();
        EXPECT_FALSE(target.status.Load(file("spoilt.xml")));
        EXPECT_FALSE(target.status.LastError().isEmpty());
        // The target's latitude is the default and the source's is not, so equality shows the
        // settings were read at least as far as the latitude.
        EXPECT_EQ(target.map->MapSettings()->Latitude == source.map->MapSettings()->Latitude,
                  row.settingsRead);
        EXPECT_EQ(target.o().Markers().Count(), row.markersRead);
        EXPECT_EQ(target.o().Polygons().Count(), row.polygonsRead ? 2 : 1);
    }
}

TEST_F(MapStatus, FloatsReadOnlyUnderTheSeparatorTheyWereWrittenWith)
{
    // Saved under the comma locale and loaded under C, so every decimal in the file uses a
    // separator the reader does not accept.
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    Component source;
    ASSERT_TRUE(source.status.Save(file("comma.xml")));
    QLocale::setDefault(QLocale::c());
    Component target;
    EXPECT_FALSE(target.status.Load(file("comma.xml")));
    // The version is the first decimal in the file, written as "1,1", so it is what the error
    // reports.
    EXPECT_TRUE(target.status.LastError().contains(QLatin1String("1,1")));
}

TEST_F(MapStatus, SaveToAnUnwritablePlaceFails)
{
    Component c;
    // Save does not create the missing folders, so it fails and sets LastError.
    EXPECT_FALSE(c.status.Save(dir.filePath(QStringLiteral("no/such/folder/map.xml"))));
    EXPECT_FALSE(c.status.LastError().isEmpty());
}

// Bad files: never a crash or a hang, always false; a truncated file keeps what it held.
TEST_F(MapStatus, DamagedFilesFailWithoutHarm)
{
    Component source;
    ChangeSettings(*source.map);
    AddOverlays(source.o());
    ASSERT_TRUE(source.status.Save(file("good.xml")));
    QFile good(file("good.xml"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();

    // A fixed seed gives the same random bytes on every run, so a failure can be reproduced.
    QRandomGenerator random(20261215);
    QByteArray binary(256 * 1024, Qt::Uninitialized);
    for (char &b : binary)
        b = char(random.bounded(256));
    QByteArray deep;
    // 200 000 opening tags with no closing tag, so the depth of nesting keeps growing to the end
    // of the file.
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    // The good file up to the end of "<markers>" (9 characters), then 100 000 markers that hold
    // only draggable.
    QByteArray huge = bytes.left(bytes.indexOf("<markers>") + 9);
    for (int i = 0; i < 100000; ++i)
        huge += "<marker><draggable>1</draggable></marker>";

    const struct
    {
        const char *what;
        QByteArray content;
    } rows[] = {
        {"empty", QByteArray()},
        {"cut in the header", bytes.left(20)},
        {"cut in the settings", bytes.left(bytes.indexOf("<zoom>") + 7)},
        {"cut in the markers", bytes.left(bytes.indexOf("<polygons>") - 30)},
        {"cut in the last section", bytes.left(bytes.size() - 40)},
        {"binary", binary},
        {"binary after a good start", bytes.left(400) + binary},
        {"nested 200 000 deep", deep},
        {"100 000 markers without fields", huge},
        {"a tag never closed", QByteArray("<map><filedata><software>TGoMaps</software") + binary},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QFile f(file("bad.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.content);
        f.close();
        Component target;
        // Each row gets a new component, so a failure in one row cannot change what the next row
        // starts from.
        EXPECT_FALSE(target.status.Load(file("bad.xml")));
    }
    // Cut after the markers: settings and markers are those of the file.
    QFile f(file("cut.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 40 bytes past the start of "<polygons>", so everything up to the markers is complete and the
    // file ends inside the polygons.
    f.write(bytes.left(bytes.indexOf("<polygons>") + 40));
    f.close();
    Component cut;
    EXPECT_FALSE(cut.status.Load(file("cut.xml")));
    // The settings come from the file, including the street view text with markup and foreign
    // letters.
    EXPECT_EQ(cut.map->MapSettings()->Latitude, source.map->MapSettings()->Latitude);
    EXPECT_EQ(cut.map->MapControls()->MapMenuOptions.ShowSatellite3DMap, true);
    EXPECT_EQ(cut.map->MapStreetView()->BigWindowText, kNasty);
    // The Earth sections come last in reading, after every collection.
    EXPECT_FALSE(cut.map->GELayers()->ShowRoads);
    // Both of the file's markers are loaded, the second with its quoted caption.
    EXPECT_EQ(cut.o().Markers().Count(), 2);
    EXPECT_EQ(cut.o().Markers().Items(1)->Icon().Caption(), QStringLiteral("Çay \"ocağı\""));

    Component missing;
    // A file that does not exist makes Load return false and fill LastError.
    EXPECT_FALSE(missing.status.Load(file("there-is-no-such-file.xml")));
    EXPECT_FALSE(missing.status.LastError().isEmpty());
}

// A showing map: the load runs no statement in the old page, and the map is built anew
// afterwards whether the file was read or not.
class ShowingMapStatus : public MapStatus, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ShowingMapStatus, LoadRebuildsTheMapAndTouchesNoOldPage)
{
    // true loads the good file, false loads one whose software name is wrong.
    const bool readable = GetParam();
    Component source;
    AddOverlays(source.o());
    ASSERT_TRUE(source.status.Save(file("good.xml")));
    TGMXml foreign;
    source.status.Write(foreign);
    // Changing the software name to "x" makes the header check fail before anything else is read.
    Leaf(foreign, "filedata/software")->SetAsString(QStringLiteral("x"));
    foreign.SaveToFile(file("foreign.xml"));

    Component c;
    c.map->SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
    c.map->MapSettings()->WorkMode = wmOnFly;
    c.map->OnFlySettleMs = 0;
    // With WorkMode on-fly and a settle time of 0, UpdateMap shows the map, after which MapReady
    // must be true.
    c.map->UpdateMap(QString());
    ASSERT_TRUE(TGoMaps::MapReady);
    // This marker gives a count of 1 when the load fails and 2 when the file's two markers replace
    // it.
    c.o().Markers().Add();
    const int pagesBefore = int(c.host->pageTexts.size());
    // Every statement from here on must run in a page loaded after the load began.
    QStringList inOldPage;
    // While the host holds no more pages than before the load, every statement it gets goes to the
    // old page and is recorded as a failure.
    c.host->onStatement = [&](const QString &s) {
        if (c.host->pageTexts.size() == pagesBefore)
            inOldPage << s;
    };
    QList<int> statuses;
    // Every status the map reports during the load is gathered, and status 4 must be among them.
    QObject::connect(c.map.get(), &TGoMaps::OnMapInizializeStatus, c.map.get(),
                     [&](QObject *, int, int status) { statuses << status; });

    // The load returns true for the good file and false for the foreign one, and the map is
    // rebuilt in both cases.
    EXPECT_EQ(c.status.Load(file(readable ? "good.xml" : "foreign.xml")), readable);
    EXPECT_TRUE(inOldPage.isEmpty()) << inOldPage.join(QLatin1Char('\n')).toStdString();
    // At least one new page is loaded during the load, whether the file could be read or not.
    EXPECT_GT(c.host->pageTexts.size(), pagesBefore);
    EXPECT_TRUE(statuses.contains(4));
    EXPECT_TRUE(TGoMaps::MapReady);
    EXPECT_EQ(c.o().Markers().Count(), readable ? 2 : 1);
    if (readable) { // the rebuilt page creates the loaded markers
        // The second marker's name appears in the statements sent to the rebuilt page, so that
        // page creates the loaded markers.
        EXPECT_TRUE(c.host->statements.join(QString()).contains(c.o().Markers().Items(1)->Name()));
    }
}

// Runs the showing-map test once with the readable file and once with the foreign one.
INSTANTIATE_TEST_SUITE_P(ReadableOrNot, ShowingMapStatus, ::testing::Bool());

TEST_F(MapStatus, MapNotShowingIsNotBuiltByALoad)
{
    Component source;
    ASSERT_TRUE(source.status.Save(file("good.xml")));
    Component c;
    // The map was never shown, so the load only changes the component: no page, no navigation, and
    // MapReady stays false.
    EXPECT_TRUE(c.status.Load(file("good.xml")));
    EXPECT_TRUE(c.host->pageTexts.isEmpty());
    EXPECT_TRUE(c.host->navigations.isEmpty());
    EXPECT_FALSE(TGoMaps::MapReady);
}

} // namespace
