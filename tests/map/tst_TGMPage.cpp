// Texts of the page skeleton and of the first initialisation statements.
#include "map/TGMPage.h"

#include "tests/support/QtPrinters.h"
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The page for a 640 × 480 map with autoSize off and noMargin on is compared as a whole. The
// comparison covers the CRLF line ends, the script tag that loads the given URL, and the map div
// sized from the two numbers.
TEST(OnFlyPage, IsTheSkeletonLineByLine)
{
    const QString page = TGMPage::OnFlyPageText(QStringLiteral("http://127.0.0.1:47615/jsapi"), 640,
                                                480, false, true);
    const QString expected = QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
        "<head>\r\n"
        "<style type=\"text/css\">\r\n* { margin: 0px; }\r\n</style>\r\n"
        "<meta http-equiv=\"content-type\" content=\"text/html\"/>\r\n"
        "<title>Google Maps</title>\r\n"
        "<script src=\"http://127.0.0.1:47615/jsapi\" type=\"text/javascript\"></script>\r\n"
        "<script type=\"text/javascript\">\r\n"
        "google.load(\"maps\", \"2\");\r\n"
        "google.load(\"earth\", \"1\");\r\n"
        "var map;\r\n"
        "var ge = null;;\r\n"
        "var geinstalled;\r\n"
        "//<![CDATA[\r\n"
        "\r\n"
        "function load() {\r\n"
        "if (GBrowserIsCompatible()) {\r\n"
        "map = new GMap2(document.getElementById(\"map\"));\r\n"
        "}\r\n"
        "}\r\n"
        "//]]>\r\n"
        "</script>\r\n"
        "</head>\r\n"
        "\r\n"
        "<body onload=\"load()\" onunload=\"GUnload()\">\r\n"
        "<div id=\"map\" style=\"width: 640px; height: 480px\"></div>\r\n"
        "<div id=\"travel\" style:visibility=\"hidden\"></div>\r\n"
        "</body>\r\n"
        "</html>");
    // Both sides are turned into std::string so that gtest can print the two full texts when they
    // differ.
    EXPECT_EQ(page.toStdString(), expected.toStdString());
}

TEST(OnFlyPage, SizeStyleAndResizeFollowTheSettings)
{
    // Each row gives the two settings and the three features the page must then have. The margin
    // rule appears when autoSize or noMargin is set, and the resize handler appears only with
    // autoSize.
    const struct
    {
        bool autoSize, noMargin, margins, resize;
    } cases[]
        = {{true, false, true, true}, {false, true, true, false}, {false, false, false, false}};
    for (const auto &c : cases) {
        const QString page
            = TGMPage::OnFlyPageText(QStringLiteral("/jsapi"), 300, 200, c.autoSize, c.noMargin);
        EXPECT_EQ(page.contains(QLatin1String("* { margin: 0px; }")), c.margins);
        // With neither setting, the style element is still written, but it is empty.
        EXPECT_EQ(page.contains(QLatin1String("<style type=\"text/css\">\r\n</style>\r\n")),
                  !c.margins);
        // The resize handler directly follows the CDATA end, so its presence is checked together
        // with that marker.
        EXPECT_EQ(page.contains(QLatin1String("//]]>\r\nwindow.attachEvent(\"onresize\"")),
                  c.resize);
        // The page never ends in a line break, whatever the settings.
        EXPECT_FALSE(page.endsWith(QLatin1String("\r\n")));
    }
}

