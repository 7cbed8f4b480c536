// Directions, GeoXML layers and the geocoding queries in real Chromium: the page's map-service
// modules and direction helpers are served from the source tree on loopback, the geodata
// services (gazetteer of a small places file, offline route estimate) run on a second
// loopback server, and what the page reports is routed back to the collections. A second
// suite builds the whole page with the map component against the embedded map service.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/directions/TDirections.h"
#include "map/directions/TMapQueryScripts.h"
#include "map/geoxml/TGeoXMLs.h"
#include "platform/geoservices/TGeoServices.h"
#include "platform/mapservice/TMapService.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The page's files beside the geodata paths on the one test server, as the map service
// serves them (the page gets no cross-origin access): /page.html, /js/… (map-service
// modules, Leaflet), /scripts/… (the component's page helpers) and /fixtures/… from the
// source tree.
void AnswerFile(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QString path = request.url().path();
    const QString root = QStringLiteral(KOLVETRA_SOURCE_DIR);
    QString file;
    if (path.contains(QLatin1String("..")))
        file.clear();
    else if (path == QLatin1String("/page.html"))
        file = root + QStringLiteral("/tests/fixtures/directions/page.html");
    else if (path.startsWith(QLatin1String("/fixtures/")))
        file = root + QStringLiteral("/tests") + path;
    else if (path.startsWith(QLatin1String("/js/vendor/leaflet/")))
        file = root + QStringLiteral("/node_modules/leaflet/dist/") + path.mid(19);
    else if (path.startsWith(QLatin1String("/js/")))
        file = root + QStringLiteral("/platform/mapservice") + path;
    else if (path.startsWith(QLatin1String("/scripts/")))
        file = root + QStringLiteral("/map") + path;
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return;
    }
    const QByteArray type = file.endsWith(".js")    ? "text/javascript"
                            : file.endsWith(".css") ? "text/css"
                            : file.endsWith(".kml") ? "application/vnd.google-earth.kml+xml"
                                                    : "text/html; charset=utf-8";
    responder.write(f.readAll(), type);
}

// Runs the statements in the page and routes what the page reports, as the map component
// does: direction and GeoXML messages to their collections, the map's answers to slots.
class PageHost : public TOverlayOwner, public TDirectionsHost, public TGeoXMLsHost
{
public:
    explicit PageHost(QWebEnginePage *page)
        : fPage(page)
    {}
    TDirections *Directions = nullptr;
    TGeoXMLs *GeoXMLs = nullptr;
    std::vector<TDirectionEvent> Events;
    std::vector<int> GeoXMLLoads;
    QString Error;
    int Status = -1;
    int DirStatus = -1;
    double Latitude = 0, Longitude = 0;
    QString Address, CountryCode;
    int Accuracy = -1;

    QVariant Eval(const QString &script)
    {
        QVariant result;
        bool done = false;
        fPage->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            Error += QStringLiteral("no answer from the page to: ") + script.left(80) + '\n';
        return result;
    }
    void Drain()
    {
        const QString json = Eval(QStringLiteral("JSON.stringify(calls.splice(0))")).toString();
        for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array()) {
            const QJsonArray a = v.toArray();
            const QString item = a[0].toString(), action = a[1].toString();
            const QString p1 = a[2].toString(), p2 = a[3].toString(), p3 = a[4].toString(),
                          p4 = a[5].toString();
            if (item == QLatin1String("map")) {
                if (action == QLatin1String("returnstatus")) {
                    Status = p1.toInt();
                } else if (action == QLatin1String("getpoint")) {
                    Latitude = p1.toDouble();
                    Longitude = p2.toDouble();
                    Status = 1;
                } else if (action == QLatin1String("getaddress")) {
                    Address = p1;
                    Accuracy = p2.toInt();
                    CountryCode = p3;
                    Status = 1;
                } else if (action == QLatin1String("returndirectionstatus")) {
                    DirStatus = p1.toInt();
                }
            } else if (!Directions->Route(item, action, p1, p2, p3, p4)) {
                GeoXMLs->Route(item, action, p1);
            }
        }
    }
    // Drains until `done` or the bound.
    bool WaitFor(const std::function<bool()> &done, int ms = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                Drain();
                return done();
            },
            ms);
    }

    bool MapReady() const override { return true; }
    void ExecJScript(const QString &script) override
    {
        const QString literal
            = QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
        const QVariant error
            = Eval(QStringLiteral("(function(){try{(0, eval)(") + literal
                   + QStringLiteral("[0]);return '';}catch(e){return String(e);}})()"));
        if (!error.toString().isEmpty())
            Error += error.toString() + QLatin1Char('\n');
        Drain();
    }
    QString NewItemName(const QString &prefix) override
    {
        return prefix + QString::number(++fNext);
    }
    bool EarthView() const override { return false; }
    void WaitWithMessages(int ms) override { QTest::qWait(ms); }
    void SetReturnStatus(int status) override { Status = status; }
    int ReturnStatus() const override { return Status; }
    double ReturnArea() const override { return 0; }
    TBounds ReturnBounds() const override { return {}; }
    void SetHoveredItem(const QString &) override {}
    void RaiseOverlayEvent(const TOverlayEvent &) override {}

    QString BaseCountryCode() const override { return {}; }
    void SetDirectionStatus(int status) override { DirStatus = status; }
    int DirectionStatus() const override { return DirStatus; }
    void WaitForDirectionStatus(int limitMs) override
    {
        WaitFor([&] { return DirStatus != -1; }, limitMs);
    }
    void RaiseDirectionEvent(const TDirectionEvent &event) override { Events.push_back(event); }
    TTSP RouteOptimiser(const TWayPointsList &, TTravelMode, bool, TTSPMode, bool) override
    {
        return {};
    }
    void ExecEarthScript(const QString &) override {}
    void RaiseGeoXMLLoad(TGeoXML *, int index) override { GeoXMLLoads.push_back(index); }

    std::vector<TDirectionEvent> EventsOf(TDirectionEventType type) const
    {
        std::vector<TDirectionEvent> out;
        for (const auto &e : Events)
            if (e.Type == type)
                out.push_back(e);
        return out;
    }

