// The geodata paths of the embedded service, asked over loopback as the page asks them.
#include "platform/geoservices/TGeoServices.h"

#include "FakeHttpServer.h"
#include "tests/support/TestPaths.h"

#include "tests/support/QtPrinters.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHttpServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace GeoServices;

namespace {

// Reply of one request; status stays 0 when there was no HTTP status, such as after the 15 s wait
// runs out.
struct Answer
{
    int status = 0;
    QByteArray body;
    // Gives an empty object when the body is not a JSON object, so key checks on it fail rather
    // than crash.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class Service
{
public:
    // Unset paths fall back to the test fixtures: the small place list and the folder of the
    // N37E032 tile.
    explicit Service(TGeoServiceSettings settings = {})
    {
        if (settings.gazetteerFile.isEmpty())
            settings.gazetteerFile = TestPaths::fixture(QStringLiteral("geo/places.txt"));
        if (settings.elevationFolder.isEmpty())
            settings.elevationFolder
                = QFileInfo(TestPaths::fixture(QStringLiteral("geo/N37E032.hgt"))).path();
        RegisterGeoServices(fServer, settings);
        // Port 0 lets the system pick a free port, and listen returns the chosen one.
        fPort = fServer.listen(QHostAddress::LocalHost, 0);
    }

    QHttpServer &server() { return fServer; }

    // Sends without waiting, for tests that hold a request open while asking others.
    QNetworkReply *start(const QString &pathAndQuery)
    {
        return fNetwork.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(fPort) + pathAndQuery)));
    }

    // Server and client share this thread, so a nested event loop has to run for the server to
    // answer at all; other methods send a small body.
    Answer get(const QString &pathAndQuery, const QByteArray &method = "GET")
    {
        QNetworkReply *reply
            = method == "GET"
                  ? start(pathAndQuery)
                  : fNetwork.sendCustomRequest(
                      QNetworkRequest(
                          QUrl(QStringLiteral("http://127.0.0.1:%1").arg(fPort) + pathAndQuery)),
                      method, QByteArray("x=1"));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Caps the wait at 15 s; an unfinished reply then gives status 0 and whatever body
        // arrived.
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        // The reply is deleted once control returns to an event loop.
        reply->deleteLater();
        return a;
    }

private:
    QHttpServer fServer;
    quint16 fPort = 0;
    QNetworkAccessManager fNetwork;
};

