// Clamping of the map options and the statements their setters write into a ready map.
#include "map/TGMOptions.h"

#include "map/TGMFunctions.h"
#include "map/TGMStatements.h"
#include "map/TGoMaps.h"
#include "map/geoxml/TGeoXMLs.h"

using namespace TGMStatements;

namespace {

// A setter's statements are sent to the page without waiting for it: they run in order
// before anything sent later, and a failure comes from the next statement that waits.
class OptionStatementsPosted
{
public:
    // Begin and end are paired through scope. With a null map both steps do nothing, so callers
    // need not test the pointer first.
    explicit OptionStatementsPosted(TGoMaps *map)
        : fMap(map)
    {
        if (fMap)
            fMap->BeginPostedStatements();
    }
    ~OptionStatementsPosted()
    {
        if (fMap)
            fMap->EndPostedStatements();
    }
    // Copying is deleted so that no second object can end a batch it never began.
    OptionStatementsPosted(const OptionStatementsPosted &) = delete;
    OptionStatementsPosted &operator=(const OptionStatementsPosted &) = delete;

private:
    TGoMaps *fMap;
};

} // namespace

bool TGMOption::Ready() const
{
    // Statements are sent only when a component is attached and TGoMaps::IsMapReady reports ready.
    return fMap && TGoMaps::IsMapReady();
}

void TGMOption::Exec(const QString &script) const
{
    // Setters store the field before calling Exec, so a change made while the map is not ready
    // stays in the option and only its statement is dropped.
    if (!Ready())
        return;
    const OptionStatementsPosted posted(fMap);
    fMap->ExecJScript(script);
}

// --- TMapSettings -------------------------------------------------------------------------

void TMapSettings::SetMapType(TMapType value)
{
    if (value == MapType)
        return;
    // Without a component the type is only stored; the plugin and acceptance checks below are
    // skipped.
    if (!fMap) {
        MapType = value;
        return;
    }
    const bool ready = Ready();
    // Satellite 3D is refused when the map is ready but has no earth plugin. While the map is not
    // ready, the plugin is not checked and the type is accepted.
    if (value == mtSatellite3D && ready && !fMap->IsGoogleEarthPluginInstalled())
        return;
    // The component can veto the new type, in which case MapType keeps its old value.
    if (!fMap->AcceptMapType(value))
        return;
    // Leaving 3D in compatibility mode rebuilds the map through UpdateMap instead of sending a
    // map-type statement.
    if (MapType == mtSatellite3D && ready && UseEarthCompatibilyMode) {
        {
            // The inner block ends the posted batch before UpdateMap runs. MapType still reads
            // mtSatellite3D while LeaveEarthView runs.
            const OptionStatementsPosted posted(fMap);
            fMap->GeoXMLs()->LeaveEarthView();
        }
        MapType = value;
        fMap->UpdateMap(QString());
        return;
    }
    MapType = value;
    // The new type is kept even when no statement can be sent.
    if (!ready)
        return;
    const OptionStatementsPosted posted(fMap);
    // The page's ge variable is cleared on every switch of a ready map, before both branches
    // below.
    fMap->ExecJScript(QStringLiteral("ge = null;"));
    if (value != mtSatellite3D) {
        fMap->ExecJScript(TGMStatements::SetMapType(value));
        return;
    }
    // Entering 3D happens in one posted batch, in this order: hide markers that 3D cannot show,
    // optionally hide the map-type control, request the earth instance, set the type, apply earth
    // layers and controls, then let the GeoXMLs enter earth view.
    fMap->HideEarthIncompatibleMarkers();
    if (UseEarthCompatibilyMode)
        fMap->MapControls()->SetShowMapType(false);
    fMap->ExecJScript(QStringLiteral("map.getEarthInstance(function(ge) {});"));
    fMap->ExecJScript(TGMStatements::SetMapType(mtSatellite3D));
    fMap->ApplyEarthLayers();
    fMap->ApplyEarthControls();
    fMap->GeoXMLs()->EnterEarthView();
}

void TMapSettings::SetLatitude(double value)
{
    // An out-of-range value is replaced by 0, not clamped: 95 becomes 0. The comparison uses the
    // replaced value, so setting 95 while the latitude is 0 does nothing.
    if (value < -90 || value > 90)
        value = 0;
    if (value == Latitude)
        return;
    Latitude = value;
    // PanTo receives both coordinates, so a latitude change keeps the current longitude.
    Exec(PanTo(Latitude, Longitude));
}

