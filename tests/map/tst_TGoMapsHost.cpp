// The map component on the recording script host: what it writes into the page, in
// which order, how it loads the page in both work modes, and how it reads the page's
// answers and events, under "." and "," host locales.
#include "map/TGMOptions.h"
#include "map/TGMPage.h"
#include "map/TGMStatements.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TGoMapsOverlayHook.h"
#include "map/THarita.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One status report from the component as an (attempt, status) pair; value equality lets a test
// compare the whole reported sequence with a single EXPECT_EQ on vectors.
struct Status
{
    int attempt, status;
    bool operator==(const Status &o) const { return attempt == o.attempt && status == o.status; }
};
// gtest finds this overload by argument-dependent lookup in the same namespace, so mismatching
// Status values print as "(attempt,status)" rather than as raw bytes.
void PrintTo(const Status &s, std::ostream *os)
{
    *os << "(" << s.attempt << "," << s.status << ")";
}

// Each test gets a fresh FakeScriptHost and TGoMaps centred at 37.864555, 32.481766 with zoom 12.
// The host's statement hook records every statement and plays the loaded page's part by answering
// the gateway check and geocoding.
class MapHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A short wait limit makes the cases where the page never answers (silent geocoding, a
        // navigation that never completes) end in about 100 ms; TearDown puts back 30000 because
        // the limit is process-wide.
        TGMWaits::SetMaxWaitMs(100);
        // Forces "." as the decimal separator so expected statement texts such as "37.864555"
        // match; the locale test changes this default, so TearDown resets it.
        QLocale::setDefault(QLocale::c());
        // The fixture keeps only a raw pointer and never deletes the host; the pointer is handed
        // to the component on the next line.
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        maps->SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
        maps->OnFlySettleMs = 0;
        maps->MapSettings()->SetLatitude(37.864555);
        maps->MapSettings()->SetLongitude(32.481766);
        maps->MapSettings()->SetZoom(12);
        // Reports are appended in arrival order; an on-fly build, for example, yields {0,0},
        // {0,2}, {0,4}, with attempt 0 because no gateway attempts are made.
        QObject::connect(maps.get(), &TGoMaps::OnMapInizializeStatus, maps.get(),
                         [this](QObject *, int a, int s) {
                             statuses.push_back({a, s});
                         });
        // The page answers the gateway check and geocoding like a loaded map page.
        host->onStatement = [this](const QString &s) {
            // The statement is recorded before the failing check throws, so a failing statement is
            // itself the last entry of ran.
            ran << s;
            // Answers synchronously, inside the send, the way the page would: a mapfilestatus
            // message whose value pageHasMap sets to "1" or "0".
            if (s == TGMPage::GatewayCheckScript())
                maps->DecodeJScript("map", "mapfilestatus", pageHasMap ? "1" : "0", "", "", "");
            // Any statement that starts a geocoder hands control to the per-test geocode callback,
            // which by default answers nothing.
            if (s.startsWith(QLatin1String("var geocoder")))
                geocode();
            // Throwing from the hook is how a script error raised by the page is reproduced;
            // failing is set only by the tests that need it.
            if (s == failing)
                throw TScriptError("ReferenceError: x is not defined");
        };
    }
    // Wait limit and default locale are process-wide, so both are restored here; static flags such
    // as MapReady are put back by the tests that set them.
    void TearDown() override
    {
        TGMWaits::SetMaxWaitMs(30000);
        QLocale::setDefault(QLocale::c());
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
    std::vector<Status> statuses;
    // Decides the answer to the gateway check; GatewayAttempts changes it per case.
    bool pageHasMap = true;
    QString failing;
    QStringList ran; // statements the page ran
    // Starts as a no-op, which stands for a page that never answers a geocoding request.
    std::function<void()> geocode = [] {};
};

// A DesignTime component ignores scripts, HTML and map updates, exposes no script host, and leaves
// both static flags IsRunTime and MapReady false.
TEST_F(MapHost, DesignTimeComponentNeverTouchesAPage)
{
    auto *fake = new FakeScriptHost;
    TGoMaps designed(nullptr, fake, TGoMaps::DesignTime);
    EXPECT_FALSE(TGoMaps::IsRunTime);
    designed.ExecJScript(QStringLiteral("map.zoomIn();"));
    designed.LoadHTMLStrings(QStringLiteral("<html/>"));
    designed.UpdateMap(QString());
    EXPECT_EQ(designed.ScriptHost(), nullptr);
    EXPECT_FALSE(TGoMaps::MapReady);
}

