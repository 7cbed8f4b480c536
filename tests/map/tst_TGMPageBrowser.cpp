// The whole page build in real Chromium with every control, library and layer switched
// on: the page reaches the ready state with no script error, each control is on the
// map, and the drag-zoom box zooms the map and reports its drag to the host.
#include "map/TGMOptions.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TScriptHost.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TOverlayScripts.h"
#include "platform/mapservice/TMapService.h"
#include "tests/map/overlays/FakeOverlayOwner.h"

#include "tests/support/QtPrinters.h"
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QWebEnginePage>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

class PageBrowser : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        service = new MapService::TMapService;
        ASSERT_TRUE(service->start(0));
        maps = new TGoMaps;
        maps->resize(800, 600);
        maps->show();
        maps->SetMapServiceUrl(service->baseUrl());
        maps->OnFlySettleMs = 0;
        maps->HandleJavascriptError = true;
        TMapSettings *s = maps->MapSettings();
        s->SetLatitude(37.864555);
        s->SetLongitude(32.481766);
        s->SetZoom(8);
        s->UseEarthCompatibilyMode = false;
        s->WorkMode = wmGatewayFile;
        s->HTMLGatewayFile = service->gatewayUrl().toString();
        TMapControls *c = maps->MapControls();
        c->ShowSmallZoom = c->ShowLargeMap = c->ShowSmallMap = c->ShowOverviewMap = true;
        c->ShowTraffic = c->ShowSmallZoom3D = c->ShowGoogleBar = true;
        c->ShowTrafficButton = c->ShowTrafficKeyButton = true;
        c->ShowDragZoomButton = c->ShowDragZoomBackButton = true;
        c->HideControlMouseOut = true;
        c->MapMenuOptions.ShowSatellite3DMap = true;
        maps->MapStreetView()->ShowStreetViewLayer = true;
        TLayers *l = maps->Layers();
        l->Wikipedia = l->YouTube = l->Webcams = l->Panoramio = true;
        QObject::connect(maps, &TGoMaps::OnJavascriptError, maps,
                         [](QObject *, const QString &e, const QString &line, const QString &url) {
                             errors << e + QStringLiteral(" @") + url + QLatin1Char(':') + line;
                         });
        QObject::connect(maps, &TGoMaps::OnMapInizializeStatus, maps,
                         [](QObject *, int, int status) {
                             if (status != 5)
                                 statuses << status;
                         });
        maps->UpdateMap(QString());
    }
    static void TearDownTestSuite()
    {
        delete maps;
        delete service;
    }
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // The text of an expression evaluated in the page (sent back as a 'getpoint' answer
    // would lose it, so it travels as the message of a reported error).
    QString evaluate(const QString &expression)
    {
        const qsizetype before = errors.size();
        maps->ExecJScript(QStringLiteral("external.DecodeJScript('javascript', 'error', String(")
                          + expression + QStringLiteral("), '', '', '');"));
        const QString answer = errors.size() > before ? errors.takeLast() : QString();
        return answer.left(answer.lastIndexOf(QStringLiteral(" @")));
    }

    // The value of a script run straight in the page, as its text: unlike a statement of
    // the host, it does not end a hold of the page's drawing.
    QString runInPage(const QString &script)
    {
        QWebEnginePage *page = maps->HTMLWindow2();
        if (!page)
            return QStringLiteral("no page");
        auto value = std::make_shared<std::optional<QString>>();
        page->runJavaScript(script, [value](const QVariant &v) { *value = v.toString(); });
        TGMWaits::WaitUntil([&] { return value->has_value(); }, 5000);
        return value->value_or(QStringLiteral("no answer"));
    }

    // Runs `run` and checks the script error it throws: one holding `expected`, or none
    // when `expected` is empty.
    static void expectFailure(const std::function<void()> &run, const QString &expected)
    {
        QString failure;
        try {
            run();
        } catch (const TScriptError &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (expected.isEmpty())
            EXPECT_EQ(failure, QString());
        else
            EXPECT_TRUE(failure.contains(expected)) << failure.toStdString();
    }

    static MapService::TMapService *service;
    static TGoMaps *maps;
    static QStringList errors;
    static QList<int> statuses;
};

MapService::TMapService *PageBrowser::service = nullptr;
TGoMaps *PageBrowser::maps = nullptr;
QStringList PageBrowser::errors;
QList<int> PageBrowser::statuses;

TEST_F(PageBrowser, FullBuildIsReadyWithoutScriptErrors)
{
    EXPECT_EQ(statuses, (QList<int>{0, 1, 2, 4}));
    EXPECT_TRUE(TGoMaps::MapReady);
    // Errors raised by timers and answers after the build are caught too.
    TGMWaits::WaitWithMessages(300);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, EveryLibraryAndControlIsInThePage)
{
    const char *defined[] = {"TLabel",
                             "ExtMapTypeControl",
                             "DragZoomControl",
                             "MarkerManager",
                             "DirectionsAddOverlay",
                             "DirectionsLoad",
                             "DirectionsChangeMarker",
                             "DirectionsRemoveMarkers",
                             "TSPGetWayStr",
                             "openPanoramaBubble",
                             "onPanoramaError",
                             "importanceMarkerOrder"};
    for (const char *name : defined)
        EXPECT_EQ(evaluate(QStringLiteral("typeof ") + QLatin1String(name)),
                  QStringLiteral("function"))
            << name;
    const char *objects[] = {"MapIconMaker",    "mmanager",
                             "svmarker",        "svclient",
                             "streetviewlayer", "dzoom",
                             "layerwikipedia",  "trafficButtonControl",
                             "navLabelControl", "overviewMapControl"};
    for (const char *name : objects)
        EXPECT_EQ(evaluate(QStringLiteral("typeof ") + QLatin1String(name)),
                  QStringLiteral("object"))
            << name;
    // Controls the build added are on the map.
    const char *added[] = {"scaleControl",         "smallZoomControl",
                           "largeMapControl",      "smallMapControl",
                           "mapTypeControl",       "overviewMapControl",
                           "smallZoomControl3D",   "largeMapControl3D",
                           "trafficButtonControl", "dzoom"};
    for (const char *name : added)
        EXPECT_EQ(evaluate(QStringLiteral("map._controls.indexOf(") + QLatin1String(name)
                           + QStringLiteral(") >= 0")),
                  QStringLiteral("true"))
            << name;
    EXPECT_EQ(evaluate(QStringLiteral("[document.querySelectorAll('.kv-dragzoom-button').length, "
                                      "document.querySelectorAll('.kv-extmaptype').length, "
                                      "document.querySelectorAll('.kv-traffic-key div').length]")),
              QStringLiteral("1,5,4")); // five map types: three, physical and 3-D
    EXPECT_EQ(evaluate(QStringLiteral("map.getMapTypes().length")), QStringLiteral("5"));
}