private:
    QWebEnginePage *fPage;
    int fNext = 0;
};

class DirectionsBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GeoServices::TGeoServiceSettings settings;
        settings.gazetteerFile = TestPaths::fixture(QStringLiteral("geo/places.txt"));
        GeoServices::RegisterGeoServices(geo, settings);
        geo.setMissingHandler(&AnswerFile);
        geoPort = geo.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(geoPort, 0);
        view.resize(800, 600);
        view.show();
        view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(geoPort)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return host.Eval(QStringLiteral("window.pageReady === true")).toBool(); }, 20000))
            << "the page did not load its modules";
        host.Eval(QStringLiteral("window.__kolvetraConfig = {base: 'http://127.0.0.1:%1/'};")
                      .arg(geoPort));
        host.Directions = &directions;
        host.GeoXMLs = &geoxmls;
    }

    QVariantList MapView()
    {
        return host
            .Eval(QStringLiteral("(function(){var c = map.getCenter(); return [c.lat(), c.lng(), "
                                 "map.getZoom()];})()"))
            .toList();
    }

    QHttpServer geo;
    quint16 geoPort = 0;
    QWebEngineView view;
    PageHost host{view.page()};
    TDirections directions{&host, &host};
    TGeoXMLs geoxmls{&host, &host};
};