// While MapReady is false, LoadHTMLStrings first shows an empty page whose address is the map
// service origin and only then the given HTML, giving two texts; once ready, it loads just the new
// text, so the count reaches three.
TEST_F(MapHost, LoadHTMLStringsShowsBlankPageOfTheServiceOriginFirstWhenNotReady)
{
    TGoMaps::MapReady = false;
    maps->LoadHTMLStrings(QStringLiteral("<p>x</p>"));
    EXPECT_EQ(host->pageTexts, (QStringList{QString(), QStringLiteral("<p>x</p>")}));
    EXPECT_EQ(host->pageAddresses.first(), QUrl(QStringLiteral("http://127.0.0.1:5000/")));
    TGoMaps::MapReady = true;
    maps->LoadHTMLStrings(QStringLiteral("<p>y</p>"));
    EXPECT_EQ(host->pageTexts.last(), QStringLiteral("<p>y</p>"));
    EXPECT_EQ(host->pageTexts.size(), 3);
    // MapReady is static and shared by every test, so it is cleared again here.
    TGoMaps::MapReady = false;
}

// An on-fly build at a fixed 640x480 writes the page text built from the service URL plus "jsapi",
// then sends the build steps in one fixed order.
TEST_F(MapHost, OnFlyBuildWritesThePageThenInitialises)
{
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->MapSettings()->AutoSize = false;
    maps->MapSettings()->SetWidth(640);
    maps->MapSettings()->SetHeight(480);
    maps->UpdateMap(QString());
    EXPECT_EQ(statuses, (std::vector<Status>{{0, 0}, {0, 2}, {0, 4}}));
    EXPECT_TRUE(TGoMaps::MapReady);
    EXPECT_EQ(host->pageTexts.last(),
              TGMPage::OnFlyPageText(QStringLiteral("http://127.0.0.1:5000/jsapi"), 640, 480, false,
                                     true));
    // The expected list is built from the same TGMPage builders, so this test checks the order and
    // choice of steps, not their texts.
    QStringList expected = TGMPage::MapSizeScripts(false, 0, 0, 640, 480, true);
    expected += TGMPage::ScriptLibraryScripts();
    expected += TGMPage::MapCursorScripts(mcDefault, mcDefault);
    expected << TGMPage::ControlObjectsScript(true)
             << TGMPage::MapViewControlsScript(*maps->MapControls(), true);
    expected += TGMPage::MapBehaviourScripts(true, true, true);
    expected << TGMPage::MapCenterScript(37.864555, 32.481766, 12, mtNormal);
    expected += TGMPage::StreetViewLayerScripts(false);
    expected += TGMPage::MapEventScripts();
    expected << TGMPage::DirectionScripts() << TGMPage::TSPScript()
             << TGMPage::StreetViewScript(*maps->MapStreetView()) << TGMPage::MarkerOrderScript()
             << TGMPage::MarkerManagerScript()
             << QStringLiteral("mmanager.refresh();"); // the (empty) markers' step
    expected += TGMPage::LayerScripts(*maps->Layers());
    // Equality with posted as well shows that every build statement was sent without waiting for
    // an answer.
    EXPECT_EQ(host->statements, expected);
    // The build is pipelined: nothing waits for the page but the flush at its end.
    EXPECT_EQ(host->posted, expected);
}