TEST_F(PageBrowser, DragZoomBoxZoomsTheMapAndReportsTheDrag)
{
    bool clicked = false, started = false, ended = false;
    QList<double> last;
    auto c1 = QObject::connect(maps, &TGoMaps::OnDragZoomButtonClick, maps,
                               [&](QObject *) { clicked = true; });
    auto c2 = QObject::connect(maps, &TGoMaps::OnDragZoomStart, maps,
                               [&](QObject *) { started = true; });
    auto c3
        = QObject::connect(maps, &TGoMaps::OnDragZoomEnd, maps, [&](QObject *) { ended = true; });
    auto c4 = QObject::connect(maps, &TGoMaps::OnDragZoomDragging, maps,
                               [&](QObject *, double x1, double y1, double x2, double y2) {
                                   last = {x1, y1, x2, y2};
                               });
    // Mouse input as the page receives it: a click on the button, then a drag on the map
    // from (310,230) to (490,370), a box that fits the 800 × 600 map four times over.
    maps->ExecJScript(QStringLiteral(
        "(function(){var r = map.getContainer().getBoundingClientRect();"
        "function ev(t, x, y){return new MouseEvent(t, {bubbles: true, clientX: r.left + x, "
        "clientY: r.top + y, button: 0});}"
        "document.querySelector('.kv-dragzoom-button').click();"
        "var cover = document.querySelector('.kv-dragzoom-cover');"
        "cover.dispatchEvent(ev('mousedown', 310, 230));"
        "cover.dispatchEvent(ev('mousemove', 400, 300));"
        "cover.dispatchEvent(ev('mousemove', 490, 370));"
        "cover.dispatchEvent(ev('mouseup', 490, 370));})();"));
    TGMWaits::WaitUntil([&] { return ended; }, 3000);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
    QObject::disconnect(c4);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(started);
    EXPECT_TRUE(ended);
    EXPECT_EQ(last, (QList<double>{310, 230, 490, 370}));
    // Two zoom levels in (four times is the most that fits), around the box's centre,
    // which is the map's centre.
    EXPECT_EQ(evaluate(QStringLiteral("map.getZoom() + ' ' + map.getCenter().toUrlValue(1)")),
              QStringLiteral("10 37.9,32.5"));
    EXPECT_EQ(evaluate(QStringLiteral("document.querySelector('.kv-dragzoom-back').style.display")),
              QStringLiteral("block"));
    // The back button returns to the view before the zoom.
    maps->ExecJScript(QStringLiteral("document.querySelector('.kv-dragzoom-back').click();"));
    EXPECT_EQ(evaluate(QStringLiteral("map.getZoom() + ' ' + map.getCenter().toUrlValue(4)")),
              QStringLiteral("8 37.8646,32.4818"));
}

