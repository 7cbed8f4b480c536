// The overlay statements and the page's overlay classes together in real Chromium: a
// small loopback server serves the map-service modules from the source tree, the
// collections run their statements in the page, and the page's callbacks are routed
// back. Clicks, hovers and drags are dispatched as DOM mouse events at the pixels of the
// shapes and of the markers drawn on the marker canvas.
#include "map/overlays/TMapOverlays.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Serves /js/… from platform/mapservice/js (Leaflet from node_modules) and /page.html.
class FileServer : public QTcpServer
{
public:
    // Each accepted socket is answered once, on its first readyRead.
    FileServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [s] { Answer(s); });
        });
    }

private:
    // The request is read once, and its second space-separated token is taken as the path. A read
    // that holds no path gives an empty path, which matches no branch and gets a 404.
    static void Answer(QTcpSocket *s)
    {
        const QByteArray request = s->readAll();
        // For example, "GET /js/map.js?v=2 HTTP/1.1" gives the path "/js/map.js".
        const QString path = QString::fromLatin1(request.split(' ').value(1)).section('?', 0, 0);
        const QString root = QStringLiteral(KOLVETRA_SOURCE_DIR);
        QString file;
        // The order of the branches matters: the Leaflet prefix is tested before the general
        // "/js/" prefix. Otherwise vendor paths would be looked for under platform/mapservice. The
        // offsets 10 and 19 are the lengths of "/fixtures/" and "/js/vendor/leaflet/".
        if (path == QLatin1String("/page.html"))
            file = root + QStringLiteral("/tests/fixtures/overlays/page.html");
        else if (path.startsWith(QLatin1String("/fixtures/"))
                 && !path.contains(QLatin1String("..")))
            file = root + QStringLiteral("/tests/fixtures/overlays/") + path.mid(10);
        else if (path.startsWith(QLatin1String("/js/vendor/leaflet/")))
            file = root + QStringLiteral("/node_modules/leaflet/dist/") + path.mid(19);
        else if (path.startsWith(QLatin1String("/js/")) && !path.contains(QLatin1String("..")))
            file = root + QStringLiteral("/platform/mapservice") + path;
        QFile f(file);
        QByteArray body, head;
        // An unmapped path leaves file empty, and a missing file fails to open. Both are answered
        // 404 with an empty body.
        if (!file.isEmpty() && f.open(QIODevice::ReadOnly)) {
            body = f.readAll();
            // The content type comes from the file extension. Any other extension is served as
            // UTF-8 HTML.
            const QByteArray type = file.endsWith(".js")    ? "text/javascript"
                                    : file.endsWith(".css") ? "text/css"
                                    : file.endsWith(".png") ? "image/png"
                                                            : "text/html; charset=utf-8";
            head = "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\n";
        } else {
            head = "HTTP/1.0 404 Not Found\r\n";
        }
        // Content-Length is always sent, 0 for a 404, and the connection is closed after the
        // reply.
        s->write(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }
};

// Runs the overlay statements in the page and routes what the page reports.
class PageOwner : public TOverlayOwner
{
public:
    explicit PageOwner(QWebEnginePage *page)
        : fPage(page)
    {}
    // Drain routes through this pointer, so it must be set before anything reaches Drain. The
    // fixture sets it once the page is ready.
    TMapOverlays *Overlays = nullptr;
    std::vector<TOverlayEvent> Events;
    // The messages of script exceptions and unanswered evaluations are collected here, one per
    // line. Tests check that it stays empty and clear it between cases.
    QString Error;

