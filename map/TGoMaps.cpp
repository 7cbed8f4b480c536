// The map component's host side: the widget around the script host, statement
// execution, page text loading, and the browser behaviours (context menu, keys).
#include "map/TGoMaps.h"

#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/TScriptHost.h"
#include "map/TScriptHostLibrary.h"
#include "map/overlays/TGoMapsOverlays.h"
#include "platform/mapservice/TMapService.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QVBoxLayout>

bool TGoMaps::IsRunTime = false;
bool TGoMaps::MapReady = false;
bool TGoMaps::RestoreEarthView = false;
bool TGoMaps::PageLoaded = false;
int TGoMaps::DownloadCount = 0;
int TGoMaps::AttemptCount = 0;
QString TGoMaps::HoveredItem;

TGoMaps::TGoMaps(QWidget *parent, TScriptHost *host, TCreateMode mode)
    : QWidget(parent)
    , fMapSettings(std::make_unique<TMapSettings>(this))
    , fMapConnection(std::make_unique<TMapConnection>(this))
    , fCustomBrowser(std::make_unique<TCustomBrowser>(this))
    , fMapControls(std::make_unique<TMapControls>(this))
    , fMapStreetView(std::make_unique<TMapStreetView>(this))
    , fGELayers(std::make_unique<TGELayers>(this))
    , fGEControls(std::make_unique<TGEControls>(this))
    , fLayers(std::make_unique<TLayers>(this))
{
    IsRunTime = mode == RunTime && qobject_cast<QApplication *>(QCoreApplication::instance());
    MapReady = false;
    fOverlays = std::make_unique<TGoMapsOverlays>(this);
    fOverlays->OnOverlayEvent = [this](const TOverlayEvent &e) { raiseOverlayEvent(e); };
    fOverlayHook = fOverlays.get();
    // The directions and GeoXML collections exist from the start, so the page build and
    // the state file always see them.
    Directions();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!IsRunTime) {
        delete host;
        return;
    }
    // Without a host of its own the component takes the browser host when it first needs
    // its page, so that creating it does not start the browser engine.
    if (host) {
        attachHost(host);
        return;
    }
    // The browser draws through OpenGL. A window already on the screen when it arrives is
    // made again as an OpenGL window, and is gone from the screen (black under a
    // compositor) meanwhile. A hidden OpenGL widget makes the window an OpenGL one from
    // its creation; it never draws. Only where OpenGL works: the contexts the program
    // shares are made with the application, on platforms that have OpenGL.
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (shared && shared->isValid()) {
        auto *openGL = new QOpenGLWidget(this);
        openGL->setObjectName(QStringLiteral("OpenGLHazirlik"));
        openGL->hide();
    }
}

TScriptHost *TGoMaps::Host()
{
    if (fHost || !IsRunTime || fHostFailed)
        return fHost.get();
    // A host that cannot be had is reported once; the component then goes on without a
    // page, as in a designer.
    fHostFailed = true;
    attachHost(TScriptHostLibrary::Create(this));
    fHostFailed = false;
    return fHost.get();
}

void TGoMaps::attachHost(TScriptHost *host)
{
    fHost.reset(host);
    fHost->OnDownloadComplete = [this] { downloadComplete(); };
    for (const QUrl &origin : std::as_const(fAllowedOrigins))
        fHost->AllowOrigin(origin);
    if (QWidget *view = fHost->Widget()) {
        layout()->addWidget(view);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, &TGoMaps::showContextMenu);
        view->installEventFilter(this);
        for (QObject *child : view->children())
            child->installEventFilter(this);
    }
}

TGoMaps::~TGoMaps()
{
    if (fHost)
        fHost->OnDownloadComplete = nullptr;
}

TMarkers *TGoMaps::Markers() const
{
    return &fOverlays->Overlays().Markers();
}

TPolygons *TGoMaps::Polygons() const
{
    return &fOverlays->Overlays().Polygons();
}

TPolylines *TGoMaps::Polylines() const
{
    return &fOverlays->Overlays().Polylines();
}

TCircles *TGoMaps::Circles() const
{
    return &fOverlays->Overlays().Circles();
}

TTextLabels *TGoMaps::TextLabels() const
{
    return &fOverlays->Overlays().TextLabels();
}

