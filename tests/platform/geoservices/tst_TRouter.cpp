// The router: OSRM answers read into legs and Turkish steps, the request it sends, the
// offline estimate, and failing routers (garbage, error codes, silence, refusal).
#include "platform/geoservices/TRouter.h"

#include "FakeHttpServer.h"
#include "platform/geoservices/TGeoText.h"

#include "tests/support/QtPrinters.h"
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace GeoServices;

namespace {

// Two legs: Konya -> Karatay (two steps) -> Meram (two steps).
const QByteArray twoLegs = R"({"code":"Ok","routes":[{"distance":5300,"duration":600,
 "geometry":{"type":"LineString","coordinates":[[32.48,37.87],[32.5,37.88],[32.46,37.83]]},
 "legs":[
  {"distance":2500,"duration":300,"steps":[
    {"distance":2000,"duration":250,"name":"Mevlana Caddesi","maneuver":{"type":"depart","location":[32.48,37.87]}},
    {"distance":500,"duration":50,"name":"","maneuver":{"type":"arrive","location":[32.5,37.88]}}]},
  {"distance":2800,"duration":300,"steps":[
    {"distance":2800,"duration":300,"name":"Ali & <Veli>","maneuver":{"type":"turn","modifier":"left","location":[32.5,37.88]}},
    {"distance":0,"duration":0,"name":"","maneuver":{"type":"roundabout","exit":2,"location":[32.46,37.83]}}]}]}]})";

// Three stops make two legs, matching the two legs of twoLegs. The offline estimate writes
// pointNames into its step texts, as the second leg's "<b>Meram</b>" shows.
TRouteRequest threeStops()
{
    TRouteRequest r;
    r.points = {{37.87, 32.48}, {37.88, 32.5}, {37.83, 32.46}};
    r.pointNames = {QStringLiteral("Konya"), QStringLiteral("Karatay"), QStringLiteral("Meram")};
    return r;
}

} // namespace

TEST(TRouter, ReadsAnOsrmRouteFromTheServer)
{
    // The fake server gives this one answer to every request, so exactly one request is expected
    // to reach it.
    FakeHttpServer server(FakeHttpServer::response(200, twoLegs));
    TRouteRequest request = threeStops();
    // Setting avoidHighways is what must put "exclude=motorway" into the query checked at the end.
    request.avoidHighways = true;
    const TRouteResult r = TRouter(server.url(), 3000).route(request);
    ASSERT_EQ(r.status, GeoSuccess) << qPrintable(r.error);
    EXPECT_FALSE(r.estimate);
    ASSERT_EQ(r.legs.size(), 2);
    EXPECT_EQ(r.legs[0].distance, 2500);
    ASSERT_EQ(r.legs[1].steps.size(), 2);
    EXPECT_EQ(r.legs[0].steps[0].descriptionHtml,
              QStringLiteral("Yola çıkın: <b>Mevlana Caddesi</b>"));
    // The street name is HTML-escaped inside the bold tags, so "&", "<" and ">" in an OSRM name
    // end up as text and not as markup.
    EXPECT_EQ(r.legs[1].steps[0].descriptionHtml,
              QStringLiteral("Sola dönün: <b>Ali &amp; &lt;Veli&gt;</b>"));
    // The roundabout's exit number becomes the ordinal "2.", and the empty name adds nothing.
    EXPECT_EQ(r.legs[1].steps[1].descriptionHtml,
              QStringLiteral("Dönel kavşaktan 2. çıkışı kullanın"));
    EXPECT_DOUBLE_EQ(r.legs[1].steps[0].position.lat, 37.88); // latitude first after [lng, lat]
    EXPECT_DOUBLE_EQ(r.legs[1].steps[0].position.lng, 32.5);
    ASSERT_EQ(r.polyline.size(), 3);
    EXPECT_DOUBLE_EQ(r.polyline[2].lat, 37.83);

    const QStringList requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    // Each stop goes into the path as longitude then latitude with six decimals, stops are joined
    // by semicolons, and the profile is driving unless walking is set.
    EXPECT_TRUE(requests[0].startsWith(QStringLiteral(
        "GET /route/v1/driving/32.480000,37.870000;32.500000,37.880000;32.460000,37.830000?")))
        << qPrintable(requests[0]);
    EXPECT_TRUE(requests[0].contains(QStringLiteral("steps=true")));
    EXPECT_TRUE(requests[0].contains(QStringLiteral("exclude=motorway")));
}

TEST(TRouter, WalkingUsesTheFootProfile)
{
    TRouteRequest request = threeStops();
    request.walking = true;
    // requestUrl builds the address without sending anything. The base URL's path "/osrm" stays in
    // front of "/route/v1".
    const QUrl url
        = TRouter(QUrl(QStringLiteral("http://router.example/osrm")), 1000).requestUrl(request);
    EXPECT_TRUE(url.path().startsWith(QStringLiteral("/osrm/route/v1/foot/")))
        << qPrintable(url.path());
    // avoidHighways is never set in this request, so no exclude parameter may appear.
    EXPECT_FALSE(url.query().contains(QStringLiteral("exclude")));
}

