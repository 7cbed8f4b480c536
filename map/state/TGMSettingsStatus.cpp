// Settings sections of the map-state file, field by field in the order they are written.
#include "map/state/TGMSettingsStatus.h"

#include "map/TGMOptions.h"
#include "map/state/TGMStatusFields.h"
#include "map/xml/TGMXmlNode.h"
#include "map/xml/TGMXmlNodeList.h"

using namespace TGMStatusFields;

namespace TGMSettingsStatus {

namespace {

// Opens a child element, lets `body` write its leaves and closes it.
template <class F> void Child(TGMXmlNodeList &nodes, const char *name, F body)
{
    // Used for the nested "dragzoomoptions" and "mapmenuoptions" elements; every node that body
    // adds becomes a child of the named one.
    nodes.AddOpenTag(QLatin1String(name));
    body();
    nodes.AddCloseTag();
}

// These are the bounds handed to ReadEnum for each enum-valued field. kLastCursor serves both map
// cursors, and kLastAnchor serves both anchor positions.
constexpr int kLastCursor = mcAllScroll;
constexpr int kLastMapType = mtSatellite3D;
constexpr int kLastAnchor = caBottomRight;
constexpr int kLastMenuStyle = mmMenu;
constexpr int kLastShowType = stAuto;

} // namespace

// Enum fields are written as plain integers. The Earth compatibility flag is always written,
// though Read takes it only for 1.1 files.
void WriteMapSettings(TGMXmlNodeList &nodes, const TMapSettings &s)
{
    WriteBool(nodes, "autosize", s.AutoSize);
    WriteText(nodes, "basecountrycode", s.BaseCountryCode);
    WriteBool(nodes, "continuouszoom", s.ContinuousZoom);
    WriteInt(nodes, "defaultmapcursor", s.DefaultMapCursor);
    WriteBool(nodes, "doubleclickzoom", s.DoubleClickZoom);
    WriteInt(nodes, "dragmapcursor", s.DragMapCursor);
    WriteBool(nodes, "enabledragging", s.EnableDragging);
    WriteInt(nodes, "height", s.Height);
    WriteText(nodes, "htmlgatewayfile", s.HTMLGatewayFile);
    WriteFloat(nodes, "latitude", s.Latitude);
    WriteFloat(nodes, "longitude", s.Longitude);
    WriteInt(nodes, "maptype", s.MapType);
    WriteBool(nodes, "scrollwheelzoom", s.ScrollWheelZoom);
    WriteInt(nodes, "width", s.Width);
    WriteInt(nodes, "zoom", s.Zoom);
    WriteBool(nodes, "useearthcompatibilymode", s.UseEarthCompatibilyMode);
}

// withEarthMode is v11 from TGMMapStatus::Read, true for files of version 1.1 or later.
void ReadMapSettings(const TGMXmlNode &e, TMapSettings &s, bool withEarthMode)
{
    s.AutoSize = ReadBool(e, "autosize");
    s.BaseCountryCode = ReadText(e, "basecountrycode");
    s.ContinuousZoom = ReadBool(e, "continuouszoom");
    // Settings are plain fields, so ReadEnum writes into the field itself, with no copy or setter
    // as in the overlay readers.
    ReadEnum(e, "defaultmapcursor", kLastCursor, s.DefaultMapCursor);
    s.DoubleClickZoom = ReadBool(e, "doubleclickzoom");
    ReadEnum(e, "dragmapcursor", kLastCursor, s.DragMapCursor);
    s.EnableDragging = ReadBool(e, "enabledragging");
    s.Height = ReadInt(e, "height");
    s.HTMLGatewayFile = ReadText(e, "htmlgatewayfile");
    s.Latitude = ReadFloat(e, "latitude");
    s.Longitude = ReadFloat(e, "longitude");
    ReadEnum(e, "maptype", kLastMapType, s.MapType);
    s.ScrollWheelZoom = ReadBool(e, "scrollwheelzoom");
    s.Width = ReadInt(e, "width");
    s.Zoom = ReadInt(e, "zoom");
    // When withEarthMode is false, the flag keeps the value it held before the load.
    if (withEarthMode)
        s.UseEarthCompatibilyMode = ReadBool(e, "useearthcompatibilymode");
}

void WriteMapConnection(TGMXmlNodeList &nodes, const TMapConnection &c)
{
    // The element name is "attemps" on both sides; a change to one of them must be made to the
    // other.
    WriteInt(nodes, "attemps", c.Attempts);
    WriteInt(nodes, "timeout", c.TimeOut);
}

void ReadMapConnection(const TGMXmlNode &e, TMapConnection &c)
{
    // Read in the order written; both are plain integers with no range check here.
    c.Attempts = ReadInt(e, "attemps");
    c.TimeOut = ReadInt(e, "timeout");
}

void WriteMapControls(TGMXmlNodeList &nodes, const TMapControls &c)
{
    // HideControlMouseOut is stored as "hidecontrolsmouseout"; element names here do not always
    // follow the field names. The sixteen flags come first, then the two nested elements.
    WriteBool(nodes, "hidecontrolsmouseout", c.HideControlMouseOut);
    WriteBool(nodes, "showdragzoombackbutton", c.ShowDragZoomBackButton);
    WriteBool(nodes, "showdragzoombutton", c.ShowDragZoomButton);
    WriteBool(nodes, "showgooglebar", c.ShowGoogleBar);
    WriteBool(nodes, "showlargemap", c.ShowLargeMap);
    WriteBool(nodes, "showlargemap3d", c.ShowLargeMap3D);
    WriteBool(nodes, "showmaptype", c.ShowMapType);
    WriteBool(nodes, "shownavlabel", c.ShowNavLabel);
    WriteBool(nodes, "showoverviewmap", c.ShowOverviewMap);
    WriteBool(nodes, "showscale", c.ShowScale);
    WriteBool(nodes, "showsmallmap", c.ShowSmallMap);
    WriteBool(nodes, "showsmallzoom", c.ShowSmallZoom);
    WriteBool(nodes, "showsmallzoom3d", c.ShowSmallZoom3D);
    WriteBool(nodes, "showtraffic", c.ShowTraffic);
    WriteBool(nodes, "showtrafficbutton", c.ShowTrafficButton);
    WriteBool(nodes, "showtraffickeybutton", c.ShowTrafficKeyButton);
    const TDragZoomOptions &z = c.DragZoomOptions;
    // The drag-zoom options go in a child element, so their names, such as "positionanchor", can
    // repeat ones used in "mapmenuoptions".
    Child(nodes, "dragzoomoptions", [&] {
        WriteInt(nodes, "positionanchor", z.PositionAnchor);
        WriteInt(nodes, "positionx", z.PositionX);
        WriteInt(nodes, "positiony", z.PositionY);
        WriteBool(nodes, "rightmousezoomoutenabled", z.RightMouseZoomOutEnabled);
        // This name is spelled "startingbuttonCSS", with upper case, and ReadMapControls asks for
        // the same spelling.
        WriteText(nodes, "startingbuttonCSS", z.StartingButtonCSS);
        WriteColor(nodes, "zoomboxfillcolor", z.ZoomBoxFillColor);
        WriteFloat(nodes, "zoomboxfillopacity", z.ZoomBoxFillOpacity);
        WriteColor(nodes, "zoomboxstrokecolor", z.ZoomBoxStrokeColor);
        WriteInt(nodes, "zoomboxstrokeweight", z.ZoomBoxStrokeWeight);
        WriteText(nodes, "zoombuttonbackcss", z.ZoomButtonBackCSS);
        WriteText(nodes, "zoombuttonbackhtml", z.ZoomButtonBackHTML);
        WriteText(nodes, "zoombuttoncss", z.ZoomButtonCSS);
        WriteText(nodes, "zoombuttonhtml", z.ZoomButtonHTML);
        WriteText(nodes, "zoomingbuttoncss", z.ZoomingButtonCSS);
        WriteText(nodes, "zoomingbuttonhtml", z.ZoomingButtonHTML);
    });
    const TMapMenuOptions &m = c.MapMenuOptions;
    Child(nodes, "mapmenuoptions", [&] {
        WriteInt(nodes, "maptypestyle", m.MapTypeStyle);
        WriteInt(nodes, "positionanchor", m.PositionAnchor);
        WriteInt(nodes, "positionx", m.PositionX);
        WriteInt(nodes, "positiony", m.PositionY);
        // ShowNormalMap is stored under "showstreetmap".
        WriteBool(nodes, "showstreetmap", m.ShowNormalMap);
        WriteBool(nodes, "showsatellitemap", m.ShowSatelliteMap);
        WriteBool(nodes, "showhybridmap", m.ShowHybridMap);
        WriteBool(nodes, "showsatellite3dmap", m.ShowSatellite3DMap);
    });
}

// Each nested struct is reached through a reference, so the reads go straight into c.
void ReadMapControls(const TGMXmlNode &e, TMapControls &c)
{
    c.HideControlMouseOut = ReadBool(e, "hidecontrolsmouseout");
    c.ShowDragZoomBackButton = ReadBool(e, "showdragzoombackbutton");
    c.ShowDragZoomButton = ReadBool(e, "showdragzoombutton");
    c.ShowGoogleBar = ReadBool(e, "showgooglebar");
    c.ShowLargeMap = ReadBool(e, "showlargemap");
    c.ShowLargeMap3D = ReadBool(e, "showlargemap3d");
    c.ShowMapType = ReadBool(e, "showmaptype");
    c.ShowNavLabel = ReadBool(e, "shownavlabel");
    c.ShowOverviewMap = ReadBool(e, "showoverviewmap");
    c.ShowScale = ReadBool(e, "showscale");
    c.ShowSmallMap = ReadBool(e, "showsmallmap");
    c.ShowSmallZoom = ReadBool(e, "showsmallzoom");
    c.ShowSmallZoom3D = ReadBool(e, "showsmallzoom3d");
    c.ShowTraffic = ReadBool(e, "showtraffic");
    c.ShowTrafficButton = ReadBool(e, "showtrafficbutton");
    c.ShowTrafficKeyButton = ReadBool(e, "showtraffickeybutton");

    // The nested options are read from their own child, found by name under the controls element.
    const TGMXmlNode &ze = Element(e, "dragzoomoptions");
    TDragZoomOptions &z = c.DragZoomOptions;
    // Both nested structs use kLastAnchor for their anchor position.
    ReadEnum(ze, "positionanchor", kLastAnchor, z.PositionAnchor);
    z.PositionX = ReadInt(ze, "positionx");
    z.PositionY = ReadInt(ze, "positiony");
    z.RightMouseZoomOutEnabled = ReadBool(ze, "rightmousezoomoutenabled");
    z.StartingButtonCSS = ReadText(ze, "startingbuttonCSS");
    z.ZoomBoxFillColor = ReadColor(ze, "zoomboxfillcolor");
    z.ZoomBoxFillOpacity = ReadFloat(ze, "zoomboxfillopacity");
    z.ZoomBoxStrokeColor = ReadColor(ze, "zoomboxstrokecolor");
    z.ZoomBoxStrokeWeight = ReadInt(ze, "zoomboxstrokeweight");
    z.ZoomButtonBackCSS = ReadText(ze, "zoombuttonbackcss");
    z.ZoomButtonBackHTML = ReadText(ze, "zoombuttonbackhtml");
    z.ZoomButtonCSS = ReadText(ze, "zoombuttoncss");
    z.ZoomButtonHTML = ReadText(ze, "zoombuttonhtml");
    z.ZoomingButtonCSS = ReadText(ze, "zoomingbuttoncss");
    z.ZoomingButtonHTML = ReadText(ze, "zoomingbuttonhtml");

    const TGMXmlNode &me = Element(e, "mapmenuoptions");
    TMapMenuOptions &m = c.MapMenuOptions;
    // The menu style has its own bound, kLastMenuStyle.
    ReadEnum(me, "maptypestyle", kLastMenuStyle, m.MapTypeStyle);
    ReadEnum(me, "positionanchor", kLastAnchor, m.PositionAnchor);
    m.PositionX = ReadInt(me, "positionx");
    m.PositionY = ReadInt(me, "positiony");
    m.ShowNormalMap = ReadBool(me, "showstreetmap");
    m.ShowSatelliteMap = ReadBool(me, "showsatellitemap");
    m.ShowHybridMap = ReadBool(me, "showhybridmap");
    m.ShowSatellite3DMap = ReadBool(me, "showsatellite3dmap");
}

void WriteMapStreetView(TGMXmlNodeList &nodes, const TMapStreetView &v)
{
    WriteInt(nodes, "bigwindowheight", v.BigWindowHeight);
    WriteInt(nodes, "bigwindowwidth", v.BigWindowWidth);
    WriteText(nodes, "bigwindowtext", v.BigWindowText);
    WriteText(nodes, "bigwindowtitle", v.BigWindowTitle);
    WriteInt(nodes, "smallwindowheight", v.SmallWindowHeight);
    WriteInt(nodes, "smallwindowwidth", v.SmallWindowWidth);
    WriteBool(nodes, "showstreetviewlayer", v.ShowStreetViewLayer);
}

// The same seven fields as WriteMapStreetView, all plain values with no range check here.
void ReadMapStreetView(const TGMXmlNode &e, TMapStreetView &v)
{
    v.BigWindowHeight = ReadInt(e, "bigwindowheight");
    v.BigWindowWidth = ReadInt(e, "bigwindowwidth");
    v.BigWindowText = ReadText(e, "bigwindowtext");
    v.BigWindowTitle = ReadText(e, "bigwindowtitle");
    v.SmallWindowHeight = ReadInt(e, "smallwindowheight");
    v.SmallWindowWidth = ReadInt(e, "smallwindowwidth");
    v.ShowStreetViewLayer = ReadBool(e, "showstreetviewlayer");
}

// Written in every file, but reading a 1.0 file skips this section and the Earth controls.
void WriteGELayers(TGMXmlNodeList &nodes, const TGELayers &l)
{
    WriteBool(nodes, "showborders", l.ShowBorders);
    WriteBool(nodes, "showbuildings", l.ShowBuildings);
    WriteBool(nodes, "showbuildingslowresolution", l.ShowBuildingsLowResolution);
    WriteBool(nodes, "showroads", l.ShowRoads);
    WriteBool(nodes, "showterrain", l.ShowTerrain);
}

// Reached only for 1.1 files; for older ones the layer flags keep their current values.
void ReadGELayers(const TGMXmlNode &e, TGELayers &l)
{
    l.ShowBorders = ReadBool(e, "showborders");
    l.ShowBuildings = ReadBool(e, "showbuildings");
    l.ShowBuildingsLowResolution = ReadBool(e, "showbuildingslowresolution");
    l.ShowRoads = ReadBool(e, "showroads");
    l.ShowTerrain = ReadBool(e, "showterrain");
}

void WriteGEControls(TGMXmlNodeList &nodes, const TGEControls &c)
{
    WriteBool(nodes, "showsun", c.ShowSun);
    WriteBool(nodes, "showatmosphere", c.ShowAtmosphere);
    // The only enum among the Earth controls; it is written as an integer and read back through
    // ReadEnum with kLastShowType.
    WriteInt(nodes, "shownavigationcontrol", c.ShowNavigationControl);
    WriteBool(nodes, "showscalelegend", c.ShowScaleLegend);
    WriteBool(nodes, "showstatusbar", c.ShowStatusBar);
    WriteBool(nodes, "showoverviewmap", c.ShowOverviewMap);
    WriteBool(nodes, "showgrid", c.ShowGrid);
}

void ReadGEControls(const TGMXmlNode &e, TGEControls &c)
{
    c.ShowSun = ReadBool(e, "showsun");
    c.ShowAtmosphere = ReadBool(e, "showatmosphere");
    ReadEnum(e, "shownavigationcontrol", kLastShowType, c.ShowNavigationControl);
    c.ShowScaleLegend = ReadBool(e, "showscalelegend");
    c.ShowStatusBar = ReadBool(e, "showstatusbar");
    c.ShowOverviewMap = ReadBool(e, "showoverviewmap");
    c.ShowGrid = ReadBool(e, "showgrid");
}

} // namespace TGMSettingsStatus
