// The map component's queries and immediate operations: geocoding and reverse geocoding
// with their bounded waits, the terrain height from the elevation service, the visible
// bounds, moving and zooming, the street view marker and panorama, pictures and the source of
// the page, the aerial heading, the Earth plug-in's version, the process's proxy, and the
// directions and GeoXML layers joined on first use. The statement texts come from
// TMapQueryScripts.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TScriptHost.h"
#include "map/directions/TGoMapsDirections.h"
#include "map/directions/TMapQueryScripts.h"
#include "map/net/THTTPGetThread.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QNetworkProxy>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <exception>
#include <optional>
#include <stdexcept>

using namespace TMapQueryScripts;

namespace {

// Bounds are inclusive. Latitude -90 and 90 and longitude -180 and 180 pass, while a latitude of
// 90.5 fails.
bool InRange(double latitude, double longitude)
{
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

// The picture of a map whose page is not built yet.
QImage queriesMapNotLoadedPicture(const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A size that cannot hold an image, such as an empty one, gives a null image, which is
    // returned as it is.
    if (picture.isNull())
        return picture;
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.setPen(Qt::red);
    // The text box starts 10 pixels in, and its size is clamped at zero. For example, a width of 6
    // gives a box width of 0.
    painter.drawText(
        QRect(QPoint(10, 10), QSize(qMax(0, size.width() - 10), qMax(0, size.height() - 10))),
        Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Map not load!"));
    return picture;
}

// "host:port" (a bracketed IPv6 address allowed; no port means 80) as a proxy, or nothing
// when the text is not of that form.
std::optional<QNetworkProxy> queriesProxyServer(const QString &server)
{
    // Dot-separated labels made of letters, digits, underscores and hyphens. "proxy.local"
    // matches, while "a..b" and an empty host do not.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*$"));
    static const QRegularExpression address6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    QString host = server.trimmed();
    QString portText;
    bool hostValid = false;
    // Bracketed form: the text after ']' must be empty or start with ':'. "[::1]:8080" gives host
    // "::1" and port text "8080"; "[::1]x" is refused, and so is a missing ']'.
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        const QString rest = host.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        if (!rest.isEmpty())
            portText = rest.mid(1);
        host = host.mid(1, close - 1);
        hostValid = address6.match(host).hasMatch();
    } else {
        // Unbracketed text is split at the first colon. "proxy.local:3128" gives host
        // "proxy.local" and port 3128, while a bare "::1" leaves an empty host that fails the name
        // check.
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            portText = host.mid(colon + 1);
            host = host.left(colon);
        }
        hostValid = name.match(host).hasMatch();
    }
    int port = 80;
    // Port 80 applies only when no port text was taken. Port text that does not parse as a whole
    // number refuses the server.
    if (!portText.isNull()) {
        bool ok = false;
        port = portText.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Ports outside 1 to 65535 are refused, for example 0 or 70000.
    if (!hostValid || port <= 0 || port > 65535)
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
}

} // namespace

// The join is created on first use and kept, and it is freed with a plain delete. The directions
// and GeoXML collections are returned as pointers into it.
TDirections *TGoMaps::Directions()
{
    if (!fDirectionsJoin)
        fDirectionsJoin
            = {new TGoMapsDirections(this), [](TGoMapsDirections *join) { delete join; }};
    return &fDirectionsJoin->Directions();
}

TGeoXMLs *TGoMaps::GeoXMLs()
{
    // Makes sure the join exists before its GeoXMLs are taken.
    Directions();
    return &fDirectionsJoin->GeoXMLs();
}

// Callers set ReturnStatus to -1 before sending their statement. The wait ends on any non-negative
// answer, and only 1 counts as success.
bool TGoMaps::WaitReturnStatus()
{
    TGMWaits::WaitUntil([this] { return ReturnStatus >= 0; });
    return ReturnStatus == 1;
}

// The default-constructed result is returned when the map is not ready, the address is empty, or
// the answer is not 1. On success, ReturnPoint is copied and Error is cleared.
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

// Coordinates out of range are rejected before any statement is sent.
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
    // The settings keep the clamped centre, which InitMapView uses when the page is next built.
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

// Shown only while the street view layer is on. fShowStreetViewMan then lets the position and
// point-of-view calls act, and lets HideStreetViewMan remove the marker.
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
    // Yaw must be from 0 up to but not including 360. Pitch must be from -90 to 90, and zoom must
    // be 0 or more. Other values are ignored without notice.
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
    // A negative heading sends nothing.
    if (IsMapReady() && MapSettings()->AerialPerspectiveImagery && heading >= 0)
        ExecJScript(QStringLiteral("map.changeHeading(%1);").arg(heading));
}