    // runJavaScript answers asynchronously. qWaitFor keeps the event loop running for up to 10
    // seconds until the callback sets done. If no answer comes, an invalid QVariant is returned
    // and the failure is recorded in Error.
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
    // Routes the callbacks the page made since the last call, one by one: a wait inside
    // the routing of one (the marker click confirmation) routes those after it, as the
    // host's message loop would.
    void Drain()
    {
        // The page collects its callbacks in the global array calls. splice(0) empties it and
        // returns them, so each callback is fetched once.
        const QString json = Eval(QStringLiteral("JSON.stringify(calls.splice(0))")).toString();
        // Each call is an array of the item name, the action and four arguments. They go into a
        // member queue, so a nested Drain shares the queue and goes on with the calls that follow.
        for (const QJsonValue &call : QJsonDocument::fromJson(json.toUtf8()).array())
            fQueue.push_back(call.toArray());
        while (!fQueue.empty()) {
            const QJsonArray a = fQueue.front();
            // The call is removed before it is routed, so a nested Drain started while routing it
            // does not route it again.
            fQueue.pop_front();
            const QString item = a[0].toString(), action = a[1].toString();
            // The area answer is kept here rather than routed. The area is stored and the status
            // set to 1, and ReturnArea and ReturnStatus then report them.
            if (action == QLatin1String("getarea")) {
                fArea = a[2].toString().toDouble();
                fStatus = 1;
            } else {
                Overlays->Route(item, action, a[2].toString(), a[3].toString(), a[4].toString(),
                                a[5].toString());
            }
        }
    }

    bool MapReady() const override { return true; }
    // Each statement is run, and the callbacks it caused are routed before it returns.
    void ExecJScript(const QString &script) override
    {
        // Statements declare page globals: run them at global scope (indirect eval).
        const QString literal
            = QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
        const QVariant error
            = Eval(QStringLiteral("(function(){try{(0, eval)(") + literal
                   + QStringLiteral("[0]);return '';}catch(e){return String(e);}})()"));
        if (!error.toString().isEmpty())
            Error += error.toString() + QLatin1Char('\n');
        Drain();
    }
    // The counter starts at zero and is incremented first, so names run prefix1, prefix2 and so
    // on.
    QString NewItemName(const QString &prefix) override
    {
        return prefix + QString::number(++fNext);
    }
    bool EarthView() const override { return false; }
    // A real wait keeps the page running. Drain then routes whatever the page reported meanwhile,
    // such as a double click that arrives during a click's confirmation.
    void WaitWithMessages(int ms) override
    {
        QTest::qWait(ms);
        Drain();
    }
    void SetReturnStatus(int status) override { fStatus = status; }
    int ReturnStatus() const override { return fStatus; }
    double ReturnArea() const override { return fArea; }
    // No bounds are reported to the collections from here.
    TBounds ReturnBounds() const override { return {}; }
    void SetHoveredItem(const QString &) override {}
    void RaiseOverlayEvent(const TOverlayEvent &event) override { Events.push_back(event); }

private:
    QWebEnginePage *fPage;
    std::deque<QJsonArray> fQueue;
    int fNext = 0;
    int fStatus = 0;
    double fArea = 0;
};

class OverlaysBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page and its modules are served from this port on 127.0.0.1. The foreign-icon test
        // uses localhost on the same port to get a second origin.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        view.resize(800, 600);
        view.show();
        view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort())));
        // The page sets window.pageReady once its modules have loaded. Statements sent before then
        // would fail, so setup gives it up to 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return owner.Eval(QStringLiteral("window.pageReady === true")).toBool(); },
            20000))
            << "the page did not load its modules";
        owner.Overlays = &overlays;
    }

    // Dispatches a mouse event at a container pixel of the map on whatever lies there.
    void Mouse(const char *type, double x, double y, const QString &on = QString())
    {
        // %1 is the event type and appears twice; QString::arg replaces every occurrence of the
        // lowest-numbered placeholder. %2 and %3 are the container pixel, turned into client
        // coordinates with the container's bounding rectangle. %4 is a JavaScript expression for
        // the target, or null to use the element at that point. detail is 2 only for dblclick.
        owner.Eval(
            QStringLiteral("(function(){var r = map.getContainer().getBoundingClientRect();"
                           "var cx = r.left + %2, cy = r.top + %3;"
                           "var t = %4 || document.elementFromPoint(cx, cy);"
                           "t.dispatchEvent(new MouseEvent('%1', {bubbles: true, cancelable: "
                           "true, clientX: cx, clientY: cy, button: 0, buttons: 1, detail: "
                           "'%1' === 'dblclick' ? 2 : 1, view: window}));})()")
                .arg(QLatin1String(type))
                .arg(x)
                .arg(y)
                .arg(on.isEmpty() ? QStringLiteral("null") : on));
    }
    // These are the three events a browser sends for one left click, all at the same pixel.
    void Click(double x, double y)
    {
        for (const char *type : {"mousedown", "mouseup", "click"})
            Mouse(type, x, y);
    }
    QPointF Pixel(double lat, double lng)
    {
        // The page's own projection turns the position into a container pixel. An invalid answer
        // gives (0, 0) through value().
        const QVariantList p
            = owner
                  .Eval(QStringLiteral("(function(){var p = map.fromLatLngToContainer"
                                       "Pixel(new GLatLng(%1, %2)); return [p.x, "
                                       "p.y];})()")
                            .arg(lat)
                            .arg(lng))
                  .toList();
        return {p.value(0).toDouble(), p.value(1).toDouble()};
    }
    // Waits until the page has drawn two more frames (the marker canvas draws in the next).
    void Frames()
    {
        // The inner callback runs in the frame after the next one. When the flag reads 2, two
        // frames have been drawn since the call. The flag is polled for up to 5 seconds.
        owner.Eval(QStringLiteral("window.__frames = 0; requestAnimationFrame(() => "
                                  "requestAnimationFrame(() => { window.__frames = 2; }));"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return owner.Eval(QStringLiteral("window.__frames")).toInt() == 2; }, 5000));
    }
    // These are the types of the recorded events, in the order they were raised.
    std::vector<TOverlayEventType> Types() const
    {
        std::vector<TOverlayEventType> out;
        for (const auto &e : owner.Events)
            out.push_back(e.Type);
        return out;
    }

    // Members are built in declaration order. The view must exist before the owner takes its page,
    // and the owner before the overlays take a pointer to it.
    FileServer server;
    QWebEngineView view;
    PageOwner owner{view.page()};
    TMapOverlays overlays{&owner};
};

