// The statements of the later page-build steps: the control objects, the controls and
// map types the build adds from the options, the street view layer, the marker order and
// manager, and the content layers.
#include "map/TGMOptions.h"
#include "map/TGMPage.h"
#include "tests/support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// ControlObjectsScript takes the Earth-mode flag and returns one declaration per line, each ending
// in "\r\n". With the flag set, the overview control is the only declaration left out. Without it,
// that declaration sits between the map-type controls and the traffic controls.
TEST(PageSteps, ControlObjectsDeclareEveryControlAndTheOverviewOnlyOutsideEarthMode)
{
    // Lines shared by both modes. They include the two listener handles, hcmouseover and
    // hcmouseout, that HideControlsOnMouseOutScript later assigns, so this script has to run
    // before that one.
    const QString common
        = QStringLiteral("var hcmouseover;\r\nvar hcmouseout;\r\n"
                         "var scaleControl = new GScaleControl();\r\n"
                         "var smallZoomControl = new GSmallZoomControl();\r\n"
                         "var largeMapControl = new GLargeMapControl();\r\n"
                         "var smallMapControl = new GSmallMapControl();\r\n"
                         "var mapTypeControl = new GMapTypeControl();\r\n"
                         "var hierarchicalMapTypeControl = new GHierarchicalMapTypeControl();\r\n"
                         "var menuMapTypeControl = new GMenuMapTypeControl();\r\n");
    const QString rest = QStringLiteral(
        "var trafficControl = new GTrafficOverlay();\r\n"
        "var trafficButtonControl = new ExtMapTypeControl({showTraffic: true, showTrafficKey: "
        "true});\r\n"
        "var trafficButtonControl2 = new ExtMapTypeControl({showTraffic: true, showTrafficKey: "
        "false});\r\n"
        "var smallZoomControl3D = new GSmallZoomControl3D();\r\n"
        "var largeMapControl3D = new GLargeMapControl3D();\r\n"
        "var navLabelControl = new GNavLabelControl();\r\n");
    EXPECT_EQ(TGMPage::ControlObjectsScript(true), common + rest);
    // Comparing the whole string rather than searching it pins the overview line to its exact
    // place, directly after menuMapTypeControl and before trafficControl.
    EXPECT_EQ(TGMPage::ControlObjectsScript(false),
              common + QStringLiteral("var overviewMapControl = new GOverviewMapControl();\r\n")
                  + rest);
}

