// The map options on the recording script host: the statements each setter writes into
// a ready map (exact texts), the clamping, the exclusive controls, the Earth rules of the
// map type, Assign's exceptions and the proxy.
#include "map/TGMOptions.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/geoxml/TGeoXMLs.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QLocale>
#include <QNetworkProxy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A map component that finds the Earth plug-in installed.
class EarthMaps : public TGoMaps
{
public:
    using TGoMaps::TGoMaps;
    // Reports the Earth plug-in as present. The plain TGoMaps in these tests refuses the Earth map
    // type, as the "earth type refused" case shows.
    bool IsGoogleEarthPluginInstalled() const override { return true; }
};

// Gives each test a map on a recording host, with a short wait limit and a ready page.
class MapOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 100 ms limit makes any wait on the fake host time out quickly; TearDown restores
        // 30000.
        TGMWaits::SetMaxWaitMs(100);
        // The fake host is kept as a raw pointer so tests can read what it recorded while the map
        // uses it.
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        // MapReady is a static shared by every TGoMaps. It is set here and cleared in TearDown so
        // later tests do not start with a ready page.
        TGoMaps::MapReady = true;
    }
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGMWaits::SetMaxWaitMs(30000);
        // The application proxy is process-wide, so the proxy tests must not leave theirs in
        // force.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
};

// The exact statement that creates the drag zoom control with default options: 'Zoom' text, 2px
// border and the back button disabled. Several cases derive their expected text by replacing one
// fragment of it.
const QString kDragZoom = QStringLiteral(
    "dzoomopts = {buttonStartingStyle: {display:\"block\",color:\"black\",background:\"white\","
    "width:\"6em\",textAlign:\"center\",fontFamily:\"Verdana\",fontSize:\"11px\","
    "fontWeight:\"bold\",border:\"1px solid gray\",paddingBottom:\"1px\",cursor:\"pointer\"},"
    "buttonHTML: 'Zoom',buttonZoomingHTML: 'Drag a region on the map (click here to reset)',"
    "buttonZoomingStyle: {background:\"yellow\"},backButtonHTML: 'Back',"
    "backButtonStyle: {display:\"none\",marginTop:\"3px\",background:\"#FFFFC8\"},"
    "backButtonEnabled: false};\r\n"
    "dzoomcb = {buttonclick:function(){external.DecodeJScript('dragzoom', 'click', 'zoom', '', "
    "'', '');},dragstart:function(){external.DecodeJScript('dragzoom', 'dragstart', '', '', '', "
    "'');},dragging:function(x1,y1,x2,y2){external.DecodeJScript('dragzoom', 'dragging', x1, "
    "y1, x2, y2);},dragend:function(){external.DecodeJScript('dragzoom', 'dragend', '', '', '', "
    "'');},backbuttonclick:function(){external.DecodeJScript('dragzoom', 'click', 'zoomback', "
    "'', '', '');}};\r\n"
    "dzoomboxopts = {opacity: 0.2, fillColor: \"#000000\", border: \"2px solid #0000FF\"};\r\n"
    "dzoom = new DragZoomControl(dzoomboxopts, dzoomopts, dzoomcb);");

// Wraps one statement in the getEarthInstance callback, the form in which every Earth-view
// statement is expected.
QString Earth(const QString &s)
{
    return QStringLiteral("map.getEarthInstance(function(ge) { ") + s + QStringLiteral("});");
}