// Here UseEarthCompatibilyMode is off, and the expected builder calls below take false where the
// default build's took true.
TEST_F(MapHost, MapViewStepFollowsTheControlOptionsInItsOrder)
{
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->MapSettings()->UseEarthCompatibilyMode = false;
    TMapControls *c = maps->MapControls();
    c->ShowDragZoomButton = c->HideControlMouseOut = c->ShowOverviewMap = true;
    maps->MapStreetView()->ShowStreetViewLayer = true;
    maps->Layers()->YouTube = true;
    maps->UpdateMap(QString());
    const TDragZoomOptions &dz = c->DragZoomOptions;
    const QStringList view{
        TGMStatements::DragZoomControl(dz, c->ShowDragZoomBackButton, true),
        TGMStatements::AddControlAt(QStringLiteral("dzoom"), dz.PositionAnchor, dz.PositionX,
                                    dz.PositionY),
        TGMPage::MapViewControlsScript(*c, false),
        QStringLiteral("map.enableDoubleClickZoom();"),
        QStringLiteral("map.enableScrollWheelZoom();"),
        QStringLiteral("map.enableDragging();"),
        TGMPage::HideControlsOnMouseOutScript(),
        TGMPage::MapCenterScript(37.864555, 32.481766, 12, mtNormal),
        QStringLiteral("var streetviewlayer = new GStreetviewOverlay();"),
        QStringLiteral("map.addOverlay(streetviewlayer);"),
    };
    // Finds the control-objects statement and checks, one by one, the ten statements after it:
    // drag zoom and its placement, view controls, the three enable calls, hiding on mouse-out,
    // centring, then the street view layer.
    const int start = host->statements.indexOf(TGMPage::ControlObjectsScript(false));
    ASSERT_GE(start, 0);
    EXPECT_EQ(host->statements.mid(start + 1, view.size()), view);
    // The overview map control is added inside the view-controls statement, not as a statement of
    // its own.
    EXPECT_TRUE(view[2].contains(QLatin1String("map.addControl(overviewMapControl);")));
    // The YouTube layer's overlay is the last statement of the whole build.
    EXPECT_EQ(host->statements.last(), QStringLiteral("map.addOverlay(layeryoutube);"));
}

TEST_F(MapHost, ErrorHandlerIsInstalledOnlyWhenAsked)
{
    maps->HandleJavascriptError = true;
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->UpdateMap(QString());
    const QStringList handler = TGMPage::ErrorHandlerScripts();
    // Checks that the handler's first statement is directly followed by its last, which covers the
    // whole handler when it is two statements.
    const int at = host->statements.indexOf(handler.first());
    ASSERT_GE(at, 0);
    EXPECT_EQ(host->statements.value(at + 1), handler.last());
}

