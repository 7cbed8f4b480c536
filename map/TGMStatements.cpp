// Statement texts of the option setters.
#include "map/TGMStatements.h"

#include "map/TGMFunctions.h"
#include "map/TGMOptions.h"

namespace TGMStatements {

// Maps each map type to the page's constant. mtNormal, and any ordinal outside the enumeration
// (for example one read back from a state file), falls through the switch to G_NORMAL_MAP.
QString MapTypeName(TMapType type)
{
    switch (type) {
    case mtSatellite:
        return QStringLiteral("G_SATELLITE_MAP");
    case mtHybrid:
        return QStringLiteral("G_HYBRID_MAP");
    case mtPhysical:
        return QStringLiteral("G_PHYSICAL_MAP");
    case mtSatellite3D:
        return QStringLiteral("G_SATELLITE_3D_MAP");
    case mtNormal:
        break;
    }
    return QStringLiteral("G_NORMAL_MAP");
}

// Unlisted anchors fall through, like caTopLeft, to the top-left anchor. The result is placed in
// GControlPosition by AddControlAt.
QString AnchorName(TControlAnchor anchor)
{
    switch (anchor) {
    case caTopRight:
        return QStringLiteral("G_ANCHOR_TOP_RIGHT");
    case caBottomLeft:
        return QStringLiteral("G_ANCHOR_BOTTOM_LEFT");
    case caBottomRight:
        return QStringLiteral("G_ANCHOR_BOTTOM_RIGHT");
    case caTopLeft:
        break;
    }
    return QStringLiteral("G_ANCHOR_TOP_LEFT");
}

// stAuto and any unlisted value give VISIBILITY_AUTO. EarthNavigationControl prefixes the result
// with "ge.", so these must stay member names of the Earth instance.
QString ShowTypeName(TGEShowType show)
{
    switch (show) {
    case stTrue:
        return QStringLiteral("VISIBILITY_SHOW");
    case stFalse:
        return QStringLiteral("VISIBILITY_HIDE");
    case stAuto:
        break;
    }
    return QStringLiteral("VISIBILITY_AUTO");
}

// These names are the page variables that SwitchMapTypeStyle removes and adds. mmSingleButtons and
// unlisted styles map to mapTypeControl in both places.
QString MapTypeControlName(TMapTypeStyle style)
{
    switch (style) {
    case mmHierarchical:
        return QStringLiteral("hierarchicalMapTypeControl");
    case mmMenu:
        return QStringLiteral("menuMapTypeControl");
    case mmSingleButtons:
        break;
    }
    return QStringLiteral("mapTypeControl");
}

// Both coordinates go through FloatToJS. The separator between them is a space then a comma, e.g.
// "map.panTo(new GLatLng(<lat> ,<lng>));".
QString PanTo(double latitude, double longitude)
{
    return QStringLiteral("map.panTo(new GLatLng(") + FloatToJS(latitude) + QStringLiteral(" ,")
           + FloatToJS(longitude) + QStringLiteral("));");
}

// The zoom level is written as given; no range is checked here.
QString SetZoom(int zoom)
{
    return QStringLiteral("map.setZoom(%1);").arg(zoom);
}

// The number is assigned with no unit and no trailing semicolon: MapWidth(640) gives
// document.getElementById("map").style.width = 640.
QString MapWidth(int width)
{
    return QStringLiteral("document.getElementById(\"map\").style.width = %1").arg(width);
}

// Same form as MapWidth, for the height.
QString MapHeight(int height)
{
    return QStringLiteral("document.getElementById(\"map\").style.height = %1").arg(height);
}

// On each resize the handler sets the map element to the document's client width and height in px,
// then calls map.checkResize(). It is registered through window.attachEvent.
QString FollowWindowSize()
{
    return QStringLiteral(
        "window.attachEvent(\"onresize\",function(){document.getElementById(\"map\").style.width="
        "document.documentElement.clientWidth+\"px\";document.getElementById(\"map\").style."
        "height=document.documentElement.clientHeight+\"px\"; map.checkResize();});");
}

// `what` is spliced in verbatim, so its spelling must match the page method.
// EnableOrDisable("DoubleClickZoom", false) gives "map.disableDoubleClickZoom();".
QString EnableOrDisable(const QString &what, bool enable)
{
    return (enable ? QStringLiteral("map.enable") : QStringLiteral("map.disable")) + what
           + QStringLiteral("();");
}

// The cursor's CSS name from MapCursorToCSS is quoted with single quotes.
QString DraggableCursor(TMapCursor cursor)
{
    return QStringLiteral("map.getDragObject().setDraggableCursor('") + MapCursorToCSS(cursor)
           + QStringLiteral("');");
}

QString DraggingCursor(TMapCursor cursor)
{
    return QStringLiteral("map.getDragObject().setDraggingCursor('") + MapCursorToCSS(cursor)
           + QStringLiteral("');");
}

// Turning on first resets the UI to default and then enables rotation; turning off only disables
// rotation and leaves the UI as it is.
QString AerialPerspective(bool on)
{
    return on ? QStringLiteral("map.setUIToDefault(); map.enableRotation();")
              : QStringLiteral("map.disableRotation();");
}

// Goes through MapTypeName, so an unknown type sets the normal map.
QString SetMapType(TMapType type)
{
    return QStringLiteral("map.setMapType(") + MapTypeName(type) + QStringLiteral(");");
}

QString AddControl(const QString &control)
{
    return QStringLiteral("map.addControl(") + control + QStringLiteral(");");
}

// Only the final literal is passed through arg(), so a '%' inside `control` is never substituted.
// AddControlAt("c", caBottomRight, 10, 20) gives "map.addControl(c, new
// GControlPosition(G_ANCHOR_BOTTOM_RIGHT, new GSize(10,20)));".
QString AddControlAt(const QString &control, TControlAnchor anchor, int x, int y)
{
    return QStringLiteral("map.addControl(") + control + QStringLiteral(", new GControlPosition(")
           + AnchorName(anchor) + QStringLiteral(", new GSize(%1,%2)));").arg(x).arg(y);
}

QString RemoveControl(const QString &control)
{
    return QStringLiteral("map.removeControl(") + control + QStringLiteral(");");
}

QString AddOrRemoveControl(const QString &control, bool add)
{
    return add ? AddControl(control) : RemoveControl(control);
}

// `overlay` is a script expression inserted unchanged between the parentheses.
QString AddOrRemoveOverlay(const QString &overlay, bool add)
{
    return (add ? QStringLiteral("map.addOverlay(") : QStringLiteral("map.removeOverlay("))
           + overlay + QStringLiteral(");");
}

QString AddOrRemoveMapType(TMapType type, bool add)
{
    return (add ? QStringLiteral("map.addMapType(") : QStringLiteral("map.removeMapType("))
           + MapTypeName(type) + QStringLiteral(");");
}

// Showing stores the two listeners in the page globals hcmouseover and hcmouseout. The other
// branch removes exactly those globals, so it relies on an earlier call with true. The statements
// are joined by CR LF.
QString HideControlMouseOut(bool hide)
{
    return hide ? QStringLiteral("map.hideControls();\r\nhcmouseover = GEvent.addListener(map, "
                                 "\"mouseover\", function(){map.showControls();});\r\nhcmouseout "
                                 "= GEvent.addListener(map, \"mouseout\", "
                                 "function(){map.hideControls();});")
                : QStringLiteral("GEvent.removeListener(hcmouseover);\r\nGEvent.removeListener("
                                 "hcmouseout);\r\nmap.showControls();");
}

// Each branch removes the other two map-type controls before adding the chosen one. The fallback,
// mmSingleButtons, adds mapTypeControl, matching MapTypeControlName.
QString SwitchMapTypeStyle(TMapTypeStyle style)
{
    switch (style) {
    case mmHierarchical:
        return QStringLiteral("map.removeControl(mapTypeControl); "
                              "map.removeControl(menuMapTypeControl); "
                              "map.addControl(hierarchicalMapTypeControl);");
    case mmMenu:
        return QStringLiteral("map.removeControl(hierarchicalMapTypeControl); "
                              "map.removeControl(mapTypeControl); "
                              "map.addControl(menuMapTypeControl);");
    case mmSingleButtons:
        break;
    }
    return QStringLiteral("map.removeControl(hierarchicalMapTypeControl); "
                          "map.removeControl(menuMapTypeControl); "
                          "map.addControl(mapTypeControl);");
}

// The rule is added only when document.createStyleSheet exists; on other documents the statement
// has no effect.
QString NoMargin()
{
    return QStringLiteral("if (document.createStyleSheet) {with (document.createStyleSheet()) "
                          "{addRule(\"*\",\"margin: 0px;\");}};");
}

// With `declare`, each of the four assignments starts with "var ", for a first build; without it
// the same globals are reassigned. Every option text passes through StripHTML. CSS fields become
// object-literal bodies in braces, and HTML fields go in single quotes.
QString DragZoomControl(const TDragZoomOptions &o, bool backButtonEnabled, bool declare)
{
    const QString var = declare ? QStringLiteral("var ") : QString();
    QString s = var + QStringLiteral("dzoomopts = {") + QStringLiteral("buttonStartingStyle: {")
                + StripHTML(o.StartingButtonCSS) + QStringLiteral("},")
                + QStringLiteral("buttonHTML: '") + StripHTML(o.ZoomButtonHTML)
                + QStringLiteral("',") + QStringLiteral("buttonZoomingHTML: '")
                + StripHTML(o.ZoomingButtonHTML) + QStringLiteral("',")
                + QStringLiteral("buttonZoomingStyle: {") + StripHTML(o.ZoomingButtonCSS)
                + QStringLiteral("},") + QStringLiteral("backButtonHTML: '")
                + StripHTML(o.ZoomButtonBackHTML) + QStringLiteral("',")
                + QStringLiteral("backButtonStyle: {") + StripHTML(o.ZoomButtonBackCSS)
                + QStringLiteral("},")
                + (backButtonEnabled ? QStringLiteral("backButtonEnabled: true")
                                     : QStringLiteral("backButtonEnabled: false"))
                + QStringLiteral("};\r\n");
    // Each callback reports to external.DecodeJScript with six arguments: 'dragzoom', the event,
    // then four values. Only dragging passes the box corners; the others pad with empty strings.
    s += var
         + QStringLiteral(
             "dzoomcb = {"
             "buttonclick:function(){external.DecodeJScript('dragzoom', 'click', 'zoom', '', '', "
             "'');},"
             "dragstart:function(){external.DecodeJScript('dragzoom', 'dragstart', '', '', '', "
             "'');},"
             "dragging:function(x1,y1,x2,y2){external.DecodeJScript('dragzoom', 'dragging', x1, "
             "y1, x2, y2);},"
             "dragend:function(){external.DecodeJScript('dragzoom', 'dragend', '', '', '', '');},"
             "backbuttonclick:function(){external.DecodeJScript('dragzoom', 'click', 'zoomback', "
             "'', '', '');}"
             "};\r\n");
    // The fill and stroke colours follow a '#'. The border reads "<weight>px solid #<colour>",
    // e.g. a weight of 2 gives "2px solid #" followed by ColorToJS of the stroke colour.
    s += var + QStringLiteral("dzoomboxopts = {") + QStringLiteral("opacity: ")
         + FloatToJS(o.ZoomBoxFillOpacity) + QStringLiteral(", ") + QStringLiteral("fillColor: \"#")
         + ColorToJS(o.ZoomBoxFillColor) + QStringLiteral("\", ") + QStringLiteral("border: \"")
         + QString::number(o.ZoomBoxStrokeWeight) + QStringLiteral("px solid #")
         + ColorToJS(o.ZoomBoxStrokeColor) + QStringLiteral("\"") + QStringLiteral("};\r\n");
    // Built last because it refers to the three objects assigned above.
    s += var + QStringLiteral("dzoom = new DragZoomControl(dzoomboxopts, dzoomopts, dzoomcb);");
    return s;
}

// layerId is a member name of ge, spliced after "ge."; `show` becomes the literal true or false.
QString EarthLayer(const QString &layerId, bool show)
{
    return QStringLiteral("ge.getLayerRoot().enableLayerById(ge.") + layerId + QStringLiteral(", ")
           + (show ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");");
}

QString EarthSun(bool show)
{
    return show ? QStringLiteral("ge.getSun().setVisibility(true);")
                : QStringLiteral("ge.getSun().setVisibility(false);");
}

// `option` becomes part of the setter's name: option "X" gives
// "ge.getOptions().setXVisibility(true);".
QString EarthOption(const QString &option, bool show)
{
    return QStringLiteral("ge.getOptions().set") + option + QStringLiteral("Visibility(")
           + (show ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");");
}

QString EarthNavigationControl(TGEShowType show)
{
    return QStringLiteral("ge.getNavigationControl().setVisibility(ge.") + ShowTypeName(show)
           + QStringLiteral(");");
}

} // namespace TGMStatements