// Each case gets a fresh map and host, so values stored by one case cannot change what another
// writes. The expected list is compared in full and in order.
TEST_F(MapOptions, SettersWriteTheirStatementsIntoAReadyMap)
{
    struct Case
    {
        const char *name;
        std::function<void(TGoMaps &)> change;
        QStringList expected;
    };
    // An empty expected list means the setter only stored the value, or refused it, without
    // writing to the page.
    const Case cases[] = {
        {"zoom", [](TGoMaps &m) { m.MapSettings()->SetZoom(5); }, {"map.setZoom(5);"}},
        {"zoom out of range is 13, unchanged",
         [](TGoMaps &m) { m.MapSettings()->SetZoom(20); },
         {}},
        {"latitude pans with both coordinates",
         [](TGoMaps &m) {
             // Longitude is assigned directly and writes nothing, so the panTo from SetLatitude
             // carries both coordinates. Note the space before the comma in the expected text.
             m.MapSettings()->Longitude = 30.25;
             m.MapSettings()->SetLatitude(40.5);
         },
         {"map.panTo(new GLatLng(40.5 ,30.25));"}},
        {"longitude out of range is 0",
         [](TGoMaps &m) {
             // 181 is out of range and becomes 0, not 180. The earlier 10 is replaced, and with
             // the default latitude the pan goes to (0 ,0).
             m.MapSettings()->Longitude = 10;
             m.MapSettings()->SetLongitude(181);
         },
         {"map.panTo(new GLatLng(0 ,0));"}},
        {"width without auto size",
         [](TGoMaps &m) {
             // Auto size is on by default, as the "only stores" case below shows. It is switched
             // off directly so the width is written to the page.
             m.MapSettings()->AutoSize = false;
             m.MapSettings()->SetWidth(640);
         },
         {"document.getElementById(\"map\").style.width = 640"}},
        {"height without auto size",
         [](TGoMaps &m) {
             m.MapSettings()->AutoSize = false;
             m.MapSettings()->SetHeight(100);
         },
         {"document.getElementById(\"map\").style.height = 100"}},
        {"width with auto size only stores",
         [](TGoMaps &m) { m.MapSettings()->SetWidth(640); },
         {}},
        {"double click zoom",
         [](TGoMaps &m) { m.MapSettings()->SetDoubleClickZoom(false); },
         {"map.disableDoubleClickZoom();"}},
        {"scroll wheel zoom",
         [](TGoMaps &m) { m.MapSettings()->SetScrollWheelZoom(false); },
         {"map.disableScrollWheelZoom();"}},
        {"dragging",
         [](TGoMaps &m) { m.MapSettings()->SetEnableDragging(false); },
         {"map.disableDragging();"}},
        {"continuous zoom",
         [](TGoMaps &m) { m.MapSettings()->SetContinuousZoom(true); },
         {"map.enableContinuousZoom();"}},
        {"default cursor",
         [](TGoMaps &m) { m.MapSettings()->SetDefaultMapCursor(mcCrossHair); },
         {"map.getDragObject().setDraggableCursor('crosshair');"}},
        {"drag cursor",
         [](TGoMaps &m) { m.MapSettings()->SetDragMapCursor(mcNotAllowed); },
         {"map.getDragObject().setDraggingCursor('not-allowed');"}},
        {"aerial perspective",
         [](TGoMaps &m) { m.MapSettings()->SetAerialPerspectiveImagery(true); },
         {"map.setUIToDefault(); map.enableRotation();"}},
        {"map type",
         [](TGoMaps &m) { m.MapSettings()->SetMapType(mtHybrid); },
         {"ge = null;", "map.setMapType(G_HYBRID_MAP);"}},
        {"earth type refused without the plug-in",
         [](TGoMaps &m) { m.MapSettings()->SetMapType(mtSatellite3D); },
         {}},
        {"scale",
         [](TGoMaps &m) { m.MapControls()->SetShowScale(false); },
         {"map.removeControl(scaleControl);"}},
        {"small map hides the large 3-D control",
         [](TGoMaps &m) { m.MapControls()->SetShowSmallMap(true); },
         {"map.addControl(smallMapControl);", "map.removeControl(largeMapControl3D);"}},
        {"small zoom hides the large 3-D control",
         [](TGoMaps &m) { m.MapControls()->SetShowSmallZoom(true); },
         {"map.addControl(smallZoomControl);", "map.removeControl(largeMapControl3D);"}},
        {"large map hides small zoom 3-D and large 3-D",
         [](TGoMaps &m) {
             // The small 3-D zoom control is marked shown so the large map has it to remove. The
             // large 3-D control is already shown by default, which is why it is removed too.
             m.MapControls()->ShowSmallZoom3D = true;
             m.MapControls()->SetShowLargeMap(true);
         },
         {"map.addControl(largeMapControl);", "map.removeControl(smallZoomControl3D);",
          "map.removeControl(largeMapControl3D);"}},
        {"overview refused in Earth compatibility mode",
         [](TGoMaps &m) { m.MapControls()->SetShowOverviewMap(true); },
         {}},
        {"overview",
         [](TGoMaps &m) {
             // The compatibility mode is on by default and refuses the overview control, so it is
             // switched off first.
             m.MapSettings()->UseEarthCompatibilyMode = false;
             m.MapControls()->SetShowOverviewMap(true);
         },
         {"map.addControl(overviewMapControl);"}},
        {"hide controls on mouse out",
         [](TGoMaps &m) { m.MapControls()->SetHideControlMouseOut(true); },
         {"map.hideControls();\r\nhcmouseover = GEvent.addListener(map, \"mouseover\", "
          "function(){map.showControls();});\r\nhcmouseout = GEvent.addListener(map, "
          "\"mouseout\", function(){map.hideControls();});"}},
        {"show controls always",
         [](TGoMaps &m) {
             // The flag is set directly so the setter sees a change to false and removes the two
             // listeners that turning it on had stored in hcmouseover and hcmouseout.
             m.MapControls()->HideControlMouseOut = true;
             m.MapControls()->SetHideControlMouseOut(false);
         },
         {"GEvent.removeListener(hcmouseover);\r\nGEvent.removeListener(hcmouseout);\r\n"
          "map.showControls();"}},
        {"traffic button without key",
         [](TGoMaps &m) { m.MapControls()->SetShowTrafficButton(true); },
         {"map.removeControl(trafficButtonControl);", "map.addControl(trafficButtonControl2);"}},
        {"traffic button with key turns traffic off",
         [](TGoMaps &m) {
             // With the key button and traffic already on, turning on the button swaps the keyless
             // control for the keyed one and removes the traffic overlay.
             m.MapControls()->ShowTrafficKeyButton = true;
             m.MapControls()->ShowTraffic = true;
             m.MapControls()->SetShowTrafficButton(true);
         },
         {"map.removeControl(trafficButtonControl2);", "map.addControl(trafficButtonControl);",
          "map.removeOverlay(trafficControl);"}},
        {"key button while the traffic button is off only stores",
         [](TGoMaps &m) { m.MapControls()->SetShowTrafficKeyButton(true); },
         {}},
        {"traffic turns both buttons off",
         [](TGoMaps &m) {
             // Turning traffic on with both buttons shown adds the overlay and then turns both
             // buttons off. The expected list records every remove and add in the order they are
             // written, including a control removed twice.
             m.MapControls()->ShowTrafficButton = true;
             m.MapControls()->ShowTrafficKeyButton = true;
             m.MapControls()->SetShowTraffic(true);
         },
         {"map.addOverlay(trafficControl);", "map.removeControl(trafficButtonControl);",
          "map.addControl(trafficButtonControl2);", "map.removeControl(trafficButtonControl);",
          "map.removeControl(trafficButtonControl2);"}},
        {"search bar",
         [](TGoMaps &m) { m.MapControls()->SetShowGoogleBar(true); },
         {"map.enableGoogleBar();"}},
        {"nav label",
         [](TGoMaps &m) { m.MapControls()->SetShowNavLabel(true); },
         {"map.addControl(navLabelControl);"}},
        {"drag zoom button",
         [](TGoMaps &m) { m.MapControls()->SetShowDragZoomButton(true); },
         {kDragZoom,
          "map.addControl(dzoom, new GControlPosition(G_ANCHOR_TOP_RIGHT, new GSize(7,30)));"}},
        {"drag zoom button off",
         [](TGoMaps &m) {
             // Marked shown first, so turning it off has a control to remove.
             m.MapControls()->ShowDragZoomButton = true;
             m.MapControls()->SetShowDragZoomButton(false);
         },
         {"map.removeControl(dzoom);"}},
        {"drag zoom back button re-creates the control",
         [](TGoMaps &m) { m.MapControls()->SetShowDragZoomBackButton(true); },
         {"map.removeControl(dzoom);",
          QString(kDragZoom).replace(QStringLiteral("backButtonEnabled: false"),
                                     QStringLiteral("backButtonEnabled: true"))}},
        {"drag zoom stroke negative is 0 and re-creates",
         [](TGoMaps &m) { m.MapControls()->DragZoomOptions.SetZoomBoxStrokeWeight(-3); },
         {"map.removeControl(dzoom);",
          QString(kDragZoom).replace(QStringLiteral("border: \"2px"),
                                     QStringLiteral("border: \"0px"))}},
        {"drag zoom button text without tags",
         [](TGoMaps &m) { m.MapControls()->DragZoomOptions.SetZoomButtonHTML("<b>Yakın</b>"); },
         {"map.removeControl(dzoom);",
          QString(kDragZoom).replace(QStringLiteral("buttonHTML: 'Zoom'"),
                                     QStringLiteral("buttonHTML: 'Yakın'"))}},
        {"menu shows a map type",
         [](TGoMaps &m) { m.MapControls()->MapMenuOptions.SetShowSatellite3DMap(true); },
         {"map.addMapType(G_SATELLITE_3D_MAP);"}},
        {"menu hides a map type",
         [](TGoMaps &m) { m.MapControls()->MapMenuOptions.SetShowPhysicalMap(false); },
         {"map.removeMapType(G_PHYSICAL_MAP);"}},
        {"hierarchical map type control",
         [](TGoMaps &m) { m.MapControls()->MapMenuOptions.SetMapTypeStyle(mmHierarchical); },
         {"map.removeControl(mapTypeControl); map.removeControl(menuMapTypeControl); "
          "map.addControl(hierarchicalMapTypeControl);"}},
        {"menu map type control",
         [](TGoMaps &m) { m.MapControls()->MapMenuOptions.SetMapTypeStyle(mmMenu); },
         {"map.removeControl(hierarchicalMapTypeControl); map.removeControl(mapTypeControl); "
          "map.addControl(menuMapTypeControl);"}},
        {"map type control at its default place",
         [](TGoMaps &m) { m.MapControls()->MapMenuOptions.SetPositionX(-5); },
         {"map.removeControl(mapTypeControl);", "map.removeControl(hierarchicalMapTypeControl);",
          "map.removeControl(menuMapTypeControl);", "map.addControl(mapTypeControl);"}},
        {"map type control anchored",
         [](TGoMaps &m) {
             // The style is set directly so the re-added control is the menu one. The anchor gives
             // an explicit GControlPosition, with a GSize(0,0) offset.
             m.MapControls()->MapMenuOptions.MapTypeStyle = mmMenu;
             m.MapControls()->MapMenuOptions.SetPositionAnchor(caBottomRight);
         },
         {"map.removeControl(mapTypeControl);", "map.removeControl(hierarchicalMapTypeControl);",
          "map.removeControl(menuMapTypeControl);",
          "map.addControl(menuMapTypeControl, new GControlPosition(G_ANCHOR_BOTTOM_RIGHT, new "
          "GSize(0,0)));"}},
        {"map type control hidden is not re-added",
         [](TGoMaps &m) {
             // With the map type control hidden, a position change still removes all three style
             // variants but adds none back.
             m.MapControls()->ShowMapType = false;
             m.MapControls()->MapMenuOptions.SetPositionY(4);
         },
         {"map.removeControl(mapTypeControl);", "map.removeControl(hierarchicalMapTypeControl);",
          "map.removeControl(menuMapTypeControl);"}},
        {"street view layer",
         [](TGoMaps &m) { m.MapStreetView()->SetShowStreetViewLayer(true); },
         {"map.addOverlay(streetviewlayer);"}},
        {"street view layer off",
         [](TGoMaps &m) {
             // Marked shown first so the setter writes the removal.
             m.MapStreetView()->ShowStreetViewLayer = true;
             m.MapStreetView()->SetShowStreetViewLayer(false);
         },
         {"map.removeOverlay(streetviewlayer);"}},
        {"street view sizes only store",
         [](TGoMaps &m) { m.MapStreetView()->SetBigWindowWidth(640); },
         {}},
        {"no margin",
         [](TGoMaps &m) {
             // Only turning NoMargin on writes a statement, a stylesheet rule. The next case shows
             // that turning it off writes nothing.
             m.CustomBrowser()->NoMargin = false;
             m.CustomBrowser()->SetNoMargin(true);
         },
         {"if (document.createStyleSheet) {with (document.createStyleSheet()) "
          "{addRule(\"*\",\"margin: 0px;\");}};"}},
        {"margin back writes nothing",
         [](TGoMaps &m) { m.CustomBrowser()->SetNoMargin(false); },
         {}},
        {"earth layer outside the Earth view only stores",
         [](TGoMaps &m) { m.GELayers()->SetShowRoads(true); },
         {}},
        {"earth layer in the Earth view",
         [](TGoMaps &m) {
             // Earth layer and control setters write only while the map type is the Earth type. It
             // is assigned directly so no map-type statements appear before the layer one.
             m.MapSettings()->MapType = mtSatellite3D;
             m.GELayers()->SetShowRoads(true);
         },
         {Earth("ge.getLayerRoot().enableLayerById(ge.LAYER_ROADS, true);")}},
        {"earth grid outside the Earth view only stores",
         [](TGoMaps &m) { m.GEControls()->SetShowGrid(true); },
         {}},
        {"earth navigation control",
         [](TGoMaps &m) {
             // stFalse is written as VISIBILITY_HIDE, and stTrue appears as VISIBILITY_SHOW in the
             // Earth switch test below.
             m.MapSettings()->MapType = mtSatellite3D;
             m.GEControls()->SetShowNavigationControl(stFalse);
         },
         {Earth("ge.getNavigationControl().setVisibility(ge.VISIBILITY_HIDE);")}},
        {"earth status bar",
         [](TGoMaps &m) {
             m.MapSettings()->MapType = mtSatellite3D;
             m.GEControls()->SetShowStatusBar(true);
         },
         {Earth("ge.getOptions().setStatusBarVisibility(true);")}},
        {"wikipedia layer",
         [](TGoMaps &m) { m.Layers()->SetWikipedia(true); },
         {"map.addOverlay(layerwikipedia);"}},
        {"webcams layer off",
         [](TGoMaps &m) {
             // Marked shown first so turning it off writes the removal.
             m.Layers()->Webcams = true;
             m.Layers()->SetWebcams(false);
         },
         {"map.removeOverlay(layerwebcams);"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *fake = new FakeScriptHost;
        TGoMaps m(nullptr, fake);
        // Set after this case's map is built, so every setter sees a ready page whatever state
        // construction left.
        TGoMaps::MapReady = true;
        c.change(m);
        EXPECT_EQ(fake->statements, c.expected);
        // None of them waits for the page.
        EXPECT_EQ(fake->posted, c.expected);
    }
}

TEST_F(MapOptions, AFailedSettingIsReportedByTheNextWait)
{
    // Only this exact statement fails, so the scroll wheel statement after it succeeds. The held
    // error is still the one reported later, so a later successful statement does not clear it.
    host->onStatement = [](const QString &s) {
        if (s == QLatin1String("map.setZoom(6);"))
            throw TScriptError("map page statement failed: TypeError: no map");
    };
    // The setter itself returns: its statement was only sent.
    EXPECT_NO_THROW(maps->MapSettings()->SetZoom(6));
    // The new zoom is stored even though its statement failed on the page.
    EXPECT_EQ(maps->MapSettings()->Zoom, 6);
    EXPECT_NO_THROW(maps->MapSettings()->SetScrollWheelZoom(false));
    // The next statement that waits reports it, once.
    try {
        maps->ExecJScript(QStringLiteral("map.getZoom();"));
        ADD_FAILURE() << "the failed setting was not reported";
    } catch (const TScriptError &e) {
        EXPECT_STREQ(e.what(), "map page statement failed: TypeError: no map");
    }
    // After being thrown once, the held error is cleared and the same call goes through.
    EXPECT_NO_THROW(maps->ExecJScript(QStringLiteral("map.getZoom();")));
}

TEST_F(MapOptions, AFailedSettingStopsTheNextRebuildOrResetBeforeItStarts)
{
    // Without this, the failure would surface in the middle of the new page's build (or
    // in the next page after a reset).
    const struct
    {
        const char *name;
        std::function<void(TGoMaps &)> replacePage;
    } cases[] = {
        {"rebuild", [](TGoMaps &m) { m.UpdateMap(QString()); }},
        {"reset", [](TGoMaps &m) { m.ResetMap(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *fake = new FakeScriptHost;
        TGoMaps m(nullptr, fake);
        // A service URL, no settle delay and the on-fly work mode let a rebuild or reset run at
        // once against the fake host.
        m.SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
        m.OnFlySettleMs = 0;
        m.MapSettings()->WorkMode = wmOnFly;
        TGoMaps::MapReady = true;
        // Every panTo fails, so the SetLatitude below leaves an error held.
        fake->onStatement = [](const QString &s) {
            if (s.startsWith(QLatin1String("map.panTo(")))
                throw TScriptError("map page statement failed: ReferenceError: map is not defined");
        };
        m.MapSettings()->SetLatitude(40);
        EXPECT_THROW(c.replacePage(m), TScriptError);
        // The held error is thrown before anything happens: the map stays ready, and there is
        // neither a navigation nor a new page text.
        EXPECT_TRUE(TGoMaps::MapReady);
        EXPECT_TRUE(fake->navigations.isEmpty());
        EXPECT_TRUE(fake->pageTexts.isEmpty());
        // Reported once: the next try goes ahead.
        fake->onStatement = nullptr;
        EXPECT_NO_THROW(c.replacePage(m));
        // Either a navigation or a page text counts as the new page starting, since the build may
        // use either path.
        EXPECT_FALSE(fake->navigations.isEmpty() && fake->pageTexts.isEmpty());
    }
}

TEST_F(MapOptions, SettersOnAMapNotReadyOnlyStore)
{
    // With no ready page, setters must store only.
    TGoMaps::MapReady = false;
    maps->MapSettings()->SetZoom(7);
    maps->MapControls()->SetShowSmallMap(true);
    maps->MapControls()->SetShowNavLabel(true);
    maps->Layers()->SetYouTube(true);
    // The recorded statements are joined so a failure shows what was written.
    EXPECT_TRUE(host->statements.isEmpty()) << host->statements.join('|').toStdString();
    EXPECT_EQ(maps->MapSettings()->Zoom, 7);
    // The exclusive controls follow also without a page.
    EXPECT_TRUE(maps->MapControls()->ShowSmallMap);
    EXPECT_FALSE(maps->MapControls()->ShowLargeMap3D);
    // Only a ready map accepts the nav label.
    EXPECT_FALSE(maps->MapControls()->ShowNavLabel);
    EXPECT_TRUE(maps->Layers()->YouTube);
}

// Each lambda builds a fresh object, so every row starts from the defaults. Out-of-range values
// are replaced rather than clamped to the nearest bound: zoom 20 or -1 becomes 13, width 99
// becomes 500 and latitude 90.5 becomes 0. Other rows get the values shown: time-out 2 becomes 3,
// attempts 0 becomes 1, opacity outside 0..1 becomes 0 and menu x -5 becomes -1. Edge values such
// as zoom 0, zoom 19, latitude -90 and opacity 1 are kept.
TEST(MapOptionValues, OutOfRangeValuesAreReplaced)
{
    struct Case
    {
        const char *name;
        // Returning double lets integer and real fields share one table and one EXPECT_DOUBLE_EQ.
        std::function<double()> stored;
        double expected;
    };
    const auto zoom = [](int v) {
        TMapSettings s;
        s.SetZoom(v);
        return s.Zoom;
    };
    const auto width = [](int v) {
        TMapSettings s;
        s.SetWidth(v);
        return s.Width;
    };
    const auto latitude = [](double v) {
        TMapSettings s;
        s.SetLatitude(v);
        return s.Latitude;
    };
    const auto bigWidth = [](int v) {
        TMapStreetView s;
        s.SetBigWindowWidth(v);
        return s.BigWindowWidth;
    };
    const auto smallHeight = [](int v) {
        TMapStreetView s;
        s.SetSmallWindowHeight(v);
        return s.SmallWindowHeight;
    };
    const auto timeOut = [](int v) {
        TMapConnection c;
        c.SetTimeOut(v);
        return c.TimeOut;
    };
    const auto attempts = [](int v) {
        TMapConnection c;
        c.SetAttempts(v);
        return c.Attempts;
    };
    const auto opacity = [](double v) {
        TDragZoomOptions o;
        o.SetZoomBoxFillOpacity(v);
        return o.ZoomBoxFillOpacity;
    };
    const auto stroke = [](int v) {
        TDragZoomOptions o;
        o.SetZoomBoxStrokeWeight(v);
        return o.ZoomBoxStrokeWeight;
    };
    const auto menuX = [](int v) {
        TMapMenuOptions o;
        o.SetPositionX(v);
        return o.PositionX;
    };
    const Case cases[] = {
        {"zoom 20", [&] { return zoom(20); }, 13},
        {"zoom -1", [&] { return zoom(-1); }, 13},
        {"zoom 0", [&] { return zoom(0); }, 0},
        {"zoom 19", [&] { return zoom(19); }, 19},
        {"width 99", [&] { return width(99); }, 500},
        {"width 100", [&] { return width(100); }, 100},
        {"latitude 90.5", [&] { return latitude(90.5); }, 0},
        {"latitude -90", [&] { return latitude(-90); }, -90},
        {"street view width 150", [&] { return bigWidth(150); }, 200},
        {"street view width 201", [&] { return bigWidth(201); }, 201},
        {"street view height 200", [&] { return smallHeight(200); }, 200},
        {"time-out 2", [&] { return timeOut(2); }, 3},
        {"time-out 10", [&] { return timeOut(10); }, 10},
        {"attempts 0", [&] { return attempts(0); }, 1},
        {"opacity 1.5", [&] { return opacity(1.5); }, 0},
        {"opacity -0.1", [&] { return opacity(-0.1); }, 0},
        {"opacity 1", [&] { return opacity(1); }, 1},
        {"stroke -1", [&] { return stroke(-1); }, 0},
        {"menu x -5", [&] { return menuX(-5); }, -1},
        {"menu x -1", [&] { return menuX(-1); }, -1},
        {"menu x 12", [&] { return menuX(12); }, 12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.stored(), c.expected) << c.name;
}

// Text setters pass their value through the tag stripping tested with StripHTML, so tags vanish
// and &nbsp; becomes a space.
TEST(MapOptionValues, TextsAreStoredWithoutTags)
{
    TMapStreetView view;
    view.SetBigWindowTitle(QStringLiteral("<b>Sokak</b>&nbsp;Görünümü"));
    EXPECT_EQ(view.BigWindowTitle, QStringLiteral("Sokak Görünümü"));
    TDragZoomOptions options;
    options.SetZoomingButtonCSS(QStringLiteral("<i>color:\"red\"</i>"));
    EXPECT_EQ(options.ZoomingButtonCSS, QStringLiteral("color:\"red\""));
}

// Assign copies most settings but keeps some of the target's own. EnableDragging stays true and
// ContinuousZoom stays false, though the source differs. The menu PositionAnchor stays caTopLeft,
// while the style and PositionX are copied.
TEST(MapOptionValues, AssignCopiesAllButTheKeptSettings)
{
    TMapSettings source;
    source.Zoom = 4;
    source.MapType = mtPhysical;
    source.HTMLGatewayFile = QStringLiteral("http://127.0.0.1/harita.html");
    source.EnableDragging = false;
    source.ContinuousZoom = true;
    TMapSettings settings;
    settings.Assign(source);
    EXPECT_EQ(settings.Zoom, 4);
    EXPECT_EQ(settings.MapType, mtPhysical);
    EXPECT_EQ(settings.HTMLGatewayFile, source.HTMLGatewayFile);
    EXPECT_TRUE(settings.EnableDragging);
    EXPECT_FALSE(settings.ContinuousZoom);

    TMapControls controlsSource;
    controlsSource.ShowScale = false;
    controlsSource.DragZoomOptions.ZoomBoxStrokeWeight = 5;
    controlsSource.MapMenuOptions.MapTypeStyle = mmMenu;
    controlsSource.MapMenuOptions.PositionX = 9;
    controlsSource.MapMenuOptions.PositionAnchor = caBottomLeft;
    TMapControls controls;
    controls.Assign(controlsSource);
    EXPECT_FALSE(controls.ShowScale);
    EXPECT_EQ(controls.DragZoomOptions.ZoomBoxStrokeWeight, 5);
    EXPECT_EQ(controls.MapMenuOptions.MapTypeStyle, mmMenu);
    EXPECT_EQ(controls.MapMenuOptions.PositionX, 9);
    EXPECT_EQ(controls.MapMenuOptions.PositionAnchor, caTopLeft);

    TGEControls earthSource;
    earthSource.ShowNavigationControl = stTrue;
    earthSource.ShowGrid = true;
    TGEControls earth;
    earth.Assign(earthSource);
    // The Earth controls shown here are all copied.
    EXPECT_EQ(earth.ShowNavigationControl, stTrue);
    EXPECT_TRUE(earth.ShowGrid);
}

// Assigning a free-standing settings object writes nothing to the page. The map's settings stay
// tied to their map, so the next setter writes its statement.
TEST_F(MapOptions, AssignedOptionsStillWriteIntoTheirMap)
{
    TMapSettings free;
    free.SetZoom(3);
    maps->MapSettings()->Assign(free);
    EXPECT_EQ(maps->MapSettings()->Zoom, 3);
    EXPECT_TRUE(host->statements.isEmpty());
    maps->MapSettings()->SetZoom(6);
    EXPECT_EQ(host->statements, QStringList{QStringLiteral("map.setZoom(6);")});
}

TEST_F(MapOptions, AutoSizeFollowsTheControlsSize)
{
    maps->MapSettings()->AutoSize = false;
    maps->CustomBrowser()->NoMargin = false;
    // The widget size is what auto size writes as the map's width and height.
    maps->resize(320, 240);
    // Turning auto size on first turns NoMargin on, which writes the stylesheet rule. It then
    // writes the current 320 by 240 size and attaches an onresize handler that resizes the map to
    // the window and calls checkResize.
    maps->MapSettings()->SetAutoSize(true);
    EXPECT_TRUE(maps->CustomBrowser()->NoMargin);
    ASSERT_EQ(host->statements.size(), 4) << host->statements.join('|').toStdString();
    EXPECT_TRUE(host->statements[0].startsWith(QLatin1String("if (document.createStyleSheet)")));
    EXPECT_EQ(host->statements[1],
              QStringLiteral("document.getElementById(\"map\").style.width = 320"));
    EXPECT_EQ(host->statements[2],
              QStringLiteral("document.getElementById(\"map\").style.height = 240"));
    EXPECT_EQ(host->statements[3],
              QStringLiteral("window.attachEvent(\"onresize\",function(){document.getElementById("
                             "\"map\").style.width=document.documentElement.clientWidth+\"px\";"
                             "document.getElementById(\"map\").style.height=document."
                             "documentElement.clientHeight+\"px\"; map.checkResize();});"));
}

// The page-build form declares each variable with var and anchors the control at its
// PositionAnchor. The anchor here is bottom-left, with the same GSize(7,30) offset as the default
// top-right.
TEST_F(MapOptions, DragZoomControlDeclaredForThePageBuild)
{
    maps->MapControls()->ShowDragZoomButton = true;
    maps->MapControls()->DragZoomOptions.PositionAnchor = caBottomLeft;
    maps->CreateDragZoomControl(true);
    ASSERT_EQ(host->statements.size(), 2);
    QString declared = kDragZoom;
    declared.replace(QStringLiteral("dzoomopts = {"), QStringLiteral("var dzoomopts = {"))
        .replace(QStringLiteral("dzoomcb = {"), QStringLiteral("var dzoomcb = {"))
        .replace(QStringLiteral("dzoomboxopts = {"), QStringLiteral("var dzoomboxopts = {"))
        .replace(QStringLiteral("dzoom = new"), QStringLiteral("var dzoom = new"));
    EXPECT_EQ(host->statements[0], declared);
    EXPECT_EQ(host->statements[1], QStringLiteral("map.addControl(dzoom, new GControlPosition("
                                                  "G_ANCHOR_BOTTOM_LEFT, new GSize(7,30)));"));
}

// In the compatibility mode, which is on by default, leaving the Earth type rebuilds the page: a
// page text is produced and no in-place "ge = null;" is written.
TEST_F(MapOptions, LeavingTheEarthViewRebuildsThePage)
{
    maps->SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
    maps->OnFlySettleMs = 0;
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->MapSettings()->MapType = mtSatellite3D;
    maps->MapSettings()->SetMapType(mtNormal);
    EXPECT_EQ(maps->MapSettings()->MapType, mtNormal);
    EXPECT_FALSE(host->pageTexts.isEmpty());
    EXPECT_FALSE(host->statements.contains(QStringLiteral("ge = null;")));

    // Without the compatibility mode the type is switched in place.
    host->pageTexts.clear();
    host->statements.clear();
    // Set again so the second part does not depend on the state the rebuild left.
    TGoMaps::MapReady = true;
    maps->MapSettings()->MapType = mtSatellite3D;
    maps->MapSettings()->UseEarthCompatibilyMode = false;
    maps->MapSettings()->SetMapType(mtSatellite);
    EXPECT_TRUE(host->pageTexts.isEmpty());
    EXPECT_EQ(host->statements, (QStringList{"ge = null;", "map.setMapType(G_SATELLITE_MAP);"}));
}

// With the plug-in present, switching to the Earth type hides the map type control. It then clears
// ge, asks for the Earth instance, sets the 3-D type and writes every Earth layer and control
// setting. ShowRoads and the shown navigation control appear as true and VISIBILITY_SHOW.
TEST(MapOptionsEarth, SwitchToTheEarthViewWithThePlugIn)
{
    auto *fake = new FakeScriptHost;
    EarthMaps maps(nullptr, fake);
    TGoMaps::MapReady = true;
    maps.GELayers()->ShowRoads = true;
    maps.GEControls()->ShowNavigationControl = stTrue;
    maps.MapSettings()->SetMapType(mtSatellite3D);
    // Cleared at once because this test has no fixture to clear the shared static.
    TGoMaps::MapReady = false;
    EXPECT_EQ(maps.MapSettings()->MapType, mtSatellite3D);
    EXPECT_FALSE(maps.MapControls()->ShowMapType);
    const QStringList expected{
        "ge = null;",
        "map.removeControl(mapTypeControl);",
        "map.getEarthInstance(function(ge) {});",
        "map.setMapType(G_SATELLITE_3D_MAP);",
        Earth("ge.getLayerRoot().enableLayerById(ge.LAYER_BORDERS, false);"),
        Earth("ge.getLayerRoot().enableLayerById(ge.LAYER_BUILDINGS, false);"),
        Earth("ge.getLayerRoot().enableLayerById(ge.LAYER_BUILDINGS_LOW_RESOLUTION, false);"),
        Earth("ge.getLayerRoot().enableLayerById(ge.LAYER_ROADS, true);"),
        Earth("ge.getLayerRoot().enableLayerById(ge.LAYER_TERRAIN, true);"),
        Earth("ge.getSun().setVisibility(false);"),
        Earth("ge.getOptions().setAtmosphereVisibility(false);"),
        Earth("ge.getNavigationControl().setVisibility(ge.VISIBILITY_SHOW);"),
        Earth("ge.getOptions().setScaleLegendVisibility(false);"),
        Earth("ge.getOptions().setStatusBarVisibility(false);"),
        Earth("ge.getOptions().setOverviewMapVisibility(false);"),
        Earth("ge.getOptions().setGridVisibility(false);"),
    };
    EXPECT_EQ(fake->statements, expected);
}

TEST(MapOptionsEarth, LocalGeoXMLLayersFollowTheMapIntoAndOutOfTheEarthView)
{
    TGMWaits::SetMaxWaitMs(100);
    auto *fake = new FakeScriptHost;
    EarthMaps maps(nullptr, fake);
    maps.SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
    maps.OnFlySettleMs = 0;
    maps.MapSettings()->WorkMode = wmOnFly;
    TGeoXML *local = maps.GeoXMLs()->Add();
    local->SetName(QStringLiteral("geoxml7"));
    local->SetXMLType(xtLocal);
    local->SetURL(TestPaths::fixture(QStringLiteral("geoxml/han.kml")));
    local->SetShow(true);
    TGeoXML *hidden = maps.GeoXMLs()->Add();
    hidden->SetName(QStringLiteral("geoxml8"));
    hidden->SetXMLType(xtLocal);
    hidden->SetURL(TestPaths::fixture(QStringLiteral("geoxml/han.kml")));
    TGoMaps::MapReady = true;
    maps.MapSettings()->SetMapType(mtSatellite3D);
    // The statements written on entering the Earth view are kept apart from those written on
    // leaving it.
    const QStringList into = fake->statements;
    fake->statements.clear();
    // Back to a flat map in the compatibility mode: out of the Earth view, then a rebuild.
    maps.MapSettings()->UseEarthCompatibilyMode = true;
    maps.MapSettings()->SetMapType(mtNormal);
    const QStringList outOf = fake->statements;
    TGoMaps::MapReady = false;
    TGMWaits::SetMaxWaitMs(30000);

    ASSERT_FALSE(into.isEmpty());
    // Added last, after the Earth settings, and only the shown layer.
    EXPECT_TRUE(into.last().endsWith(QStringLiteral("ge.getFeatures().appendChild(geoxml7);});")))
        << into.last().toStdString();
    EXPECT_EQ(into.filter(QStringLiteral("ge.getFeatures().appendChild")).size(), 1);
    ASSERT_FALSE(outOf.isEmpty());
    EXPECT_EQ(outOf.first(), Earth(QStringLiteral("ge.getFeatures().removeChild(geoxml7);")));
    EXPECT_EQ(outOf.filter(QStringLiteral("ge.getFeatures().removeChild")).size(), 1);
    EXPECT_EQ(maps.MapSettings()->MapType, mtNormal);
}

TEST(MapOptionsEarth, BuildFromTheEarthViewReturnsToItWhenThePlugInIsThere)
{
    TGMWaits::SetMaxWaitMs(100);
    auto *fake = new FakeScriptHost;
    EarthMaps maps(nullptr, fake);
    maps.SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
    maps.OnFlySettleMs = 0;
    maps.MapSettings()->WorkMode = wmOnFly;
    maps.MapSettings()->MapType = mtSatellite3D;
    maps.UpdateMap(QString());
    // MapReady is read before the shared static is cleared.
    const bool ready = TGoMaps::MapReady;
    TGoMaps::MapReady = false;
    TGMWaits::SetMaxWaitMs(30000);
    EXPECT_TRUE(ready);
    EXPECT_EQ(maps.MapSettings()->MapType, mtSatellite3D);
    // Built as a satellite map, then switched into the Earth view.
    const int centre = fake->statements.indexOf(
        QStringLiteral("map.setCenter(new GLatLng(0,0),13,G_SATELLITE_MAP);"));
    const int earth
        = fake->statements.indexOf(QStringLiteral("map.setMapType(G_SATELLITE_3D_MAP);"));
    ASSERT_GE(centre, 0) << fake->statements.join('|').toStdString();
    EXPECT_GT(earth, centre);
}

TEST_F(MapOptions, ProxySettingsBecomeTheProcesssProxy)
{
    // Address and port alone change nothing; the process proxy is set only once UseProxy is on.
    // After that, each credential setter updates the process proxy at once. None of this writes to
    // the page.
    TMapConnection *c = maps->MapConnection();
    c->SetProxyAddress(QStringLiteral("vekil.local"));
    c->SetProxyPort(3128);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    c->SetUseProxy(true);
    QNetworkProxy p = QNetworkProxy::applicationProxy();
    EXPECT_EQ(p.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(p.hostName(), QStringLiteral("vekil.local"));
    EXPECT_EQ(p.port(), 3128);
    EXPECT_TRUE(p.user().isEmpty());
    c->SetProxyUsername(QStringLiteral("ayse"));
    c->SetProxyPassword(QStringLiteral("gizli"));
    p = QNetworkProxy::applicationProxy();
    EXPECT_EQ(p.user(), QStringLiteral("ayse"));
    EXPECT_EQ(p.password(), QStringLiteral("gizli"));
    c->SetUseProxy(false);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    EXPECT_TRUE(host->statements.isEmpty());
}

// An empty address, a space, a port inside the address or a port outside 1..65535 (70000, 0)
// leaves no proxy at all. Brackets around an IPv6 address are removed from the host name. The
// proxy agent is set but not checked.
TEST_F(MapOptions, ApplyProxyResetsThenSetsTheConnectionsProxy)
{
    // Each case starts from another proxy in force, so "none" also shows it was reset.
    const struct
    {
        const char *name;
        bool use;
        const char *address;
        int port;
        const char *user;
        const char *password;
        const char *host; // nullptr: no proxy afterwards
    } cases[] = {
        {"off", false, "vekil.local", 3128, "", "", nullptr},
        {"off with credentials", false, "vekil.local", 3128, "ayse", "gizli", nullptr},
        {"address and port", true, "vekil.local", 3128, "", "", "vekil.local"},
        {"ip address", true, "10.0.0.7", 8080, "", "", "10.0.0.7"},
        {"bare ipv6 address", true, "fd00::7", 3128, "", "", "fd00::7"},
        {"bracketed ipv6 address", true, "[fd00::7]", 3128, "", "", "fd00::7"},
        {"credentials", true, "vekil.local", 3128, "ayse", "gizli", "vekil.local"},
        {"empty address", true, "", 3128, "", "", nullptr},
        {"empty address with credentials", true, "", 3128, "ayse", "gizli", nullptr},
        {"space in address", true, "vekil local", 3128, "", "", nullptr},
        {"port inside the address", true, "vekil.local:8080", 3128, "", "", nullptr},
        {"port out of range", true, "vekil.local", 70000, "", "", nullptr},
        {"port out of range with credentials", true, "vekil.local", 0, "ayse", "gizli", nullptr},
    };
    for (const auto &k : cases) {
        // Another proxy is put in force before each case, so a "no proxy" result shows that
        // ApplyProxy cleared it.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("eski.local"), 1,
                          QStringLiteral("eski"), QStringLiteral("eski")));
        TMapConnection *c = maps->MapConnection();
        c->UseProxy = k.use;
        c->ProxyAddress = QLatin1String(k.address);
        c->ProxyPort = k.port;
        c->ProxyUsername = QLatin1String(k.user);
        c->ProxyPassword = QLatin1String(k.password);
        c->ProxyAgent = QStringLiteral("Kolvetra");
        maps->ApplyProxy();
        const QNetworkProxy p = QNetworkProxy::applicationProxy();
        // A null host marks the cases where no proxy must be left afterwards.
        if (!k.host) {
            EXPECT_EQ(p.type(), QNetworkProxy::NoProxy) << k.name;
            continue;
        }
        EXPECT_EQ(p.type(), QNetworkProxy::HttpProxy) << k.name;
        EXPECT_EQ(p.hostName(), QLatin1String(k.host)) << k.name;
        EXPECT_EQ(p.port(), k.port) << k.name;
        EXPECT_EQ(p.user(), QLatin1String(k.user)) << k.name;
        EXPECT_EQ(p.password(), QLatin1String(k.password)) << k.name;
    }
    // Applying the proxy never writes to the page.
    EXPECT_TRUE(host->statements.isEmpty());
}

} // namespace