void TMapSettings::SetLongitude(double value)
{
    // Out-of-range values become 0, for example -200 gives 0.
    if (value < -180 || value > 180)
        value = 0;
    if (value == Longitude)
        return;
    Longitude = value;
    Exec(PanTo(Latitude, Longitude));
}

void TMapSettings::SetZoom(int value)
{
    // Values outside 0 … 19 become 13, so 20 gives 13.
    if (value < 0 || value > 19)
        value = 13;
    if (value == Zoom)
        return;
    Zoom = value;
    Exec(TGMStatements::SetZoom(Zoom));
}

void TMapSettings::SetWidth(int value)
{
    // Widths below 100 become 500: 99 gives 500, while 100 is kept.
    if (value < 100)
        value = 500;
    if (value == Width)
        return;
    Width = value;
    // Under AutoSize the field still changes, but no width is sent.
    if (!AutoSize)
        Exec(MapWidth(Width));
}

void TMapSettings::SetHeight(int value)
{
    // This follows the same rule as SetWidth: 50 gives 500, and no statement is sent under
    // AutoSize.
    if (value < 100)
        value = 500;
    if (value == Height)
        return;
    Height = value;
    if (!AutoSize)
        Exec(MapHeight(Height));
}

void TMapSettings::SetAutoSize(bool value)
{
    if (value == AutoSize)
        return;
    AutoSize = value;
    if (!fMap)
        return;
    // Whenever a component is attached, NoMargin is set to true, both when AutoSize is switched on
    // and when it is switched off.
    fMap->CustomBrowser()->SetNoMargin(true);
    // Switching on sends the widget's current width and height, then FollowWindowSize. Switching
    // off sends nothing.
    if (value && Ready()) {
        const OptionStatementsPosted posted(fMap);
        fMap->ExecJScript(MapWidth(fMap->width()));
        fMap->ExecJScript(MapHeight(fMap->height()));
        fMap->ExecJScript(FollowWindowSize());
    }
}

namespace {
// Stores a changed switch and runs its enable or disable statement.
void Switch(bool &field, bool value, const QString &what, const std::function<void(QString)> &exec)
{
    if (value == field)
        return;
    field = value;
    // The statement is built from the given name and value. That name need not match the field's
    // name, as "Dragging" for EnableDragging shows.
    exec(EnableOrDisable(what, value));
}
} // namespace

void TMapSettings::SetDoubleClickZoom(bool value)
{
    // Exec is passed in, so on a map that is not ready the switch is stored but no statement is
    // sent.
    Switch(DoubleClickZoom, value, QStringLiteral("DoubleClickZoom"),
           [this](const QString &s) { Exec(s); });
}

void TMapSettings::SetScrollWheelZoom(bool value)
{
    Switch(ScrollWheelZoom, value, QStringLiteral("ScrollWheelZoom"),
           [this](const QString &s) { Exec(s); });
}

void TMapSettings::SetEnableDragging(bool value)
{
    Switch(EnableDragging, value, QStringLiteral("Dragging"),
           [this](const QString &s) { Exec(s); });
}

void TMapSettings::SetContinuousZoom(bool value)
{
    Switch(ContinuousZoom, value, QStringLiteral("ContinuousZoom"),
           [this](const QString &s) { Exec(s); });
}

void TMapSettings::SetDefaultMapCursor(TMapCursor value)
{
    if (value == DefaultMapCursor)
        return;
    DefaultMapCursor = value;
    // The default cursor is sent as DraggableCursor and the drag cursor as DraggingCursor.
    Exec(DraggableCursor(value));
}

void TMapSettings::SetDragMapCursor(TMapCursor value)
{
    if (value == DragMapCursor)
        return;
    DragMapCursor = value;
    Exec(DraggingCursor(value));
}

void TMapSettings::SetAerialPerspectiveImagery(bool value)
{
    if (value == AerialPerspectiveImagery)
        return;
    AerialPerspectiveImagery = value;
    Exec(AerialPerspective(value));
}

