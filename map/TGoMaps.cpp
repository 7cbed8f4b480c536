// The map component's host side: the widget around the script host, statement
// execution, page text loading, and the browser behaviours (context menu, keys).
#include "map/TGoMaps.h"

#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/TScriptHost.h"
#include "map/TWebEngineHost.h"
#include "platform/mapservice/TMapService.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEngineView>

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
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!IsRunTime) {
        delete host;
        return;
    }
    if (!host)
        host = new TWebEngineHost(this);
    fHost.reset(host);
    fHost->OnDownloadComplete = [this] { downloadComplete(); };
    if (QWidget *view = fHost->Widget()) {
        layout->addWidget(view);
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
    if (auto *web = dynamic_cast<TWebEngineHost *>(fHost.get()))
        web->AllowOrigin(url);
}

QWebEnginePage *TGoMaps::HTMLWindow2() const
{
    auto *web = dynamic_cast<TWebEngineHost *>(fHost.get());
    return web ? web->Page() : nullptr;
}

void TGoMaps::applyBrowserFlags()
{
    // Scroll bars and text selection follow the settings from the next document on.
    if (auto *web = dynamic_cast<TWebEngineHost *>(fHost.get())) {
        web->SetScrollBars(fCustomBrowser->ShowScrollBars);
        web->SetTextSelection(fCustomBrowser->AllowTextSelection);
    }
}

void TGoMaps::ExecJScript(const QString &script)
{
    if (!IsRunTime || !fHost)
        return;
    if (fBatchDepth > 0)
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

void TGoMaps::waitReadyAbove(int state, int limitMs)
{
    TGMWaits::WaitUntil([&] { return fHost->ReadyState() > state; }, limitMs);
}

void TGoMaps::LoadHTMLStrings(const QString &html)
{
    if (!IsRunTime || !fHost)
        return;
    const QUrl local(QStringLiteral("http://localhost/"));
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
        if (auto *web = qobject_cast<QWebEngineView *>(view)) {
            QMenu *menu = web->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(view->mapToGlobal(pos));
        }
        return;
    }
    if (PopupMenu)
        PopupMenu->popup(view->mapToGlobal(pos));
}
