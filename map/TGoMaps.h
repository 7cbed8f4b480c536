// The map component: a widget that hosts the map page (Qt WebEngine through the
// script-host seam), builds it, runs script statements in it and receives what the
// user does there through DecodeJScript, raising the events below as Qt signals.
//
// Consumers create it (or THarita), connect the signals they need and call
// UpdateMap(address) once its collections are filled. Map-level signals carry the
// component as Sender; overlay signals carry the overlay item and its index.
#pragma once

#include "map/TGMOptions.h"
#include "map/TGMTypes.h"
#include "map/directions/TDirectionsHost.h"
#include "map/overlays/TOverlayOwner.h"

#include <QImage>
#include <QUrl>
#include <QVector>
#include <QWidget>
#include <memory>

class QMenu;
class QWebEnginePage;
class TGoMapsOverlayHook;
class TGoMapsOverlays;
class TGoMapsDirections;
class TDirections;
class TGeoXMLs;
class TMapOverlays;
class TMarkers;
class TPolygons;
class TPolylines;
class TCircles;
class TTextLabels;
class TOverlayCollection;
class TScriptHost;

class TGoMaps : public QWidget
{
    Q_OBJECT
public:
    // DesignTime: the component is shown in a form designer and never touches a page.
    enum TCreateMode { RunTime, DesignTime };

    // `host` (taken over) replaces the Qt WebEngine host, for tests; null = the real one.
    explicit TGoMaps(QWidget *parent = nullptr, TScriptHost *host = nullptr,
                     TCreateMode mode = RunTime);
    ~TGoMaps() override;

    // The component's identification line.
    virtual QString Copyright() const;
    // Asked by MapSettings()->SetMapType before the type changes; false keeps the current
    // type (a type whose picture has no source). The component accepts every type.
    virtual bool AcceptMapType(TMapType) { return true; }

    // Option objects (owned; assign to them, never replace them).
    TMapSettings *MapSettings() const { return fMapSettings.get(); }
    TMapConnection *MapConnection() const { return fMapConnection.get(); }
    TCustomBrowser *CustomBrowser() const { return fCustomBrowser.get(); }
    TMapControls *MapControls() const { return fMapControls.get(); }
    TMapStreetView *MapStreetView() const { return fMapStreetView.get(); }
    TGELayers *GELayers() const { return fGELayers.get(); }
    TGEControls *GEControls() const { return fGEControls.get(); }
    TLayers *Layers() const { return fLayers.get(); }

    // The overlay collections (owned, created with the component; never replace them).
    TMarkers *Markers() const;
    TPolygons *Polygons() const;
    TPolylines *Polylines() const;
    TCircles *Circles() const;
    TTextLabels *TextLabels() const;
    // The directions and GeoXML layers, once their collections are registered through
    // Overlays().SetDirections / SetGeoXMLs (null before).
    TOverlayCollection *DirectionsCollection() const;
    TOverlayCollection *GeoXMLsCollection() const;
    // All collections together: page build, name checks, message routing.
    TMapOverlays &Overlays() const;
    // The component's own overlay hook over its collections.
    TGoMapsOverlays *OverlayOwner() const { return fOverlays.get(); }

    // The page reports its script errors (OnJavascriptError) instead of the browser.
    bool HandleJavascriptError = false;
    // The popup menu that replaces the browser's context menu with UseCustomCtxMenu.
    QMenu *PopupMenu = nullptr;
    // The fixed pause before the initialisation of an on-the-fly page, in ms.
    int OnFlySettleMs = 3500;

    // Answer slots of the waiting operations (−1 waiting).
    int MapFileStatus = -1;
    int ReturnStatus = -1;
    int ReturnDirectionStatus = -1;
    int ReturnTSPStatus = -1;
    double ReturnArea = 0;
    TBounds ReturnBounds;
    TPointCoordinates ReturnPoint;
    TPointAddress ReturnAddress;
    TLatLon ReturnTSPLatLon;
    // Road distances (m) and travel times (s) between the route optimiser's points, by
    // row and column as the page reports them. TSPSolver sizes them to its stop count for
    // the length of the call; entries reported outside them are ignored.
    QVector<QVector<int>> TSPDistances;
    QVector<QVector<int>> TSPDurations;