void TMapSettings::Assign(const TMapSettings &source)
{
    // Every member of the source is copied except these two switches, which keep the target's
    // values. No setter runs, so nothing reaches the page.
    const bool dragging = EnableDragging;
    const bool continuous = ContinuousZoom;
    *this = source;
    EnableDragging = dragging;
    ContinuousZoom = continuous;
}

// --- TDragZoomOptions ---------------------------------------------------------------------

void TDragZoomOptions::Recreate() const
{
    if (!Ready())
        return;
    const OptionStatementsPosted posted(fMap);
    // The control is removed by its name "dzoom" and created again, so any single option change
    // rebuilds the whole control with all current options.
    fMap->ExecJScript(RemoveControl(QStringLiteral("dzoom")));
    fMap->CreateDragZoomControl(false);
}

template <typename T> void TDragZoomOptions::Change(T &field, const T &value)
{
    // An equal value causes no rebuild.
    if (value == field)
        return;
    field = value;
    Recreate();
}

void TDragZoomOptions::SetZoomBoxFillColor(int value)
{
    Change(ZoomBoxFillColor, value);
}

void TDragZoomOptions::SetZoomBoxStrokeWeight(int value)
{
    // Negative weights become 0, for example -3 gives 0.
    Change(ZoomBoxStrokeWeight, value < 0 ? 0 : value);
}

void TDragZoomOptions::SetZoomBoxStrokeColor(int value)
{
    Change(ZoomBoxStrokeColor, value);
}

void TDragZoomOptions::SetZoomBoxFillOpacity(double value)
{
    // Values outside 0 … 1 become 0, not the nearest bound: 1.5 gives 0.
    Change(ZoomBoxFillOpacity, (value < 0 || value > 1) ? 0.0 : value);
}

void TDragZoomOptions::SetRightMouseZoomOutEnabled(bool value)
{
    Change(RightMouseZoomOutEnabled, value);
}

void TDragZoomOptions::SetZoomButtonHTML(const QString &value)
{
    // Tags are dropped before the comparison, so "<b>Zoom</b>" equals a stored "Zoom" and causes
    // no rebuild.
    Change(ZoomButtonHTML, StripHTML(value));
}

void TDragZoomOptions::SetZoomButtonBackHTML(const QString &value)
{
    Change(ZoomButtonBackHTML, StripHTML(value));
}

void TDragZoomOptions::SetZoomingButtonHTML(const QString &value)
{
    Change(ZoomingButtonHTML, StripHTML(value));
}

void TDragZoomOptions::SetZoomButtonCSS(const QString &value)
{
    Change(ZoomButtonCSS, StripHTML(value));
}

void TDragZoomOptions::SetZoomButtonBackCSS(const QString &value)
{
    Change(ZoomButtonBackCSS, StripHTML(value));
}

void TDragZoomOptions::SetZoomingButtonCSS(const QString &value)
{
    Change(ZoomingButtonCSS, StripHTML(value));
}

void TDragZoomOptions::SetStartingButtonCSS(const QString &value)
{
    Change(StartingButtonCSS, StripHTML(value));
}

void TDragZoomOptions::SetPositionX(int value)
{
    // Positions and the anchor are stored without range checks.
    Change(PositionX, value);
}

void TDragZoomOptions::SetPositionY(int value)
{
    Change(PositionY, value);
}

void TDragZoomOptions::SetPositionAnchor(TControlAnchor value)
{
    Change(PositionAnchor, value);
}

// --- TMapMenuOptions ----------------------------------------------------------------------

void TMapMenuOptions::ShowType(bool &field, bool value, TMapType type)
{
    if (value == field)
        return;
    // Each map-type switch sends one add-or-remove statement for its own type only.
    field = value;
    Exec(AddOrRemoveMapType(type, value));
}

void TMapMenuOptions::SetShowNormalMap(bool value)
{
    ShowType(ShowNormalMap, value, mtNormal);
}

void TMapMenuOptions::SetShowSatelliteMap(bool value)
{
    ShowType(ShowSatelliteMap, value, mtSatellite);
}

void TMapMenuOptions::SetShowHybridMap(bool value)
{
    ShowType(ShowHybridMap, value, mtHybrid);
}

void TMapMenuOptions::SetShowPhysicalMap(bool value)
{
    ShowType(ShowPhysicalMap, value, mtPhysical);
}

void TMapMenuOptions::SetShowSatellite3DMap(bool value)
{
    ShowType(ShowSatellite3DMap, value, mtSatellite3D);
}

