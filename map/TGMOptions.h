// The option objects of the map component: map settings, controls (with the drag-zoom
// and map-type sub-options), street view, connection, browser behaviour, the Earth
// view's layers and controls, and the content layers. The page build reads the fields;
// the Set… setters clamp, store, and mirror a change into a ready map at once.
//
// The fields stay readable and writable: the page's own reports (a zoom, a move, a type
// change made by the user) update them directly, without statements.
#pragma once

#include "map/TGMTypes.h"

#include <QStringList>

class TGoMaps;

// What every option object shares: the map component that owns it (null for a free
// instance, whose setters only store).
class TGMOption
{
public:
    explicit TGMOption(TGoMaps *map = nullptr)
        : fMap(map)
    {}
    // A copy is a free instance; assigning keeps the owner.
    TGMOption(const TGMOption &)
        : fMap(nullptr)
    {}
    TGMOption &operator=(const TGMOption &) { return *this; }

protected:
    // The owner's map is ready.
    bool Ready() const;
    // Runs the statement when the owner's map is ready.
    void Exec(const QString &script) const;

    TGoMaps *fMap;
};

class TMapSettings : public TGMOption
{
public:
    using TGMOption::TGMOption;

    TMapType MapType = mtNormal;
    double Latitude = 0;
    double Longitude = 0;
    int Zoom = 13;
    int Width = 500;
    int Height = 500;
    bool AutoSize = true;
    QString HTMLGatewayFile;
    bool DoubleClickZoom = true;
    bool ScrollWheelZoom = true;
    QString BaseCountryCode;
    bool EnableDragging = true;
    TMapCursor DefaultMapCursor = mcDefault;
    TMapCursor DragMapCursor = mcDefault;
    bool ContinuousZoom = false;
    TWorkMode WorkMode = wmGatewayFile;
    bool AllAlwaysPopupMenu = false;
    bool UseEarthCompatibilyMode = true;
    bool AerialPerspectiveImagery = false;

    // Switches the map type; the Earth type only where the Earth plug-in is installed.
    void SetMapType(TMapType value);
    // Out of −90..90 stored as 0.
    void SetLatitude(double value);
    // Out of −180..180 stored as 0.
    void SetLongitude(double value);
    // Below 0 or above 19 stored as 13.
    void SetZoom(int value);
    // Below 100 stored as 500.
    void SetWidth(int value);
    void SetHeight(int value);
    void SetAutoSize(bool value);
    void SetDoubleClickZoom(bool value);
    void SetScrollWheelZoom(bool value);
    void SetEnableDragging(bool value);
    void SetContinuousZoom(bool value);
    void SetDefaultMapCursor(TMapCursor value);
    void SetDragMapCursor(TMapCursor value);
    void SetAerialPerspectiveImagery(bool value);

    // Copies every setting except EnableDragging and ContinuousZoom.
    void Assign(const TMapSettings &source);
};

class TDragZoomOptions : public TGMOption
{
public:
    using TGMOption::TGMOption;

    int ZoomBoxFillColor = 0;
    int ZoomBoxStrokeWeight = 2;
    int ZoomBoxStrokeColor = 16711680;
    double ZoomBoxFillOpacity = 0.2;
    bool RightMouseZoomOutEnabled = false;
    QString ZoomButtonHTML = QStringLiteral("Zoom");
    QString ZoomButtonBackHTML = QStringLiteral("Back");
    QString ZoomingButtonHTML = QStringLiteral("Drag a region on the map (click here to reset)");
    QString ZoomButtonCSS;
    QString ZoomButtonBackCSS
        = QStringLiteral("display:\"none\",marginTop:\"3px\",background:\"#FFFFC8\"");
    QString ZoomingButtonCSS = QStringLiteral("background:\"yellow\"");
    QString StartingButtonCSS = QStringLiteral(
        "display:\"block\",color:\"black\",background:\"white\",width:\"6em\","
        "textAlign:\"center\",fontFamily:\"Verdana\",fontSize:\"11px\",fontWeight:\"bold\","
        "border:\"1px solid gray\",paddingBottom:\"1px\",cursor:\"pointer\"");
    int PositionX = 7;
    int PositionY = 30;
    TControlAnchor PositionAnchor = caTopRight;

