// The map component's queries and immediate operations: geocoding and reverse geocoding
// with their bounded waits, the visible bounds, moving and zooming, the street view marker
// and panorama, the aerial heading and the Earth plug-in's version, and the directions and
// GeoXML layers joined on first use. The statement texts come from TMapQueryScripts.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/directions/TGoMapsDirections.h"
#include "map/directions/TMapQueryScripts.h"

#include <QSettings>

using namespace TMapQueryScripts;

namespace {

bool InRange(double latitude, double longitude)
{
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

} // namespace

TDirections *TGoMaps::Directions()
{
    if (!fDirectionsJoin)
        fDirectionsJoin
            = {new TGoMapsDirections(this), [](TGoMapsDirections *join) { delete join; }};
    return &fDirectionsJoin->Directions();
}

TGeoXMLs *TGoMaps::GeoXMLs()
{
    Directions();
    return &fDirectionsJoin->GeoXMLs();
}

bool TGoMaps::WaitReturnStatus()
{
    TGMWaits::WaitUntil([this] { return ReturnStatus >= 0; });
    return ReturnStatus == 1;
}

TPointCoordinates TGoMaps::GetCoordinates(const QString &address)
{
    TPointCoordinates result;
    if (!IsMapReady() || address.isEmpty())
        return result;
    ReturnStatus = -1;
    ExecJScript(GetCoordinatesScript(address, MapSettings()->BaseCountryCode));
    if (WaitReturnStatus()) {
        result = ReturnPoint;
        result.Error = false;
    }
    return result;
}

TPointCoordinates TGoMaps::GoToAddress(const QString &address, int zoom)
{
    TPointCoordinates result;
    if (!IsMapReady() || address.isEmpty())
        return result;
    ReturnStatus = -1;
    ExecJScript(
        GoToAddressScript(address, MapSettings()->BaseCountryCode, zoom, MapSettings()->Zoom));
    if (WaitReturnStatus()) {
        result = ReturnPoint;
        result.Error = false;
    }
    return result;
}

TPointAddress TGoMaps::GetAddress(double Latitude, double Longitude)
{
    TPointAddress result;
    if (!IsMapReady() || !InRange(Latitude, Longitude))
        return result;
    ReturnStatus = -1;
    ExecJScript(GetAddressScript(Latitude, Longitude));
    if (WaitReturnStatus()) {
        result = ReturnAddress;
        result.Error = false;
    }
    return result;
}

TBounds TGoMaps::GetMapBoundaries()
{
    TBounds result;
    if (!IsMapReady())
        return result;
    ReturnStatus = -1;
    ExecJScript(GetBoundsScript());
    if (ReturnStatus == 1) {
        result = ReturnBounds;
        result.Error = false;
    }
    return result;
}

void TGoMaps::PanTo(double Latitude, double Longitude)
{
    if (!IsMapReady())
        return;
    MapSettings()->Latitude = ClampLatitude(Latitude);
    MapSettings()->Longitude = ClampLongitude(Longitude);
    ExecJScript(PanToScript(Latitude, Longitude));
}

void TGoMaps::PanAndZoomTo(double Latitude, double Longitude, int Zoom)
{
    if (!IsMapReady())
        return;
    MapSettings()->Latitude = ClampLatitude(Latitude);
    MapSettings()->Longitude = ClampLongitude(Longitude);
    ExecJScript(PanAndZoomToScript(Latitude, Longitude, Zoom));
}

void TGoMaps::ZoomIn()
{
    if (IsRunTime)
        ExecJScript(QStringLiteral("map.zoomIn();"));
}

void TGoMaps::ZoomOut()
{
    if (IsRunTime)
        ExecJScript(QStringLiteral("map.zoomOut();"));
}

void TGoMaps::SavePosition()
{
    if (IsMapReady())
        ExecJScript(QStringLiteral("map.savePosition();"));
}

void TGoMaps::RetutnToSavedPosition()
{
    if (IsMapReady())
        ExecJScript(QStringLiteral("map.returnToSavedPosition();"));
}

void TGoMaps::MarkerManagerHideAll()
{
    if (IsRunTime)
        ExecJScript(QStringLiteral("mmanager.hide();"));
}

void TGoMaps::MarkerManagerShowAll()
{
    if (IsRunTime)
        ExecJScript(QStringLiteral("mmanager.show();"));
}

void TGoMaps::ShowStreetViewMan(double Latitude, double Longitude)
{
    if (!IsMapReady() || !MapStreetView()->ShowStreetViewLayer)
        return;
    ExecJScript(ShowStreetViewManScript(Latitude, Longitude));
    fShowStreetViewMan = true;
}

TPointCoordinates TGoMaps::GetStreetViewPosition()
{
    TPointCoordinates result;
    if (!IsMapReady() || !fShowStreetViewMan)
        return result;
    ReturnStatus = -1;
    ExecJScript(StreetViewPositionScript());
    if (WaitReturnStatus()) {
        result = ReturnPoint;
        result.Error = false;
    }
    return result;
}

void TGoMaps::SetStreetViewPOVYaw(double Degree)
{
    if (IsMapReady() && fShowStreetViewMan && Degree >= 0 && Degree < 360)
        ExecJScript(StreetViewYawScript(Degree));
}

void TGoMaps::SetStreetViewPOVPitch(double Degree)
{
    if (IsMapReady() && fShowStreetViewMan && Degree >= -90 && Degree <= 90)
        ExecJScript(StreetViewPitchScript(Degree));
}

void TGoMaps::SetStreetViewPOVZoom(int Level)
{
    if (IsMapReady() && fShowStreetViewMan && Level >= 0)
        ExecJScript(StreetViewZoomScript(Level));
}

void TGoMaps::RotatingAerialPerspectiveImagery(int Degree)
{
    const int heading = AerialHeading(Degree);
    if (IsMapReady() && MapSettings()->AerialPerspectiveImagery && heading >= 0)
        ExecJScript(QStringLiteral("map.changeHeading(%1);").arg(heading));
}

QString TGoMaps::GoogleEarthPluginVersion() const
{
    if (!IsGoogleEarthPluginInstalled())
        return QStringLiteral("-1");
    QSettings key(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Google"),
                  QStringLiteral("GoogleEarthPlugin"));
    return key.value(QStringLiteral("currentVersion"), QStringLiteral("-1")).toString();
}