void TMapMenuOptions::SetMapTypeStyle(TMapTypeStyle value)
{
    if (value == MapTypeStyle)
        return;
    MapTypeStyle = value;
    Exec(SwitchMapTypeStyle(value));
}

void TMapMenuOptions::Replace()
{
    if (!Ready())
        return;
    const OptionStatementsPosted posted(fMap);
    // All three map-type control variants are removed by name, whichever one is present, before
    // AddMapTypeControl adds the control again.
    fMap->ExecJScript(RemoveControl(QStringLiteral("mapTypeControl")));
    fMap->ExecJScript(RemoveControl(QStringLiteral("hierarchicalMapTypeControl")));
    fMap->ExecJScript(RemoveControl(QStringLiteral("menuMapTypeControl")));
    fMap->AddMapTypeControl();
}

void TMapMenuOptions::SetPositionX(int value)
{
    // Values below -1 become -1 (for example, -5 gives -1); -1 and above are kept.
    value = value < -1 ? -1 : value;
    if (value == PositionX)
        return;
    PositionX = value;
    Replace();
}

void TMapMenuOptions::SetPositionY(int value)
{
    value = value < -1 ? -1 : value;
    if (value == PositionY)
        return;
    PositionY = value;
    Replace();
}

void TMapMenuOptions::SetPositionAnchor(TControlAnchor value)
{
    if (value == PositionAnchor)
        return;
    PositionAnchor = value;
    Replace();
}

void TMapMenuOptions::Assign(const TMapMenuOptions &source)
{
    // The target's PositionAnchor is kept. No setter runs, so no statement is sent.
    const TControlAnchor anchor = PositionAnchor;
    *this = source;
    PositionAnchor = anchor;
}

// --- TMapControls -------------------------------------------------------------------------

bool TMapControls::Toggle(bool &field, bool value, const QString &control)
{
    // Returns whether the field changed. Callers stop their cascade when it returns false or when
    // the new value is off.
    if (value == field)
        return false;
    field = value;
    Exec(AddOrRemoveControl(control, value));
    return true;
}

void TMapControls::SetShowScale(bool value)
{
    Toggle(ShowScale, value, QStringLiteral("scaleControl"));
}

void TMapControls::SetShowMapType(bool value)
{
    Toggle(ShowMapType, value, QStringLiteral("mapTypeControl"));
}

void TMapControls::SetShowSmallZoom(bool value)
{
    // Turning small zoom on turns off small map, large map and large map 3D, but not small zoom
    // 3D. Those calls pass false, so each returns right after its own Toggle, and the cascade ends
    // after one level.
    if (!Toggle(ShowSmallZoom, value, QStringLiteral("smallZoomControl")) || !value)
        return;
    SetShowSmallMap(false);
    SetShowLargeMap(false);
    SetShowLargeMap3D(false);
}

void TMapControls::SetShowSmallZoom3D(bool value)
{
    if (!Toggle(ShowSmallZoom3D, value, QStringLiteral("smallZoomControl3D")) || !value)
        return;
    SetShowSmallMap(false);
    SetShowLargeMap(false);
    SetShowLargeMap3D(false);
}

void TMapControls::SetShowOverviewMap(bool value)
{
    // In earth compatibility mode the call is ignored completely, and the field keeps its value.
    if (fMap && fMap->MapSettings()->UseEarthCompatibilyMode)
        return;
    Toggle(ShowOverviewMap, value, QStringLiteral("overviewMapControl"));
}

void TMapControls::SetShowSmallMap(bool value)
{
    // Example: SetShowSmallMap(true) while the large map shows adds smallMapControl.
    // SetShowLargeMap(false) then removes largeMapControl and returns at once, and the other three
    // calls change nothing if those controls are already off.
    if (!Toggle(ShowSmallMap, value, QStringLiteral("smallMapControl")) || !value)
        return;
    SetShowLargeMap(false);
    SetShowSmallZoom(false);
    SetShowLargeMap3D(false);
    SetShowSmallZoom3D(false);
}

void TMapControls::SetShowLargeMap(bool value)
{
    if (!Toggle(ShowLargeMap, value, QStringLiteral("largeMapControl")) || !value)
        return;
    SetShowSmallMap(false);
    SetShowSmallZoom(false);
    SetShowSmallZoom3D(false);
    SetShowLargeMap3D(false);
}