TEST(PageStatements, SizeStepWithAndWithoutAutoSize)
{
    // With autoSize on, the size comes from the first pair (800, 600). The no-margin statement
    // comes first and a resize handler comes last, so five statements in all.
    const QStringList automatic = TGMPage::MapSizeScripts(true, 800, 600, 500, 400, false);
    ASSERT_EQ(automatic.size(), 5);
    EXPECT_EQ(automatic[0], TGMPage::NoMarginScript());
    EXPECT_EQ(automatic[1], QStringLiteral("document.getElementById(\"map\").style.width = 800"));
    EXPECT_EQ(automatic[2], QStringLiteral("document.getElementById(\"map\").style.height = 600"));
    EXPECT_EQ(automatic[3], QStringLiteral("map.checkResize();"));
    EXPECT_TRUE(automatic[4].endsWith(QLatin1String("+\"px\"; map.checkResize();});")));

    // With autoSize off, the size comes from the second pair (500, 400). The no-margin statement
    // is added after the two size statements only because the last flag is true.
    const QStringList fixed = TGMPage::MapSizeScripts(false, 800, 600, 500, 400, true);
    EXPECT_EQ(fixed,
              (QStringList{QStringLiteral("document.getElementById(\"map\").style.width = 500"),
                           QStringLiteral("document.getElementById(\"map\").style.height = 400"),
                           TGMPage::NoMarginScript()}));
    // With both flags off, only the two size statements remain, and the first pair (1, 1) plays no
    // part.
    EXPECT_EQ(TGMPage::MapSizeScripts(false, 1, 1, 500, 400, false).size(), 2);
}

TEST(PageStatements, CentreUsesPointNumbersUnderAnyLocale)
{
    // The Turkish locale writes decimals with a comma, so a locale-dependent formatter would break
    // the coordinate list.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(TGMPage::MapCenterScript(37.864555, 32.481766, 12, mtNormal),
              QStringLiteral("map.setCenter(new GLatLng(37.864555,32.481766),12,G_NORMAL_MAP);"));
    // A whole number is written as 0, and -1.5 has no padded decimals. mtSatellite3D maps to
    // G_SATELLITE_3D_MAP.
    EXPECT_EQ(TGMPage::MapCenterScript(-1.5, 0, 3, mtSatellite3D),
              QStringLiteral("map.setCenter(new GLatLng(-1.5,0),3,G_SATELLITE_3D_MAP);"));
    // The default locale is restored because EXPECT_EQ does not abort, so later tests see the C
    // locale.
    QLocale::setDefault(QLocale::c());
}

TEST(PageStatements, GeocodingQuotesTheAddress)
{
    // The address's double quotes are escaped with a backslash. An empty country code adds no
    // statement, which leaves two spaces after the geocoder's creation. The callback sends
    // 'returnstatus' with '0' when no point is found, else 'getpoint' with its latitude and
    // longitude.
    EXPECT_EQ(TGMPage::GeocodeCenterScript(QStringLiteral("Konya \"Merkez\""), QString()),
              QStringLiteral("var geocoder = new GClientGeocoder();  geocoder.getLatLng(\"Konya "
                             "\\\"Merkez\\\"\", function(point) {if (!point) "
                             "{external.DecodeJScript('map', 'returnstatus', '0', '', '', '');} "
                             "else {external.DecodeJScript('map', 'getpoint', point.lat(), "
                             "point.lng(), '', '');}});"));
    // A country code becomes a setBaseCountryCode call, placed between the geocoder's creation and
    // the address lookup.
    EXPECT_TRUE(TGMPage::GeocodeCenterScript(QStringLiteral("x"), QStringLiteral("TR"))
                    .startsWith(QLatin1String("var geocoder = new GClientGeocoder(); "
                                              "geocoder.setBaseCountryCode(\"TR\"); geocoder.")));
}