TOverlayCollection *TGoMaps::DirectionsCollection() const
{
    return fOverlays->Overlays().Directions();
}

TOverlayCollection *TGoMaps::GeoXMLsCollection() const
{
    return fOverlays->Overlays().GeoXMLs();
}

TMapOverlays &TGoMaps::Overlays() const
{
    return fOverlays->Overlays();
}

void TGoMaps::raiseOverlayEvent(const TOverlayEvent &e)
{
    TOverlayItem *item = e.Sender;
    const int i = e.Index;
    switch (e.Type) {
    case oeMarkerClick:
        emit OnMarkerClick(item, i);
        break;
    case oeMarkerDblClick:
        emit OnMarkerDblClick(item, i);
        break;
    case oeMarkerRightClick:
        emit OnMarkerRightClick(item, i, e.X, e.Y);
        break;
    case oeMarkerMouseOver:
        emit OnMarkerMouseOver(item, i);
        break;
    case oeMarkerMouseOut:
        emit OnMarkerMouseOut(item, i);
        break;
    case oeMarkerChange:
        emit OnMarkerChange(item, i, e.Latitude, e.Longitude);
        break;
    case oeMarkerDragStart:
        emit OnMarkerDragStart(item, i, e.Latitude, e.Longitude);
        break;
    case oeMarkerDragEnd:
        emit OnMarkerDragEnd(item, i, e.Latitude, e.Longitude);
        break;
    case oeMarkerInfoWindowChange:
        emit OnMarkerInfoWindowChange(item, i, e.Show);
        break;
    case oeMarkerStyleChange:
        emit OnMarkerStyleChange(item, i);
        break;
    case oePolygonClick:
        emit OnPolygonClick(item, i);
        break;
    case oePolygonRightClick:
        emit OnPolygonRightClick(item, i, e.X, e.Y);
        break;
    case oePolygonMouseOver:
        emit OnPolygonMouseOver(item, i);
        break;
    case oePolygonMouseOut:
        emit OnPolygonMouseOut(item, i);
        break;
    case oePolygonChange:
        emit OnPolygonChange(item, i, e.Area, e.North, e.East, e.South, e.West);
        break;
    case oePolygonStyleChange:
        emit OnPolygonStyleChange(item, i);
        break;
    case oePolylineClick:
        emit OnPolylineClick(item, i);
        break;
    case oePolylineRightClick:
        emit OnPolylineRightClick(item, i, e.X, e.Y);
        break;
    case oePolylineMouseOver:
        emit OnPolylineMouseOver(item, i);
        break;
    case oePolylineMouseOut:
        emit OnPolylineMouseOut(item, i);
        break;
    case oePolylineChange:
        emit OnPolylineChange(item, i, e.North, e.East, e.South, e.West);
        break;
    case oePolylineStyleChange:
        emit OnPolylineStyleChange(item, i);
        break;
    case oeCircleClick:
        emit OnCircleClick(item, i);
        break;
    case oeCircleRightClick:
        emit OnCircleRightClick(item, i, e.X, e.Y);
        break;
    case oeCircleMouseOver:
        emit OnCircleMouseOver(item, i);
        break;
    case oeCircleMouseOut:
        emit OnCircleMouseOut(item, i);
        break;
    case oeCircleChange:
        emit OnCircleChange(item, i, e.Area, e.North, e.East, e.South, e.West);
        break;
    case oeCircleStyleChange:
        emit OnCircleStyleChange(item, i);
        break;
    case oeDirectionLoad:
        emit OnDirectionLoad(item, i);
        break;
    case oeDirectionError:
        emit OnDirectionError(item, i, e.Error);
        break;
    case oeDirectionMapBlowup:
        emit OnDirectionMapBlowup(item);
        break;
    case oeDirectionAddWayPoint:
        emit OnDirectionAddWayPoint(item, i, e.WayPointIndex);
        break;
    case oeDirectionAddStep:
        emit OnDirectionAddStep(item, i, e.WayPointIndex, e.StepIndex);
        break;
    case oeGeoXMLLoad:
        emit OnGeoXMLLoad(item, i);
        break;
    }
}

QString TGoMaps::Copyright() const
{
    return QStringLiteral("TGoMaps harita bileşeni - Dunel Software");
}