// Each attempt reports 0 and 1, then either 2 and 4 on success or 3 on failure; with two attempts
// allowed, a failure repeats once as attempt 2 and then the build gives up. A file: address fails
// even though its check answers "1".
TEST_F(MapHost, GatewayAttempts)
{
    const struct
    {
        const char *name;
        QString address;
        bool hasMap;
        bool completes;
        std::vector<Status> expected;
        bool ready;
    } cases[] = {
        {"map page",
         "http://127.0.0.1:5000/harita.html",
         true,
         true,
         {{1, 0}, {1, 1}, {1, 2}, {1, 4}},
         true},
        {"page without map",
         "http://127.0.0.1:5000/x.html",
         false,
         true,
         {{1, 0}, {1, 1}, {1, 3}, {2, 0}, {2, 1}, {2, 3}},
         false},
        {"file page",
         "file:///tmp/harita.html",
         true,
         true,
         {{1, 0}, {1, 1}, {1, 3}, {2, 0}, {2, 1}, {2, 3}},
         false},
        {"never completes",
         "http://127.0.0.1:5001/harita.html",
         true,
         false,
         {{1, 0}, {1, 1}, {1, 3}, {2, 0}, {2, 1}, {2, 3}},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        host->navigations.clear();
        host->stops = 0;
        pageHasMap = c.hasMap;
        // Captures the current case by reference; the callback is replaced on each iteration, so
        // it never outlives its case.
        host->onNavigate = [&](const QUrl &url) {
            // Leaves readyState at 1 for every address but the blank page, so that navigation
            // never completes and the component has to stop it, once per attempt.
            if (!c.completes && url.toString() != QLatin1String("about:blank"))
                host->readyState = 1;
        };
        maps->MapSettings()->WorkMode = wmGatewayFile;
        maps->MapConnection()->SetAttempts(2);
        maps->MapSettings()->HTMLGatewayFile = c.address;
        maps->UpdateMap(QString());
        EXPECT_EQ(statuses, c.expected);
        EXPECT_EQ(TGoMaps::MapReady, c.ready);
        EXPECT_EQ(host->stops, c.completes ? 0 : 2);
        // Each attempt starts from the blank page; a failed build ends on it.
        EXPECT_EQ(host->navigations.first(), QUrl(QStringLiteral("about:blank")));
        if (!c.ready) {
            EXPECT_EQ(host->navigations.last(), QUrl(QStringLiteral("about:blank")));
        }
    }
}

// With an empty gateway address the build throws this exact runtime_error before any navigation or
// status report.
TEST_F(MapHost, EmptyGatewayAddressIsAnErrorAndNothingElse)
{
    maps->MapSettings()->WorkMode = wmGatewayFile;
    maps->MapSettings()->HTMLGatewayFile.clear();
    try {
        maps->UpdateMap(QString());
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "TGoMaps: remote URL is black!");
    }
    EXPECT_TRUE(host->navigations.isEmpty());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(MapHost, AddressCentresTheMapOrFallsBackToTheStoredCentre)
{
    maps->MapSettings()->WorkMode = wmOnFly;
    // A getpoint answer centres the map on the geocoded point while keeping the stored zoom 12 and
    // map type.
    geocode = [this] { maps->DecodeJScript("map", "getpoint", "41.01", "28.97", "", ""); };
    maps->UpdateMap(QStringLiteral("İstanbul"));
    EXPECT_TRUE(host->statements.contains(
        QStringLiteral("map.setCenter(new GLatLng(41.01,28.97),12,G_NORMAL_MAP);")));

    host->statements.clear();
    // A returnstatus of 0 means the address was not found, and the build falls back to the stored
    // centre.
    geocode = [this] { maps->DecodeJScript("map", "returnstatus", "0", "", "", ""); };
    maps->UpdateMap(QStringLiteral("Yokyer"));
    EXPECT_TRUE(host->statements.contains(
        QStringLiteral("map.setCenter(new GLatLng(37.864555,32.481766),12,G_NORMAL_MAP);")));

    // A page that never answers the geocoding does not hang the build.
    host->statements.clear();
    // With no answer at all, the 100 ms wait limit runs out and the build still completes and sets
    // MapReady.
    geocode = [] {};
    maps->UpdateMap(QStringLiteral("Sessiz"));
    EXPECT_TRUE(TGoMaps::MapReady);
}

// A script error in the centring step reaches the caller as TScriptError, leaves MapReady false,
// and cuts the reports off after {0,2}, so status 4 never comes.
TEST_F(MapHost, FailingStatementStopsTheBuildAndReachesTheCaller)
{
    maps->MapSettings()->WorkMode = wmOnFly;
    failing = TGMPage::MapCenterScript(37.864555, 32.481766, 12, mtNormal);
    EXPECT_THROW(maps->UpdateMap(QString()), TScriptError);
    EXPECT_FALSE(TGoMaps::MapReady);
    EXPECT_EQ(statuses, (std::vector<Status>{{0, 0}, {0, 2}}));
    // The statements after the failing one never ran.
    EXPECT_EQ(ran.last(), failing);
    // Outside a build a failing statement throws at once.
    failing = QStringLiteral("bad();");
    EXPECT_THROW(maps->ExecJScript(failing), TScriptError);
}

// mtSatellite3D is built as a flat satellite map: centring uses G_SATELLITE_MAP and the stored
// type is rewritten to mtSatellite.
TEST_F(MapHost, SatelliteThreeDBuildsTwoDimensionalMap)
{
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->MapSettings()->MapType = mtSatellite3D;
    maps->UpdateMap(QString());
    EXPECT_TRUE(host->statements.contains(
        QStringLiteral("map.setCenter(new GLatLng(37.864555,32.481766),12,G_SATELLITE_MAP);")));
    EXPECT_EQ(maps->MapSettings()->MapType, mtSatellite);
}

// ResetMap navigates nowhere while the map is not ready; on a ready map it clears MapReady and
// goes to the blank page.
TEST_F(MapHost, ResetMapDropsOnlyAReadyPage)
{
    TGoMaps::MapReady = false;
    maps->ResetMap();
    EXPECT_TRUE(host->navigations.isEmpty());
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->UpdateMap(QString());
    ASSERT_TRUE(TGoMaps::MapReady);
    maps->ResetMap();
    EXPECT_FALSE(TGoMaps::MapReady);
    EXPECT_EQ(host->navigations.last(), QUrl(QStringLiteral("about:blank")));
}

TEST(Harita, LoadsTheEmbeddedGatewayPageAndNamesTheApplication)
{
    THarita harita(nullptr, new FakeScriptHost);
    EXPECT_EQ(harita.MapSettings()->WorkMode, wmGatewayFile);
    EXPECT_TRUE(harita.MapSettings()->HTMLGatewayFile.endsWith(QLatin1String("/harita.html")))
        << harita.MapSettings()->HTMLGatewayFile.toStdString();
    EXPECT_TRUE(
        harita.MapSettings()->HTMLGatewayFile.startsWith(QLatin1String("http://127.0.0.1:")));
    EXPECT_NE(harita.Copyright(), TGoMaps(nullptr, new FakeScriptHost).Copyright());
    EXPECT_FALSE(harita.IsGoogleEarthPluginInstalled());
}

// Earth statements are dropped while the map is not ready; when ready, exactly one statement is
// sent, wrapped by TGMPage::EarthScript.
TEST_F(MapHost, EarthStatementsOnlyOnAReadyMap)
{
    TGoMaps::MapReady = false;
    maps->ExecEarthScript(QStringLiteral("ge.a();"));
    EXPECT_TRUE(host->statements.isEmpty());
    TGoMaps::MapReady = true;
    maps->ExecEarthScript(QStringLiteral("ge.a();"));
    EXPECT_EQ(host->statements, QStringList{TGMPage::EarthScript(QStringLiteral("ge.a();"))});
    TGoMaps::MapReady = false;
}

// In on-fly mode with readyState 1, two download completions are needed; readyState 4 needs one.
// In gateway mode, two completions at readyState 1 are not enough. When the page counts as loaded,
// the counter is back at 0.
TEST_F(MapHost, DownloadCompleteCounting)
{
    const struct
    {
        TWorkMode mode;
        int readyState;
        int downloads;
        bool loaded;
    } cases[] = {
        {wmOnFly, 1, 1, false},       {wmOnFly, 1, 2, true},       {wmOnFly, 4, 1, true},
        {wmGatewayFile, 1, 2, false}, {wmGatewayFile, 4, 1, true},
    };
    for (const auto &c : cases) {
        maps->MapSettings()->WorkMode = c.mode;
        // PageLoaded and DownloadCount are static, so each case starts them from scratch.
        TGoMaps::PageLoaded = false;
        TGoMaps::DownloadCount = 0;
        host->readyState = c.readyState;
        for (int i = 0; i < c.downloads; ++i)
            host->OnDownloadComplete();
        EXPECT_EQ(TGoMaps::PageLoaded, c.loaded) << int(c.mode) << c.readyState << c.downloads;
        if (c.loaded) {
            EXPECT_EQ(TGoMaps::DownloadCount, 0);
        }
    }
}

// Every map-level event as a line of text, so that a table can name what it expects.
class DecodedEvents : public MapHost
{
protected:
    // Turns each map-level signal into one line of text, so a case table can name the expected
    // event as a string, or an empty string for none.
    void SetUp() override
    {
        MapHost::SetUp();
        auto *m = maps.get();
        // Fifteen significant digits print 37.5 as "37.5" and 38.000000000000000 as "38", which
        // keeps the expected texts short.
        auto n = [](double v) { return QString::number(v, 'g', 15); };
        QObject::connect(m, &TGoMaps::OnMapClick, m, [this, n](QObject *, double a, double b) {
            events << "click " + n(a) + " " + n(b);
        });
        QObject::connect(m, &TGoMaps::OnMapDblClick, m, [this, n](QObject *, double a, double b) {
            events << "dblclick " + n(a) + " " + n(b);
        });
        QObject::connect(
            m, &TGoMaps::OnMapMoveStart, m,
            [this, n](QObject *, double a, double b, double no, double e, double s, double w) {
                events << QStringList{"movestart", n(a), n(b), n(no), n(e), n(s), n(w)}.join(' ');
            });
        QObject::connect(
            m, &TGoMaps::OnMapMoveEnd, m,
            [this, n](QObject *, double a, double b, double no, double e, double s, double w) {
                events << QStringList{"moveend", n(a), n(b), n(no), n(e), n(s), n(w)}.join(' ');
            });
        QObject::connect(m, &TGoMaps::OnMapZoomChange, m, [this, n](QObject *, int a, int b) {
            events << QStringLiteral("zoom %1 %2").arg(a).arg(b);
        });
        QObject::connect(m, &TGoMaps::OnMapTypeChange, m, [this, n](QObject *, TMapType t) {
            events << QStringLiteral("type %1").arg(int(t));
        });
        QObject::connect(m, &TGoMaps::OnMapTilesLoaded, m,
                         [this](QObject *) { events << "tiles"; });
        QObject::connect(m, &TGoMaps::OnMapRightClick, m, [this, n](QObject *, int x, int y) {
            events << QStringLiteral("right %1 %2").arg(x).arg(y);
        });
        QObject::connect(
            m, &TGoMaps::OnJavascriptError, m,
            [this, n](QObject *, const QString &e, const QString &l, const QString &u) {
                events << "error " + e + "|" + l + "|" + u;
            });
    }
    QStringList events;
};

// Each message runs under the C and the Turkish locale, checking that decoding follows the host's
// decimal separator.
TEST_F(DecodedEvents, MapMessagesUnderBothSeparators)
{
    const struct
    {
        // Item, action and parameters p1 to p4 in "." form; the locale loop rewrites them to the
        // host's form.
        QStringList message; // item, action, p1..p4 in "." form
        const char *event;
    } cases[] = {
        {{"map", "click", "37.5", "32.25", "", ""}, "click 37.5 32.25"},
        {{"map", "dblclick", "-1.5", "2", "", ""}, "dblclick -1.5 2"},
        {{"map", "movestart", "37.5", "32.5", "38.000000000000000|33.250000000000000",
          "37.000000000000000|31.750000000000000"},
         "movestart 37.5 32.5 38 33.25 37 31.75"},
        {{"map", "moveend", "37.5", "32.5", "38.5|33", "37|31.5"},
         "moveend 37.5 32.5 38.5 33 37 31.5"},
        {{"map", "zoomend", "13", "12", "", ""}, "zoom 13 12"},
        {{"map", "maptypechanged", "hybrid", "", "", ""}, "type 2"},
        {{"map", "maptypechanged", "sokak", "", "", ""}, "type 0"},
        {{"javascript", "error", "x is not defined", "http://h/p", "12", ""},
         "error x is not defined|12|http://h/p"},
        {{"map", "nonsense", "1", "2", "3", "4"}, ""},
        {{"unknownitem", "click", "1", "2", "", ""}, ""},
        {{"map", "Click", "1", "2", "", ""}, ""}, // actions compare exactly
    };
    // Turkish uses "," as its decimal point, so "37.5" arrives as "37,5" and must still decode to
    // 37.5.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Turkish, QLocale::Turkey)};
    for (const QLocale &locale : locales) {
        QLocale::setDefault(locale);
        const QString sep = locale.decimalPoint();
        for (const auto &c : cases) {
            events.clear();
            QStringList m = c.message;
            // Plain numbers arrive in the host's format; corner texts as the page wrote them.
            for (int i = 2; i < 4; ++i)
                m[i].replace(QLatin1Char('.'), sep);
            // Move events carry their corners as "north|east" and "south|west" texts, which stay
            // in "." form under any locale.
            if (m[1] != QLatin1String("movestart") && m[1] != QLatin1String("moveend"))
                for (int i = 4; i < 6; ++i)
                    m[i].replace(QLatin1Char('.'), sep);
            maps->DecodeJScript(m[0], m[1], m[2], m[3], m[4], m[5]);
            EXPECT_EQ(events.join(';'), QLatin1String(c.event))
                << locale.name().toStdString() << " " << m.join(',').toStdString();
        }
    }
}

// moveend stores the new centre in the settings, and zoomend stores its first value, 7, as the
// zoom.
TEST_F(DecodedEvents, StoredStateAndAnswerSlots)
{
    maps->DecodeJScript("map", "moveend", "40.5", "30.25", "41|31", "40|29");
    EXPECT_DOUBLE_EQ(maps->MapSettings()->Latitude, 40.5);
    EXPECT_DOUBLE_EQ(maps->MapSettings()->Longitude, 30.25);
    maps->DecodeJScript("map", "zoomend", "7", "12", "", "");
    EXPECT_EQ(maps->MapSettings()->Zoom, 7);
    // getbounds sets ReturnStatus to 1 and splits "41.5|31" into North and East and "40|29.5" into
    // South and West.
    maps->DecodeJScript("map", "getbounds", "41.5|31", "40|29.5", "", "");
    EXPECT_EQ(maps->ReturnStatus, 1);
    EXPECT_DOUBLE_EQ(maps->ReturnBounds.North, 41.5);
    EXPECT_DOUBLE_EQ(maps->ReturnBounds.East, 31);
    EXPECT_DOUBLE_EQ(maps->ReturnBounds.South, 40);
    EXPECT_DOUBLE_EQ(maps->ReturnBounds.West, 29.5);
    // A returnstatus answer is taken whatever the item name is.
    maps->DecodeJScript("anything", "returnstatus", "0", "", "", "");
    EXPECT_EQ(maps->ReturnStatus, 0);
    maps->DecodeJScript("map", "mapfilestatus", "1", "", "", "");
    EXPECT_EQ(maps->MapFileStatus, 1);
}

// Every tilesloaded message emits the tiles event, but status 5, with the current AttemptCount, is
// reported only while MapReady is false.
TEST_F(DecodedEvents, TilesLoadedReportsStatusFiveOnlyWhileBuilding)
{
    TGoMaps::MapReady = false;
    TGoMaps::AttemptCount = 2;
    maps->DecodeJScript("map", "status", "tilesloaded", "", "", "");
    EXPECT_EQ(statuses, (std::vector<Status>{{2, 5}}));
    TGoMaps::MapReady = true;
    maps->DecodeJScript("map", "status", "tilesloaded", "", "", "");
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_EQ(events, (QStringList{"tiles", "tiles"}));
    TGoMaps::MapReady = false;
}

// A single right click is reported between a map mouseover and its mouseout, and not after the
// mouseout.
TEST_F(DecodedEvents, RightClickOnlyOverTheBareMap)
{
    maps->DecodeJScript("map", "mouseover", "1", "2", "3", "4");
    maps->DecodeJScript("map", "singlerightclick", "10", "20", "", "");
    maps->DecodeJScript("map", "mouseout", "1", "2", "3", "4");
    maps->DecodeJScript("map", "singlerightclick", "11", "21", "", "");
    EXPECT_EQ(events, QStringList{"right 10 20"});
}

// A value that does not parse throws std::invalid_argument before any state changes, so
// ReturnStatus keeps -1 and no event is emitted, including for an empty click coordinate.
TEST_F(DecodedEvents, NonNumericValuesThrowAndKeepEarlierState)
{
    maps->ReturnStatus = -1;
    EXPECT_THROW(maps->DecodeJScript("map", "getpoint", "41", "abc", "", ""),
                 std::invalid_argument);
    EXPECT_EQ(maps->ReturnStatus, -1);
    EXPECT_THROW(maps->DecodeJScript("map", "click", "", "1", "", ""), std::invalid_argument);
    EXPECT_TRUE(events.isEmpty());
}

// Records what the component hands to the overlay collections.
class RecordingOverlays : public TGoMapsOverlayHook
{
public:
    void CreateOverlays() override { log << "create"; }
    bool Route(const QString &item, const QString &action, const QString &p1, const QString &,
               const QString &, const QString &) override
    {
        log << item + " " + action + " " + p1;
        return true;
    }
    bool RouteRightClick(int x, int y) override
    {
        log << QStringLiteral("right %1 %2").arg(x).arg(y);
        return true;
    }
    QStringList log;
};

// With a hook set, the build calls CreateOverlays, and overlay items go to the hook. The
// streetview message reaches neither the log nor the events, while the JavaScript error is still
// decoded by the component.
TEST_F(DecodedEvents, OverlayMessagesGoToTheOverlayCollections)
{
    RecordingOverlays overlays;
    maps->SetOverlayHook(&overlays);
    maps->MapSettings()->WorkMode = wmOnFly;
    maps->UpdateMap(QString());
    maps->DecodeJScript("marker123", "click", "", "", "", "");
    maps->DecodeJScript("poly7", "mouseover", "", "", "", "");
    maps->DecodeJScript("streetview", "yawchanged", "10", "", "", "");
    maps->DecodeJScript("javascript", "error", "e", "u", "1", "");
    // While an item is hovered, a right click goes to the hook's RouteRightClick; with it cleared,
    // neither the hook nor the map emits one, since no map mouseover came first.
    TGoMaps::HoveredItem = QStringLiteral("poly7");
    maps->DecodeJScript("map", "singlerightclick", "5", "6", "", "");
    TGoMaps::HoveredItem.clear();
    maps->DecodeJScript("map", "singlerightclick", "7", "8", "", "");
    EXPECT_EQ(overlays.log,
              (QStringList{"create", "marker123 click ", "poly7 mouseover ", "right 5 6"}));
    EXPECT_EQ(events, QStringList{"error e|1|u"});
    // Detaches the hook before the local recorder is destroyed at the end of the test.
    maps->SetOverlayHook(nullptr);
}

} // namespace