void TMapControls::SetShowLargeMap3D(bool value)
{
    if (!Toggle(ShowLargeMap3D, value, QStringLiteral("largeMapControl3D")) || !value)
        return;
    SetShowSmallMap(false);
    SetShowSmallZoom(false);
    SetShowSmallZoom3D(false);
    SetShowLargeMap(false);
}

void TMapControls::SetHideControlMouseOut(bool value)
{
    if (value == HideControlMouseOut)
        return;
    HideControlMouseOut = value;
    Exec(TGMStatements::HideControlMouseOut(value));
}

void TMapControls::SetShowTrafficButton(bool value)
{
    if (value == ShowTrafficButton)
        return;
    ShowTrafficButton = value;
    // There are two button variants: trafficButtonControl when ShowTrafficKeyButton is set, and
    // trafficButtonControl2 otherwise.
    const QString withKey = QStringLiteral("trafficButtonControl");
    const QString withoutKey = QStringLiteral("trafficButtonControl2");
    // Switching off removes both variants. Switching on first removes the unwanted variant, so
    // only one button remains.
    if (!value) {
        Exec(RemoveControl(withKey));
        Exec(RemoveControl(withoutKey));
    } else if (ShowTrafficKeyButton) {
        Exec(RemoveControl(withoutKey));
        Exec(AddControl(withKey));
    } else {
        Exec(RemoveControl(withKey));
        Exec(AddControl(withoutKey));
    }
    // This runs after ShowTrafficButton is stored. SetShowTraffic(false) calls no button setter,
    // so it does not come back here.
    if (value)
        SetShowTraffic(false);
}

void TMapControls::SetShowTrafficKeyButton(bool value)
{
    if (value == ShowTrafficKeyButton)
        return;
    ShowTrafficKeyButton = value;
    // While the button is hidden only the field changes, and the variant is picked when the button
    // is next shown.
    if (!ShowTrafficButton)
        return;
    const QString withKey = QStringLiteral("trafficButtonControl");
    const QString withoutKey = QStringLiteral("trafficButtonControl2");
    Exec(RemoveControl(value ? withoutKey : withKey));
    Exec(AddControl(value ? withKey : withoutKey));
}

void TMapControls::SetShowTraffic(bool value)
{
    if (value == ShowTraffic)
        return;
    ShowTraffic = value;
    Exec(AddOrRemoveOverlay(QStringLiteral("trafficControl"), value));
    // Turning traffic on first turns the key button off, which swaps a shown button to
    // trafficButtonControl2. SetShowTrafficButton(false) then removes both variants.
    if (value) {
        SetShowTrafficKeyButton(false);
        SetShowTrafficButton(false);
    }
}

void TMapControls::SetShowDragZoomButton(bool value)
{
    if (value == ShowDragZoomButton)
        return;
    ShowDragZoomButton = value;
    // The field is stored even when the map is not ready; only the statement is skipped.
    if (!Ready())
        return;
    const OptionStatementsPosted posted(fMap);
    if (value)
        fMap->CreateDragZoomControl(false);
    else
        fMap->ExecJScript(RemoveControl(QStringLiteral("dzoom")));
}

void TMapControls::SetShowDragZoomBackButton(bool value)
{
    if (value == ShowDragZoomBackButton)
        return;
    ShowDragZoomBackButton = value;
    if (!Ready())
        return;
    const OptionStatementsPosted posted(fMap);
    // Either value rebuilds the drag zoom control, so it picks up the new back-button setting.
    fMap->ExecJScript(RemoveControl(QStringLiteral("dzoom")));
    fMap->CreateDragZoomControl(false);
}

void TMapControls::SetShowGoogleBar(bool value)
{
    if (value == ShowGoogleBar)
        return;
    ShowGoogleBar = value;
    Exec(EnableOrDisable(QStringLiteral("GoogleBar"), value));
}

void TMapControls::SetShowNavLabel(bool value)
{
    // While the map is not ready the field is forced to false, whatever value was asked for.
    if (!Ready()) {
        ShowNavLabel = false;
        return;
    }
    Toggle(ShowNavLabel, value, QStringLiteral("navLabelControl"));
}

