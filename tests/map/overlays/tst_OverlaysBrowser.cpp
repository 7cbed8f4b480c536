// The overlay statements and the page's overlay classes together in real Chromium: a
// small loopback server serves the map-service modules from the source tree, the
// collections run their statements in the page, and the page's callbacks are routed
// back. Clicks and drags are dispatched as DOM mouse events at the shapes' pixels.
#include "map/overlays/TMapOverlays.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Serves /js/… from platform/mapservice/js (Leaflet from node_modules) and /page.html.
class FileServer : public QTcpServer
{
public:
    FileServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [s] { Answer(s); });
        });
    }

private:
    static void Answer(QTcpSocket *s)
    {
        const QByteArray request = s->readAll();
        const QString path = QString::fromLatin1(request.split(' ').value(1)).section('?', 0, 0);
        const QString root = QStringLiteral(KOLVETRA_SOURCE_DIR);
        QString file;
        if (path == QLatin1String("/page.html"))
            file = root + QStringLiteral("/tests/fixtures/overlays/page.html");
        else if (path.startsWith(QLatin1String("/js/vendor/leaflet/")))
            file = root + QStringLiteral("/node_modules/leaflet/dist/") + path.mid(19);
        else if (path.startsWith(QLatin1String("/js/")) && !path.contains(QLatin1String("..")))
            file = root + QStringLiteral("/platform/mapservice") + path;
        QFile f(file);
        QByteArray body, head;
        if (!file.isEmpty() && f.open(QIODevice::ReadOnly)) {
            body = f.readAll();
            const QByteArray type = file.endsWith(".js")    ? "text/javascript"
                                    : file.endsWith(".css") ? "text/css"
                                    : file.endsWith(".png") ? "image/png"
                                                            : "text/html; charset=utf-8";
            head = "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\n";
        } else {
            head = "HTTP/1.0 404 Not Found\r\n";
        }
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
    TMapOverlays *Overlays = nullptr;
    std::vector<TOverlayEvent> Events;
    QString Error;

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
    // Routes the callbacks the page made since the last call.
    void Drain()
    {
        const QString json = Eval(QStringLiteral("JSON.stringify(calls.splice(0))")).toString();
        for (const QJsonValue &call : QJsonDocument::fromJson(json.toUtf8()).array()) {
            const QJsonArray a = call.toArray();
            const QString item = a[0].toString(), action = a[1].toString();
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
    QString NewItemName(const QString &prefix) override
    {
        return prefix + QString::number(++fNext);
    }
    bool EarthView() const override { return false; }
    void WaitWithMessages(int ms) override { QTest::qWait(ms); }
    void SetReturnStatus(int status) override { fStatus = status; }
    int ReturnStatus() const override { return fStatus; }
    double ReturnArea() const override { return fArea; }
    TBounds ReturnBounds() const override { return {}; }
    void SetHoveredItem(const QString &) override {}
    void RaiseOverlayEvent(const TOverlayEvent &event) override { Events.push_back(event); }

private:
    QWebEnginePage *fPage;
    int fNext = 0;
    int fStatus = 0;
    double fArea = 0;
};

class OverlaysBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        view.resize(800, 600);
        view.show();
        view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort())));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return owner.Eval(QStringLiteral("window.pageReady === true")).toBool(); },
            20000))
            << "the page did not load its modules";
        owner.Overlays = &overlays;
    }

    // Dispatches a mouse event at a container pixel of the map on whatever lies there.
    void Mouse(const char *type, double x, double y, const QString &on = QString())
    {
        owner.Eval(
            QStringLiteral("(function(){var r = map.getContainer().getBoundingClientRect();"
                           "var cx = r.left + %2, cy = r.top + %3;"
                           "var t = %4 || document.elementFromPoint(cx, cy);"
                           "t.dispatchEvent(new MouseEvent('%1', {bubbles: true, cancelable: "
                           "true, clientX: cx, clientY: cy, button: 0, buttons: 1, view: "
                           "window}));})()")
                .arg(QLatin1String(type))
                .arg(x)
                .arg(y)
                .arg(on.isEmpty() ? QStringLiteral("null") : on));
    }
    QPointF Pixel(double lat, double lng)
    {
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

    FileServer server;
    QWebEngineView view;
    PageOwner owner{view.page()};
    TMapOverlays overlays{&owner};
};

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
    EXPECT_EQ(owner.Events.back().Type, oePolygonChange);
    EXPECT_NEAR(owner.Events.back().South, -1, 1e-9);
    EXPECT_NEAR(owner.Events.back().East, 1, 1e-9);
    owner.Events.clear();

    const QPointF inside = Pixel(0.2, 0.3), outside = Pixel(3, 3);
    for (const char *type : {"mousedown", "mouseup", "click"})
        Mouse(type, outside.x(), outside.y());
    owner.Drain();
    EXPECT_TRUE(owner.Events.empty());
    for (const char *type : {"mousedown", "mouseup", "click"})
        Mouse(type, inside.x(), inside.y());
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
    const double deg = std::numbers::pi / 180;
    const double sphere = 6378137.0 * 6378137.0 * deg * std::sin(deg);
    EXPECT_NEAR(square->GetArea(), sphere, sphere * 1e-4);

    // Vertex edits reach the page object and report the new bounds.
    owner.Events.clear();
    p->Vertexs().Items(2)->SetLatitude(2);
    ASSERT_EQ(owner.Error, QString());
    ASSERT_FALSE(owner.Events.empty());
    EXPECT_EQ(owner.Events.back().Type, oePolygonChange);
    EXPECT_NEAR(owner.Events.back().North, 2, 1e-9);
    EXPECT_NEAR(owner.Events.back().West, -1, 1e-9);
    EXPECT_GT(owner.Events.back().Area, sphere * 3);
}