TEST(PageStatements, MapEventsInBuildOrder)
{
    const QStringList events = TGMPage::MapEventScripts();
    // The expected event of each listener, by its index in the returned list.
    const char *order[]
        = {"click",     "dblclick",   "singlerightclick", "movestart", "moveend",
           "zoomend",   "addoverlay", "removeoverlay",    "mousemove", "maptypechanged",
           "mouseover", "mouseout",   "tilesloaded"};
    ASSERT_EQ(events.size(), 13);
    // Each statement must begin with the listener for its event. On failure the whole statement is
    // printed.
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(events[i].startsWith(
            QStringLiteral("GEvent.addListener(map, \"%1\"").arg(QLatin1String(order[i]))))
            << events[i].toStdString();
    // A click is reported only when no overlay was hit.
    EXPECT_EQ(events[0], QStringLiteral("GEvent.addListener(map, \"click\", function(overlay, "
                                        "point) {if (!overlay) {external.DecodeJScript('map', "
                                        "'click', point.lat(), point.lng(), '', '');}});"));
    // zoomend reports the current level before the old one, the reverse of the callback's argument
    // order.
    EXPECT_EQ(events[5], QStringLiteral("GEvent.addListener(map, \"zoomend\", function(old, "
                                        "current) {external.DecodeJScript('map', 'zoomend', "
                                        "current, old, '', '');});"));
    // movestart sends the north-east corner with 15 decimals, joined by '|'.
    EXPECT_TRUE(
        events[3].contains(QLatin1String("ne.lat().toFixed(15) + '|' + ne.lng().toFixed(15)")));
    // The listeners written out in full, each as the host's decoder reads its message.
    const struct
    {
        // Index into the events list.
        int at;
        const char *text;
    } exact[] = {
        {1, "GEvent.addListener(map, \"dblclick\", function(overlay, point) {if (!overlay) "
            "{external.DecodeJScript('map', 'dblclick', point.lat(), point.lng(), '', '');}});"},
        {2, "GEvent.addListener(map, \"singlerightclick\", function(point, scr, overlay) "
            "{external.DecodeJScript('map', 'singlerightclick', point.x, point.y, '', '');});"},
        {6, "GEvent.addListener(map, \"addoverlay\", function(overlay) "
            "{external.DecodeJScript('map', 'addoverlay', overlay, '', '', '');});"},
        {7, "GEvent.addListener(map, \"removeoverlay\", function(overlay) "
            "{external.DecodeJScript('map', 'removeoverlay', overlay, '', '', '');});"},
        {12, "GEvent.addListener(map, \"tilesloaded\", function() "
             "{external.DecodeJScript('map', 'status', 'tilesloaded', '', '', '');});"},
    };
    for (const auto &e : exact)
        EXPECT_EQ(events[e.at], QLatin1String(e.text));
    // moveend carries the south-west corner in the same form, and the centre's latitude and
    // longitude.
    for (const char *corner : {"sw.lat().toFixed(15) + '|' + sw.lng().toFixed(15)",
                               "external.DecodeJScript('map', 'moveend', center.lat(), "
                               "center.lng(), "})
        EXPECT_TRUE(events[4].contains(QLatin1String(corner))) << corner;
    // mousemove also converts the point into a container pixel.
    EXPECT_TRUE(events[8].contains(QLatin1String("map.fromLatLngToContainerPixel(point)")));
    // maptypechanged turns four type constants into names by one else-if chain.
    EXPECT_TRUE(events[9].contains(
        QLatin1String("if (type == G_SATELLITE_MAP) {name = 'satellite';} else if (type == "
                      "G_HYBRID_MAP) {name = 'hybrid';} else if (type == G_PHYSICAL_MAP) {name = "
                      "'physical';} else if (type == G_SATELLITE_3D_MAP) {name = "
                      "'satellite_3d';}")));
}

TEST(PageStatements, SmallTexts)
{
    // The given statement is placed inside the getEarthInstance callback, directly before its
    // closing brace.
    EXPECT_EQ(TGMPage::EarthScript(QStringLiteral("ge.x();")),
              QStringLiteral("map.getEarthInstance(function(ge) { ge.x();});"));
    // The first argument sets the draggable cursor and the second the dragging cursor.
    EXPECT_EQ(TGMPage::MapCursorScripts(mcDefault, mcHand),
              (QStringList{QStringLiteral("map.getDragObject().setDraggableCursor('default');"),
                           QStringLiteral("map.getDragObject().setDraggingCursor('hand');")}));
    // One statement per flag, in the order double-click zoom, scroll-wheel zoom, dragging. A false
    // flag gives the disable call.
    EXPECT_EQ(TGMPage::MapBehaviourScripts(false, true, false),
              (QStringList{QStringLiteral("map.disableDoubleClickZoom();"),
                           QStringLiteral("map.enableScrollWheelZoom();"),
                           QStringLiteral("map.disableDragging();")}));
    // The handler is only assigned in the list's last statement, once the earlier statements have
    // defined it.
    EXPECT_EQ(TGMPage::ErrorHandlerScripts().last(),
              QStringLiteral("window.onerror = handleError;"));
}

} // namespace