// A stand-in of the page's icon maker: each drawn kind is a 16-pixel square of its own
// colour, anchored at the middle of its bottom edge.
const char *const IconMakerStandIn
    = "(function(){function square(colour){var i = new GIcon(G_DEFAULT_ICON); i.image = "
      "'data:image/svg+xml,' + encodeURIComponent('<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" fill=\"' + colour + "
      "'\"/></svg>'); i.iconSize = new GSize(16, 16); i.iconAnchor = new GPoint(8, 16); "
      "i.infoWindowAnchor = new GPoint(8, 0); return i;}"
      "window.MapIconMaker = {createMarkerIcon: () => square('#00ffff'), createFlatIcon: () "
      "=> square('#0000ff'), createLabeledMarkerIcon: () => square('#ff00ff')};})()";

TEST_F(OverlaysBrowser, PolygonClicksAreHitTestedAndRouted)
{
    // Shown first: vertices added to a hidden polygon wait for its next re-creation.
    TPolygon *p = overlays.Polygons().Add();
    p->SetShow(true);
    p->Vertexs().Add(-1, -1);
    p->Vertexs().Add(-1, 1);
    p->Vertexs().Add(1, 1);
    p->Vertexs().Add(1, -1);
    ASSERT_EQ(owner.Error, QString());
    // Every vertex added to the page object was reported with its new bounds.
    ASSERT_FALSE(owner.Events.empty());
    // The last event carries the bounds of all four vertices, from -1 to 1 on both axes.
    EXPECT_EQ(owner.Events.back().Type, oePolygonChange);
    EXPECT_NEAR(owner.Events.back().South, -1, 1e-9);
    EXPECT_NEAR(owner.Events.back().East, 1, 1e-9);
    owner.Events.clear();

    // (0.2, 0.3) lies inside the square from -1 to 1, and (3, 3) lies outside it.
    const QPointF inside = Pixel(0.2, 0.3), outside = Pixel(3, 3);
    Click(outside.x(), outside.y());
    owner.Drain();
    // A click outside every shape raises no event.
    EXPECT_TRUE(owner.Events.empty());
    Click(inside.x(), inside.y());
    owner.Drain();
    ASSERT_EQ(owner.Events.size(), 1u);
    EXPECT_EQ(owner.Events[0].Type, oePolygonClick);
    EXPECT_EQ(owner.Events[0].Sender, p);

    // The area of a 1° square at the equator on the sphere of radius 6378137 m.
    TPolygon *square = overlays.Polygons().Add();
    square->SetShow(true);
    square->Vertexs().Add(0, 0);
    square->Vertexs().Add(0, 1);
    square->Vertexs().Add(1, 1);
    square->Vertexs().Add(1, 0);
    // On a sphere of radius R, a cell 1° wide from latitude 0 to 1° has area R² · Δλ · (sin 1° −
    // sin 0). That is 4.0680631e13 × 0.0174533 × 0.0174524, about 1.2391e10 m², and the tolerance
    // is one part in ten thousand.
    const double deg = std::numbers::pi / 180;
    const double sphere = 6378137.0 * 6378137.0 * deg * std::sin(deg);
    const double area = square->GetArea();
    EXPECT_NEAR(area, sphere, sphere * 1e-4);
    // The map API's sphere has the equatorial radius, so near the equator its areas are
    // larger than the geodesic ones on the WGS 84 ellipsoid: by 0.67 % for this square.
    GeographicLib::PolygonArea ellipsoid(GeographicLib::Geodesic::WGS84());
    // GeographicLib takes points as latitude, then longitude.
    for (const auto &[lat, lng] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}})
        ellipsoid.AddPoint(lat, lng);
    double perimeter = 0, geodesic = 0;
    // The two flags ask for the area without reversing the orientation and signed. The sign
    // depends on the order of the points, hence the std::abs below.
    ellipsoid.Compute(false, true, perimeter, geodesic);
    EXPECT_NEAR(area / std::abs(geodesic) - 1, 0.0067, 0.0005);

    // Vertex edits reach the page object and report the new bounds.
    owner.Events.clear();
    // Items(2) is the third vertex, (1, 1). Raising its latitude to 2 moves North to 2 and leaves
    // West at -1. The polygon's area was already about four times the 1° cell and only grows.
    p->Vertexs().Items(2)->SetLatitude(2);
    ASSERT_EQ(owner.Error, QString());
    ASSERT_FALSE(owner.Events.empty());
    EXPECT_EQ(owner.Events.back().Type, oePolygonChange);
    EXPECT_NEAR(owner.Events.back().North, 2, 1e-9);
    EXPECT_NEAR(owner.Events.back().West, -1, 1e-9);
    EXPECT_GT(owner.Events.back().Area, sphere * 3);
}