void TMapControls::Assign(const TMapControls &source)
{
    // The member-wise copy would take the menu's anchor along; its Assign keeps it.
    const TMapMenuOptions menu = MapMenuOptions;
    *this = source;
    // The old menu options are restored first, so that MapMenuOptions.Assign keeps the target's
    // anchor and takes everything else from the source.
    MapMenuOptions = menu;
    MapMenuOptions.Assign(source.MapMenuOptions);
}

// --- TMapStreetView -----------------------------------------------------------------------

namespace {
int AtLeast200(int value)
{
    // Values of 200 or less become 200: 150 gives 200, and 640 is kept.
    return value <= 200 ? 200 : value;
}
} // namespace

void TMapStreetView::SetBigWindowHeight(int value)
{
    // The window size, title and text setters only store their value and send no statement.
    BigWindowHeight = AtLeast200(value);
}

void TMapStreetView::SetBigWindowWidth(int value)
{
    BigWindowWidth = AtLeast200(value);
}

void TMapStreetView::SetSmallWindowHeight(int value)
{
    SmallWindowHeight = AtLeast200(value);
}

void TMapStreetView::SetSmallWindowWidth(int value)
{
    SmallWindowWidth = AtLeast200(value);
}

void TMapStreetView::SetShowStreetViewLayer(bool value)
{
    if (value == ShowStreetViewLayer)
        return;
    ShowStreetViewLayer = value;
    if (!Ready())
        return;
    const OptionStatementsPosted posted(fMap);
    // Turning the layer off first hides the street view man, in the same posted batch as the
    // overlay statement.
    if (!value)
        fMap->HideStreetViewMan();
    fMap->ExecJScript(AddOrRemoveOverlay(QStringLiteral("streetviewlayer"), value));
}

void TMapStreetView::SetBigWindowTitle(const QString &value)
{
    BigWindowTitle = StripHTML(value);
}

void TMapStreetView::SetBigWindowText(const QString &value)
{
    BigWindowText = StripHTML(value);
}

// --- TMapConnection -----------------------------------------------------------------------

void TMapConnection::SetAttempts(int value)
{
    // Fewer than 1 attempt becomes 1, so 0 gives 1.
    Attempts = value < 1 ? 1 : value;
}

void TMapConnection::SetTimeOut(int value)
{
    // Values below 3 become 3.
    TimeOut = value < 3 ? 3 : value;
}

void TMapConnection::SetUseProxy(bool value)
{
    if (value == UseProxy)
        return;
    UseProxy = value;
    // A change of UseProxy applies the proxy settings in both directions, whether or not the map
    // is ready.
    if (fMap)
        fMap->ApplyProxy();
}

template <typename T> void TMapConnection::ChangeProxy(T &field, const T &value)
{
    if (value == field)
        return;
    field = value;
    // Proxy details are applied only while UseProxy is set; otherwise they are only stored.
    if (fMap && UseProxy)
        fMap->ApplyProxy();
}

void TMapConnection::SetProxyAddress(const QString &value)
{
    ChangeProxy(ProxyAddress, value);
}

void TMapConnection::SetProxyPort(int value)
{
    ChangeProxy(ProxyPort, value);
}

void TMapConnection::SetProxyUsername(const QString &value)
{
    ChangeProxy(ProxyUsername, value);
}

void TMapConnection::SetProxyPassword(const QString &value)
{
    ChangeProxy(ProxyPassword, value);
}

void TMapConnection::SetProxyAgent(const QString &value)
{
    ChangeProxy(ProxyAgent, value);
}

// --- TCustomBrowser -----------------------------------------------------------------------

void TCustomBrowser::SetNoMargin(bool value)
{
    if (value == NoMargin)
        return;
    NoMargin = value;
    // Only switching on sends a statement; switching off only clears the field.
    if (value)
        Exec(TGMStatements::NoMargin());
}

// --- TGELayers ----------------------------------------------------------------------------

void TGELayers::Change(bool &field, bool value, const char *layerId)
{
    if (value == field)
        return;
    field = value;
    // The layer statement goes through ExecEarthScript only while the current map type is
    // Satellite 3D. In any other type the value is only stored.
    if (fMap && fMap->MapSettings()->MapType == mtSatellite3D) {
        const OptionStatementsPosted posted(fMap);
        fMap->ExecEarthScript(EarthLayer(QLatin1String(layerId), value));
    }
}