    void SetZoomBoxFillColor(int value);
    // Negative stored as 0.
    void SetZoomBoxStrokeWeight(int value);
    void SetZoomBoxStrokeColor(int value);
    // Outside 0..1 stored as 0.
    void SetZoomBoxFillOpacity(double value);
    void SetRightMouseZoomOutEnabled(bool value);
    // The HTML and CSS texts are stored without tags.
    void SetZoomButtonHTML(const QString &value);
    void SetZoomButtonBackHTML(const QString &value);
    void SetZoomingButtonHTML(const QString &value);
    void SetZoomButtonCSS(const QString &value);
    void SetZoomButtonBackCSS(const QString &value);
    void SetZoomingButtonCSS(const QString &value);
    void SetStartingButtonCSS(const QString &value);
    void SetPositionX(int value);
    void SetPositionY(int value);
    void SetPositionAnchor(TControlAnchor value);

    void Assign(const TDragZoomOptions &source) { *this = source; }

private:
    // Re-creates the drag-zoom control with the new options on a ready map.
    void Recreate() const;
    template <typename T> void Change(T &field, const T &value);
};

class TMapMenuOptions : public TGMOption
{
public:
    using TGMOption::TGMOption;

    bool ShowNormalMap = true;
    bool ShowSatelliteMap = true;
    bool ShowHybridMap = true;
    bool ShowPhysicalMap = true;
    bool ShowSatellite3DMap = false;
    TMapTypeStyle MapTypeStyle = mmSingleButtons;
    // −1 means the map type control takes its default place.
    int PositionX = 0;
    int PositionY = 0;
    TControlAnchor PositionAnchor = caTopLeft;

    void SetShowNormalMap(bool value);
    void SetShowSatelliteMap(bool value);
    void SetShowHybridMap(bool value);
    void SetShowPhysicalMap(bool value);
    void SetShowSatellite3DMap(bool value);
    void SetMapTypeStyle(TMapTypeStyle value);
    // Below −1 stored as −1.
    void SetPositionX(int value);
    void SetPositionY(int value);
    void SetPositionAnchor(TControlAnchor value);

    // Copies every setting except PositionAnchor.
    void Assign(const TMapMenuOptions &source);

private:
    void ShowType(bool &field, bool value, TMapType type);
    void Replace();
};

class TMapControls : public TGMOption
{
public:
    explicit TMapControls(TGoMaps *map = nullptr)
        : TGMOption(map)
        , DragZoomOptions(map)
        , MapMenuOptions(map)
    {}

    bool ShowScale = true;
    bool ShowMapType = true;
    bool ShowSmallZoom = false;
    bool ShowSmallZoom3D = false;
    bool ShowOverviewMap = false;
    bool ShowSmallMap = false;
    bool ShowLargeMap = false;
    bool ShowLargeMap3D = true;
    bool HideControlMouseOut = false;
    bool ShowTrafficButton = false;
    bool ShowTrafficKeyButton = false;
    bool ShowTraffic = false;
    bool ShowDragZoomButton = false;
    bool ShowDragZoomBackButton = false;
    bool ShowGoogleBar = false;
    bool ShowNavLabel = false;
    TDragZoomOptions DragZoomOptions;
    TMapMenuOptions MapMenuOptions;

    void SetShowScale(bool value);
    void SetShowMapType(bool value);
    // The zoom and map controls exclude each other: showing one hides the others.
    void SetShowSmallZoom(bool value);
    void SetShowSmallZoom3D(bool value);
    // Cannot change while the map settings use the Earth compatibility mode.
    void SetShowOverviewMap(bool value);
    void SetShowSmallMap(bool value);
    void SetShowLargeMap(bool value);
    void SetShowLargeMap3D(bool value);
    void SetHideControlMouseOut(bool value);
    void SetShowTrafficButton(bool value);
    void SetShowTrafficKeyButton(bool value);
    void SetShowTraffic(bool value);
    void SetShowDragZoomButton(bool value);
    void SetShowDragZoomBackButton(bool value);
    void SetShowGoogleBar(bool value);
    // Only a ready map accepts a change; on a map not ready it is stored as false.
    void SetShowNavLabel(bool value);

    void Assign(const TMapControls &source);

private:
    // Stores and adds or removes the control; false when nothing changed.
    bool Toggle(bool &field, bool value, const QString &control);
};

class TMapStreetView : public TGMOption
{
public:
    using TGMOption::TGMOption;