TEST_F(OverlaysBrowser, MarkersOfEveryIconKindAreDrawnWhereTheyStand)
{
    owner.Eval(QString::fromLatin1(IconMakerStandIn));
    // Above is measured from the anchor. For the 16-pixel squares anchored at their bottom middle,
    // 8 pixels up is their centre. The default pin is sampled 18 pixels up.
    struct Case
    {
        TIconType Type;
        double Longitude;
        QColor Colour;
        int Above; // pixels above the anchor where the icon shows its colour
    } cases[] = {
        {itDefault, -6, QColor(0xe8, 0x45, 0x3c), 18},
        {itCustom, -3, QColor(0, 200, 0), 8},
        {itFlat, 0, QColor(0, 0, 255), 8},
        {itLabeled, 3, QColor(255, 0, 255), 8},
        {itColorful, 6, QColor(0, 255, 255), 8},
    };
    // The markers stand 3° apart along the equator, so their icons do not overlap.
    for (const auto &c : cases) {
        TMarker *m = overlays.Markers().Add();
        m->SetLatitude(0);
        m->SetLongitude(c.Longitude);
        m->Icon().SetIconType(c.Type);
        if (c.Type == itCustom) {
            m->Icon().SetImageURL(QStringLiteral("/fixtures/green16.png"));
            m->Icon().SetWidth(16);
            m->Icon().SetHeight(16);
            m->Icon().SetCustomAnchorX(8);
            m->Icon().SetCustomAnchorY(16);
        }
        m->SetShow(true);
    }
    // Shown and then hidden: drawn nowhere.
    TMarker *hidden = overlays.Markers().Add();
    hidden->SetLatitude(2);
    hidden->SetShow(true);
    hidden->SetShow(false);
    ASSERT_EQ(owner.Error, QString());
    // The icon images load asynchronously, so the test waits a fixed 200 ms before waiting for the
    // frames.
    QTest::qWait(200); // the icon images load
    Frames();

    const QImage shot = view.grab().toImage();
    // Colours count as near when the sum of their channel differences is below 40. For example,
    // (0, 200, 0) and (10, 190, 5) differ by 25.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                   + std::abs(a.blue() - b.blue())
               < 40;
    };
    // This pixel serves as the reference colour of the map where no icon is drawn.
    const QColor background = shot.pixelColor(5, 300);
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Type));
        const QPointF at = Pixel(0, c.Longitude);
        // The pixel is taken straight above the anchor, at the height of the icon's colour.
        const QColor drawn = shot.pixelColor(int(at.x()), int(at.y()) - c.Above);
        EXPECT_TRUE(near(drawn, c.Colour)) << drawn.name().toStdString();
        // Beside the icon the map shows through.
        EXPECT_TRUE(near(shot.pixelColor(int(at.x()) + 24, int(at.y()) - c.Above), background));
    }
    const QPointF gone = Pixel(2, 0);
    // The hidden marker is checked where a default pin would show, 18 pixels above its anchor.
    EXPECT_TRUE(near(shot.pixelColor(int(gone.x()), int(gone.y()) - 18), background));
}

