// The map component in real Chromium (offscreen), against the embedded map service on a
// free loopback port: both ways of loading the page, statement execution with page
// callbacks and errors, the number format of the host, and the hardening of the view.
#include "map/TGMWaits.h"
#include "map/TGMWebPage.h"
#include "map/TGoMaps.h"
#include "map/TScriptHost.h"
#include "platform/mapservice/TMapService.h"
#include "tests/support/SilentServer.h"

#include "tests/support/QtPrinters.h"
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct Status
{
    int attempt;
    int status;
    bool operator==(const Status &o) const { return attempt == o.attempt && status == o.status; }
};

void PrintTo(const Status &s, std::ostream *os)
{
    *os << "(" << s.attempt << "," << s.status << ")";
}

// The map is loaded after its window is on the screen: when the browser arrives the window
// keeps its native window. Made again as an OpenGL window for the browser, it would be off
// the screen (black under a compositor) for a moment.
// Offscreen windows are never made again: the case runs on an X server (CTest's
// map_window_x11, under xvfb-run).
TEST(MapBrowserWindow, WindowOnTheScreenKeepsItsNativeWindowWhenTheBrowserArrives)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server; run by map_window_x11";
    MapService::TMapService service;
    ASSERT_TRUE(service.start(0));
    QWidget window;
    window.resize(640, 480);
    auto *maps = new TGoMaps(&window);
    maps->setGeometry(window.rect());
    maps->SetMapServiceUrl(service.baseUrl());
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->OnFlySettleMs = 0;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPointer<QWindow> native = window.windowHandle();
    const WId id = window.winId();
    int hidden = 0;
    QObject::connect(native, &QWindow::visibleChanged, &window, [&hidden](bool visible) {
        if (!visible)
            ++hidden;
    });
    bool ready = false;
    QObject::connect(maps, &TGoMaps::OnMapInizializeStatus, &window,
                     [&ready](QObject *, int, int status) { ready = ready || status == 4; });
    maps->UpdateMap(QString());
    ASSERT_TRUE(ready);
    // The page has been drawn into the window by now (its load ran the event loop).
    ASSERT_TRUE(native);
    EXPECT_EQ(window.windowHandle(), native.data());
    EXPECT_EQ(window.winId(), id);
    EXPECT_EQ(hidden, 0);
}

// One engine, one service and one component for the whole suite.
class MapBrowser : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        service = new MapService::TMapService;
        ASSERT_TRUE(service->start(0));
        maps = new TGoMaps;
        maps->resize(640, 480);
        maps->show();
        maps->SetMapServiceUrl(service->baseUrl());
        maps->MapSettings()->SetLatitude(37.864555);
        maps->MapSettings()->SetLongitude(32.481766);
        maps->MapSettings()->SetZoom(12);
        maps->OnFlySettleMs = 0;
    }
    static void TearDownTestSuite()
    {
        delete maps;
        delete service;
    }

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        decoded.clear();
        connection = QObject::connect(
            maps, &TGoMaps::OnMapClick, maps, [this](QObject *, double lat, double lng) {
                decoded << QStringLiteral("click %1 %2").arg(lat).arg(lng);
            });
    }
    void TearDown() override { QObject::disconnect(connection); }

    std::vector<Status> buildGateway(const QString &address)
    {
        maps->MapSettings()->WorkMode = wmGatewayFile;
        maps->MapSettings()->HTMLGatewayFile = address;
        return build();
    }

    std::vector<Status> build()
    {
        std::vector<Status> statuses;
        auto c = QObject::connect(maps, &TGoMaps::OnMapInizializeStatus, maps,
                                  [&](QObject *, int a, int s) {
                                      if (s != 5)
                                          statuses.push_back({a, s});
                                  });
        maps->UpdateMap(QString());
        QObject::disconnect(c);
        return statuses;
    }

    QWebEnginePage *page() const { return maps->HTMLWindow2(); }

    // Evaluates an expression in the page: its text comes back through the external object
    // as the message of a 'javascript' 'error' call.
    QString evaluate(const QString &expression)
    {
        QString answer;
        auto c = QObject::connect(
            maps, &TGoMaps::OnJavascriptError, maps,
            [&](QObject *, const QString &e, const QString &, const QString &) { answer = e; });
        maps->ExecJScript(QStringLiteral("external.DecodeJScript('javascript', 'error', String(")
                          + expression + QStringLiteral("), '', '', '');"));
        QObject::disconnect(c);
        return answer;
    }

    static MapService::TMapService *service;
    static TGoMaps *maps;
    QStringList decoded;
    QMetaObject::Connection connection;
};