    int BigWindowHeight = 500;
    int BigWindowWidth = 300;
    int SmallWindowHeight = 200;
    int SmallWindowWidth = 200;
    bool ShowStreetViewLayer = false;
    QString BigWindowTitle = QStringLiteral("Street View");
    QString BigWindowText = QStringLiteral("<br/>");

    // Sizes up to 200 stored as 200.
    void SetBigWindowHeight(int value);
    void SetBigWindowWidth(int value);
    void SetSmallWindowHeight(int value);
    void SetSmallWindowWidth(int value);
    void SetShowStreetViewLayer(bool value);
    // Stored without tags.
    void SetBigWindowTitle(const QString &value);
    void SetBigWindowText(const QString &value);

    void Assign(const TMapStreetView &source) { *this = source; }
};

class TMapConnection : public TGMOption
{
public:
    using TGMOption::TGMOption;

    int Attempts = 3;
    int TimeOut = 3;
    bool UseProxy = false;
    QString ProxyAddress;
    int ProxyPort = 80;
    QString ProxyUsername;
    QString ProxyPassword;
    QString ProxyAgent;

    // Below 1 stored as 1.
    void SetAttempts(int value);
    // Seconds; below 3 stored as 3.
    void SetTimeOut(int value);
    // Applies the proxy settings to the process on every change.
    void SetUseProxy(bool value);
    // Applied at once while UseProxy is on.
    void SetProxyAddress(const QString &value);
    void SetProxyPort(int value);
    void SetProxyUsername(const QString &value);
    void SetProxyPassword(const QString &value);
    void SetProxyAgent(const QString &value);

    void Assign(const TMapConnection &source) { *this = source; }

private:
    template <typename T> void ChangeProxy(T &field, const T &value);
};

class TCustomBrowser : public TGMOption
{
public:
    using TGMOption::TGMOption;

    bool UseCustomCtxMenu = false;
    bool Show3DBorder = false;
    bool ShowScrollBars = false;
    bool AllowTextSelection = false;
    QString CSS;
    bool NoMargin = true;

    // Becoming true on a ready map drops the page's margins.
    void SetNoMargin(bool value);

    void Assign(const TCustomBrowser &source) { *this = source; }
};

class TGELayers : public TGMOption
{
public:
    using TGMOption::TGMOption;

    bool ShowBorders = false;
    bool ShowBuildings = false;
    bool ShowBuildingsLowResolution = false;
    bool ShowRoads = false;
    bool ShowTerrain = true;

    // Shown in the Earth view at once while it is the map type; otherwise stored for the
    // next switch to it.
    void SetShowBorders(bool value);
    void SetShowBuildings(bool value);
    void SetShowBuildingsLowResolution(bool value);
    void SetShowRoads(bool value);
    void SetShowTerrain(bool value);

    // Every layer's statement for its current value.
    QStringList Statements() const;

    void Assign(const TGELayers &source) { *this = source; }

private:
    void Change(bool &field, bool value, const char *layerId);
};

class TGEControls : public TGMOption
{
public:
    using TGMOption::TGMOption;

    bool ShowSun = false;
    bool ShowAtmosphere = false;
    TGEShowType ShowNavigationControl = stAuto;
    bool ShowScaleLegend = false;
    bool ShowStatusBar = false;
    bool ShowOverviewMap = false;
    bool ShowGrid = false;

    // As the Earth layers: at once in the Earth view, otherwise at the next switch to it.
    void SetShowSun(bool value);
    void SetShowAtmosphere(bool value);
    void SetShowNavigationControl(TGEShowType value);
    void SetShowScaleLegend(bool value);
    void SetShowStatusBar(bool value);
    void SetShowOverviewMap(bool value);
    void SetShowGrid(bool value);

    // Every control's statement for its current value.
    QStringList Statements() const;

    void Assign(const TGEControls &source) { *this = source; }

private:
    void ExecInEarth(const QString &script) const;
};

class TLayers : public TGMOption
{
public:
    using TGMOption::TGMOption;

    bool Wikipedia = false;
    bool YouTube = false;
    bool Webcams = false;
    bool Panoramio = false;

    void SetWikipedia(bool value);
    void SetYouTube(bool value);
    void SetWebcams(bool value);
    void SetPanoramio(bool value);

    void Assign(const TLayers &source) { *this = source; }

private:
    void Change(bool &field, bool value, const char *layer);
};
