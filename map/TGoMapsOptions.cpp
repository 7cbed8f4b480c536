// The map component's builders shared by the option setters and the page build: the
// drag-zoom and map-type controls, the Earth view's settings, the proxy and the street
// view figure.
#include "map/TGMFunctions.h"
#include "map/TGMStatements.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TGoMapsOverlayHook.h"

#include <QNetworkProxy>

using namespace TGMStatements;

void TGoMaps::CreateDragZoomControl(bool declare)
{
    const TDragZoomOptions &o = fMapControls->DragZoomOptions;
    ExecJScript(DragZoomControl(o, fMapControls->ShowDragZoomBackButton, declare));
    if (fMapControls->ShowDragZoomButton)
        ExecJScript(
            AddControlAt(QStringLiteral("dzoom"), o.PositionAnchor, o.PositionX, o.PositionY));
}

void TGoMaps::AddMapTypeControl()
{
    if (!fMapControls->ShowMapType)
        return;
    const TMapMenuOptions &m = fMapControls->MapMenuOptions;
    const QString control = MapTypeControlName(m.MapTypeStyle);
    if (m.PositionX < 0 || m.PositionY < 0)
        ExecJScript(AddControl(control));
    else
        ExecJScript(AddControlAt(control, m.PositionAnchor, m.PositionX, m.PositionY));
}

void TGoMaps::ApplyEarthLayers()
{
    for (const QString &s : fGELayers->Statements())
        ExecEarthScript(s);
}

void TGoMaps::ApplyEarthControls()
{
    for (const QString &s : fGEControls->Statements())
        ExecEarthScript(s);
}

void TGoMaps::ApplyProxy()
{
    // The proxy of the process's connections (the page loads and the service requests).
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (fMapConnection->UseProxy) {
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, fMapConnection->ProxyAddress,
                              static_cast<quint16>(fMapConnection->ProxyPort));
        if (!fMapConnection->ProxyUsername.isEmpty()) {
            proxy.setUser(fMapConnection->ProxyUsername);
            proxy.setPassword(fMapConnection->ProxyPassword);
        }
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

void TGoMaps::HideStreetViewMan()
{
    if (!fShowStreetViewMan)
        return;
    ExecJScript(QStringLiteral("map.removeOverlay(svmarker);"));
    fShowStreetViewMan = false;
}

void TGoMaps::HideEarthIncompatibleMarkers()
{
    if (fOverlayHook && fOverlayHook->HideEarthIncompatibleMarkers())
        TGMWaits::WaitWithMessages(1000);
}
