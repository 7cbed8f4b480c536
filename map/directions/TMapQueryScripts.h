// The statements and small rules of the map component's queries: geocoding, reverse
// geocoding, bounds, moving and zooming, street view, the aerial heading and the
// elevation request and answer. Texts only, so that tests can compare them.
#pragma once

#include <QString>

namespace TMapQueryScripts {

// An address as a double-quoted script literal: apostrophes and line breaks become blanks,
// quotes and backslashes are escaped.
QString AddressLiteral(const QString &address);
// The geocoder with its base country (empty: none).
QString GeocoderStatement(const QString &baseCountryCode);
// GetCoordinates: reports 'getpoint' or 'returnstatus' 0.
QString GetCoordinatesScript(const QString &address, const QString &baseCountryCode);
// GoToAddress: the map pans (zoom out of 0..18 or equal to the current one) or centres at
// `zoom` before the point is reported.
QString GoToAddressScript(const QString &address, const QString &baseCountryCode, int zoom,
                          int currentZoom);
QString GetAddressScript(double latitude, double longitude);
QString GetBoundsScript();
QString PanToScript(double latitude, double longitude);
QString PanAndZoomToScript(double latitude, double longitude, int zoom);
// A latitude out of -90..90 or a longitude out of -180..180 as 0; a zoom out of 0..19 as 13.
double ClampLatitude(double value);
double ClampLongitude(double value);
int ClampPanZoom(int zoom);
QString ShowStreetViewManScript(double latitude, double longitude);
QString StreetViewPositionScript();
QString StreetViewYawScript(double degree);
QString StreetViewPitchScript(double degree);
QString StreetViewZoomScript(int level);
// The heading the aerial imagery snaps to for `degree` (0, 90, 180, 270 or 360), or -1
// when the degree is out of 0..360 and nothing is written.
int AerialHeading(int degree);
// The elevation service's path and query for a point (after the service's address).
QString ElevationQuery(double latitude, double longitude);
// The height in the elevation answer, or -1 ("nodata", no number, or an unreadable one).
double ParseElevation(const QString &answer);

} // namespace TMapQueryScripts