QString q(const QString &text)
{
    // Percent-encodes the UTF-8 form, so Turkish letters and separators reach the server as one
    // query value.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

TEST(TGeoServices, GeocodeAnswersPlacemarks)
{
    Service service;
    const Answer a
        = service.get(QStringLiteral("/geocode?q=") + q(QStringLiteral("Ereğli Konya Türkiye")));
    ASSERT_EQ(a.status, 200);
    const QJsonObject o = a.json();
    EXPECT_EQ(o["Status"].toObject()["code"].toInt(), 200);
    EXPECT_NEAR(o["lat"].toDouble(), 37.51333, 1e-5);
    EXPECT_NEAR(o["lng"].toDouble(), 34.04672, 1e-5);
    const QJsonObject place = o["Placemark"].toArray().first().toObject();
    EXPECT_EQ(place["address"].toString(), QStringLiteral("Ereğli, Konya, Türkiye"));
    EXPECT_EQ(place["AddressDetails"].toObject()["Accuracy"].toInt(), 4);
    EXPECT_EQ(
        place["AddressDetails"].toObject()["Country"].toObject()["CountryNameCode"].toString(),
        QStringLiteral("TR"));
    // Point coordinates list longitude first, so [0] is compared with the lng value above.
    EXPECT_NEAR(place["Point"].toObject()["coordinates"].toArray()[0].toDouble(), 34.04672, 1e-5);
}

TEST(TGeoServices, GeocodeFailuresHaveNoPoint)
{
    Service service;
    // Codes: 601 for a missing or empty query, 602 for no match, 400 for a coordinate that does
    // not parse or lies out of range.
    const struct
    {
        const char *path;
        int code;
    } cases[] = {
        {"/geocode?q=Atlantis", 602},
        {"/geocode?q=", 601},
        {"/geocode", 601},
        // Quotes, backslashes and line breaks are only text to look up.
        {"/geocode?q=%22Konya%5C%27%0A", 602},
        {"/geocode/reverse?lat=abc&lng=32", 400},
        {"/geocode/reverse?lat=95&lng=32", 400},
        {"/geocode/reverse?lat=0&lng=-30", 602}, // open sea: no place near
    };
    for (const auto &c : cases) {
        const QJsonObject o = service.get(QString::fromLatin1(c.path)).json();
        EXPECT_EQ(o["Status"].toObject()["code"].toInt(), c.code) << c.path;
        EXPECT_FALSE(o.contains(QStringLiteral("lat"))) << c.path;
        EXPECT_TRUE(o["Placemark"].toArray().isEmpty()) << c.path;
    }
}

TEST(TGeoServices, ReverseNearKonyaNamesKonya)
{
    Service service;
    const QJsonObject o
        = service.get(QStringLiteral("/geocode/reverse?lat=37.8713&lng=32.4846")).json();
    EXPECT_EQ(o["Status"].toObject()["code"].toInt(), 200);
    const QJsonObject place = o["Placemark"].toArray().first().toObject();
    EXPECT_EQ(place["address"].toString(), QStringLiteral("Konya, Türkiye"));
    EXPECT_EQ(
        place["AddressDetails"].toObject()["Country"].toObject()["CountryNameCode"].toString(),
        QStringLiteral("TR"));
}

TEST(TGeoServices, DirectionsOfflineWithAddressesAndCoordinates)
{
    Service service;
    // Three waypoints: a name, a coordinate pair and a name; with no router configured the answer
    // is an estimate.
    const Answer a = service.get(QStringLiteral("/directions?wp=") + q(QStringLiteral("Konya"))
                                 + QStringLiteral("&wp=37.51333,34.04672&wp=")
                                 + q(QStringLiteral("İstanbul")) + QStringLiteral("&mode=walking"));
    const QJsonObject o = a.json();
    ASSERT_EQ(o["Status"].toObject()["code"].toInt(), 200) << a.body.constData();
    EXPECT_TRUE(o["estimate"].toBool());
    const QJsonArray routes = o["routes"].toArray();
    // One route per pair of consecutive waypoints, so three waypoints give two.
    ASSERT_EQ(routes.size(), 2);
    const QJsonObject first = routes[0].toObject();
    EXPECT_EQ(first["start"].toObject()["address"].toString(), QStringLiteral("Konya, Türkiye"));
    // A coordinate waypoint is named by its own text rather than by a nearby place.
    EXPECT_EQ(first["end"].toObject()["address"].toString(), QStringLiteral("37.51333,34.04672"));
    EXPECT_TRUE(first["distance"].toObject()["html"].toString().endsWith(QStringLiteral(" km")));
    EXPECT_EQ(first["steps"].toArray().size(), 1);
    EXPECT_EQ(routes[1].toObject()["end"].toObject()["address"].toString(),
              QStringLiteral("İstanbul, Türkiye"));
    // One polyline point per waypoint.
    EXPECT_EQ(o["polyline"].toArray().size(), 3);
}

TEST(TGeoServices, DirectionsFailures)
{
    Service service;
    const struct
    {
        const char *path;
        int code;
    } cases[] = {
        {"/directions", 601},
        {"/directions?wp=Konya", 601},
        {"/directions?wp=Konya&wp=Atlantis", 602},
        {"/directions?wp=Konya&wp=", 602},
    };
    for (const auto &c : cases) {
        const QJsonObject o = service.get(QString::fromLatin1(c.path)).json();
        EXPECT_EQ(o["Status"].toObject()["code"].toInt(), c.code) << c.path;
        EXPECT_FALSE(o.contains(QStringLiteral("routes"))) << c.path;
    }
}

TEST(TGeoServices, DirectionsThroughAFailingRouter)
{
    // The router answers 200 with a body that is not JSON.
    FakeHttpServer router(FakeHttpServer::response(200, "not json"));
    TGeoServiceSettings settings;
    settings.routerUrl = router.url();
    settings.timeoutMs = 500;
    Service service(settings);
    const QJsonObject o = service.get(QStringLiteral("/directions?wp=1,1&wp=2,2")).json();
    EXPECT_EQ(o["Status"].toObject()["code"].toInt(), 500);
    // Exactly one request, so the failure is not retried.
    EXPECT_EQ(router.requests().size(), 1);
}

TEST(TGeoServices, ASlowRouterHoldsUpNothingElse)
{
    // A router that takes the request and never answers (within the test).
    FakeHttpServer router{QByteArray()};
    TGeoServiceSettings settings;
    settings.routerUrl = router.url();
    settings.timeoutMs = 60000;
    Service service(settings);
    // An extra route added after registration, to check that plain paths still answer.
    service.server().route(QStringLiteral("/file"), [] { return QByteArray("ok"); });
    QNetworkReply *slow = service.start(QStringLiteral("/directions?wp=1,1&wp=2,2"));
    QElapsedTimer waited;
    waited.start();
    // Events must run for the client to send the request; the loop ends once the router has it, so
    // the directions call is then in flight.
    while (router.requests().isEmpty() && waited.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(router.requests().size(), 1);

    // Meanwhile the server answers its other paths, geocoding included.
    const Answer file = service.get(QStringLiteral("/file"));
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, QByteArray("ok"));
    const Answer place = service.get(QStringLiteral("/geocode?q=Konya"));
    EXPECT_EQ(place.status, 200);
    EXPECT_EQ(place.json()["Status"].toObject()["code"].toInt(), 200);
    // The directions reply is still pending after the other paths have answered.
    EXPECT_FALSE(slow->isFinished());
}

TEST(TGeoServices, PathsAnswerGetOnly)
{
    Service service;
    for (const char *path :
         {"/geocode?q=Konya", "/geocode/reverse?lat=37.87&lng=32.48", "/directions?wp=1,1&wp=2,2",
          "/xmlwebservices2/elevation_service.asmx/getElevation?X_Value=32.5"
          "&Y_Value=37.5"}) {
        EXPECT_EQ(service.get(QLatin1String(path)).status, 200) << path;
        // Each method goes through sendCustomRequest with a small body.
        for (const QByteArray method : {"POST", "PUT", "DELETE"}) {
            const Answer a = service.get(QLatin1String(path), method);
            EXPECT_NE(a.status, 200) << method.constData() << " " << path;
            // A refused method gets no service JSON.
            EXPECT_FALSE(a.body.contains("Status")) << method.constData() << " " << path;
        }
    }
}

TEST(TGeoServices, ElevationPathAndKeys)
{
    Service service;
    const QString path = QStringLiteral("/xmlwebservices2/elevation_service.asmx/getElevation");
    const QString keys
        = QStringLiteral("&Elevation_Units=METER&Source_Layer=-1&Elevation_Only=TRUE");
    // (32.5, 37.5) is the centre sample of the fixture tile, 500 m.
    const Answer known = service.get(path + QStringLiteral("?X_Value=32.5&Y_Value=37.5") + keys);
    EXPECT_EQ(known.status, 200);
    // The literal element the map component looks for, without attributes.
    EXPECT_TRUE(known.body.contains("<double>500.00</double>")) << known.body.constData();

    // A point with no tile, a value that does not parse, and no values at all each answer the
    // plain text "nodata".
    for (const QString &query : {QStringLiteral("?X_Value=10&Y_Value=10"),
                                 QStringLiteral("?X_Value=x&Y_Value=37.5"), QStringLiteral("?")}) {
        const Answer none = service.get(path + query + keys);
        EXPECT_EQ(none.body, QByteArray("nodata")) << qPrintable(query);
    }
}

TEST(TGeoServices, NominatimGeocoderWhenConfigured)
{
    FakeHttpServer nominatim(FakeHttpServer::response(
        200,
        R"([{"lat":"37.8713","lon":"32.4846","display_name":"Konya, İç Anadolu Bölgesi, Türkiye",
                 "addresstype":"city","address":{"country_code":"tr"}}])"));
    TGeoServiceSettings settings;
    settings.geocoderUrl = nominatim.url();
    Service service(settings);
    const QJsonObject o = service.get(QStringLiteral("/geocode?q=Konya&country=TR")).json();
    EXPECT_EQ(o["Status"].toObject()["code"].toInt(), 200);
    EXPECT_NEAR(o["lat"].toDouble(), 37.8713, 1e-6);
    const QJsonObject place = o["Placemark"].toArray().first().toObject();
    EXPECT_EQ(
        place["AddressDetails"].toObject()["Country"].toObject()["CountryNameCode"].toString(),
        QStringLiteral("TR"));
    ASSERT_EQ(nominatim.requests().size(), 1);
    const QString line = nominatim.requests().first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("GET /search?q=Konya&format=jsonv2")))
        << qPrintable(line);
    // The country filter is passed on in lower case.
    EXPECT_TRUE(line.contains(QStringLiteral("countrycodes=tr")));
}

TEST(TGeoServices, NominatimGarbageIsAServerError)
{
    FakeHttpServer nominatim(FakeHttpServer::response(200, "<html>"));
    TGeoServiceSettings settings;
    settings.geocoderUrl = nominatim.url();
    Service service(settings);
    // Both forward and reverse geocoding turn an unparsable body into 500 with no point.
    for (const char *path : {"/geocode?q=Konya", "/geocode/reverse?lat=37&lng=32"}) {
        const QJsonObject o = service.get(QString::fromLatin1(path)).json();
        EXPECT_EQ(o["Status"].toObject()["code"].toInt(), 500) << path;
        EXPECT_FALSE(o.contains(QStringLiteral("lat"))) << path;
    }
}