MapService::TMapService *MapBrowser::service = nullptr;
TGoMaps *MapBrowser::maps = nullptr;

TEST_F(MapBrowser, GatewayPageGivesAReadyMapAtTheStoredCentre)
{
    const auto statuses = buildGateway(service->gatewayUrl().toString());
    const std::vector<Status> expected{{1, 0}, {1, 1}, {1, 2}, {1, 4}};
    EXPECT_EQ(statuses, expected);
    EXPECT_TRUE(TGoMaps::MapReady);
    EXPECT_EQ(evaluate(QStringLiteral("map.getCenter().toUrlValue(6) + ' ' + map.getZoom()")),
              QStringLiteral("37.864555,32.481766 12"));
    EXPECT_EQ(evaluate(QStringLiteral("!!document.getElementById('travel')")),
              QStringLiteral("true"));
}

TEST_F(MapBrowser, OnFlyPageGivesAReadyMapAtTheServiceOrigin)
{
    maps->MapSettings()->WorkMode = wmOnFly;
    const auto statuses = build();
    const std::vector<Status> expected{{0, 0}, {0, 2}, {0, 4}};
    EXPECT_EQ(statuses, expected);
    EXPECT_TRUE(TGoMaps::MapReady);
    EXPECT_EQ(page()->url().host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(page()->url().port(), service->baseUrl().port());
    EXPECT_EQ(evaluate(QStringLiteral("map.getCenter().lat()")), QStringLiteral("37.864555"));
}

TEST_F(MapBrowser, PageApiAnswersTheBuildStatementsAndEvents)
{
    buildGateway(service->gatewayUrl().toString());
    ASSERT_TRUE(TGoMaps::MapReady);
    // Calls of the older browser that the statements use work here.
    maps->ExecJScript(
        QStringLiteral("window.attachEvent('onkvtest', function(){ window.kvAttached = 1; });"
                       "window.dispatchEvent(new Event('kvtest'));"
                       "with (document.createStyleSheet()) {addRule('#travel','margin: 3px;');}"));
    EXPECT_EQ(
        evaluate(QStringLiteral("window.kvAttached + ' ' + "
                                "getComputedStyle(document.getElementById('travel')).marginTop")),
        QStringLiteral("1 3px"));
    // The listeners of the build report map events to the host.
    maps->ExecJScript(QStringLiteral("GEvent.trigger(map, 'click', null, new GLatLng(1.5, 2.5));"
                                     "GEvent.trigger(map, 'click', {}, new GLatLng(9, 9));"));
    EXPECT_EQ(decoded, QStringList{QStringLiteral("click 1.5 2.5")});
    int newZoom = -1, oldZoom = -1;
    auto c = QObject::connect(maps, &TGoMaps::OnMapZoomChange, maps, [&](QObject *, int n, int o) {
        newZoom = n;
        oldZoom = o;
    });
    maps->ExecJScript(QStringLiteral("map.setZoom(14);"));
    TGMWaits::WaitUntil([&] { return newZoom >= 0; }, 3000);
    QObject::disconnect(c);
    EXPECT_EQ(newZoom, 14);
    EXPECT_EQ(oldZoom, 12);
    EXPECT_EQ(maps->MapSettings()->Zoom, 14);
    maps->MapSettings()->SetZoom(12);
    // No Earth plug-in: the page is told so.
    EXPECT_EQ(evaluate(QStringLiteral("google.earth.isInstalled()")), QStringLiteral("false"));
}

TEST_F(MapBrowser, PageCallbacksAreHandledBeforeExecReturns)
{
    buildGateway(service->gatewayUrl().toString());
    ASSERT_TRUE(TGoMaps::MapReady);
    maps->ExecJScript(QStringLiteral("external.DecodeJScript('map', 'click', 41.5, 29.25, '', '');"
                                     "external.decodejscript('map', 'click', '1', '2', '', '');"));
    EXPECT_EQ(decoded,
              (QStringList{QStringLiteral("click 41.5 29.25"), QStringLiteral("click 1 2")}));
}

TEST_F(MapBrowser, HandlerMayRunAStatementWhileAnotherWaits)
{
    buildGateway(service->gatewayUrl().toString());
    ASSERT_TRUE(TGoMaps::MapReady);
    // No later page message (tiles loaded…) may be what lets the inner wait end.
    TGMWaits::WaitWithMessages(1000);
    TGMWaits::SetMaxWaitMs(5000);
    QString innerError = QStringLiteral("not run");
    auto c = QObject::connect(maps, &TGoMaps::OnMapDblClick, maps, [&](QObject *, double, double) {
        // The inner wait must end on its own answer, not by giving up.
        try {
            maps->ExecJScript(QStringLiteral("window.kvInner = (window.kvInner || 0) + 1;"));
            innerError.clear();
        } catch (const TScriptError &e) {
            innerError = QString::fromStdString(e.what());
        }
    });
    // The outer statement's answer must still be found after the inner one was handled.
    EXPECT_NO_THROW(maps->ExecJScript(QStringLiteral(
        "external.DecodeJScript('map', 'dblclick', 1, 2, '', ''); window.kvOuter = 1;")));
    QObject::disconnect(c);
    TGMWaits::SetMaxWaitMs(30000);
    EXPECT_EQ(innerError, QString());
    EXPECT_EQ(evaluate(QStringLiteral("window.kvInner + ',' + window.kvOuter")),
              QStringLiteral("1,1"));
}

TEST_F(MapBrowser, NumbersArriveInTheHostNumberFormat)
{
    buildGateway(service->gatewayUrl().toString());
    struct Case
    {
        QLocale locale;
        QString expected;
    } cases[] = {{QLocale::c(), QStringLiteral("37.864555|-0.5|12")},
                 {QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("37,864555|-0,5|12")}};
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        QString p1, p2, p3;
        auto conn = QObject::connect(
            maps, &TGoMaps::OnJavascriptError, maps,
            [&](QObject *, const QString &e, const QString &line, const QString &url) {
                p1 = e;
                p2 = url;
                p3 = line;
            });
        maps->ExecJScript(QStringLiteral(
            "external.DecodeJScript('javascript', 'error', 37.864555, -0.5, 12, '');"));
        QObject::disconnect(conn);
        EXPECT_EQ(p1 + "|" + p2 + "|" + p3, c.expected) << c.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(MapBrowser, ThrowingStatementReportsItsErrorAndHostGoesOn)
{
    buildGateway(service->gatewayUrl().toString());
    try {
        maps->ExecJScript(QStringLiteral("throw new Error('kaboom');"));
        FAIL() << "no error reported";
    } catch (const TScriptError &e) {
        EXPECT_NE(std::string(e.what()).find("kaboom"), std::string::npos) << e.what();
    }
    EXPECT_THROW(maps->ExecJScript(QStringLiteral("this is not script")), TScriptError);
    // In a batch the statements after a failed one do not run, and the end reports it.
    maps->BeginScriptBatch();
    maps->ExecJScript(QStringLiteral("window.kvA = 1;"));
    maps->ExecJScript(QStringLiteral("undefinedFunction();"));
    maps->ExecJScript(QStringLiteral("window.kvB = 1;"));
    EXPECT_THROW(maps->EndScriptBatch(), TScriptError);
    EXPECT_EQ(evaluate(QStringLiteral("window.kvA + ',' + window.kvB")),
              QStringLiteral("1,undefined"));
    // Wrong argument counts and unknown names do not disturb the host.
    maps->ExecJScript(QStringLiteral("external.DecodeJScript('map');"
                                     "external.DecodeJScript('nothing', 'nowhere', 1, 2, 3, 4);"
                                     "external.DecodeJScript('map', 'click', 'x', 'y', '', '');"));
    maps->ExecJScript(QStringLiteral("external.DecodeJScript('map', 'click', 3, 4, '', '');"));
    EXPECT_EQ(decoded, QStringList{QStringLiteral("click 3 4")});
}

TEST_F(MapBrowser, GatewayThatNeverAnswersFailsEveryAttempt)
{
    SilentServer silent;
    maps->MapConnection()->SetAttempts(2);
    maps->MapConnection()->SetTimeOut(3);
    const auto statuses = buildGateway(silent.url(QStringLiteral("/harita.html")).toString());
    maps->MapConnection()->SetAttempts(3);
    const std::vector<Status> expected{{1, 0}, {1, 1}, {1, 3}, {2, 0}, {2, 1}, {2, 3}};
    EXPECT_EQ(statuses, expected);
    EXPECT_FALSE(TGoMaps::MapReady);
}

TEST_F(MapBrowser, PageWithoutMapOrEmptyAddressFails)
{
    maps->MapConnection()->SetAttempts(1);
    const auto statuses = buildGateway(service->baseUrl().toString() + "kolvetra/ping");
    maps->MapConnection()->SetAttempts(3);
    const std::vector<Status> expected{{1, 0}, {1, 1}, {1, 3}};
    EXPECT_EQ(statuses, expected);
    EXPECT_FALSE(TGoMaps::MapReady);
    maps->MapSettings()->HTMLGatewayFile.clear();
    try {
        maps->UpdateMap(QString());
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "TGoMaps: remote URL is black!");
    }
}

TEST_F(MapBrowser, PageCannotLeaveItsOriginsOrOpenWindows)
{
    buildGateway(service->gatewayUrl().toString());
    ASSERT_TRUE(TGoMaps::MapReady);
    const QUrl before = page()->url();
    // A request to an origin nobody allowed never leaves the page; one to the service does.
    SilentServer outside;
    maps->ExecJScript(QStringLiteral("window.kvImg = new Image(); window.kvImg.src = '%1';"
                                     "fetch('%2').then(function(){ window.kvServed = 1; });")
                          .arg(outside.url(QStringLiteral("/probe.png")).toString(),
                               service->baseUrl().toString() + "kolvetra/ping"));
    TGMWaits::WaitUntil([&] { return evaluate(QStringLiteral("window.kvServed")) == "1"; }, 5000);
    EXPECT_EQ(evaluate(QStringLiteral("window.kvServed")), QStringLiteral("1"));
    TGMWaits::WaitWithMessages(200);
    EXPECT_EQ(outside.connections, 0);
    // Neither an outside page, nor a file, nor a new window.
    maps->ExecJScript(QStringLiteral("window.kvOpened = window.open('%1');")
                          .arg(outside.url(QStringLiteral("/x.html")).toString()));
    maps->ExecJScript(QStringLiteral("location.href = 'file:///etc/hostname';"));
    TGMWaits::WaitWithMessages(300);
    // Nor a document the page makes itself, which would inherit its bridge.
    maps->ExecJScript(QStringLiteral("location.href = URL.createObjectURL(new Blob("
                                     "['<p>x</p>'], {type: 'text/html'}));"));
    TGMWaits::WaitWithMessages(300);
    EXPECT_EQ(page()->url(), before);
    maps->ExecJScript(QStringLiteral("location.href = '%1';")
                          .arg(outside.url(QStringLiteral("/elsewhere.html")).toString()));
    TGMWaits::WaitWithMessages(300);
    EXPECT_EQ(page()->url(), before);
    EXPECT_EQ(evaluate(QStringLiteral("window.kvOpened")), QStringLiteral("null"));
    EXPECT_EQ(outside.connections, 0);
    // The page's channel offers the external object and nothing else.
    maps->ExecJScript(QStringLiteral("new QWebChannel(qt.webChannelTransport, function(c) {"
                                     "external.DecodeJScript('javascript', 'error', "
                                     "Object.keys(c.objects).join(','), '', '', '');});"));
    QString objects;
    auto conn = QObject::connect(
        maps, &TGoMaps::OnJavascriptError, maps,
        [&](QObject *, const QString &e, const QString &, const QString &) { objects = e; });
    TGMWaits::WaitUntil([&] { return !objects.isEmpty(); }, 3000);
    QObject::disconnect(conn);
    EXPECT_EQ(objects, QStringLiteral("external"));
}

// The navigation rule itself, for every kind of navigation and frame.
class NavigationProbe : public TGMWebPage
{
public:
    using TGMWebPage::acceptNavigationRequest;
};

TEST(MapPageNavigation, RefusesDocumentsThePageMakesItself)
{
    NavigationProbe probe;
    probe.IsAllowedAddress = [](const QUrl &url) {
        return url.scheme() == QLatin1String("blob") || url.scheme() == QLatin1String("data")
               || url.host() == QLatin1String("127.0.0.1");
    };
    const struct
    {
        const char *url;
        bool accepted;
    } cases[] = {
        {"blob:http://127.0.0.1:47615/3f2a1c9e-0000-4000-8000-000000000000", false},
        {"BLOB:http://127.0.0.1:47615/3f2a1c9e-0000-4000-8000-000000000000", false},
        {"blob:null/3f2a1c9e-0000-4000-8000-000000000000", false},
        {"data:text/html,<p>x</p>", false},
        {"http://127.0.0.1:47615/harita.html", true},
        {"http://example.com/", false},
        {"about:blank", true},
    };
    for (const auto &c : cases)
        for (const bool mainFrame : {true, false})
            for (const auto type :
                 {QWebEnginePage::NavigationTypeLinkClicked, QWebEnginePage::NavigationTypeTyped,
                  QWebEnginePage::NavigationTypeOther}) {
                EXPECT_EQ(
                    probe.acceptNavigationRequest(QUrl(QLatin1String(c.url)), type, mainFrame),
                    c.accepted)
                    << c.url << " main frame " << mainFrame << " type " << int(type);
            }
}

} // namespace
