// Statement texts of the map queries and the elevation answer reader.
#include "map/directions/TMapQueryScripts.h"

#include "map/TGMFunctions.h"

#include <stdexcept>

namespace TMapQueryScripts {

namespace {

// The common failure report: status '0' under 'returnstatus'.
const QString kFailed
    = QStringLiteral("external.DecodeJScript('map', 'returnstatus', '0', '', '', '');");

QString Geocode(const QString &address, const QString &baseCountryCode, const QString &success)
{
    // `success` runs before the 'getpoint' report of the found point. An empty `success`, as in
    // GetCoordinatesScript, only reports the point.
    return GeocoderStatement(baseCountryCode) + QStringLiteral(" geocoder.getLatLng(")
           + AddressLiteral(address) + QStringLiteral(", function(point) {if (!point) {") + kFailed
           + QStringLiteral("} else {") + success
           + QStringLiteral("external.DecodeJScript('map', 'getpoint', point.lat(), point.lng(), "
                            "'', '');}});");
}

QString POV(const QString &yaw, const QString &pitch, const QString &zoom)
{
    // The current view is read into oldPOV first, so each caller keeps the other two parts by
    // passing their oldPOV expressions.
    return QStringLiteral("var oldPOV = panorama.getPOV(); var myPOV = {yaw:") + yaw
           + QStringLiteral(", pitch:") + pitch + QStringLiteral(", zoom:") + zoom
           + QStringLiteral("}; panorama.setLocationAndPOV(svmarker.getLatLng(), myPOV);");
}

} // namespace

QString AddressLiteral(const QString &address)
{
    // The address is converted with TextToJS, then escaped for the double quotes it is placed in.
    return QLatin1Char('"') + QuotedTextToJS(TextToJS(address)) + QLatin1Char('"');
}

QString GeocoderStatement(const QString &baseCountryCode)
{
    QString s = QStringLiteral("var geocoder = new GClientGeocoder(); ");
    // The geocoder is biased only when a country code is given.
    if (!baseCountryCode.isEmpty())
        s += QStringLiteral("geocoder.setBaseCountryCode(") + AddressLiteral(baseCountryCode)
             + QStringLiteral(");");
    return s;
}

QString GetCoordinatesScript(const QString &address, const QString &baseCountryCode)
{
    return Geocode(address, baseCountryCode, QString());
}

QString GoToAddressScript(const QString &address, const QString &baseCountryCode, int zoom,
                          int currentZoom)
{
    // A zoom outside 0..18, or one equal to the current zoom, only pans. Zoom 20 gives panTo, and
    // zoom 12 with a current zoom of 10 gives setCenter(point, 12).
    const QString move = (zoom < 0 || zoom > 18 || zoom == currentZoom)
                             ? QStringLiteral("map.panTo(point);")
                             : QStringLiteral("map.setCenter(point, %1);").arg(zoom);
    return Geocode(address, baseCountryCode, move + QLatin1Char(' '));
}

QString GetAddressScript(double latitude, double longitude)
{
    // A missing response, or a status code other than 200, reports failure. Otherwise the first
    // placemark is reported, and its country code only when its accuracy is above 0.
    return QStringLiteral(
               "var geocoder = new GClientGeocoder(); geocoder.getLocations(new GLatLng(")
           + FloatToJS(latitude) + QStringLiteral(", ") + FloatToJS(longitude)
           + QStringLiteral("), getAddressInfo); function getAddressInfo(response) {if (!response "
                            "|| response.Status.code != 200) {")
           + kFailed
           + QStringLiteral("}  else {place = response.Placemark[0]; if "
                            "(place.AddressDetails.Accuracy > 0 ) {country = "
                            "place.AddressDetails.Country.CountryNameCode} else {country = ''}; "
                            "external.DecodeJScript('map', 'getaddress', place.address, "
                            "place.AddressDetails.Accuracy, country, '');}}");
}

QString GetBoundsScript()
{
    // The bounds are reported as two "lat|lng" texts with 15 decimals, north-east first, then
    // south-west.
    return QStringLiteral(
        "var mapbounds = map.getBounds(); external.DecodeJScript('map', 'getbounds', "
        "mapbounds.getNorthEast().lat().toFixed(15)+'|'+mapbounds.getNorthEast().lng().toFixed(15),"
        " "
        "mapbounds.getSouthWest().lat().toFixed(15)+'|'+mapbounds.getSouthWest().lng().toFixed(15),"
        " "
        "'', '');");
}

double ClampLatitude(double value)
{
    // An out-of-range value becomes 0, not the nearest limit: a latitude of 95 becomes 0.
    return (value < -90 || value > 90) ? 0 : value;
}

double ClampLongitude(double value)
{
    return (value < -180 || value > 180) ? 0 : value;
}

int ClampPanZoom(int zoom)
{
    // A zoom outside 0..19 falls back to 13.
    return (zoom < 0 || zoom > 19) ? 13 : zoom;
}

QString PanToScript(double latitude, double longitude)
{
    return QStringLiteral("map.panTo(new GLatLng(%1 ,%2));")
        .arg(FloatToJS(ClampLatitude(latitude)), FloatToJS(ClampLongitude(longitude)));
}

QString PanAndZoomToScript(double latitude, double longitude, int zoom)
{
    return QStringLiteral("map.setCenter(new GLatLng(%1 ,%2), %3);")
        .arg(FloatToJS(ClampLatitude(latitude)), FloatToJS(ClampLongitude(longitude)))
        .arg(ClampPanZoom(zoom));
}

QString ShowStreetViewManScript(double latitude, double longitude)
{
    // Unlike the pan scripts, this one does not clamp its coordinates.
    return QStringLiteral("lastMarkerLocation = new GLatLng(%1 ,%2); "
                          "svmarker.setLatLng(lastMarkerLocation); map.addOverlay(svmarker);")
        .arg(FloatToJS(latitude), FloatToJS(longitude));
}

QString StreetViewPositionScript()
{
    return QStringLiteral("var latlng = svmarker.getLatLng(); external.DecodeJScript('streetview', "
                          "'manposition', latlng.lat(), latlng.lng(), '', '');");
}

QString StreetViewYawScript(double degree)
{
    return POV(FloatToJS(degree), QStringLiteral("oldPOV.pitch"), QStringLiteral("oldPOV.zoom"));
}

QString StreetViewPitchScript(double degree)
{
    return POV(QStringLiteral("oldPOV.yaw"), FloatToJS(degree), QStringLiteral("oldPOV.zoom"));
}

QString StreetViewZoomScript(int level)
{
    return POV(QStringLiteral("oldPOV.yaw"), QStringLiteral("oldPOV.pitch"),
               QString::number(level));
}

int AerialHeading(int degree)
{
    // Values below 0 or above 360 give -1. The bands 1..45, 47..135, 137..225, 227..315 and
    // 317..360 give 0, 90, 180, 270 and 360. Everything else, that is 0, 46, 136, 226 and 316,
    // falls through to 0.
    if (degree < 0 || degree > 360)
        return -1;
    if (degree >= 1 && degree <= 45)
        return 0;
    if (degree >= 47 && degree <= 135)
        return 90;
    if (degree >= 137 && degree <= 225)
        return 180;
    if (degree >= 227 && degree <= 315)
        return 270;
    if (degree >= 317)
        return 360;
    return 0;
}

QString ElevationQuery(double latitude, double longitude)
{
    // The service takes longitude as X_Value and latitude as Y_Value.
    return QStringLiteral("/xmlwebservices2/elevation_service.asmx/getElevation?X_Value=")
           + FloatToJS(longitude) + QStringLiteral("&Y_Value=") + FloatToJS(latitude)
           + QStringLiteral("&Elevation_Units=METER&Source_Layer=-1&Elevation_Only=TRUE");
}

double ParseElevation(const QString &answer)
{
    const QString open = QStringLiteral("<double>");
    const QString close = QStringLiteral("</double>");
    // The answer "nodata", and an answer without a complete <double>…</double> pair, give -1.
    if (answer == QLatin1String("nodata"))
        return -1;
    const int start = answer.indexOf(open);
    if (start < 0)
        return -1;
    // Only the text between the first "<double>" and the next "</double>" is read.
    const QString rest = answer.mid(start + open.size());
    const int end = rest.indexOf(close);
    if (end < 0)
        return -1;
    try {
        // The decimal separator is localised before conversion, and text that does not convert
        // gives -1.
        return HostTextToFloat(LocalizeDecimalSeparator(rest.left(end)));
    } catch (const std::invalid_argument &) {
        return -1;
    }
}

} // namespace TMapQueryScripts