void TGELayers::SetShowBorders(bool value)
{
    Change(ShowBorders, value, "LAYER_BORDERS");
}

void TGELayers::SetShowBuildings(bool value)
{
    Change(ShowBuildings, value, "LAYER_BUILDINGS");
}

void TGELayers::SetShowBuildingsLowResolution(bool value)
{
    Change(ShowBuildingsLowResolution, value, "LAYER_BUILDINGS_LOW_RESOLUTION");
}

void TGELayers::SetShowRoads(bool value)
{
    Change(ShowRoads, value, "LAYER_ROADS");
}

void TGELayers::SetShowTerrain(bool value)
{
    Change(ShowTerrain, value, "LAYER_TERRAIN");
}

QStringList TGELayers::Statements() const
{
    // Returns one statement for each of the five layers, built from the current fields whatever
    // their values, in a fixed order.
    return {
        EarthLayer(QStringLiteral("LAYER_BORDERS"), ShowBorders),
        EarthLayer(QStringLiteral("LAYER_BUILDINGS"), ShowBuildings),
        EarthLayer(QStringLiteral("LAYER_BUILDINGS_LOW_RESOLUTION"), ShowBuildingsLowResolution),
        EarthLayer(QStringLiteral("LAYER_ROADS"), ShowRoads),
        EarthLayer(QStringLiteral("LAYER_TERRAIN"), ShowTerrain)};
}

// --- TGEControls --------------------------------------------------------------------------

void TGEControls::ExecInEarth(const QString &script) const
{
    if (fMap && fMap->MapSettings()->MapType == mtSatellite3D) {
        const OptionStatementsPosted posted(fMap);
        fMap->ExecEarthScript(script);
    }
}

// Each expansion defines Set<Name> taking the field's own type. Equal values are skipped, and the
// new value is stored before ExecInEarth, which sends the statement only in Satellite 3D.
#define GE_SETTER(Name, Statement)                                                                 \
    void TGEControls::Set##Name(decltype(Name) value)                                              \
    {                                                                                              \
        if (value == Name)                                                                         \
            return;                                                                                \
        Name = value;                                                                              \
        ExecInEarth(Statement);                                                                    \
    }

GE_SETTER(ShowSun, EarthSun(value))
GE_SETTER(ShowAtmosphere, EarthOption(QStringLiteral("Atmosphere"), value))
GE_SETTER(ShowNavigationControl, EarthNavigationControl(value))
GE_SETTER(ShowScaleLegend, EarthOption(QStringLiteral("ScaleLegend"), value))
GE_SETTER(ShowStatusBar, EarthOption(QStringLiteral("StatusBar"), value))
GE_SETTER(ShowOverviewMap, EarthOption(QStringLiteral("OverviewMap"), value))
GE_SETTER(ShowGrid, EarthOption(QStringLiteral("Grid"), value))
#undef GE_SETTER

QStringList TGEControls::Statements() const
{
    // Returns the full set of seven earth options from the current fields, whether each is on or
    // off.
    return {EarthSun(ShowSun),
            EarthOption(QStringLiteral("Atmosphere"), ShowAtmosphere),
            EarthNavigationControl(ShowNavigationControl),
            EarthOption(QStringLiteral("ScaleLegend"), ShowScaleLegend),
            EarthOption(QStringLiteral("StatusBar"), ShowStatusBar),
            EarthOption(QStringLiteral("OverviewMap"), ShowOverviewMap),
            EarthOption(QStringLiteral("Grid"), ShowGrid)};
}

// --- TLayers ------------------------------------------------------------------------------

void TLayers::Change(bool &field, bool value, const char *layer)
{
    if (value == field)
        return;
    field = value;
    // Each layer is shown or hidden as a map overlay under its fixed name, such as
    // "layerwikipedia" for Wikipedia.
    Exec(AddOrRemoveOverlay(QLatin1String(layer), value));
}

void TLayers::SetWikipedia(bool value)
{
    Change(Wikipedia, value, "layerwikipedia");
}

void TLayers::SetYouTube(bool value)
{
    Change(YouTube, value, "layeryoutube");
}

void TLayers::SetWebcams(bool value)
{
    Change(Webcams, value, "layerwebcams");
}

void TLayers::SetPanoramio(bool value)
{
    Change(Panoramio, value, "layerpanoramio");
}