TEST(TRouter, InstructionsInTurkish)
{
    const struct
    {
        const char *type, *modifier, *name;
        int exit;
        const char *text;
    } cases[] = {
        {"turn", "right", "", 0, "Sağa dönün"},
        {"turn", "slight left", "", 0, "Hafif sola dönün"},
        {"turn", "sharp right", "", 0, "Keskin sağa dönün"},
        {"turn", "uturn", "", 0, "U dönüşü yapın"},
        {"new name", "straight", "Kule Sokak", 0, "Devam edin: <b>Kule Sokak</b>"},
        {"fork", "slight right", "", 0, "Yol ayrımında sağa devam edin"},
        {"end of road", "left", "", 0, "Yolun sonunda sola dönün"},
        {"rotary", "", "", 0, "Dönel kavşağa girin"},
        {"arrive", "", "Hedef Sokak", 0, "Varış noktasına ulaştınız"},
        {"on ramp", "right", "", 0, "Bağlantı yoluna girin"},
    };
    // The name is shown in bold only for some maneuver types: "arrive" ignores "Hedef Sokak". The
    // modifier prefixes "slight" and "sharp" become "Hafif" and "Keskin".
    for (const auto &c : cases)
        EXPECT_EQ(TRouter::instruction(QString::fromUtf8(c.type), QString::fromUtf8(c.modifier),
                                       QString::fromUtf8(c.name), c.exit),
                  QString::fromUtf8(c.text))
            << c.type << " " << c.modifier;
}

TEST(TRouter, OfflineEstimateOneStepPerLeg)
{
    TRouteRequest request = threeStops();
    // A router built with no URL answers offline. Each leg becomes one step whose distance is the
    // geodesic distance between its two stops and whose duration is that distance divided by
    // DrivingSpeed or WalkingSpeed.
    const TRouteResult driving = TRouter().route(request);
    ASSERT_EQ(driving.status, GeoSuccess);
    EXPECT_TRUE(driving.estimate);
    ASSERT_EQ(driving.legs.size(), 2);
    const double first = geodesicDistance(37.87, 32.48, 37.88, 32.5);
    EXPECT_NEAR(driving.legs[0].distance, first, 1e-6);
    EXPECT_NEAR(driving.legs[0].duration, first / TRouter::DrivingSpeed, 1e-6);
    ASSERT_EQ(driving.legs[0].steps.size(), 1);
    EXPECT_DOUBLE_EQ(driving.legs[1].steps[0].position.lat, 37.88); // the leg's start
    EXPECT_TRUE(driving.legs[1].steps[0].descriptionHtml.contains(QStringLiteral("<b>Meram</b>")));
    EXPECT_TRUE(driving.legs[1].steps[0].descriptionHtml.contains(QStringLiteral("tahmini")));
    // The estimate's polyline is just the stops themselves, one point each.
    EXPECT_EQ(driving.polyline.size(), 3);

    request.walking = true;
    const TRouteResult walking = TRouter::estimate(request);
    EXPECT_NEAR(walking.legs[0].duration, first / TRouter::WalkingSpeed, 1e-6);

    request.points.resize(1);
    // A single point leaves no leg to estimate, so the answer is GeoBadRequest and not an empty
    // success.
    EXPECT_EQ(TRouter().route(request).status, GeoBadRequest);
}

// A router that answers badly never falls back to the estimate. An unreadable or empty body, HTTP
// 500, a step whose maneuver lacks a location, or silence gives GeoServerError. OSRM "NoRoute" or
// "Ok" with no routes gives GeoUnknownDirections, and HTTP 400 gives GeoBadRequest.
TEST(TRouter, FailingRoutersGiveErrorCodes)
{
    const struct
    {
        const char *name;
        QByteArray answer;
        int status;
    } cases[] = {
        {"garbage", FakeHttpServer::response(200, "<html>bakım</html>"), GeoServerError},
        {"empty body", FakeHttpServer::response(200, ""), GeoServerError},
        {"no route", FakeHttpServer::response(200, R"({"code":"NoRoute","routes":[]})"),
         GeoUnknownDirections},
        {"bad query", FakeHttpServer::response(400, R"({"code":"InvalidQuery"})"), GeoBadRequest},
        {"server error", FakeHttpServer::response(500, R"({"code":"InternalError"})"),
         GeoServerError},
        {"ok without routes", FakeHttpServer::response(200, R"({"code":"Ok","routes":[]})"),
         GeoUnknownDirections},
        {"step without location",
         FakeHttpServer::response(
             200, R"({"code":"Ok","routes":[{"legs":[{"steps":[{"maneuver":{}}]}]}]})"),
         GeoServerError},
        // Accepts the connection and never answers: the time-out ends the wait.
        {"silent", QByteArray(), GeoServerError},
    };
    for (const auto &c : cases) {
        FakeHttpServer server(c.answer);
        // The short second argument keeps the silent case quick, since only the time-out ends that
        // wait.
        const TRouteResult r = TRouter(server.url(), 400).route(threeStops());
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_FALSE(r.estimate) << c.name;
        EXPECT_TRUE(r.legs.isEmpty()) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
    }
}

// Unlike a silent server, a refused connection counts as the router being unreachable: the result
// is a successful estimate and not an error.
TEST(TRouter, UnreachableRouterFallsBackToTheEstimate)
{
    QTcpServer probe;
    // Listening on port zero lets the system choose a free local port. Closing it at once leaves a
    // port that refuses connections.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close(); // nothing listens there now
    const TRouteResult r
        = TRouter(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), 1000).route(threeStops());
    EXPECT_EQ(r.status, GeoSuccess);
    EXPECT_TRUE(r.estimate);
    EXPECT_EQ(r.legs.size(), 2);
}