// MapViewControlsScript writes one statement for each control or map type the options turn on. The
// output follows a fixed table order, not the order in which the flags were set.
TEST(PageSteps, ControlsAddedByTheBuildFollowTheOptions)
{
    // Each case changes a freshly built TMapControls through setup, then compares the whole script
    // for one Earth-mode value; name labels a failure.
    struct Case
    {
        const char *name;
        std::function<void(TMapControls &)> setup;
        bool earthMode;
        QString expected;
    };
    // An untouched TMapControls already shows the scale, the map-type control, the 3-D large
    // control and the physical map type, which gives these four lines.
    const Case cases[] = {
        {"initial options", [](TMapControls &) {}, true,
         "map.addControl(scaleControl);\r\nmap.addControl(mapTypeControl);\r\n"
         "map.addControl(largeMapControl3D);\r\nmap.addMapType(G_PHYSICAL_MAP);\r\n"},
        {"nothing shown",
         [](TMapControls &c) {
             // Clearing just those four defaults leaves an empty script, which shows that no other
             // control is on by default.
             c.ShowScale = c.ShowMapType = c.ShowLargeMap3D = false;
             c.MapMenuOptions.ShowPhysicalMap = false;
         },
         true, ""},
        {"hierarchical type control, hidden types, 3-D type",
         [](TMapControls &c) {
             // MapTypeStyle picks which map-type control variable is added. Hiding the normal,
             // satellite and hybrid types writes removeMapType lines. The physical and 3-D types
             // only ever get addMapType when shown, so switching physical off writes nothing.
             c.ShowScale = c.ShowLargeMap3D = false;
             c.MapMenuOptions.MapTypeStyle = mmHierarchical;
             c.MapMenuOptions.ShowNormalMap = false;
             c.MapMenuOptions.ShowSatelliteMap = false;
             c.MapMenuOptions.ShowHybridMap = false;
             c.MapMenuOptions.ShowPhysicalMap = false;
             c.MapMenuOptions.ShowSatellite3DMap = true;
         },
         true,
         "map.addControl(hierarchicalMapTypeControl);\r\nmap.removeMapType(G_NORMAL_MAP);\r\n"
         "map.removeMapType(G_SATELLITE_MAP);\r\nmap.removeMapType(G_HYBRID_MAP);\r\n"
         "map.addMapType(G_SATELLITE_3D_MAP);\r\n"},
        {"every control in table order",
         [](TMapControls &c) {
             // ShowMapType stays on from the defaults, so mmMenu yields menuMapTypeControl.
             // Setting the traffic button together with the key button picks trafficButtonControl,
             // the one declared with showTrafficKey true. With Earth mode off, the overview
             // control is added.
             c.ShowSmallZoom = c.ShowLargeMap = c.ShowSmallMap = c.ShowOverviewMap = true;
             c.ShowTraffic = c.ShowSmallZoom3D = c.ShowGoogleBar = true;
             c.ShowTrafficButton = c.ShowTrafficKeyButton = true;
             c.MapMenuOptions.MapTypeStyle = mmMenu;
             c.MapMenuOptions.ShowPhysicalMap = false;
         },
         false,
         "map.addControl(scaleControl);\r\nmap.addControl(smallZoomControl);\r\n"
         "map.addControl(largeMapControl);\r\nmap.addControl(smallMapControl);\r\n"
         "map.addControl(menuMapTypeControl);\r\nmap.addControl(overviewMapControl);\r\n"
         "map.addControl(trafficControl);\r\nmap.addControl(smallZoomControl3D);\r\n"
         "map.addControl(largeMapControl3D);\r\nmap.enableGoogleBar();\r\n"
         "map.addControl(trafficButtonControl);\r\n"},
        {"overview left out in Earth mode, traffic button without key",
         [](TMapControls &c) {
             // In Earth mode ShowOverviewMap has no effect. A traffic button without the key
             // button picks trafficButtonControl2, declared with showTrafficKey false.
             c.ShowScale = c.ShowMapType = c.ShowLargeMap3D = false;
             c.MapMenuOptions.ShowPhysicalMap = false;
             c.ShowOverviewMap = true;
             c.ShowTrafficButton = true;
         },
         true, "map.addControl(trafficButtonControl2);\r\n"},
    };
    for (const Case &c : cases) {
        // A new TMapControls for every case keeps one case's setup from reaching the next.
        TMapControls controls;
        c.setup(controls);
        EXPECT_EQ(TGMPage::MapViewControlsScript(controls, c.earthMode), c.expected) << c.name;
    }
}

// The controls start hidden. The two listeners are stored in the handles that the control-object
// script declares, and they show the controls on mouseover and hide them again on mouseout.
TEST(PageSteps, HideControlsOnMouseOutIsWrittenLineByLine)
{
    EXPECT_EQ(TGMPage::HideControlsOnMouseOutScript(),
              QStringLiteral("map.hideControls();\r\nhcmouseover = GEvent.addListener(map, "
                             "\"mouseover\", function(){\r\nmap.showControls();\r\n});\r\n"
                             "hcmouseout = GEvent.addListener(map, \"mouseout\", function(){\r\n"
                             "map.hideControls();\r\n});\r\n"));
}

TEST(PageSteps, StreetViewAndContentLayers)
{
    // The street view overlay is always created; the flag only decides whether it is also added to
    // the map.
    EXPECT_EQ(TGMPage::StreetViewLayerScripts(false),
              QStringList{QStringLiteral("var streetviewlayer = new GStreetviewOverlay();")});
    EXPECT_EQ(TGMPage::StreetViewLayerScripts(true),
              (QStringList{"var streetviewlayer = new GStreetviewOverlay();",
                           "map.addOverlay(streetviewlayer);"}));

    // All four layers are created whatever the flags say, so a default TLayers, with every layer
    // off, yields exactly these four statements.
    const QStringList created{"layerpanoramio = new GLayer(\"com.panoramio.all\");",
                              "layeryoutube = new GLayer(\"com.youtube.all\");",
                              "layerwebcams = new GLayer(\"com.google.webcams\");",
                              "layerwikipedia = new GLayer(\"org.wikipedia.en\");"};
    TLayers layers;
    EXPECT_EQ(TGMPage::LayerScripts(layers), created);
    // YouTube stays off. The shown layers come out as Wikipedia, webcams, Panoramio: a fixed order
    // that differs from both the creation order and the order of assignment here.
    layers.Panoramio = layers.Wikipedia = layers.Webcams = true;
    const QStringList shown{"map.addOverlay(layerwikipedia);", "map.addOverlay(layerwebcams);",
                            "map.addOverlay(layerpanoramio);"};
    EXPECT_EQ(TGMPage::LayerScripts(layers), created + shown);
}