TEST_F(OverlaysBrowser, DraggedMarkerEndsWithItsNewPosition)
{
    TMarker *m = overlays.Markers().Add();
    m->SetDraggable(true);
    m->SetHint(QStringLiteral("Ali'nin \"yeri\" </script>"));
    m->SetShow(true);
    ASSERT_EQ(owner.Error, QString());
    EXPECT_EQ(owner.Eval(m->Name() + QStringLiteral("._layer._icon.title")).toString(), m->Hint());

    const QPointF at = Pixel(0, 0);
    const QString icon = m->Name() + QStringLiteral("._layer._icon");
    // Press a little above the anchor, on the pin itself.
    Mouse("mousedown", at.x(), at.y() - 10, icon);
    for (int i = 1; i <= 5; ++i)
        Mouse("mousemove", at.x() + 12 * i, at.y() - 10 + 8 * i);
    Mouse("mouseup", at.x() + 60, at.y() + 30);
    owner.Drain();
    ASSERT_EQ(owner.Error, QString());

    std::vector<TOverlayEvent> ends;
    for (const auto &e : owner.Events)
        if (e.Type == oeMarkerDragEnd)
            ends.push_back(e);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Sender, m);
    EXPECT_GT(ends[0].Longitude, 0.1);
    EXPECT_LT(ends[0].Latitude, -0.1);
    EXPECT_EQ(m->Latitude(), ends[0].Latitude);
    EXPECT_EQ(m->Longitude(), ends[0].Longitude);
    const QVariantList page
        = owner.Eval(QStringLiteral("[%1.getLatLng().lat(), %1.getLatLng().lng()]").arg(m->Name()))
              .toList();
    EXPECT_NEAR(page.value(0).toDouble(), m->Latitude(), 1e-9);
}

TEST_F(OverlaysBrowser, EveryIconKindAndHostileTextsGiveValidStatements)
{
    // The drawn icon kinds need the page's icon maker; a stand-in that returns the default
    // pin is enough to run the statements.
    owner.Eval(QStringLiteral("window.MapIconMaker = {createMarkerIcon: () => new "
                              "GIcon(G_DEFAULT_ICON), createFlatIcon: () => new "
                              "GIcon(G_DEFAULT_ICON), createLabeledMarkerIcon: () => new "
                              "GIcon(G_DEFAULT_ICON)};"));
    const QString nasty = QStringLiteral("a'b\"c\\d\r\ne</script><b>x</b>");
    for (TIconType type : {itDefault, itCustom, itFlat, itLabeled, itColorful}) {
        SCOPED_TRACE(int(type));
        TMarker *m = overlays.Markers().Add();
        m->Icon().SetIconType(type);
        m->Icon().SetImageURL(nasty);
        m->Icon().SetCaption(nasty);
        m->SetHint(nasty);
        m->SetShow(true);
        m->SetInfoWindowText(nasty);
        m->OpenInfoWindow();
        EXPECT_EQ(owner.Error, QString());
        EXPECT_TRUE(owner.Eval(m->Name() + QStringLiteral("._layer != null")).toBool());
        EXPECT_EQ(owner.Eval(m->Name() + QStringLiteral(".getTitle()")).toString(), nasty);
    }
    EXPECT_FALSE(owner.Eval(QStringLiteral("document.querySelector('#map b') === null")).toBool())
        << "info window text is HTML by design";
}

} // namespace