TEST_F(OverlaysBrowser, IconsThePageMayNotReadKeepTheirPlaceInTheStackingOrder)
{
    // An image from another origin cannot be read into the marker canvas's pixel buffer:
    // the canvas draws it itself, between the blended icons below and above it.
    const QString foreign
        = QStringLiteral("http://localhost:%1/fixtures/green16.png").arg(server.serverPort());
    // Both fixture images are 16-pixel squares. Only the colour of the top one should show at
    // their shared anchor.
    const QColor green(0, 200, 0), red(220, 20, 20);
    const struct
    {
        const char *Name;
        bool ForeignOnTop;
        double Longitude;
    } cases[] = {{"foreign icon below", false, -3}, {"foreign icon on top", true, 3}};
    // Both markers of a pair share a longitude and anchor. The z-index decides which one is on
    // top: 2 above 1.
    auto place = [&](double lng, bool isForeign, int z) {
        TMarker *m = overlays.Markers().Add();
        m->SetLatitude(0);
        m->SetLongitude(lng);
        m->SetzIndex(z);
        m->Icon().SetIconType(itCustom);
        m->Icon().SetImageURL(isForeign ? foreign : QStringLiteral("/fixtures/red16.png"));
        m->Icon().SetWidth(16);
        m->Icon().SetHeight(16);
        m->Icon().SetCustomAnchorX(8);
        m->Icon().SetCustomAnchorY(16);
        m->SetShow(true);
        return m;
    };
    std::vector<std::pair<TMarker *, TMarker *>> placed; // (foreign, local)
    for (const auto &c : cases) {
        TMarker *below = place(c.Longitude, !c.ForeignOnTop, 1);
        TMarker *above = place(c.Longitude, c.ForeignOnTop, 2);
        // Each pair is stored as (foreign, local), whichever of them is on top.
        placed.emplace_back(c.ForeignOnTop ? above : below, c.ForeignOnTop ? below : above);
    }
    ASSERT_EQ(owner.Error, QString());
    // The check waits until both images of the first pair report ready, for up to 5 seconds,
    // before it draws and grabs the view.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return owner
                .Eval(placed[0].first->Name() + QStringLiteral("._image.ready && ")
                      + placed[0].second->Name() + QStringLiteral("._image.ready"))
                .toBool();
        },
        5000));
    Frames();
    const QImage shot = view.grab().toImage();
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                   + std::abs(a.blue() - b.blue())
               < 40;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        // Which way each icon went to the canvas.
        auto way = [&](TMarker *m) {
            return owner
                .Eval(QStringLiteral("Array.from(%1._image.sprites.values()).map(s => s ? "
                                     "'pixels' : 'canvas').join()")
                          .arg(m->Name()))
                .toString();
        };
        EXPECT_EQ(way(placed[i].first), QStringLiteral("canvas"));
        EXPECT_EQ(way(placed[i].second), QStringLiteral("pixels"));
        const QPointF at = Pixel(0, cases[i].Longitude);
        // Eight pixels above the anchor is the middle of the top icon. Green for a foreign icon on
        // top shows that the directly drawn image still follows the z-index.
        const QColor drawn = shot.pixelColor(int(at.x()), int(at.y()) - 8);
        EXPECT_TRUE(near(drawn, cases[i].ForeignOnTop ? green : red)) << drawn.name().toStdString();
    }
}

