// Building the map page: the two ways of loading its skeleton (written on the fly, or
// the gateway page at an address) and the initialisation steps that follow. Every
// wait is bounded; the load time-outs count elapsed time, so that an address that
// never answers ends its attempt after TimeOut seconds.
#include "map/TGMFunctions.h"
#include "map/TGMOptions.h"
#include "map/TGMPage.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TGoMapsOverlayHook.h"
#include "map/TScriptHost.h"

#include <QElapsedTimer>
#include <stdexcept>

namespace {

// The build steps that need only what the component shows of itself.
void InitControlObjects(TGoMaps &maps)
{
    maps.ExecJScript(TGMPage::ControlObjectsScript(maps.MapSettings()->UseEarthCompatibilyMode));
}

void InitDirectionScripts(TGoMaps &maps)
{
    maps.ExecJScript(TGMPage::DirectionScripts());
}

void InitStreetView(TGoMaps &maps)
{
    maps.ExecJScript(TGMPage::StreetViewScript(*maps.MapStreetView()));
}

void InitLayers(TGoMaps &maps)
{
    for (const QString &s : TGMPage::LayerScripts(*maps.Layers()))
        maps.ExecJScript(s);
}

} // namespace

// Rebuilds the page from scratch. Pending statements are settled and MapReady is cleared before
// anything else, so the queries that check readiness return their empty results during the
// rebuild. Outside run time, or without a host, nothing is loaded and the map stays not ready.
void TGoMaps::UpdateMap(const QString &address)
{
    settlePostedStatements();
    MapReady = false;
    RestoreEarthView = false;
    if (!IsRunTime || !Host())
        return;
    applyBrowserFlags();
    HideStreetViewMan();
    // The page is always built in the 2-D satellite view. RestoreEarthView remembers a 3-D request
    // so that InitMap can switch back once the build succeeds. For example, mtSatellite3D becomes
    // mtSatellite here and is set to mtSatellite3D again at the end of InitMap.
    if (fMapSettings->MapType == mtSatellite3D) {
        RestoreEarthView = true;
        fMapSettings->MapType = mtSatellite;
    }
    // The proxy is applied before any load so that the page loads go through it.
    ApplyProxy();
    if (fMapSettings->WorkMode == wmOnFly) {
        // Cleared so that the PageLoaded wait in LoadMapOnFly ends only once the flag is set true
        // again.
        PageLoaded = false;
        LoadMapOnFly(address);
    } else {
        LoadMapGatewayFile(address);
    }
}

// Does nothing when no page is ready. Otherwise, pending statements are settled while the old page
// still exists, and then the browser is sent to the blank page.
void TGoMaps::ResetMap()
{
    if (!MapReady)
        return;
    settlePostedStatements();
    MapReady = false;
    if (fHost)
        fHost->Navigate(QUrl(QStringLiteral("about:blank")));
}

// A single attempt with AttemptCount 0. The page text is written straight into the browser, and no
// attempt is repeated.
void TGoMaps::LoadMapOnFly(const QString &address)
{
    if (!Host())
        return;
    // With AutoSize the page takes the component's current width and height; otherwise it takes
    // the configured fixed size.
    const bool autoSize = fMapSettings->AutoSize;
    const int w = autoSize ? width() : fMapSettings->Width;
    const int h = autoSize ? height() : fMapSettings->Height;
    const QString page = TGMPage::OnFlyPageText(MapApiLoader().toString(), w, h, autoSize,
                                                fCustomBrowser->NoMargin);
    AttemptCount = 0;
    // Status codes sent through OnMapInizializeStatus in this file: 0 when an attempt begins, 1
    // once the gateway address has been navigated to, 2 when the page is loaded, 3 when an attempt
    // fails, and 4 when the map is built.
    emit OnMapInizializeStatus(this, AttemptCount, 0);
    // -1 means no gateway status has been reported yet.
    MapFileStatus = -1;
    // A browser that never held a document gets the blank page first.
    if (fHost->ReadyState() == 0)
        fHost->Navigate(QUrl(QStringLiteral("about:blank")));
    waitReadyAbove(2);
    // TimeOut is in seconds. For example, 30 gives 30000 ms, which bounds both the ready-state
    // wait and the PageLoaded wait below.
    const int limit = fMapConnection->TimeOut * 1000;
    LoadHTMLStrings(page);
    waitReadyAbove(3, limit);
    emit OnMapInizializeStatus(this, AttemptCount, 2);
    TGMWaits::WaitUntil([] { return PageLoaded; }, limit);
    // An optional extra pause, pumping messages, before the build statements run.
    if (OnFlySettleMs > 0)
        TGMWaits::WaitWithMessages(OnFlySettleMs);
    InitMap(address, AttemptCount);
}