TEST_F(DirectionsBrowser, RoutesGeocodingAndGeoXMLLayers)
{
    // A two-leg route through the offline estimate: three waypoints, step numbers that
    // continue over the legs, then the load event.
    TDirection *d = directions.Add();
    d->SetRoutes({QStringLiteral("37.87,32.48"), QStringLiteral("<b>37.51,34.05</b>"),
                  QStringLiteral("38.0,35.0")});
    d->SetShow(true);
    ASSERT_TRUE(host.WaitFor([&] { return !host.EventsOf(deDirectionLoad).empty(); }))
        << host.Error.toStdString();
    EXPECT_TRUE(host.EventsOf(deDirectionError).empty());
    ASSERT_EQ(d->WaypointCount(), 3);
    EXPECT_NEAR(d->Waypoints(0).Latitude, 37.87, 1e-9);
    EXPECT_NEAR(d->Waypoints(2).Longitude, 35.0, 1e-9);
    EXPECT_FALSE(d->Waypoints(0).RouteDistanceHTML.isEmpty());
    EXPECT_TRUE(d->Waypoints(2).RouteDistanceHTML.isEmpty());
    int expected = 0;
    for (int w = 0; w < 2; ++w) {
        ASSERT_GT(d->Waypoints(w).Count(), 0);
        for (int s = 0; s < d->Waypoints(w).Count(); ++s)
            EXPECT_EQ(d->Waypoints(w).Steps(s).UniqueStepID, ++expected);
    }
    EXPECT_EQ(host.DirStatus, 1);
    // The status query and what follows from it.
    d->ZoomDirection();
    const QVariantList zoomed = MapView();
    ASSERT_EQ(zoomed.size(), 3);
    EXPECT_GT(zoomed[0].toDouble(), 37.5);
    EXPECT_LT(zoomed[0].toDouble(), 38.0);
    EXPECT_GT(zoomed[1].toDouble(), 32.5);
    EXPECT_LT(zoomed[1].toDouble(), 35.0);

    // A route through a place nobody knows fails with the error event and no waypoints.
    host.Events.clear();
    TDirection *bad = directions.Add();
    bad->SetRoutes({QStringLiteral("37.87,32.48"), QStringLiteral("Qzxv \"Yok\" Köyü\\")});
    bad->SetShow(true);
    ASSERT_TRUE(host.WaitFor([&] { return !host.EventsOf(deDirectionError).empty(); }))
        << host.Error.toStdString();
    EXPECT_EQ(host.EventsOf(deDirectionError)[0].Index, 1);
    EXPECT_TRUE(host.EventsOf(deDirectionLoad).empty());
    EXPECT_EQ(bad->WaypointCount(), 0);
    bad->ZoomDirection(); // not loaded: the map stays
    EXPECT_EQ(MapView(), zoomed);

    // GoToAddress moves the map to Ereğli (Konya) at zoom 10.
    host.Status = -1;
    host.ExecJScript(TMapQueryScripts::GoToAddressScript(QStringLiteral("Ereğli Konya Türkiye"),
                                                         QString(), 10, 13));
    ASSERT_TRUE(host.WaitFor([&] { return host.Status != -1; }));
    EXPECT_EQ(host.Status, 1);
    EXPECT_NEAR(host.Latitude, 37.51333, 1e-4);
    EXPECT_NEAR(host.Longitude, 34.04672, 1e-4);
    const QVariantList there = MapView();
    EXPECT_NEAR(there[0].toDouble(), 37.51333, 1e-3);
    EXPECT_NEAR(there[1].toDouble(), 34.04672, 1e-3);
    EXPECT_EQ(there[2].toInt(), 10);

    // GetAddress near Konya names Konya.
    host.Status = -1;
    host.ExecJScript(TMapQueryScripts::GetAddressScript(37.86, 32.47));
    ASSERT_TRUE(host.WaitFor([&] { return host.Status != -1; }));
    EXPECT_EQ(host.Status, 1);
    EXPECT_TRUE(host.Address.contains(QStringLiteral("Konya"))) << host.Address.toStdString();
    EXPECT_EQ(host.CountryCode, QStringLiteral("TR"));
    EXPECT_GT(host.Accuracy, 0);

    // A KML file served on loopback loads, and ZoomGeoXML fits the map to it.
    TGeoXML *layer = geoxmls.Add();
    layer->SetURL(QStringLiteral("http://127.0.0.1:%1/fixtures/geoxml/route.kml").arg(geoPort));
    layer->SetShow(true);
    ASSERT_TRUE(host.WaitFor([&] { return layer->Loaded(); })) << host.Error.toStdString();
    EXPECT_EQ(host.GeoXMLLoads, std::vector<int>{0});
    host.ExecJScript(QStringLiteral("map.setCenter(new GLatLng(0, 0), 3);"));
    layer->ZoomGeoXML();
    const QVariantList fitted = MapView();
    EXPECT_NEAR(fitted[0].toDouble(), (37.87 + 37.51) / 2, 0.05);
    EXPECT_NEAR(fitted[1].toDouble(), (32.48 + 34.05) / 2, 0.05);
    EXPECT_GE(fitted[2].toInt(), 7);
    EXPECT_EQ(host.Eval(layer->Name() + QStringLiteral(".getOverlays().length")).toInt(), 2);

    // A document that is not there never reports a load.
    TGeoXML *missing = geoxmls.Add();
    missing->SetURL(QStringLiteral("http://127.0.0.1:%1/fixtures/geoxml/yok.kml").arg(geoPort));
    missing->SetShow(true);
    EXPECT_TRUE(host.WaitFor(
        [&] { return host.Eval(missing->Name() + QStringLiteral(".hasLoaded()")).toBool(); }));
    EXPECT_FALSE(missing->Loaded());
    EXPECT_TRUE(host.Error.isEmpty()) << host.Error.toStdString();
}

TEST_F(DirectionsBrowser, EveryReloadReportsItsRouteOnce)
{
    // A shown route whose stops change again and again (a plan edited stop by stop): each
    // new route reaches the host once, with one waypoint per stop, however many reloads
    // came before it.
    const QString a = QStringLiteral("37.87,32.48"), b = QStringLiteral("37.51,34.05"),
                  c = QStringLiteral("38.0,35.0");
    TDirection *d = directions.Add();
    d->SetRoutes({a, b});
    d->SetShow(true);
    ASSERT_TRUE(host.WaitFor([&] { return !host.EventsOf(deDirectionLoad).empty(); }))
        << host.Error.toStdString();
    const QStringList changes[] = {{a, b, c}, {a, c}, {c, b, a}, {b, c}};
    for (const QStringList &stops : changes) {
        SCOPED_TRACE(stops.join(QStringLiteral(" > ")).toStdString());
        host.Events.clear();
        d->SetRoutes(stops);
        ASSERT_TRUE(host.WaitFor([&] { return !host.EventsOf(deDirectionLoad).empty(); }))
            << host.Error.toStdString();
        // The page reports a delivery in one go: what it sent more for this one is here now.
        host.Drain();
        EXPECT_EQ(host.EventsOf(deDirectionLoad).size(), 1u);
        EXPECT_EQ(host.EventsOf(deDirectionAddWayPoint).size(), size_t(stops.size()));
        ASSERT_EQ(d->WaypointCount(), stops.size());
        EXPECT_NEAR(d->Waypoints(0).Latitude, stops.first().section(u',', 0, 0).toDouble(), 1e-9);
    }
    EXPECT_TRUE(host.EventsOf(deDirectionError).empty());
    EXPECT_TRUE(host.Error.isEmpty()) << host.Error.toStdString();
}