TEST(PageSteps, ScriptLibrariesAreEmbeddedInTheirOrder)
{
    const QStringList libraries = TGMPage::ScriptLibraryScripts();
    const char *definitions[]
        = {"var MapIconMaker = {};", "function TLabel()", "function ExtMapTypeControl(options)",
           "function DragZoomControl(boxStyle, options, callbacks)",
           "function MarkerManager(map, opts)"};
    // ASSERT stops the test on a size mismatch, so the indexed loop below never reads past either
    // array.
    ASSERT_EQ(libraries.size(), int(std::size(definitions)));
    for (int i = 0; i < libraries.size(); ++i)
        EXPECT_TRUE(libraries[i].contains(QLatin1String(definitions[i]))) << definitions[i];
    EXPECT_TRUE(TGMPage::TSPScript().contains(QLatin1String("function TSPGetWayStr(curr)")));
    const QString directions = TGMPage::DirectionScripts();
    // The direction script begins with a "// " comment line.
    EXPECT_TRUE(directions.startsWith(QLatin1String("// ")));
    for (const char *f : {"var directiondiv = document.getElementById(\"travel\");",
                          "function DirectionsAddOverlay(directionname, dNewMarkers, dLatLngs, "
                          "dIcons, optavoidhighways)",
                          "function DirectionsLoad(directionname, sdname)",
                          "function DirectionsChangeMarker(directionname, show)",
                          "function DirectionsRemoveMarkers(dNewMarkers)"})
        EXPECT_TRUE(directions.contains(QLatin1String(f))) << f;
}

TEST(PageSteps, StreetViewScriptCarriesTheBubbleSettingsAsSafeLiterals)
{
    TMapStreetView sv;
    // Only the big width (640) and the small height (250) are set. The 500px height and 200px
    // width expected below come from TMapStreetView itself.
    sv.SetBigWindowWidth(640);
    sv.SetSmallWindowHeight(250);
    sv.BigWindowTitle = QStringLiteral("Sokak \"görünümü\" @BigWindowWidth@");
    // The text holds HTML, a backslash and a newline. In the script's string literal the HTML
    // stays as it is, the backslash is doubled and the newline becomes \n.
    sv.BigWindowText = QStringLiteral("<b>a</b>\\\n");
    const QString script = TGMPage::StreetViewScript(sv);
    EXPECT_TRUE(script.contains(QLatin1String("contentNode.style.width = '640px';")));
    EXPECT_TRUE(script.contains(QLatin1String("contentNode.style.height = '500px';")));
    EXPECT_TRUE(script.contains(QLatin1String("smallNode.style.width = '200px';")));
    EXPECT_TRUE(script.contains(QLatin1String("smallNode.style.height = '250px';")));
    EXPECT_TRUE(script.contains(QLatin1String("contentNode.innerHTML = \"<b>a</b>\\\\\\n\";")));
    // A title naming a place-holder is written as it is, not filled in again.
    EXPECT_TRUE(
        script.contains(QStringLiteral("maxTitle: \"Sokak \\\"görünümü\\\" @BigWindowWidth@\"")));
    // Every text place-holder must be filled in; none may remain in the output.
    EXPECT_FALSE(script.contains(QLatin1String("@BigWindowText@")));
    for (const char *name :
         {"var svmarker;", "var svclient;", "var lastMarkerLocation;", "var panorama;",
          "function openPanoramaBubble()", "function onYawChange(newYaw)",
          "function onNewLocation(lat, lng)", "function onDragEnd()",
          "function onResponse(response)", "function onPanoramaError(errorCode)"})
        EXPECT_TRUE(script.contains(QLatin1String(name))) << name;
}

} // namespace