TEST_F(OverlaysBrowser, CanvasMarkersTakeClicksHoverAndDoubleClicks)
{
    // A marker standing on a polygon: the marker is on top.
    TPolygon *p = overlays.Polygons().Add();
    p->SetShow(true);
    p->Vertexs().Add(-2, -2);
    p->Vertexs().Add(-2, 2);
    p->Vertexs().Add(2, 2);
    p->Vertexs().Add(2, -2);
    // The marker is not given a position, and the test uses Pixel(0, 0) for it, in the middle of
    // the polygon.
    TMarker *m = overlays.Markers().Add();
    m->SetHint(QStringLiteral("Depo <b>1</b>"));
    m->SetShow(true);
    ASSERT_EQ(owner.Error, QString());
    Frames();
    owner.Events.clear();

    const QPointF at = Pixel(0, 0);
    // The zoom is noted so that the test can check that the double click below leaves it
    // unchanged.
    const int zoom = owner.Eval(QStringLiteral("map.getZoom()")).toInt();
    // From the polygon onto the marker: the polygon is left first, so that the marker is
    // the item under the mouse.
    Mouse("mousemove", at.x() + 30, at.y() - 20);
    // Twenty pixels above the anchor lies on the default pin, so this move leaves the polygon and
    // enters the marker.
    Mouse("mousemove", at.x(), at.y() - 20);
    owner.Drain();
    EXPECT_EQ(Types(), (std::vector<TOverlayEventType>{oePolygonMouseOver, oePolygonMouseOut,
                                                       oeMarkerMouseOver}));
    // The tooltip must be visible and hold the hint as plain text with no child elements, so the
    // <b> in the hint is not parsed.
    const QVariantList tip
        = owner
              .Eval(
                  QStringLiteral("(function(){var t = document.querySelector('.kv-marker-title');"
                                 "return [t.style.display, t.textContent, t.children.length];})()"))
              .toList();
    EXPECT_EQ(tip.value(0).toString(), QStringLiteral("block"));
    EXPECT_EQ(tip.value(1).toString(), m->Hint()) << "the title is text, not markup";
    EXPECT_EQ(tip.value(2).toInt(), 0);

    owner.Events.clear();
    Click(at.x(), at.y() - 20);
    owner.Drain();
    EXPECT_EQ(Types(), std::vector<TOverlayEventType>{oeMarkerClick})
        << "the polygon under the marker hears nothing";
    ASSERT_FALSE(owner.Events.empty());
    EXPECT_EQ(owner.Events[0].Sender, m);

    owner.Events.clear();
    Click(at.x(), at.y() - 20);
    // The click and the double click reach Drain together. While the click is being confirmed, the
    // wait routes the double click, and only the double click is reported.
    Mouse("dblclick", at.x(), at.y() - 20);
    owner.Drain();
    EXPECT_EQ(Types(), std::vector<TOverlayEventType>{oeMarkerDblClick})
        << "a double click raises no click";
    EXPECT_EQ(owner.Eval(QStringLiteral("map.getZoom()")).toInt(), zoom) << "nor zooms the map";

    // Beside the icon the polygon takes the click, and the marker is left.
    owner.Events.clear();
    // Thirty pixels to the right lies off the icon but still on the polygon, so the mouse leaves
    // the marker before the polygon takes the click.
    Mouse("mousemove", at.x() + 30, at.y() - 20);
    Click(at.x() + 30, at.y() - 20);
    owner.Drain();
    EXPECT_EQ(Types(), (std::vector<TOverlayEventType>{oeMarkerMouseOut, oePolygonMouseOver,
                                                       oePolygonClick}));
    // Leaving the marker hides its tooltip again.
    EXPECT_EQ(owner.Eval(QStringLiteral("document.querySelector('.kv-marker-title').style.display"))
                  .toString(),
              QStringLiteral("none"));
}