// The page in the component's browser evaluates `expression` (its result as JSON text).
QString directionsPageValue(TGoMaps &maps, const QString &expression)
{
    // The answer may come after the wait gave up: it must not write into this frame.
    auto result = std::make_shared<std::optional<QString>>();
    maps.HTMLWindow2()->runJavaScript(QStringLiteral("JSON.stringify(") + expression
                                          + QStringLiteral(")"),
                                      [result](const QVariant &v) { *result = v.toString(); });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, 10000))
        return QStringLiteral("no answer from the page");
    return **result;
}

TEST(DirectionsPageBuild, ShownDirectionDrawsItsRouteAfterAFullBuild)
{
    MapService::TMapService service;
    ASSERT_TRUE(service.start(0));
    TGoMaps maps;
    maps.resize(640, 480);
    maps.show();
    maps.SetMapServiceUrl(service.baseUrl());
    maps.OnFlySettleMs = 0;
    maps.MapSettings()->WorkMode = wmGatewayFile;
    maps.MapSettings()->HTMLGatewayFile = service.gatewayUrl().toString();
    maps.MapSettings()->SetLatitude(37.7);
    maps.MapSettings()->SetLongitude(33.2);
    maps.MapSettings()->SetZoom(8);

    // The direction exists and is shown before the page is built.
    TDirection *d = maps.Directions()->Add();
    d->SetRoutes({QStringLiteral("37.87,32.48"), QStringLiteral("37.51,34.05")});
    d->SetShow(true);
    int loads = 0;
    QObject::connect(&maps, &TGoMaps::OnDirectionLoad, &maps,
                     [&](TOverlayItem *, int) { ++loads; });
    maps.UpdateMap(QString());
    ASSERT_TRUE(TGoMaps::MapReady);
    ASSERT_TRUE(TGMWaits::WaitUntil([&] { return loads > 0; }, 20000));

    // Its line is on the map, with the route's vertices from one end to the other.
    const QString line = directionsPageValue(
        maps, QStringLiteral("(function(){var pl = %1.getPolyline(); if (!pl) return null; "
                             "var b = pl.getBounds(); return [pl.getVertexCount(), "
                             "map._overlays.indexOf(pl) >= 0, pl.isHidden(), "
                             "b.getSouthWest().lat(), b.getSouthWest().lng(), "
                             "b.getNorthEast().lat(), b.getNorthEast().lng()];})()")
                  .arg(d->Name()));
    const QJsonArray values = QJsonDocument::fromJson(line.toUtf8()).array();
    ASSERT_EQ(values.size(), 7) << line.toStdString();
    EXPECT_GE(values[0].toInt(), 2);
    EXPECT_TRUE(values[1].toBool());
    EXPECT_FALSE(values[2].toBool());
    EXPECT_NEAR(values[3].toDouble(), 37.51, 0.01);
    EXPECT_NEAR(values[4].toDouble(), 32.48, 0.01);
    EXPECT_NEAR(values[5].toDouble(), 37.87, 0.01);
    EXPECT_NEAR(values[6].toDouble(), 34.05, 0.01);
    EXPECT_EQ(d->WaypointCount(), 2);

    // The picture of the built map is the view's, not the one of a map not loaded: opaque,
    // of the component's size, with the map's colours and controls.
    const QImage picture = maps.GetMapScreenshot();
    ASSERT_EQ(picture.size(), QSize(640, 480));
    QSet<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            colours.insert(picture.pixel(x, y));
            transparent += qAlpha(picture.pixel(x, y)) < 255 ? 1 : 0;
        }
    EXPECT_EQ(transparent, 0);
    EXPECT_GT(colours.size(), 3);

    // The page's source is the document as it is now: it holds the map's container.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("harita.html"));
    maps.SaveHTMLSourceToFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray source = saved.readAll();
    EXPECT_TRUE(source.contains("leaflet-container")) << source.left(300).toStdString();
    TGoMaps::MapReady = false;
}

} // namespace