    // Process-wide state: one map component is shown at a time.
    static bool IsRunTime;
    static bool MapReady;
    static bool RestoreEarthView;
    static bool PageLoaded;
    static int DownloadCount;
    static int AttemptCount;
    static QString HoveredItem;

    // The map is ready: running and its page built.
    static bool IsMapReady() { return IsRunTime && MapReady; }

    // Runs a statement in the page; a statement's DecodeJScript calls are handled before
    // it returns. Throws TScriptError when the statement fails. Inside a script batch the
    // statement is only sent, and failures come from EndScriptBatch.
    void ExecJScript(const QString &script);
    // A statement for the Earth plug-in, when the map is ready.
    void ExecEarthScript(const QString &script);
    // Pipelines the statements that follow until EndScriptBatch, which waits for them and
    // throws the first failure (the statements after a failed one do not run).
    void BeginScriptBatch();
    void EndScriptBatch();
    // Between these, statements are sent without waiting for the page (the setters of a
    // ready map): they still run in order before any later statement, so a following
    // query reads their effect; a failure among them is thrown by the next statement
    // that waits (or by the next UpdateMap or ResetMap).
    void BeginPostedStatements();
    void EndPostedStatements();

    // Replaces the page with `html` (first a blank page when the map is not ready). The
    // page's address is the map service's own origin ("http://127.0.0.1:<port>/"), on the
    // local host, so that it loads the map API's modules and data without any cross-origin
    // permission, which the service gives no page.
    void LoadHTMLStrings(const QString &html);
    // Called by the page for every event and answer (and callable by the host).
    virtual void DecodeJScript(const QString &item, const QString &action, const QString &param1,
                               const QString &param2, const QString &param3, const QString &param4);
    QString RemoveHTML(const QString &html) const;

    // Builds the page anew; a non-empty address is geocoded as the centre.
    void UpdateMap(const QString &address);
    // Drops the page: blank and not ready.
    void ResetMap();
    void LoadMapOnFly(const QString &address);
    void LoadMapGatewayFile(const QString &address);
    // True when the loaded gateway page is unusable (a file page, or no `map`).
    bool GatewayPageFailed();
    void InitMap(const QString &address, int attempt);
    // Where the overlay collections create their page objects during a build: through
    // the overlay hook, when one is set.
    virtual void CreateOverlays();
    // Where the page build, overlay messages and right clicks over overlays go: the
    // component's own collections unless replaced (not owned; null = none).
    void SetOverlayHook(TGoMapsOverlayHook *hook) { fOverlayHook = hook; }
    TGoMapsOverlayHook *OverlayHook() const { return fOverlayHook; }

    // There is no Earth plug-in on this platform (virtual: the Earth path stays reachable
    // where one is detected).
    virtual bool IsGoogleEarthPluginInstalled() const { return false; }

    // Builders of the option setters and the page build.
    // The drag-zoom control's statement ("var" declarations with `declare`), then the
    // control added at its place when the drag-zoom button is shown.
    void CreateDragZoomControl(bool declare);
    // Adds the map-type control of the chosen style when the map type control is shown.
    void AddMapTypeControl();
    // Every Earth layer and control setting's statement in the Earth view.
    void ApplyEarthLayers();
    void ApplyEarthControls();
    // The connection's proxy settings become the process's proxy (none unless UseProxy).
    void ApplyProxy();
    // Removes the street view figure from the map when it is shown.
    void HideStreetViewMan();
    // Hides the markers the Earth view cannot draw (through the overlay hook).
    void HideEarthIncompatibleMarkers();

    // The address of the map API loader ("…/jsapi") and of the service behind it.
    QUrl MapApiLoader() const;
    void SetMapServiceUrl(const QUrl &base);
    // Lets the page reach another origin (a configured tile or data provider).
    void AllowOrigin(const QUrl &url);