QUrl TGoMaps::MapApiLoader() const
{
    QUrl base = fServiceUrl;
    if (base.isEmpty())
        base = MapService::TMapService::instance()->baseUrl();
    return base.resolved(QUrl(QStringLiteral("jsapi")));
}

void TGoMaps::SetMapServiceUrl(const QUrl &base)
{
    fServiceUrl = base;
    AllowOrigin(base);
}

void TGoMaps::AllowOrigin(const QUrl &url)
{
    // Kept for a host that comes later.
    if (!fAllowedOrigins.contains(url))
        fAllowedOrigins.append(url);
    if (fHost)
        fHost->AllowOrigin(url);
}

QWebEnginePage *TGoMaps::HTMLWindow2() const
{
    return fHost ? fHost->Page() : nullptr;
}

void TGoMaps::applyBrowserFlags()
{
    // Scroll bars and text selection follow the settings from the next document on.
    if (fHost) {
        fHost->SetScrollBars(fCustomBrowser->ShowScrollBars);
        fHost->SetTextSelection(fCustomBrowser->AllowTextSelection);
    }
}

void TGoMaps::ExecJScript(const QString &script)
{
    if (!IsRunTime || !Host())
        return;
    if (fBatchDepth > 0 || fPostDepth > 0)
        fHost->PostScript(script);
    else
        fHost->ExecuteScript(script);
}

void TGoMaps::ExecEarthScript(const QString &script)
{
    if (IsMapReady())
        ExecJScript(QStringLiteral("map.getEarthInstance(function(ge) { ") + script
                    + QStringLiteral("});"));
}

void TGoMaps::BeginScriptBatch()
{
    ++fBatchDepth;
}

void TGoMaps::EndScriptBatch()
{
    if (fBatchDepth == 0)
        return;
    if (--fBatchDepth == 0 && IsRunTime && fHost)
        fHost->Flush();
}

void TGoMaps::BeginPostedStatements()
{
    ++fPostDepth;
}

void TGoMaps::EndPostedStatements()
{
    if (fPostDepth > 0)
        --fPostDepth;
}

void TGoMaps::settlePostedStatements()
{
    // Statements posted to the page that is about to go run there first; a failure among
    // them reaches the caller before anything of the page changes.
    if (IsRunTime && fHost)
        fHost->Flush();
}

void TGoMaps::waitReadyAbove(int state, int limitMs)
{
    TGMWaits::WaitUntil([&] { return fHost->ReadyState() > state; }, limitMs);
}

void TGoMaps::LoadHTMLStrings(const QString &html)
{
    if (!IsRunTime || !Host())
        return;
    const QUrl local = MapApiLoader().resolved(QUrl(QStringLiteral("/")));
    AllowOrigin(local);
    if (!MapReady) {
        fHost->LoadPageText(QString(), local);
        waitReadyAbove(2);
    }
    fHost->LoadPageText(html, local);
}

QString TGoMaps::RemoveHTML(const QString &html) const
{
    return StripHTML(html);
}

void TGoMaps::downloadComplete()
{
    if (fMapSettings->WorkMode == wmGatewayFile) {
        if (fHost->ReadyState() == 4) {
            DownloadCount = 0;
            PageLoaded = true;
        }
        return;
    }
    DownloadCount += 1;
    if (fHost->ReadyState() == 4 || DownloadCount == 2) {
        DownloadCount = 0;
        PageLoaded = true;
    }
}

bool TGoMaps::IsSwallowedKey(Qt::KeyboardModifiers modifiers, int key)
{
    Q_UNUSED(key);
    return modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)
           && !modifiers.testFlag(Qt::GroupSwitchModifier);
}

bool TGoMaps::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine adds the widget that takes the keys once a page is shown.
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (IsSwallowedKey(key->modifiers(), key->key())) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TGoMaps::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void TGoMaps::showContextMenu(const QPoint &pos)
{
    QWidget *view = fHost ? fHost->Widget() : nullptr;
    if (!view)
        return;
    if (!fCustomBrowser->UseCustomCtxMenu) {
        if (QMenu *menu = fHost->CreateStandardContextMenu()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(view->mapToGlobal(pos));
        }
        return;
    }
    if (PopupMenu)
        PopupMenu->popup(view->mapToGlobal(pos));
}

#include "moc_TGoMaps.cpp"