// Tries up to Attempts times. Each attempt starts from the blank page, waits at most TimeOut
// seconds, and succeeds only on ready state 4 when GatewayPageFailed reports no failure. For
// example, with Attempts 3 and an address that never answers, there are three attempts, each
// reported with status 3, and the browser ends on the blank page. With Attempts 0 or less the loop
// never runs.
void TGoMaps::LoadMapGatewayFile(const QString &address)
{
    // An empty gateway address throws before the host is checked.
    if (fMapSettings->HTMLGatewayFile.isEmpty())
        throw std::runtime_error("TGoMaps: remote URL is black!");
    if (!Host())
        return;
    const QUrl gateway = QUrl::fromUserInput(fMapSettings->HTMLGatewayFile);
    AllowOrigin(gateway);
    AttemptCount = 0;
    bool success = false;
    while (AttemptCount < fMapConnection->Attempts && !success) {
        AttemptCount += 1;
        emit OnMapInizializeStatus(this, AttemptCount, 0);
        MapFileStatus = -1;
        fHost->Navigate(QUrl(QStringLiteral("about:blank")));
        waitReadyAbove(2);
        fHost->Navigate(gateway);
        emit OnMapInizializeStatus(this, AttemptCount, 1);
        waitReadyAbove(3, fMapConnection->TimeOut * 1000);
        if (fHost->ReadyState() != 4) {
            // A load that did not complete within the limit is stopped before the next attempt
            // navigates again.
            fHost->Stop();
            emit OnMapInizializeStatus(this, AttemptCount, 3);
        } else if (!GatewayPageFailed()) {
            success = true;
        } else {
            emit OnMapInizializeStatus(this, AttemptCount, 3);
        }
    }
    if (success) {
        emit OnMapInizializeStatus(this, AttemptCount, 2);
        InitMap(address, AttemptCount);
        return;
    }
    // No attempt succeeded, so no map is built and the browser is left on the blank page.
    fHost->Navigate(QUrl(QStringLiteral("about:blank")));
    waitReadyAbove(2);
}

bool TGoMaps::GatewayPageFailed()
{
    // A load that ended on no document of its own (refused, stopped) has no map.
    if (!Host() || fHost->LoadFailed())
        return true;
    const bool fromFile = fHost->Location().scheme() == QLatin1String("file");
    // Set to -1 so that the wait below ends only on the check script's own report.
    MapFileStatus = -1;
    try {
        ExecJScript(TGMPage::GatewayCheckScript());
    } catch (const TScriptError &) {
        return true;
    }
    TGMWaits::WaitUntil([this] { return MapFileStatus >= 0; });
    // For a page not loaded from a file, success needs a reported status above 0. For example, 1
    // returns false (no failure), while 0 returns true.
    return fromFile || MapFileStatus <= 0;
}

// Runs the build steps inside one script batch, which is ended only when every step succeeds. On
// any exception the batch depth is reset to 0 so that later statements are not held in a batch
// that will never end, and the error passes on with MapReady still false.
void TGoMaps::InitMap(const QString &address, int attempt)
{
    BeginScriptBatch();
    try {
        InitMapSize();
        InitErrorHandler();
        InitScriptLibraries();
        InitMapCursors();
        InitControlObjects(*this);
        InitMapView(address);
        // A 3-D map type is lowered to satellite when the Earth plug-in is missing.
        if (fMapSettings->MapType == mtSatellite3D && !IsGoogleEarthPluginInstalled())
            fMapSettings->MapType = mtSatellite;
        InitMapEvents();
        InitDirectionScripts(*this);
        InitTSPScripts();
        InitStreetView(*this);
        InitMarkerOrder();
        InitMarkerManager();
        CreateOverlays();
        InitLayers(*this);
    } catch (...) {
        fBatchDepth = 0;
        throw;
    }
    EndScriptBatch();
    // Status 4 and MapReady are set only after the batch has ended without an error.
    emit OnMapInizializeStatus(this, attempt, 4);
    MapReady = true;
    // Back to the Earth view the page was built from; refused (the map stays 2-D) when
    // the plug-in is not installed.
    if (RestoreEarthView)
        fMapSettings->SetMapType(mtSatellite3D);
}