    // The script host; null until the component first needed its page (or for good when
    // it could not be had).
    TScriptHost *ScriptHost() const { return fHost.get(); }
    // The page in the browser (the document and its window), or null without a browser.
    QWebEnginePage *HTMLWindow2() const;

    // True for the key presses the map swallows: Ctrl shortcuts of the browser, but not
    // AltGr (which arrives as Ctrl+Alt on some keyboards) characters.
    static bool IsSwallowedKey(Qt::KeyboardModifiers modifiers, int key);

    // The map-state file (TGoMapsStatus.cpp). Writes the whole state as XML; true when the
    // file was written.
    bool SaveMapStatus(const QString &filename);
    // Replaces the settings and overlays from a state file and rebuilds a showing map; true
    // when the file was read (what was read before a failure stays).
    bool LoadMapStatus(const QString &filename);
    // The route optimiser (TGoMapsTSP.cpp): resolves the stops through the page (an address
    // it cannot find is deleted from WayPoints), has it collect the road distance and time
    // between every ordered pair and orders the stops by the chosen one.
    TTSP TSPSolver(TWayPointsList &WayPoints, TTravelMode TravelMode, bool AvoidHighways,
                   TTSPMode Mode, bool RoundTrip);

    // Directions and GeoXML layers (TGoMapsQueries.cpp): created and registered with the
    // overlay collections on first use.
    TDirections *Directions();
    TGeoXMLs *GeoXMLs();
    // Queries (TGoMapsQueries.cpp). Waiting queries dispatch messages until the page answers
    // or the wait bound passes; no answer gives the error result.
    TPointCoordinates GetCoordinates(const QString &address);
    // Geocodes, pans (zoom outside 0..18 or the current one) or centres at `zoom`.
    TPointCoordinates GoToAddress(const QString &address, int zoom);
    TPointAddress GetAddress(double Latitude, double Longitude);
    TBounds GetMapBoundaries();
    void PanTo(double Latitude, double Longitude);
    void PanAndZoomTo(double Latitude, double Longitude, int Zoom);
    void ZoomIn();
    void ZoomOut();
    void SavePosition();
    void RetutnToSavedPosition();
    void MarkerManagerHideAll();
    void MarkerManagerShowAll();
    void ShowStreetViewMan(double Latitude, double Longitude);
    TPointCoordinates GetStreetViewPosition();
    void SetStreetViewPOVYaw(double Degree);
    void SetStreetViewPOVPitch(double Degree);
    void SetStreetViewPOVZoom(int Level);
    // Snaps the heading of the aerial imagery to a quarter (when that imagery is on).
    void RotatingAerialPerspectiveImagery(int Degree);
    // "-1" unless the Earth plug-in is installed; then its registered version.
    QString GoogleEarthPluginVersion() const;
    // Terrain height in metres from the elevation service (setting
    // "Harita/YukseklikServisiAdresi", else the embedded map service), fetched by the HTTP
    // fetch thread; -1 for a position out of range, no answer or no number.
    double GetAltitude(double Latitude, double Longitude);
    // A picture of the map as shown (before the first build: "Map not load!" in red on a
    // transparent picture of the component's size).
    QImage GetMapScreenshot();
    // Saves the picture of a ready map, in the format of the file's extension (a bitmap when
    // it names none that can be written); true when the file was written.
    bool SaveMapScreenshot(const QString &filename);
    // Writes the page's current HTML source to the file (created or emptied first); throws
    // std::runtime_error "Fail to save HTML source." when there is none or it cannot be written.
    // A failure of a statement sent earlier is not lost: thrown after the file is written, or
    // nested in that error when the source could not be saved.
    void SaveHTMLSourceToFile(const QString &filename);
    // The process's proxy, used by the browser and the HTTP fetch thread (loopback addresses,
    // and for the fetch also names without a dot, go around it). `server` is "host[:port]",
    // port 80 when none is given; false, with the proxy left as it was, for a text that is not
    // such a server. The agent name is not kept. Credentials stay in memory only.
    static bool SetProxy(const QString &agent, const QString &server);
    static bool SetAuthProxy(const QString &agent, const QString &address, const QString &username,
                             int port, const QString &password);
    // No proxy; always true.
    static bool ResetProxy();

signals:
    void OnMapInizializeStatus(QObject *Sender, int Attempt, int Status);
    void OnMapTilesLoaded(QObject *Sender);
    void OnMapClick(QObject *Sender, double Latitude, double Longitude);
    void OnMapDblClick(QObject *Sender, double Latitude, double Longitude);
    void OnMapRightClick(QObject *Sender, int X, int Y);
    void OnMapMoveStart(QObject *Sender, double CenterLatitude, double CenterLongitude,
                        double North, double East, double South, double West);
    void OnMapMoveEnd(QObject *Sender, double CenterLatitude, double CenterLongitude, double North,
                      double East, double South, double West);
    void OnMapZoomChange(QObject *Sender, int NewZoomLevel, int OldZoomLevel);
    void OnMapTypeChange(QObject *Sender, TMapType maptype);
    void OnMapMouseMove(QObject *Sender, double Latitude, double Longitude, int X, int Y);
    void OnMapMouseOver(QObject *Sender, double Latitude, double Longitude, int X, int Y);
    void OnMapMouseOut(QObject *Sender, double Latitude, double Longitude, int X, int Y);
    void OnJavascriptError(QObject *Sender, const QString &Error, const QString &Line,
                           const QString &URL);
    void OnPopupMenuOpen(QObject *Sender, int X, int Y);
    void OnDragZoomButtonClick(QObject *Sender);
    void OnDragZoomBackButtonClick(QObject *Sender);
    void OnDragZoomStart(QObject *Sender);
    void OnDragZoomEnd(QObject *Sender);
    void OnDragZoomDragging(QObject *Sender, double x1, double y1, double x2, double y2);
    void OnStreetViewManDragEnd(QObject *Sender, double Latitude, double Longitude);
    void OnStreetViewError(QObject *Sender, int ErrorCode);
    void OnStreetViewNewYaw(QObject *Sender, double NewYaw);
    void OnStreetViewNewPitch(QObject *Sender, double NewPitch);
    void OnStreetViewNewZoom(QObject *Sender, int NewZoom);
    void OnTSPError(QObject *Sender, int ErrorCode);
    // The route optimiser's progress: 1 at its start, 100 once it has ordered the stops.
    void OnTSPProgressLoad(QObject *Sender, int Progress);
    // The page has reported both matrices of the route optimiser (TSPDistances and
    // TSPDurations are complete now, and released when TSPSolver returns).
    void OnTSPMatrices(QObject *Sender);
    // Overlay events: the item as sender and its position in its collection now.
    void OnMarkerClick(TOverlayItem *Sender, int Index);
    void OnMarkerDblClick(TOverlayItem *Sender, int Index);
    void OnMarkerRightClick(TOverlayItem *Sender, int Index, int X, int Y);
    void OnMarkerMouseOver(TOverlayItem *Sender, int Index);
    void OnMarkerMouseOut(TOverlayItem *Sender, int Index);
    void OnMarkerChange(TOverlayItem *Sender, int Index, double Latitude, double Longitude);
    void OnMarkerDragStart(TOverlayItem *Sender, int Index, double Latitude, double Longitude);
    void OnMarkerDragEnd(TOverlayItem *Sender, int Index, double Latitude, double Longitude);
    void OnMarkerInfoWindowChange(TOverlayItem *Sender, int Index, bool Show);
    void OnMarkerStyleChange(TOverlayItem *Sender, int Index);
    void OnPolygonClick(TOverlayItem *Sender, int Index);
    void OnPolygonRightClick(TOverlayItem *Sender, int Index, int X, int Y);
    void OnPolygonMouseOver(TOverlayItem *Sender, int Index);
    void OnPolygonMouseOut(TOverlayItem *Sender, int Index);
    void OnPolygonChange(TOverlayItem *Sender, int Index, double Area, double North, double East,
                         double South, double West);
    void OnPolygonStyleChange(TOverlayItem *Sender, int Index);
    void OnPolylineClick(TOverlayItem *Sender, int Index);
    void OnPolylineRightClick(TOverlayItem *Sender, int Index, int X, int Y);
    void OnPolylineMouseOver(TOverlayItem *Sender, int Index);
    void OnPolylineMouseOut(TOverlayItem *Sender, int Index);
    void OnPolylineChange(TOverlayItem *Sender, int Index, double North, double East, double South,
                          double West);
    void OnPolylineStyleChange(TOverlayItem *Sender, int Index);
    void OnCircleClick(TOverlayItem *Sender, int Index);
    void OnCircleRightClick(TOverlayItem *Sender, int Index, int X, int Y);
    void OnCircleMouseOver(TOverlayItem *Sender, int Index);
    void OnCircleMouseOut(TOverlayItem *Sender, int Index);
    void OnCircleChange(TOverlayItem *Sender, int Index, double Area, double North, double East,
                        double South, double West);
    void OnCircleStyleChange(TOverlayItem *Sender, int Index);
    void OnDirectionLoad(TOverlayItem *Sender, int Index);
    void OnDirectionError(TOverlayItem *Sender, int Index, const QString &Error);
    // Sender is the direction whose step is magnified.
    void OnDirectionMapBlowup(TOverlayItem *Sender);
    void OnDirectionAddWayPoint(TOverlayItem *Sender, int Index, int WayPointIndex);
    void OnDirectionAddStep(TOverlayItem *Sender, int Index, int WayPointIndex, int StepIndex);
    void OnGeoXMLLoad(TOverlayItem *Sender, int Index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Steps of the page build.
    void InitMapSize();
    void InitErrorHandler();
    void InitScriptLibraries();
    void InitMapCursors();
    void InitMapView(const QString &address);
    void InitMapEvents();
    void InitTSPScripts();
    void InitMarkerOrder();
    void InitMarkerManager();

    // The script host, taken from the host library on first use. Throws std::runtime_error
    // (once) when that library cannot be loaded; null outside run time and after that.
    TScriptHost *Host();

private:
    // Raises the host event of an overlay event.
    void raiseOverlayEvent(const TOverlayEvent &event);
    void attachHost(TScriptHost *host);
    void downloadComplete();
    void applyBrowserFlags();
    void waitReadyAbove(int state, int limitMs = -1);
    // Waits for the posted statements; throws the first failure among them.
    void settlePostedStatements();
    void showContextMenu(const QPoint &pos);
    void decodeDragZoom(const QString &action, const QString &p1, const QString &p2,
                        const QString &p3, const QString &p4);
    void decodeStreetView(const QString &action, const QString &p1, const QString &p2);
    void decodeTSP(const QString &action, const QString &p1, const QString &p2, const QString &p3,
                   const QString &p4);
    void decodeMap(const QString &action, const QString &p1, const QString &p2, const QString &p3,
                   const QString &p4);

    std::unique_ptr<TMapSettings> fMapSettings;
    std::unique_ptr<TMapConnection> fMapConnection;
    std::unique_ptr<TCustomBrowser> fCustomBrowser;
    std::unique_ptr<TMapControls> fMapControls;
    std::unique_ptr<TMapStreetView> fMapStreetView;
    std::unique_ptr<TGELayers> fGELayers;
    std::unique_ptr<TGEControls> fGEControls;
    std::unique_ptr<TLayers> fLayers;
    bool fShowStreetViewMan = false;
    std::unique_ptr<TScriptHost> fHost;
    bool fHostFailed = false;
    QVector<QUrl> fAllowedOrigins;
    QUrl fServiceUrl;
    int fBatchDepth = 0;
    int fPostDepth = 0;
    std::unique_ptr<TGoMapsOverlays> fOverlays;
    TGoMapsOverlayHook *fOverlayHook = nullptr;
    // Queries: waits for ReturnStatus to leave -1; true when it became 1.
    bool WaitReturnStatus();
    // The directions and GeoXML layers with their side of the component (declared last so
    // that they go before the overlay collections they are registered with).
    std::unique_ptr<TGoMapsDirections, void (*)(TGoMapsDirections *)> fDirectionsJoin{nullptr,
                                                                                      nullptr};
};