TEST_F(OverlaysBrowser, InfoWindowsOpenAtTheIconAndReportOpeningAndClosing)
{
    TMarker *m = overlays.Markers().Add();
    m->SetShow(true);
    m->SetInfoWindowText(QStringLiteral("<i>Merhaba</i>"));
    owner.Events.clear();
    m->OpenInfoWindow();
    owner.Drain();
    ASSERT_EQ(owner.Error, QString());
    // Opening the window raises exactly one change event, with Show set, and the marker's status
    // follows.
    ASSERT_EQ(Types(), std::vector<TOverlayEventType>{oeMarkerInfoWindowChange});
    EXPECT_TRUE(owner.Events[0].Show);
    EXPECT_TRUE(m->OpenInfoWindowStatus());
    // The popup's content comes back as HTML, together with the middle of its tip's bottom edge in
    // container coordinates.
    const QVariantList popup
        = owner
              .Eval(QStringLiteral(
                  "(function(){var box = map.getContainer().getBoundingClientRect();"
                  "var tip = document.querySelector('.leaflet-popup-tip').getBoundingClientRect();"
                  "return [document.querySelector('.leaflet-popup-content').innerHTML, "
                  "tip.left + tip.width / 2 - box.left, tip.bottom - box.top];})()"))
              .toList();
    EXPECT_EQ(popup.value(0).toString(), QStringLiteral("<i>Merhaba</i>"));
    // The default pin's info window anchor is 32 pixels above its tip.
    const QPointF at = Pixel(0, 0);
    // The tip must be within 2 pixels across and 4 pixels up or down of the point 32 pixels above
    // the marker's anchor.
    EXPECT_NEAR(popup.value(1).toDouble(), at.x(), 2);
    EXPECT_NEAR(popup.value(2).toDouble(), at.y() - 32, 4);

    owner.Events.clear();
    m->CloseInfoWindow();
    owner.Drain();
    ASSERT_EQ(Types(), std::vector<TOverlayEventType>{oeMarkerInfoWindowChange});
    EXPECT_FALSE(owner.Events[0].Show);
    // The popup fades out before it leaves the document.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The popup element is polled for up to 3 seconds until it has left the document.
            return owner.Eval(QStringLiteral("document.querySelector('.leaflet-popup') === null"))
                .toBool();
        },
        3000));
}

TEST_F(OverlaysBrowser, DraggedMarkerEndsWithItsNewPosition)
{
    TMarker *m = overlays.Markers().Add();
    m->SetDraggable(true);
    m->SetShow(true);
    // The non-draggable marker stands 3° south of the draggable one, so the two presses below hit
    // different icons.
    TMarker *fixed = overlays.Markers().Add();
    fixed->SetLatitude(-3);
    fixed->SetShow(true);
    ASSERT_EQ(owner.Error, QString());
    Frames();

    // A marker that is not draggable leaves the press to the map.
    const QPointF still = Pixel(-3, 0);
    Mouse("mousedown", still.x(), still.y() - 10);
    Mouse("mousemove", still.x() + 20, still.y());
    Mouse("mouseup", still.x() + 20, still.y());
    owner.Drain();
    // Pressing and moving on a non-draggable marker does not change its latitude.
    EXPECT_EQ(fixed->Latitude(), -3);
    Frames();
    const QString center = QStringLiteral("map.getCenter().toUrlValue(6)");
    // The centre is read only after the press on the fixed marker, which may have panned the map.
    // The later comparison then covers only the marker drag.
    const QString before = owner.Eval(center).toString();

    const QPointF at = Pixel(0, 0);
    // Press a little above the anchor, on the pin itself.
    Mouse("mousedown", at.x(), at.y() - 10);
    // Five steps of 12 pixels right and 8 down end 60 pixels right of the anchor and 30 below it.
    // Moving right raises the longitude, and moving down lowers the latitude.
    for (int i = 1; i <= 5; ++i)
        Mouse("mousemove", at.x() + 12 * i, at.y() - 10 + 8 * i);
    Mouse("mouseup", at.x() + 60, at.y() + 30);
    Mouse("click", at.x() + 60, at.y() + 30);
    owner.Drain();
    ASSERT_EQ(owner.Error, QString());

    std::vector<TOverlayEvent> ends;
    for (const auto &e : owner.Events) {
        EXPECT_NE(e.Type, oeMarkerClick) << "the release after a drag is no click";
        if (e.Type == oeMarkerDragEnd)
            ends.push_back(e);
    }
    // The drag ends exactly once, with the dragged marker as sender, and the model's position
    // matches the event's values exactly.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Sender, m);
    EXPECT_GT(ends[0].Longitude, 0.1);
    EXPECT_LT(ends[0].Latitude, -0.1);
    EXPECT_EQ(m->Latitude(), ends[0].Latitude);
    EXPECT_EQ(m->Longitude(), ends[0].Longitude);
    const QVariantList page
        = owner.Eval(QStringLiteral("[%1.getLatLng().lat(), %1.getLatLng().lng()]").arg(m->Name()))
              .toList();
    // The page object holds the same position as the model.
    EXPECT_NEAR(page.value(0).toDouble(), m->Latitude(), 1e-9);
    EXPECT_EQ(owner.Eval(center).toString(), before) << "the map did not move under the drag";

    // The marker is drawn, and hit, where it was dropped.
    Frames();
    owner.Events.clear();
    const QPointF now = Pixel(m->Latitude(), m->Longitude());
    Click(now.x(), now.y() - 10);
    owner.Drain();
    // The click is made 10 pixels above the dropped anchor and hits the marker at its new place.
    EXPECT_EQ(Types(), std::vector<TOverlayEventType>{oeMarkerClick});
}