void TGoMaps::InitMapSize()
{
    const QStringList scripts
        = TGMPage::MapSizeScripts(fMapSettings->AutoSize, width(), height(), fMapSettings->Width,
                                  fMapSettings->Height, fCustomBrowser->NoMargin);
    for (const QString &s : scripts)
        ExecJScript(s);
}

void TGoMaps::InitErrorHandler()
{
    // The error handler statements are written only when HandleJavascriptError is set.
    if (!HandleJavascriptError)
        return;
    for (const QString &s : TGMPage::ErrorHandlerScripts())
        ExecJScript(s);
}

void TGoMaps::InitScriptLibraries()
{
    for (const QString &s : TGMPage::ScriptLibraryScripts())
        ExecJScript(s);
}

void TGoMaps::InitMapCursors()
{
    for (const QString &s :
         TGMPage::MapCursorScripts(fMapSettings->DefaultMapCursor, fMapSettings->DragMapCursor))
        ExecJScript(s);
}

// Sends the controls and behaviour statements and then centres the map. When the address converts
// to a non-empty script string, it is geocoded in the page; on status 1 its point replaces the
// configured centre, and any other status keeps the settings' latitude and longitude.
void TGoMaps::InitMapView(const QString &address)
{
    const QString controls
        = TGMPage::MapViewControlsScript(*fMapControls, fMapSettings->UseEarthCompatibilyMode);
    // The drag-zoom control is declared (argument true) before the controls statement is sent.
    if (fMapControls->ShowDragZoomButton)
        CreateDragZoomControl(true);
    if (!controls.isEmpty())
        ExecJScript(controls);
    for (const QString &s :
         TGMPage::MapBehaviourScripts(fMapSettings->DoubleClickZoom, fMapSettings->ScrollWheelZoom,
                                      fMapSettings->EnableDragging))
        ExecJScript(s);
    if (fMapControls->HideControlMouseOut)
        ExecJScript(TGMPage::HideControlsOnMouseOutScript());
    double latitude = fMapSettings->Latitude;
    double longitude = fMapSettings->Longitude;
    if (!TextToJS(address).isEmpty()) {
        // Set to -1 so that the wait ends only on the geocoder's answer.
        ReturnStatus = -1;
        ExecJScript(TGMPage::GeocodeCenterScript(TextToJS(address), fMapSettings->BaseCountryCode));
        TGMWaits::WaitUntil([this] { return ReturnStatus >= 0; });
        if (ReturnStatus == 1) {
            latitude = ReturnPoint.Latitude;
            longitude = ReturnPoint.Longitude;
        }
    }
    ExecJScript(
        TGMPage::MapCenterScript(latitude, longitude, fMapSettings->Zoom, fMapSettings->MapType));
    for (const QString &s : TGMPage::StreetViewLayerScripts(fMapStreetView->ShowStreetViewLayer))
        ExecJScript(s);
}

void TGoMaps::InitMapEvents()
{
    for (const QString &s : TGMPage::MapEventScripts())
        ExecJScript(s);
}

void TGoMaps::InitTSPScripts()
{
    ExecJScript(TGMPage::TSPScript());
}

void TGoMaps::InitMarkerOrder()
{
    ExecJScript(TGMPage::MarkerOrderScript());
}

void TGoMaps::InitMarkerManager()
{
    ExecJScript(TGMPage::MarkerManagerScript());
}

void TGoMaps::CreateOverlays()
{
    // Without an overlay hook, no overlays are created.
    if (fOverlayHook)
        fOverlayHook->CreateOverlays();
}