QString TGoMaps::GoogleEarthPluginVersion() const
{
    // "-1" as text when the plug-in is not installed or no currentVersion value is stored in the
    // user-scope native settings.
    if (!IsGoogleEarthPluginInstalled())
        return QStringLiteral("-1");
    QSettings key(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Google"),
                  QStringLiteral("GoogleEarthPlugin"));
    return key.value(QStringLiteral("currentVersion"), QStringLiteral("-1")).toString();
}

double TGoMaps::GetAltitude(double Latitude, double Longitude)
{
    // Returns -1 for coordinates out of range. Otherwise it makes an HTTP GET to the elevation
    // service and passes the text it gets back to ParseElevation.
    if (!InRange(Latitude, Longitude))
        return -1;
    // The configured elevation service, else the embedded map service's.
    QSettings store(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
    QString base = store.value(QStringLiteral("Harita/YukseklikServisiAdresi")).toString();
    // A stored service address takes precedence. Without one, the map API loader's address is
    // used, stripped of its path, query and fragment.
    if (base.isEmpty())
        base = MapApiLoader()
                   .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                   .toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return ParseElevation(HTTPGetText(base + ElevationQuery(Latitude, Longitude)));
}

QImage TGoMaps::GetMapScreenshot()
{
    if (!IsMapReady())
        return queriesMapNotLoadedPicture(size());
    QImage picture = fHost ? fHost->GrabView() : QImage();
    // A host without a view of its own: what the component itself shows.
    if (picture.isNull())
        picture = grab().toImage();
    return picture;
}

bool TGoMaps::SaveMapScreenshot(const QString &filename)
{
    if (!IsMapReady())
        return false;
    // The format follows the file's extension; a Windows bitmap when it names none we write.
    const QByteArray suffix = QFileInfo(filename).suffix().toLower().toLatin1();
    // "map.PNG" gives the suffix "png", and the image is saved in that format when a writer exists
    // for it. "map" or "map.xyz" is written as a BMP under that same name.
    const bool known = !suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix);
    return GetMapScreenshot().save(filename, known ? nullptr : "BMP");
}

void TGoMaps::SaveHTMLSourceToFile(const QString &filename)
{
    // Statements sent earlier are settled first. Their failure is not this call's: the file
    // is still written, and the failure is thrown afterwards as any wait would throw it.
    std::exception_ptr earlier;
    try {
        if (fHost)
            fHost->Flush();
    } catch (const TScriptError &) {
        earlier = std::current_exception();
    }
    const auto fail = [&earlier] {
        // The earlier failure travels nested inside this call's own error.
        if (!earlier)
            throw std::runtime_error("Fail to save HTML source.");
        try {
            std::rethrow_exception(earlier);
        } catch (...) {
            std::throw_with_nested(std::runtime_error("Fail to save HTML source."));
        }
    };
    QFile file(filename);
    // An empty name, or a file that will not open, fails before the source is read. The file is
    // truncated on opening, so a later failure leaves it empty or partly written.
    if (filename.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail();
    std::optional<QString> source;
    try {
        source = fHost ? fHost->DocumentSource() : std::nullopt;
    } catch (const TScriptError &) {
        // A failure here is kept only when no earlier one was kept, so the first failure is the
        // one that travels.
        if (!earlier)
            earlier = std::current_exception();
    }
    if (!source)
        fail();
    const QByteArray bytes = source->toUtf8();
    // A short write or a failed flush fails the call.
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail();
    // The file was written, but an earlier failure is now thrown.
    if (earlier)
        std::rethrow_exception(earlier);
}

bool TGoMaps::SetProxy(const QString & /*agent*/, const QString &server)
{
    // Text refused by the parser leaves the application proxy unchanged and returns false.
    const std::optional<QNetworkProxy> proxy = queriesProxyServer(server);
    if (!proxy)
        return false;
    QNetworkProxy::setApplicationProxy(*proxy);
    return true;
}

bool TGoMaps::SetAuthProxy(const QString & /*agent*/, const QString &address,
                           const QString &username, int port, const QString &password)
{
    // The port is given apart: an IPv6 address is bracketed before it is joined.
    const QString host = address.contains(QLatin1Char(':')) && !address.startsWith(QLatin1Char('['))
                             ? u'[' + address + u']'
                             : address;
    std::optional<QNetworkProxy> proxy
        = queriesProxyServer(host + QLatin1Char(':') + QString::number(port));
    if (!proxy)
        return false;
    // The credentials are set on the parsed proxy before it becomes the application-wide proxy for
    // Qt's network connections.
    proxy->setUser(username);
    proxy->setPassword(password);
    QNetworkProxy::setApplicationProxy(*proxy);
    return true;
}

bool TGoMaps::ResetProxy()
{
    // Always succeeds, setting no proxy at all rather than the system's proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return true;
}