TEST_F(OverlaysBrowser, HostileTextsStayTextAndNeverRunAsScript)
{
    owner.Eval(QString::fromLatin1(IconMakerStandIn));
    // The label class script is read from the source tree and run through ExecJScript, so it is
    // evaluated at global scope before any label statement.
    QFile labels(QStringLiteral(KOLVETRA_SOURCE_DIR) + QStringLiteral("/map/scripts/TLabel.js"));
    ASSERT_TRUE(labels.open(QIODevice::ReadOnly));
    owner.ExecJScript(QString::fromUtf8(labels.readAll()));
    ASSERT_EQ(owner.Error, QString());

    // Each tries to end the literal it is written into and run a statement of its own.
    const QStringList nasty{QStringLiteral("a'; window.pwned = 1; var z = 'b"),
                            QStringLiteral("a\"; window.pwned = 2; var z = \"b"),
                            QStringLiteral("a\\'; window.pwned = 3; //\\"),
                            QStringLiteral("a\r\nwindow.pwned = 4;\n\u2028//"),
                            QStringLiteral("</script><script>window.pwned = 5</script>"),
                            QStringLiteral("<b>x</b>\\\"); window.pwned = 6; (\"")};
    int n = 0;
    for (const QString &text : nasty) {
        for (TIconType type : {itDefault, itCustom, itFlat, itLabeled, itColorful}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(type)).arg(text).toStdString());
            TMarker *m = overlays.Markers().Add();
            // n % 12 spreads the markers over longitudes -6 to 5.
            m->SetLongitude(-6 + (n++ % 12));
            m->Icon().SetIconType(type);
            // Each text goes into every text field the marker has: image URL, caption, hint and
            // info window text, for every icon kind.
            m->Icon().SetImageURL(text);
            m->Icon().SetCaption(text);
            m->SetHint(text);
            m->SetShow(true);
            m->SetInfoWindowText(text);
            m->OpenInfoWindow();
            // Error is checked and cleared for each marker, so a failure points to the case that
            // caused it.
            EXPECT_EQ(owner.Error, QString());
            owner.Error.clear();
            // The marker must have reached the map's overlay list, and its title must read back as
            // the exact text.
            EXPECT_TRUE(owner.Eval(QStringLiteral("map._overlays.indexOf(%1) >= 0").arg(m->Name()))
                            .toBool());
            EXPECT_EQ(owner.Eval(m->Name() + QStringLiteral(".getTitle()")).toString(), text);
        }
        TTextLabel *label = overlays.TextLabels().Add();
        label->SetText(text);
        label->SetShow(true);
        EXPECT_EQ(owner.Error, QString()) << text.toStdString();
        owner.Error.clear();
    }
    // No statement hidden in any of the texts may have run, so window.pwned stays undefined.
    EXPECT_TRUE(owner.Eval(QStringLiteral("window.pwned === undefined")).toBool())
        << owner.Eval(QStringLiteral("String(window.pwned)")).toString().toStdString();
    // A <b> element inside the map shows that the info window and label texts were still rendered
    // as HTML.
    EXPECT_FALSE(owner.Eval(QStringLiteral("document.querySelector('#map b') === null")).toBool())
        << "info window and label texts are HTML by design";
}

} // namespace