TEST_F(PageBrowser, SettingsChangedOnTheReadyMapRunInThePage)
{
    TMapControls *c = maps->MapControls();
    const struct
    {
        const char *name;
        std::function<void()> change;
        const char *check;
        const char *expected;
    } cases[] = {
        {"scale off", [c] { c->SetShowScale(false); }, "map._controls.indexOf(scaleControl)", "-1"},
        {"menu type control", [c] { c->MapMenuOptions.SetMapTypeStyle(mmMenu); },
         "map._controls.indexOf(menuMapTypeControl) >= 0 && "
         "map._controls.indexOf(mapTypeControl) < 0",
         "true"},
        {"physical type removed", [c] { c->MapMenuOptions.SetShowPhysicalMap(false); },
         "map.getMapTypes().indexOf(G_PHYSICAL_MAP)", "-1"},
        {"traffic off", [c] { c->SetShowTraffic(false); }, "map._overlays.indexOf(trafficControl)",
         "-1"},
        {"controls always shown", [c] { c->SetHideControlMouseOut(false); },
         "map._controlCorners()[0].style.display", ""},
        {"drag-zoom box colour", [c] { c->DragZoomOptions.SetZoomBoxFillColor(0x0000ff); },
         "dzoomboxopts.fillColor + ' ' + document.querySelectorAll('.kv-dragzoom-cover').length",
         "#FF0000 1"},
        {"aerial view", [this] { maps->MapSettings()->SetAerialPerspectiveImagery(true); },
         "map.rotationEnabled()", "true"},
        {"street view layer off", [this] { maps->MapStreetView()->SetShowStreetViewLayer(false); },
         "map._overlays.indexOf(streetviewlayer)", "-1"},
        {"wikipedia off", [this] { maps->Layers()->SetWikipedia(false); },
         "map._overlays.indexOf(layerwikipedia)", "-1"},
        {"nav label", [c] { c->SetShowNavLabel(true); },
         "map._controls.indexOf(navLabelControl) >= 0", "true"},
    };
    for (const auto &k : cases) {
        EXPECT_NO_THROW(k.change()) << k.name;
        EXPECT_EQ(evaluate(QLatin1String(k.check)), QLatin1String(k.expected)) << k.name;
    }
    // Calls of the map the queries and settings use.
    EXPECT_NO_THROW(maps->ExecJScript(QStringLiteral(
        "map.changeHeading(90); map.savePosition(); map.setZoom(5); map.returnToSavedPosition();"
        "map.showMapBlowup(map.getCenter()); map.closeInfoWindow(); map.checkResize();")));
    EXPECT_EQ(evaluate(QStringLiteral("map.getHeading() + ' ' + map.getZoom()")),
              QStringLiteral("90 8"));
    TGMWaits::WaitWithMessages(200);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, QueryRightAfterASettingReadsTheNewValue)
{
    // The setting's statement is only sent; the query that follows at once still runs
    // after it in the page, so it sees the map at the new zoom.
    TMapSettings *s = maps->MapSettings();
    s->SetZoom(6);
    const TBounds wide = maps->GetMapBoundaries();
    s->SetZoom(8);
    const TBounds near = maps->GetMapBoundaries();
    ASSERT_FALSE(wide.Error);
    ASSERT_FALSE(near.Error);
    // Two levels in: a quarter of the width (Mercator widths scale exactly).
    EXPECT_NEAR((near.East - near.West) * 4, wide.East - wide.West, 1e-6);
    EXPECT_EQ(evaluate(QStringLiteral("map.getZoom()")), QStringLiteral("8"));
    EXPECT_EQ(s->Zoom, 8);
    // A switch and a read in one go: the dragging flag the page reports is the new one.
    s->SetEnableDragging(false);
    EXPECT_EQ(evaluate(QStringLiteral("map.draggingEnabled()")), QStringLiteral("false"));
    s->SetEnableDragging(true);
    EXPECT_EQ(evaluate(QStringLiteral("map.draggingEnabled()")), QStringLiteral("true"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, IconMakerPicturesComeFromTheChartService)
{
    // Each icon's image is loaded as the page would; its size is the icon's size.
    maps->ExecJScript(QStringLiteral(
        "window.kvSizes = [];"
        "[MapIconMaker.createMarkerIcon({width: 24, height: 40}),"
        " MapIconMaker.createFlatIcon({label: \"A'[b]\", shape: 'rect'}),"
        " MapIconMaker.createLabeledMarkerIcon({label: \"İ'@\\\\\", addStar: true}),"
        " MapIconMaker.createLabeledMarkerIcon({label: '9'})].forEach(function(icon, i){"
        "  var img = new Image();"
        "  img.onload = function(){ kvSizes[i] = img.naturalWidth + 'x' + img.naturalHeight; };"
        "  img.onerror = function(){ kvSizes[i] = 'error'; };"
        "  img.src = icon.image; });"));
    QString sizes;
    TGMWaits::WaitUntil(
        [&] {
            sizes = evaluate(QStringLiteral("kvSizes.join(' ')"));
            return sizes.count(QLatin1Char('x')) + sizes.count(QLatin1String("error")) >= 4;
        },
        5000);
    EXPECT_EQ(sizes, QStringLiteral("24x40 32x32 23x39 21x34"));
}

TEST_F(PageBrowser, StreetViewWithoutImageryReportsNoPanorama)
{
    QList<int> codes;
    auto c = QObject::connect(maps, &TGoMaps::OnStreetViewError, maps,
                              [&](QObject *, int code) { codes << code; });
    maps->ExecJScript(QStringLiteral("map.addOverlay(svmarker); panorama = {}; onDragEnd();"));
    TGMWaits::WaitUntil([&] { return !codes.isEmpty(); }, 3000);
    // The page reports it once: a second report would come soon after.
    TGMWaits::WaitWithMessages(300);
    QObject::disconnect(c);
    EXPECT_EQ(codes, QList<int>{600});
    maps->ExecJScript(QStringLiteral("panorama = null; map.removeOverlay(svmarker);"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, StreetViewBubbleShowsItsElementsAndClosesOnNoPanorama)
{
    QList<int> codes;
    auto c = QObject::connect(maps, &TGoMaps::OnStreetViewError, maps,
                              [&](QObject *, int code) { codes << code; });
    // A click on the figure opens its bubble on the small element with the panorama in it;
    // maximised, the bubble shows the title and the larger element, and the panorama
    // moves there. All before the panorama's "no imagery" answer arrives.
    const QString seen = evaluate(QStringLiteral(
        "(function(){map.addOverlay(svmarker); svmarker.setLatLng(map.getCenter());"
        "GEvent.trigger(svmarker, 'click');"
        "var pano = document.getElementById('pano');"
        "var small = [!!pano, !!pano && !!pano.closest('.leaflet-popup'),"
        "  !!pano && !!pano.querySelector('.kv-streetview-empty'), pano && pano.style.width];"
        "map.getInfoWindow().maximize();"
        "var body = document.querySelector('.leaflet-popup .kv-infowindow-body');"
        "var title = body.querySelector('.kv-infowindow-title');"
        "var big = title.nextSibling;"
        "return small.concat([title.textContent, big.style.width + 'x' + big.style.height,"
        "  document.getElementById('pano') === null,"
        "  !!big.querySelector('.kv-streetview-empty')]).join(' ');})()"));
    EXPECT_EQ(seen, QStringLiteral("true true true 200px Street View 300pxx500px true true"));
    TGMWaits::WaitUntil([&] { return !codes.isEmpty(); }, 3000);
    // The page reports it once: a second report would come soon after.
    TGMWaits::WaitWithMessages(300);
    QObject::disconnect(c);
    EXPECT_EQ(codes, QList<int>{600});
    // The error closed the bubble, and the panorama went with it.
    EXPECT_EQ(evaluate(QStringLiteral("[map.getInfoWindow().isHidden(), svmarker._infoOpen, "
                                      "panorama === null].join(' ')")),
              QStringLiteral("true false true"));
    maps->ExecJScript(QStringLiteral("map.removeOverlay(svmarker);"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, MouseDragAndTypeButtonReachTheHost)
{
    // A pan still running (a bubble's, of an earlier case) ends before the drag starts.
    TGMWaits::WaitUntil(
        [&] {
            return evaluate(QStringLiteral("!!(map._leaflet._panAnim && "
                                           "map._leaflet._panAnim._inProgress)"))
                   == QLatin1String("false");
        },
        3000);
    QList<QList<double>> starts, ends;
    QList<TMapType> types;
    auto c1 = QObject::connect(maps, &TGoMaps::OnMapMoveStart, maps,
                               [&](QObject *, double lat, double lng, double n, double e, double s,
                                   double w) { starts << QList<double>{lat, lng, n, e, s, w}; });
    auto c2 = QObject::connect(maps, &TGoMaps::OnMapMoveEnd, maps,
                               [&](QObject *, double lat, double lng, double n, double e, double s,
                                   double w) { ends << QList<double>{lat, lng, n, e, s, w}; });
    auto c3 = QObject::connect(maps, &TGoMaps::OnMapTypeChange, maps,
                               [&](QObject *, TMapType type) { types << type; });
    // The aerial imagery (switched on by an earlier case) would keep moves from the host.
    maps->MapSettings()->SetAerialPerspectiveImagery(false);
    const double zoom = evaluate(QStringLiteral("map.getZoom()")).toDouble();
    const double lngBefore = evaluate(QStringLiteral("map.getCenter().lng()")).toDouble();
    // A drag of 120 pixels to the right, as the mouse would make it; released after a
    // pause, so that the map does not glide on.
    maps->ExecJScript(QStringLiteral(
        "(function(){var box = map.getContainer(), r = box.getBoundingClientRect();"
        "function ev(t, x, y){return new MouseEvent(t, {bubbles: true, clientX: r.left + x, "
        "clientY: r.top + y, button: 0, buttons: 1});}"
        "box.dispatchEvent(ev('mousedown', 400, 300));"
        "box.dispatchEvent(ev('mousemove', 430, 300));"
        "box.dispatchEvent(ev('mousemove', 480, 300));"
        "box.dispatchEvent(ev('mousemove', 520, 300));"
        "window.kvDragEnd = function(){box.dispatchEvent(ev('mouseup', 520, 300));};})();"));
    TGMWaits::WaitWithMessages(150);
    maps->ExecJScript(QStringLiteral("kvDragEnd();"));
    TGMWaits::WaitUntil([&] { return !ends.isEmpty(); }, 3000);
    ASSERT_EQ(starts.size(), 1);
    ASSERT_EQ(ends.size(), 1);
    const double degreesPerPixel = 360.0 / (256.0 * std::pow(2.0, zoom));
    // The move starts where the map was and ends 120 pixels further west.
    EXPECT_NEAR(starts[0][1], lngBefore, 1e-9);
    EXPECT_NEAR(ends[0][1], lngBefore - 120 * degreesPerPixel, 1e-6);
    // The corners are the view's: 800 pixels wide around the centre.
    for (const auto &m : {starts[0], ends[0]}) {
        EXPECT_NEAR(m[3] - m[5], 800 * degreesPerPixel, 1e-6);
        EXPECT_NEAR((m[3] + m[5]) / 2, m[1], 1e-6);
        EXPECT_GT(m[2], m[0]);
        EXPECT_LT(m[4], m[0]);
    }
    EXPECT_EQ(maps->MapSettings()->Longitude, ends[0][1]);
    EXPECT_EQ(maps->MapSettings()->Latitude, ends[0][0]);

    // A click on the satellite button of the map-type control.
    maps->ExecJScript(QStringLiteral(
        "Array.prototype.slice.call(document.querySelectorAll('.kv-maptypes a')).filter("
        "function(a){return a.textContent === G_SATELLITE_MAP.getName();})[0].click();"));
    TGMWaits::WaitUntil([&] { return !types.isEmpty(); }, 3000);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
    EXPECT_EQ(types, QList<TMapType>{mtSatellite});
    EXPECT_EQ(maps->MapSettings()->MapType, mtSatellite);
    maps->MapSettings()->SetMapType(mtNormal);
    maps->MapSettings()->SetLatitude(37.864555);
    maps->MapSettings()->SetLongitude(32.481766);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, UncaughtPageErrorReachesTheHostWithItsPlace)
{
    // An error no statement catches (here in a script of the page, on its third line) goes
    // to the page's error handler, which reports it and keeps the browser from showing it.
    const qsizetype before = errors.size();
    maps->ExecJScript(QStringLiteral("var kvScript = document.createElement('script');"
                                     "kvScript.textContent = '\\n\\nkvNoSuchFunction();';"
                                     "document.body.appendChild(kvScript);"));
    ASSERT_EQ(errors.size(), before + 1);
    const QString error = errors.takeLast();
    EXPECT_TRUE(error.contains(QLatin1String("kvNoSuchFunction is not defined")))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QLatin1String(" @") + service->gatewayUrl().toString()
                               + QLatin1String(":3")))
        << error.toStdString();
    EXPECT_EQ(evaluate(QStringLiteral("window.onerror === handleError && "
                                      "handleError('m', 'u', 1) === true")),
              QStringLiteral("true"));
    errors.removeLast(); // the handler's own report just above
    // The host goes on.
    EXPECT_EQ(evaluate(QStringLiteral("1 + 1")), QStringLiteral("2"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, RouteDrawnBeforeTheLandStaysAboveIt)
{
    // A second map in a box over the top left corner of the view. Its polyline is drawn in
    // the statement that shows the map; the land (data already in the page) is drawn only
    // after the statement, so the land's canvas comes second.
    const QString before = evaluate(QStringLiteral(
        "(function(){var box = document.createElement('div'); box.id = 'kvPaneBox';"
        "box.style.cssText = 'position:fixed;left:0;top:0;width:300px;height:200px;"
        "z-index:100000;';"
        "document.body.appendChild(box);"
        "window.kvPaneMap = new GMap2(box); window.kvPaneLand = false;"
        "GEvent.addListener(kvPaneMap, 'tilesloaded', function(){ kvPaneLand = true; });"
        "kvPaneMap.setCenter(new GLatLng(38.5, 33), 6);"
        "kvPaneMap.addOverlay(new GPolyline([new GLatLng(38.5, 29), new GLatLng(38.5, 37)],"
        "  '#ff00ff', 10, 1));"
        "return kvPaneLand + ' ' + box.querySelectorAll('canvas').length;})()"));
    ASSERT_EQ(before, QStringLiteral("false 1"));
    TGMWaits::WaitUntil(
        [&] { return evaluate(QStringLiteral("kvPaneLand")) == QLatin1String("true"); }, 5000);
    ASSERT_EQ(evaluate(QStringLiteral("kvPaneLand")), QStringLiteral("true"));
    // The route's colour and the land's (#f2efe9) within the box. The view's picture may
    // lag the page by a few frames: it is taken again until it shows both.
    int route = 0, land = 0;
    const auto countColours = [&] {
        const QImage view = maps->GetMapScreenshot().convertToFormat(QImage::Format_RGB32);
        const QRect box = QRect(0, 0, 300, 200).intersected(view.rect());
        route = land = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = view.pixelColor(x, y);
                if (c.red() > 230 && c.green() < 40 && c.blue() > 230)
                    ++route;
                else if (c == QColor(0xf2, 0xef, 0xe9))
                    ++land;
            }
        return land > 1000 && route > 0;
    };
    TGMWaits::WaitUntil(countColours, 3000);
    maps->ExecJScript(QStringLiteral("kvPaneMap._leaflet.remove();"
                                     "document.getElementById('kvPaneBox').remove();"));
    EXPECT_GT(land, 1000);
    // The line crosses the whole box, 10 pixels wide.
    EXPECT_GT(route, 300 * 8);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, StatementsSentTogetherRunInOrderEachWithItsOwnFailure)
{
    // Each case's statements are posted at once, so they reach the page as one bundle;
    // `check` is then read in the page. A failure names its own statement, the ones before
    // it have run, the ones after it are skipped, and the next bundle runs again.
    struct Case
    {
        const char *name;
        QStringList statements;
        QString failure; // text the error holds, with its statement; empty: none
        QString check;
        QString expected;
    } cases[] = {
        {"declarations reach later statements",
         {QStringLiteral("var kvBundleA = 1; // a line comment ends this statement"),
          QStringLiteral("function kvBundleF() { return kvBundleA + 1; }"),
          QStringLiteral("let kvBundleLocal = 5; window.kvBundleSum = kvBundleF() + kvBundleLocal"),
          QStringLiteral("(function () { window.kvBundleLocalSeen = typeof kvBundleLocal; })()")},
         QString(),
         QStringLiteral("kvBundleSum + ' ' + kvBundleLocalSeen"),
         QStringLiteral("7 undefined")},
        {"syntax error in the middle",
         {QStringLiteral("window.kvSyntax1 = 1;"), QStringLiteral("window.kvSyntax2 = (;"),
          QStringLiteral("window.kvSyntax3 = 1;")},
         QStringLiteral("SyntaxError: Unexpected token ';' (statement: window.kvSyntax2 = (;)"),
         QStringLiteral("window.kvSyntax1 + ' ' + window.kvSyntax2 + ' ' + window.kvSyntax3"),
         QStringLiteral("1 undefined undefined")},
        {"statement that opens a block it does not close",
         {QStringLiteral("window.kvOpen1 = 1;"), QStringLiteral("if (window.kvOpen1) {"),
          QStringLiteral("window.kvOpen3 = 1; }")},
         QStringLiteral("(statement: if (window.kvOpen1) {)"),
         QStringLiteral("window.kvOpen1 + ' ' + window.kvOpen3"),
         QStringLiteral("1 undefined")},
        {"runtime error in the middle",
         {QStringLiteral("window.kvRun1 = 1;"),
          QStringLiteral("window.kvRun2 = 1; kvNoSuchFunction(); window.kvRun2 = 2;"),
          QStringLiteral("window.kvRun3 = 1;")},
         QStringLiteral("ReferenceError: kvNoSuchFunction is not defined (statement: "
                        "window.kvRun2 = 1; kvNoSuchFunction(); window.kvRun2 = 2;)"),
         QStringLiteral("window.kvRun1 + ' ' + window.kvRun2 + ' ' + window.kvRun3"),
         QStringLiteral("1 1 undefined")},
    };
    TScriptHost *host = maps->ScriptHost();
    ASSERT_NE(host, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &statement : c.statements)
            host->PostScript(statement);
        expectFailure([&] { host->Flush(); }, c.failure);
        EXPECT_EQ(evaluate(c.check), c.expected);
        EXPECT_EQ(evaluate(QStringLiteral("1 + 1")), QStringLiteral("2"));
    }
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, PartsRunInTheOrderSentWhicheverWayTheyCome)
{
    TScriptHost *host = maps->ScriptHost();
    ASSERT_NE(host, nullptr);
    // Statements that need no answer go through the web channel, those that do as
    // scripts: 2 500 posted statements make two full parts and a rest that goes with the
    // answered one, and every statement has run, in order, when it returns.
    host->ExecuteScript(QStringLiteral("window.kvSeen = [];"));
    for (int i = 0; i < 2500; ++i)
        host->PostScript(QStringLiteral("kvSeen.push(%1);").arg(i));
    host->ExecuteScript(QStringLiteral("kvSeen.push('end');"));
    EXPECT_EQ(evaluate(QStringLiteral("kvSeen.length + ' ' + kvSeen.every((v, i) => v === "
                                      "(i < 2500 ? i : 'end'))")),
              QStringLiteral("2501 true"));

    // A part that comes before an earlier one waits for it and answers through the
    // channel. The page's runner is wrapped so that the next part from the channel is
    // held back (or lost), while the answered statement that follows it arrives.
    struct Case
    {
        const char *name;
        const char *channelPart; // what becomes of it: run after 300 ms, or dropped
        QString answered;
        QString failure; // text of the error thrown; empty: none
        QString seen;    // kvSeen afterwards
    } cases[] = {
        {"earlier part late", "setTimeout(() => run(first, codes, sync, more, part), 300)",
         QStringLiteral("kvSeen.push('answered');"), QString(), QStringLiteral("posted answered")},
        {"failing statement in the waiting part",
         "setTimeout(() => run(first, codes, sync, more, part), 300)",
         QStringLiteral("kvSeen.push('answered'); kvNoSuchFunction();"),
         QStringLiteral("ReferenceError: kvNoSuchFunction is not defined"),
         QStringLiteral("posted answered")},
        {"earlier part lost", "void 0", QStringLiteral("kvSeen.push('answered');"),
         QStringLiteral("never reached the page"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host->ExecuteScript(QStringLiteral("window.kvSeen = [];"));
        runInPage(
            QStringLiteral("(() => { const run = window.__kolvetraRun;"
                           "window.__kolvetraRun = function (first, codes, sync, more, part) {"
                           "if (sync || !part) return run(first, codes, sync, more, part);"
                           "window.__kolvetraRun = run; %1; return 'ok'; }; })(); 'wrapped'")
                .arg(QLatin1String(c.channelPart)));
        host->PostScript(QStringLiteral("kvSeen.push('posted');"));
        // The posted statement goes out from the event loop, before the answered one.
        TGMWaits::WaitUntil([] { return false; }, 50);
        expectFailure([&] { host->ExecuteScript(c.answered); }, c.failure);
        EXPECT_EQ(evaluate(QStringLiteral("kvSeen.join(' ')")), c.seen);
    }
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, PartsSayingMoreFollowHoldTheDrawingUntilTheLast)
{
    // Read straight from the page: a statement of the host would end the hold.
    const auto drawn = [&](const QString &marker) {
        return runInPage(QStringLiteral("String(!!%1._box)").arg(marker));
    };
    // Frames pass and the marker is still not drawn.
    const auto heldAfterFrames = [&](const QString &marker) {
        TGMWaits::WaitWithMessages(300);
        return drawn(marker) == QLatin1String("false");
    };
    const auto drawnSoon = [&](const QString &marker) {
        return TGMWaits::WaitUntil([&] { return drawn(marker) == QLatin1String("true"); }, 3000);
    };
    const auto add = [](const QString &marker) {
        return QStringLiteral("[\"var %1 = new GMarker(map.getCenter()); map.addOverlay(%1);\"]")
            .arg(marker);
    };

    // Held until a part without "more" has run, however many frames pass.
    runInPage(
        QStringLiteral("__kolvetraRun(1, %1, false, true)").arg(add(QStringLiteral("kvHeldA"))));
    EXPECT_TRUE(heldAfterFrames(QStringLiteral("kvHeldA")));
    runInPage(QStringLiteral("__kolvetraRun(2, [], false, false)"));
    EXPECT_TRUE(drawnSoon(QStringLiteral("kvHeldA")));

    // A hold that nothing ends lapses after a second.
    runInPage(
        QStringLiteral("__kolvetraRun(3, %1, false, true)").arg(add(QStringLiteral("kvHeldB"))));
    EXPECT_TRUE(heldAfterFrames(QStringLiteral("kvHeldB")));
    EXPECT_TRUE(drawnSoon(QStringLiteral("kvHeldB")));

    // The host's parts cut by size say that more follow; its last part ends the hold.
    TScriptHost *host = maps->ScriptHost();
    ASSERT_NE(host, nullptr);
    host->PostScript(QStringLiteral("window.kvHeld = window.__kolvetraDeferDrawing(function () {"
                                    " window.kvReleased = (window.kvReleased || 0) + 1; });"));
    for (int i = 0; i < 1000; ++i)
        host->PostScript(QStringLiteral("void 0;"));
    host->Flush();
    EXPECT_EQ(runInPage(QStringLiteral("window.kvHeld + ' ' + window.kvReleased")),
              QStringLiteral("true 1"));
    maps->ExecJScript(QStringLiteral("map.removeOverlay(kvHeldA); map.removeOverlay(kvHeldB);"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, CanvasesMadeWhileDrawingIsHeldAreSizedAndDrawnAfterTheHold)
{
    // A small map of its own, so that its marker and shape canvases are made here: the
    // first marker and polygon arrive in a part that says more follow.
    ASSERT_EQ(runInPage(QStringLiteral(
                  "var kvBox = document.createElement('div');"
                  "kvBox.style.cssText = 'position:absolute;left:0;top:0;width:400px;height:250px';"
                  "document.body.appendChild(kvBox); var kvMap = new GMap2(kvBox);"
                  "kvMap.setCenter(new GLatLng(0, 0), 6); 'made'")),
              QStringLiteral("made"));
    runInPage(QStringLiteral(
        "__kolvetraRun(1, ['var kvM = new GMarker(new GLatLng(0, 0)); kvMap.addOverlay(kvM);',"
        " 'var kvP = new GPolygon([new GLatLng(-1, -1), new GLatLng(-1, 1), new GLatLng(1, 1),"
        " new GLatLng(1, -1), new GLatLng(-1, -1)], \"#0000FF\", 1, 1, \"#0000FF\", 1);"
        " kvMap.addOverlay(kvP);'], false, true)"));
    const QString widths = QStringLiteral(
        "kvMap._kvMarkers._container.width + ' ' + kvMap._kvCanvas._container.width");
    // The blue of the canvas pixel under the polygon's point (lat, lng) of kvMap.
    const auto blueAt = [](double lat, double lng) {
        return QStringLiteral("(() => { const c = kvMap._kvCanvas; const p = "
                              "kvMap._leaflet.latLngToLayerPoint([%1, %2]); return "
                              "c._ctx.getImageData(p.x - c._bounds.min.x, p.y - c._bounds.min.y, "
                              "1, 1).data[2]; })()")
            .arg(lat)
            .arg(lng);
    };
    // While held, neither canvas has its size (nor drawn anything): 300 is a new canvas's.
    TGMWaits::WaitWithMessages(300);
    EXPECT_EQ(runInPage(widths), QStringLiteral("300 300"));
    EXPECT_EQ(runInPage(QStringLiteral("String(!!kvM._box)")), QStringLiteral("false"));

    runInPage(QStringLiteral("__kolvetraRun(3, [], false, false)"));
    EXPECT_TRUE(TGMWaits::WaitUntil(
        [&] { return runInPage(QStringLiteral("String(!!kvM._box)")) == QLatin1String("true"); },
        3000));
    // The marker canvas has a margin of 0.3 of the map's size on each side, the shapes' 0.5.
    EXPECT_EQ(runInPage(widths), QStringLiteral("640 800"));
    EXPECT_EQ(runInPage(blueAt(0.5, 0.5)), QStringLiteral("255"));

    // The alpha of the marker canvas pixel in the middle of kvM's icon.
    const QString markerAlpha
        = QStringLiteral("(() => { const c = kvMap._kvMarkers, b = kvM._box, s = c._scale; return "
                         "c._ctx.getImageData(Math.round((b.x + b.w / 2 - c._bounds.min.x) * s), "
                         "Math.round((b.y + b.h / 2 - c._bounds.min.y) * s), 1, 1).data[3]; })()");
    EXPECT_TRUE(
        TGMWaits::WaitUntil([&] { return runInPage(markerAlpha) == QLatin1String("255"); }, 3000));

    // Outside a delivery a move draws at once: in the same script the icon and the
    // polygon's pixels are where the moved canvases now put them, and the canvases keep
    // their size.
    EXPECT_EQ(runInPage(QStringLiteral("kvMap.setCenter(new GLatLng(0, 3)); ") + markerAlpha
                        + QStringLiteral(" + ' ' + ") + blueAt(0.5, 0.5)
                        + QStringLiteral(" + ' ' + ") + blueAt(0.5, 2) + QStringLiteral(" + ' ' + ")
                        + widths),
              QStringLiteral("255 255 0 640 800"));
    // So does a move inside a delivery once the canvases have their bitmaps: only a new
    // bitmap waits for the end of the delivery.
    EXPECT_EQ(runInPage(QStringLiteral("__kolvetraRun(5, ['kvMap.setCenter(new GLatLng(0, 0));'], "
                                       "false, true); ")
                        + markerAlpha + QStringLiteral(" + ' ' + ") + blueAt(0.5, 0.5)
                        + QStringLiteral(" + ' ' + ") + blueAt(0.5, 2)),
              QStringLiteral("255 255 0"));
    runInPage(QStringLiteral("__kolvetraRun(6, [], false, false)"));
    runInPage(QStringLiteral("kvMap.clearOverlays(); kvBox.remove(); 'removed'"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(PageBrowser, MarkerStatementsDoWhatTheirTextSaysWhetherRecognisedOrRead)
{
    // Each marker's creation statement runs twice under two names: through the host's
    // runner, which carries out the marker statements it recognises without reading them
    // as script, and read as script straight in the page. Both leave the same globals,
    // marker, icon and listeners (fired here with `external` stood in for), or fail alike.
    ASSERT_EQ(runInPage(QStringLiteral(R"(
        window.kvDescribe = function (n) {
            var m = window[n], i = window[n + 'icon'], calls = [];
            function attributes(k) {
                var d = Object.getOwnPropertyDescriptor(window, k);
                return d ? [typeof d.value, d.writable, d.enumerable, d.configurable].join()
                         : 'none';
            }
            var out = { marker: attributes(n), icon: attributes(n + 'icon') };
            if (m) {
                var saved = Object.getOwnPropertyDescriptor(window, 'external');
                Object.defineProperty(window, 'external', { configurable: true, value: {
                    DecodeJScript: function () {
                        calls.push(Array.prototype.join.call(arguments, '|'));
                    } } });
                try {
                    ['click', 'dblclick', 'mouseover', 'mouseout', 'dragstart', 'dragend',
                     'infowindowopen', 'infowindowclose'].forEach(function (e) {
                        GEvent.trigger(m, e);
                    });
                } finally {
                    Object.defineProperty(window, 'external', saved);
                }
                Object.assign(out, { position: [m.getLatLng().lat(), m.getLatLng().lng()],
                    title: m.getTitle(), draggable: m.draggable(), importance: m.importance,
                    z: m._zIndex(), ownIcon: m.getIcon() === i, image: i.image,
                    anchor: String(i.iconAnchor), infoAnchor: String(i.infoWindowAnchor),
                    size: String(i.iconSize), onMap: !!m._map, coord: attributes(n + 'coord'),
                    managed: mmanager.entries_.filter(function (e) { return e.marker === m; })
                        .map(function (e) { return e.minZoom + '-' + e.maxZoom; }).join(),
                    calls: calls });
            }
            return JSON.stringify(out).split(n).join('NAME');
        };
        window.kvBroken = {
            mmanager: { addMarker: function () { throw new Error('kv manager broke'); } },
            GMarker: function () { throw new Error('kv marker broke'); } };
        'ready')")),
              QStringLiteral("ready"));

    struct Case
    {
        const char *name;
        std::function<void(TMarker &)> set;
        bool declare;    // the statement declares the marker (else a "var" statement comes first)
        int addMode;     // 0 never added, 1 always, 2 when shown
        bool recognised; // carried out without reading it as script
        const char *failure = ""; // text of the error both ways report
        const char *broken = "";  // a page global replaced, for each way, by one that throws
    } cases[] = {
        {"custom picture with a size, shown, as the page build sends it",
         [](TMarker &m) {
             m.Icon().SetIconType(itCustom);
             m.Icon().SetImageURL(QStringLiteral("/js/vendor/leaflet/images/marker-icon.png"));
             m.Icon().SetCustomAnchorX(10);
             m.Icon().SetCustomAnchorY(32);
             m.Icon().SetCustomInfoWindowAnchorX(-3);
             m.SetShow(true);
         },
         false, 2, true},
        {"custom picture without a size, hint, draggable, negative importance",
         [](TMarker &m) {
             m.Icon().SetIconType(itCustom);
             m.Icon().SetImageURL(QStringLiteral("a b.png"));
             m.Icon().SetWidth(0);
             m.SetHint(QStringLiteral("Depo <b>İç</b> & </script> 'tek'"));
             m.SetDraggable(true);
             m.SetzIndex(-7);
             m.SetShow(true);
         },
         true, 2, true},
        {"default icon, hidden, tiny and negative position",
         [](TMarker &m) {
             m.SetLatitude(-1e-7);
             m.SetLongitude(-179.123456789012);
             m.SetShow(false);
         },
         true, 2, true},
        {"always added though hidden", [](TMarker &m) { m.SetShow(false); }, true, 1, true},
        {"never added", [](TMarker &m) { m.SetShow(true); }, false, 0, true},
        {"under the marker manager",
         [](TMarker &m) {
             m.MarkerManager().SetActive(true);
             m.MarkerManager().SetMinZoom(3);
             m.MarkerManager().SetMaxZoom(17);
         },
         true, 2, true},
        {"hint with quotes and a backslash is read as script",
         [](TMarker &m) {
             m.SetHint(QStringLiteral("say \"hi\" \\ there"));
             m.SetShow(true);
         },
         true, 2, false},
        {"colourful icon is read as script",
         [](TMarker &m) {
             m.Icon().SetIconType(itColorful);
             m.SetShow(true);
         },
         true, 2, false},
        {"a failing step stops both ways at the same place",
         [](TMarker &m) { m.MarkerManager().SetActive(true); }, true, 2, true,
         "Error: kv manager broke", "mmanager"},
        {"a marker that cannot be made leaves both names declared",
         [](TMarker &m) { m.SetShow(true); }, true, 2, true, "Error: kv marker broke", "GMarker"},
    };
    TScriptHost *host = maps->ScriptHost();
    ASSERT_NE(host, nullptr);
    FakeOverlayOwner owner;
    owner.Ready = false;
    TMapOverlays overlays(&owner);
    const QString recognised = QStringLiteral("String(__kolvetraRecognised())");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        TMarker *m = overlays.Markers().Add();
        m->SetLatitude(71.25 + n);
        m->SetLongitude(120.5);
        c.set(*m);
        const auto statements = [&](const QString &name) {
            m->SetName(name);
            QStringList out;
            if (!c.declare)
                out << QStringLiteral("var %1;").arg(name);
            out << MarkerScript(*m, c.declare, c.addMode);
            return out;
        };
        const QString viaRunner = QStringLiteral("markerkvRun%1x").arg(n);
        const QString asScript = QStringLiteral("markerkvRead%1x").arg(n);
        const QString setUp
            = *c.broken ? QStringLiteral("window.kvSaved = window.%1; window.%1 = kvBroken.%1;")
                              .arg(QLatin1String(c.broken))
                        : QString();
        const QString restore
            = *c.broken ? QStringLiteral("window.%1 = kvSaved; 'ok'").arg(QLatin1String(c.broken))
                        : QStringLiteral("'ok'");

        runInPage(setUp + QStringLiteral("'ok'"));
        const int before = runInPage(recognised).toInt();
        for (const QString &statement : statements(viaRunner))
            host->PostScript(statement);
        expectFailure([&] { host->Flush(); }, QString::fromUtf8(c.failure));
        const int after = runInPage(recognised).toInt();
        EXPECT_EQ(after - before, (c.declare ? 0 : 1) + (c.recognised ? 1 : 0));
        runInPage(restore);

        runInPage(setUp + QStringLiteral("'ok'"));
        QString read;
        for (const QString &statement : statements(asScript)) {
            const QString literal = QString::fromUtf8(
                QJsonDocument(QJsonArray{statement}).toJson(QJsonDocument::Compact));
            read += runInPage(QStringLiteral("(() => { try { (0, eval)(") + literal
                              + QStringLiteral("[0]); return ''; } catch (e) { return e.name + "
                                               "': ' + e.message; } })()"));
        }
        runInPage(restore);
        EXPECT_EQ(read, QString::fromUtf8(c.failure));

        const QString described = runInPage(QStringLiteral("kvDescribe('%1')").arg(viaRunner));
        EXPECT_TRUE(described.contains(QLatin1String("\"calls\":[")) || *c.failure)
            << described.toStdString();
        EXPECT_EQ(described, runInPage(QStringLiteral("kvDescribe('%1')").arg(asScript)));
        for (const QString &name : {viaRunner, asScript})
            runInPage(QStringLiteral("if (window.%1) { mmanager.removeMarker(%1); "
                                     "if (%1._map) map.removeOverlay(%1); } 'ok'")
                          .arg(name));
    }
    EXPECT_EQ(errors, QStringList());
}

} // namespace
