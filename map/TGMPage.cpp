// Page skeleton and first initialisation statements.
#include "map/TGMPage.h"

#include "map/TGMOptions.h"

#include "map/TGMFunctions.h"

#include <QFile>

namespace TGMPage {

QString OnFlyPageText(const QString &loaderUrl, int width, int height, bool autoSize, bool noMargin)
{
    const QString resize
        = autoSize
              ? QStringLiteral("window.attachEvent(\"onresize\",function(){document.getElementById("
                               "\"map\").style.width=document.documentElement.clientWidth+\"px\";"
                               "document.getElementById(\"map\").style.height=document."
                               "documentElement.clientHeight+\"px\";});")
                    + CRLF
              : QString();
    const bool margins = autoSize || noMargin;
    const QString style = margins ? QStringLiteral("<style type=\"text/css\">") + CRLF
                                        + QStringLiteral("* { margin: 0px; }") + CRLF
                                        + QStringLiteral("</style>") + CRLF
                                  : QStringLiteral("<style type=\"text/css\">") + CRLF
                                        + QStringLiteral("</style>") + CRLF;
    QStringList head{
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
        QStringLiteral("<head>"),
    };
    QString page = head.join(CRLF) + CRLF + style;
    const QStringList middle{
        QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html\"/>"),
        QStringLiteral("<title>Google Maps</title>"),
        QStringLiteral("<script src=\"%1\" type=\"text/javascript\"></script>")
            .arg(QuotedTextToJS(loaderUrl)),
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("google.load(\"maps\", \"2\");"),
        QStringLiteral("google.load(\"earth\", \"1\");"),
        QStringLiteral("var map;"),
        QStringLiteral("var ge = null;;"),
        QStringLiteral("var geinstalled;"),
        QStringLiteral("//<![CDATA["),
        QString(),
        QStringLiteral("function load() {"),
        QStringLiteral("if (GBrowserIsCompatible()) {"),
        QStringLiteral("map = new GMap2(document.getElementById(\"map\"));"),
        QStringLiteral("}"),
        QStringLiteral("}"),
        QStringLiteral("//]]>"),
    };
    page += middle.join(CRLF) + CRLF + resize;
    const QStringList tail{
        QStringLiteral("</script>"),
        QStringLiteral("</head>"),
        QString(),
        QStringLiteral("<body onload=\"load()\" onunload=\"GUnload()\">"),
        QStringLiteral("<div id=\"map\" style=\"width: %1px; height: %2px\"></div>")
            .arg(width)
            .arg(height),
        QStringLiteral("<div id=\"travel\" style:visibility=\"hidden\"></div>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    page += tail.join(CRLF);
    return page;
}

QString GatewayCheckScript()
{
    return QStringLiteral(
        "if (!window.map) {external.DecodeJScript('map', 'mapfilestatus', '0', '', '', '');} "
        "else {external.DecodeJScript('map', 'mapfilestatus', '1', '', '', '');};");
}

// Wraps statements in the callback of map.getEarthInstance, so they run with ge bound to the Earth
// instance once it is available. The text is inserted as is, so it must be complete JavaScript
// statements ending with a semicolon or brace.
QString EarthScript(const QString &script)
{
    return QStringLiteral("map.getEarthInstance(function(ge) { ") + script + QStringLiteral("});");
}

// Gives the middle part of the map type constant, which MapCenterScript frames as G_<name>_MAP.
// For example, mtSatellite3D becomes G_SATELLITE_3D_MAP.
QString MapTypeName(TMapType type)
{
    switch (type) {
    case mtNormal:
        return QStringLiteral("NORMAL");
    case mtSatellite:
        return QStringLiteral("SATELLITE");
    case mtHybrid:
        return QStringLiteral("HYBRID");
    case mtPhysical:
        return QStringLiteral("PHYSICAL");
    case mtSatellite3D:
        return QStringLiteral("SATELLITE_3D");
    }
    // A value outside the five cases falls back to the normal map type.
    return QStringLiteral("NORMAL");
}

// Adds a stylesheet rule that sets every element's margin to zero. Browsers that do not expose
// document.createStyleSheet skip the statement without an error.
QString NoMarginScript()
{
    return QStringLiteral("if (document.createStyleSheet) {with (document.createStyleSheet()) "
                          "{addRule(\"*\",\"margin: 0px;\");}};");
}

// With autoSize it returns the margin removal, the size from the control, map.checkResize and a
// resize handler, in that order. Otherwise it returns the size from the settings and, when
// noMargin is set, the margin removal after it. For example, autoSize false with noMargin true
// gives two size statements followed by NoMarginScript.
QStringList MapSizeScripts(bool autoSize, int controlWidth, int controlHeight, int settingsWidth,
                           int settingsHeight, bool noMargin)
{
    auto size = [](int w, int h) {
        return QStringList{QStringLiteral("document.getElementById(\"map\").style.width = ")
                               + QString::number(w),
                           QStringLiteral("document.getElementById(\"map\").style.height = ")
                               + QString::number(h)};
    };
    if (autoSize) {
        // Under autoSize the margins are always dropped whatever noMargin says, as in
        // OnFlyPageText.
        QStringList out{NoMarginScript()};
        out += size(controlWidth, controlHeight);
        // checkResize makes the map read its div's new size. The handler repeats the stretch and
        // the checkResize on every window resize, unlike the page skeleton's handler, which only
        // stretches the div.
        out << QStringLiteral("map.checkResize();")
            << QStringLiteral(
                   "window.attachEvent(\"onresize\",function(){document.getElementById(\"map\")"
                   ".style.width=document.documentElement.clientWidth+\"px\";document."
                   "getElementById(\"map\").style.height=document.documentElement.clientHeight+"
                   "\"px\"; map.checkResize();});");
        return out;
    }
    QStringList out = size(settingsWidth, settingsHeight);
    if (noMargin)
        out << NoMarginScript();
    return out;
}

// The handler forwards the message, URL and line to the host as a 'javascript' 'error' report.
// Returning true from window.onerror stops the browser's own error display.
QStringList ErrorHandlerScripts()
{
    return {
        QStringLiteral("function handleError(msg,url,line){external.DecodeJScript('javascript', "
                       "'error', msg, url, line, ''); return true;};"),
        QStringLiteral("window.onerror = handleError;")};
}

QStringList MapCursorScripts(TMapCursor draggable, TMapCursor dragging)
{
    return {QStringLiteral("map.getDragObject().setDraggableCursor('") + MapCursorToCSS(draggable)
                + QStringLiteral("');"),
            QStringLiteral("map.getDragObject().setDraggingCursor('") + MapCursorToCSS(dragging)
                + QStringLiteral("');")};
}

// Each flag picks either the enable or the disable form, so all three statements are always
// emitted and a false flag actively switches the behaviour off.
QStringList MapBehaviourScripts(bool doubleClickZoom, bool scrollWheelZoom, bool dragging)
{
    return {doubleClickZoom ? QStringLiteral("map.enableDoubleClickZoom();")
                            : QStringLiteral("map.disableDoubleClickZoom();"),
            scrollWheelZoom ? QStringLiteral("map.enableScrollWheelZoom();")
                            : QStringLiteral("map.disableScrollWheelZoom();"),
            dragging ? QStringLiteral("map.enableDragging();")
                     : QStringLiteral("map.disableDragging();")};
}

// Sets the centre, zoom and type in one call, with latitude and longitude written as FloatToJS
// formats them. For example, zoom 13 with mtHybrid ends in ",13,G_HYBRID_MAP);".
QString MapCenterScript(double latitude, double longitude, int zoom, TMapType type)
{
    return QStringLiteral("map.setCenter(new GLatLng(") + FloatToJS(latitude) + QLatin1Char(',')
           + FloatToJS(longitude) + QStringLiteral("),") + QString::number(zoom)
           + QStringLiteral(",G_") + MapTypeName(type) + QStringLiteral("_MAP);");
}

// Both texts are escaped with QuotedTextToJS because each sits inside a double-quoted JavaScript
// string. The base country statement is left out entirely when the code is empty.
QString GeocodeCenterScript(const QString &address, const QString &baseCountryCode)
{
    const QString base = baseCountryCode.isEmpty()
                             ? QString()
                             : QStringLiteral("geocoder.setBaseCountryCode(\"")
                                   + QuotedTextToJS(baseCountryCode) + QStringLiteral("\");");
    // The host gets 'returnstatus' '0' when the address cannot be resolved, otherwise 'getpoint'
    // with the latitude and longitude. The point is only reported and is not applied to the map
    // here.
    return QStringLiteral("var geocoder = new GClientGeocoder(); ") + base
           + QStringLiteral(" geocoder.getLatLng(\"") + QuotedTextToJS(address)
           + QStringLiteral(
               "\", function(point) {if (!point) {external.DecodeJScript('map', "
               "'returnstatus', '0', '', '', '');} else {external.DecodeJScript('map', "
               "'getpoint', point.lat(), point.lng(), '', '');}});");
}

// Every listener reports through external.DecodeJScript with 'map' as the first argument and the
// event name as the second, so the host can tell the reports apart. The remaining four arguments
// carry the event's values, with empty strings where unused.
QStringList MapEventScripts()
{
    // Click listeners report the point only when no overlay was hit, so overlay clicks produce no
    // map report.
    auto point = [](const char *event) {
        return QStringLiteral("GEvent.addListener(map, \"%1\", function(overlay, point) {if "
                              "(!overlay) {external.DecodeJScript('map', '%1', point.lat(), "
                              "point.lng(), '', '');}});")
            .arg(QLatin1String(event));
    };
    // Move listeners send the centre as two numbers and each bounds corner as one "lat|lng" text
    // with 15 decimals, north-east first, then south-west.
    auto move = [](const char *event) {
        return QStringLiteral(
                   "GEvent.addListener(map, \"%1\", function() {var center = map.getCenter(); "
                   "var bounds = map.getBounds(); var ne = bounds.getNorthEast(); var sw = "
                   "bounds.getSouthWest(); external.DecodeJScript('map', '%1', center.lat(), "
                   "center.lng(), ne.lat().toFixed(15) + '|' + ne.lng().toFixed(15), "
                   "sw.lat().toFixed(15) + '|' + sw.lng().toFixed(15));});")
            .arg(QLatin1String(event));
    };
    auto overlay = [](const char *event) {
        return QStringLiteral("GEvent.addListener(map, \"%1\", function(overlay) "
                              "{external.DecodeJScript('map', '%1', overlay, '', '', '');});")
            .arg(QLatin1String(event));
    };
    // Mouse listeners send the point's latitude and longitude followed by its pixel position
    // within the map container.
    auto mouse = [](const char *event) {
        return QStringLiteral("GEvent.addListener(map, \"%1\", function(point) {var pixel = "
                              "map.fromLatLngToContainerPixel(point); "
                              "external.DecodeJScript('map', '%1', point.lat(), point.lng(), "
                              "pixel.x, pixel.y);});")
            .arg(QLatin1String(event));
    };
    // The zoomend report puts the new zoom before the old one. The singlerightclick report passes
    // the event point's x and y rather than a latitude and longitude. The maptypechanged report
    // sends a lower-case type name and falls back to 'normal' for any type it does not recognise.
    return {
        point("click"),
        point("dblclick"),
        QStringLiteral("GEvent.addListener(map, \"singlerightclick\", function(point, scr, "
                       "overlay) {external.DecodeJScript('map', 'singlerightclick', point.x, "
                       "point.y, '', '');});"),
        move("movestart"),
        move("moveend"),
        QStringLiteral("GEvent.addListener(map, \"zoomend\", function(old, current) "
                       "{external.DecodeJScript('map', 'zoomend', current, old, '', '');});"),
        overlay("addoverlay"),
        overlay("removeoverlay"),
        mouse("mousemove"),
        QStringLiteral(
            "GEvent.addListener(map, \"maptypechanged\", function() {var type = "
            "map.getCurrentMapType(); var name = 'normal'; if (type == G_SATELLITE_MAP) {name = "
            "'satellite';} else if (type == G_HYBRID_MAP) {name = 'hybrid';} else if (type == "
            "G_PHYSICAL_MAP) {name = 'physical';} else if (type == G_SATELLITE_3D_MAP) {name = "
            "'satellite_3d';} external.DecodeJScript('map', 'maptypechanged', name, '', '', "
            "'');});"),
        mouse("mouseover"),
        mouse("mouseout"),
        QStringLiteral("GEvent.addListener(map, \"tilesloaded\", function() "
                       "{external.DecodeJScript('map', 'status', 'tilesloaded', '', '', '');});"),
    };
}

// Declares every control object as a page global so that later statements can add or remove the
// same instances by name. The hcmouseover and hcmouseout variables receive the listeners set up by
// HideControlsOnMouseOutScript.
QString ControlObjectsScript(bool useEarthCompatibilityMode)
{
    QStringList lines{
        QStringLiteral("var hcmouseover;"),
        QStringLiteral("var hcmouseout;"),
        QStringLiteral("var scaleControl = new GScaleControl();"),
        QStringLiteral("var smallZoomControl = new GSmallZoomControl();"),
        QStringLiteral("var largeMapControl = new GLargeMapControl();"),
        QStringLiteral("var smallMapControl = new GSmallMapControl();"),
        QStringLiteral("var mapTypeControl = new GMapTypeControl();"),
        QStringLiteral("var hierarchicalMapTypeControl = new GHierarchicalMapTypeControl();"),
        QStringLiteral("var menuMapTypeControl = new GMenuMapTypeControl();"),
    };
    // The overview control is only created outside Earth compatibility mode. MapViewControlsScript
    // checks the same flag, so the page never adds an overview control that was not declared.
    if (!useEarthCompatibilityMode)
        lines << QStringLiteral("var overviewMapControl = new GOverviewMapControl();");
    lines << QStringLiteral("var trafficControl = new GTrafficOverlay();")
          << QStringLiteral("var trafficButtonControl = new ExtMapTypeControl({showTraffic: true, "
                            "showTrafficKey: true});")
          << QStringLiteral("var trafficButtonControl2 = new ExtMapTypeControl({showTraffic: true, "
                            "showTrafficKey: false});")
          << QStringLiteral("var smallZoomControl3D = new GSmallZoomControl3D();")
          << QStringLiteral("var largeMapControl3D = new GLargeMapControl3D();")
          << QStringLiteral("var navLabelControl = new GNavLabelControl();");
    // Each line ends with CRLF, including the last one.
    QString script;
    for (const QString &line : lines)
        script += line + CRLF;
    return script;
}

// Emits one statement per table row whose condition holds, in table order. Only the map type
// control that matches MapTypeStyle is added. The normal, satellite and hybrid types are only ever
// removed, and the physical and 3D types only ever added. With the default options the result is
// scaleControl, mapTypeControl, largeMapControl3D and addMapType(G_PHYSICAL_MAP).
QString MapViewControlsScript(const TMapControls &c, bool useEarthCompatibilityMode)
{
    const TMapMenuOptions &m = c.MapMenuOptions;
    const struct
    {
        bool when;
        const char *statement;
    } rows[] = {
        {c.ShowScale, "map.addControl(scaleControl);"},
        {c.ShowSmallZoom, "map.addControl(smallZoomControl);"},
        {c.ShowLargeMap, "map.addControl(largeMapControl);"},
        {c.ShowSmallMap, "map.addControl(smallMapControl);"},
        {c.ShowMapType && m.MapTypeStyle == mmSingleButtons, "map.addControl(mapTypeControl);"},
        {c.ShowMapType && m.MapTypeStyle == mmHierarchical,
         "map.addControl(hierarchicalMapTypeControl);"},
        {c.ShowMapType && m.MapTypeStyle == mmMenu, "map.addControl(menuMapTypeControl);"},
        {c.ShowOverviewMap && !useEarthCompatibilityMode, "map.addControl(overviewMapControl);"},
        {c.ShowTraffic, "map.addControl(trafficControl);"},
        {c.ShowSmallZoom3D, "map.addControl(smallZoomControl3D);"},
        {c.ShowLargeMap3D, "map.addControl(largeMapControl3D);"},
        {c.ShowGoogleBar, "map.enableGoogleBar();"},
        {!m.ShowNormalMap, "map.removeMapType(G_NORMAL_MAP);"},
        {!m.ShowSatelliteMap, "map.removeMapType(G_SATELLITE_MAP);"},
        {!m.ShowHybridMap, "map.removeMapType(G_HYBRID_MAP);"},
        {m.ShowPhysicalMap, "map.addMapType(G_PHYSICAL_MAP);"},
        {m.ShowSatellite3DMap, "map.addMapType(G_SATELLITE_3D_MAP);"},
        {c.ShowTrafficButton && c.ShowTrafficKeyButton, "map.addControl(trafficButtonControl);"},
        {c.ShowTrafficButton && !c.ShowTrafficKeyButton, "map.addControl(trafficButtonControl2);"},
    };
    QString script;
    for (const auto &row : rows)
        if (row.when)
            script += QLatin1String(row.statement) + CRLF;
    return script;
}

// Hides the controls at once, then shows them while the mouse is over the map and hides them again
// when it leaves. The two listener handles are kept in the page globals hcmouseover and
// hcmouseout.
QString HideControlsOnMouseOutScript()
{
    return QStringLiteral("map.hideControls();") + CRLF
           + QStringLiteral("hcmouseover = GEvent.addListener(map, \"mouseover\", function(){")
           + CRLF + QStringLiteral("map.showControls();") + CRLF + QStringLiteral("});") + CRLF
           + QStringLiteral("hcmouseout = GEvent.addListener(map, \"mouseout\", function(){") + CRLF
           + QStringLiteral("map.hideControls();") + CRLF + QStringLiteral("});") + CRLF;
}

// The overlay object is always declared, so later statements can refer to it by name. It is only
// added to the map when show is true.
QStringList StreetViewLayerScripts(bool show)
{
    QStringList scripts{QStringLiteral("var streetviewlayer = new GStreetviewOverlay();")};
    if (show)
        scripts << QStringLiteral("map.addOverlay(streetviewlayer);");
    return scripts;
}

namespace {
// A page script embedded with the component (empty when missing).
QString embeddedScript(const char *name)
{
    // Reads the resource as UTF-8. A file that cannot be opened yields an empty text, which the
    // callers place into the page without any check.
    QFile file(QStringLiteral(":/kolvetra/map/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The five library texts come back in this fixed order, and any one of them can be empty if its
// resource is absent.
QStringList ScriptLibraryScripts()
{
    return {embeddedScript("MapIconMaker.js"), embeddedScript("TLabel.js"),
            embeddedScript("ExtMapTypeControl.js"), embeddedScript("DragZoomControl.js"),
            embeddedScript("MarkerManager.js")};
}

QString DirectionScripts()
{
    return embeddedScript("Directions.js");
}

// Fills the @Name@ placeholders of the street view template with the window sizes and with the
// title and text escaped by QuotedTextToJS. For example, a BigWindowWidth of 300 turns
// "@BigWindowWidth@" into "300".
QString StreetViewScript(const TMapStreetView &sv)
{
    QString script = embeddedScript("StreetView.js");
    const QList<std::pair<QLatin1String, QString>> values{
        {QLatin1String("@BigWindowWidth@"), QString::number(sv.BigWindowWidth)},
        {QLatin1String("@BigWindowHeight@"), QString::number(sv.BigWindowHeight)},
        {QLatin1String("@SmallWindowWidth@"), QString::number(sv.SmallWindowWidth)},
        {QLatin1String("@SmallWindowHeight@"), QString::number(sv.SmallWindowHeight)},
        {QLatin1String("@BigWindowText@"), QuotedTextToJS(sv.BigWindowText)},
        {QLatin1String("@BigWindowTitle@"), QuotedTextToJS(sv.BigWindowTitle)},
    };
    // One pass over the template, so that a value containing a place-holder's name is
    // never replaced again.
    QString out;
    out.reserve(script.size() + 256);
    int at = 0;
    while (at < script.size()) {
        bool replaced = false;
        // Names are only tried at an '@' character, and the first one that matches is used. No
        // name is a prefix of another, because each ends in '@'. An '@' that starts no known name
        // is copied unchanged.
        if (script[at] == QLatin1Char('@')) {
            for (const auto &[name, value] : values) {
                if (QStringView(script).mid(at).startsWith(name)) {
                    out += value;
                    // Scanning resumes after the whole placeholder, so the inserted value is never
                    // scanned again.
                    at += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += script[at++];
    }
    return out;
}

QString TSPScript()
{
    return embeddedScript("TSP.js");
}

QString MarkerOrderScript()
{
    // The marker order function returns the marker's importance multiplied by 1000000; its second
    // parameter is unused.
    return QStringLiteral("function importanceMarkerOrder (marker,b) {             return "
                          "marker.importance*1000000; };");
}

QString MarkerManagerScript()
{
    // The manager is built on the global map, so this statement only works after load() has
    // created the map.
    return QStringLiteral("var mmanager = new MarkerManager(map);");
}

// All four layer objects are created as globals whatever the flags say, so later statements can
// add or remove them by name. Only the layers that are switched on are added, in the order
// Wikipedia, YouTube, webcams, Panoramio.
QStringList LayerScripts(const TLayers &layers)
{
    QStringList scripts{
        QStringLiteral("layerpanoramio = new GLayer(\"com.panoramio.all\");"),
        QStringLiteral("layeryoutube = new GLayer(\"com.youtube.all\");"),
        QStringLiteral("layerwebcams = new GLayer(\"com.google.webcams\");"),
        QStringLiteral("layerwikipedia = new GLayer(\"org.wikipedia.en\");"),
    };
    if (layers.Wikipedia)
        scripts << QStringLiteral("map.addOverlay(layerwikipedia);");
    if (layers.YouTube)
        scripts << QStringLiteral("map.addOverlay(layeryoutube);");
    if (layers.Webcams)
        scripts << QStringLiteral("map.addOverlay(layerwebcams);");
    if (layers.Panoramio)
        scripts << QStringLiteral("map.addOverlay(layerpanoramio);");
    return scripts;
}

} // namespace TGMPage
