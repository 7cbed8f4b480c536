// The map component's builders shared by the option setters and the page build: the
// drag-zoom and map-type controls, the Earth view's settings, the proxy and the street
// view figure.
#include "map/TGMFunctions.h"
#include "map/TGMStatements.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TGoMapsOverlayHook.h"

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
    // The proxy of the process's connections (the page loads and the service requests):
    // none first, then the connection's proxy when it is on. A refused address leaves none;
    // the result is not reported further.
    ResetProxy();
    if (!fMapConnection->UseProxy)
        return;
    const TMapConnection &c = *fMapConnection;
    if (!c.ProxyUsername.isEmpty()) {
        SetAuthProxy(c.ProxyAgent, c.ProxyAddress, c.ProxyUsername, c.ProxyPort, c.ProxyPassword);
        return;
    }
    // A bare IPv6 address is bracketed before its port is joined to it.
    const bool bareAddress6
        = c.ProxyAddress.contains(QLatin1Char(':')) && !c.ProxyAddress.startsWith(QLatin1Char('['));
    const QString address = bareAddress6 ? u'[' + c.ProxyAddress + u']' : c.ProxyAddress;
    SetProxy(c.ProxyAgent, address + QLatin1Char(':') + QString::number(c.ProxyPort));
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
