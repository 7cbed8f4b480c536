// Directions and GeoXML layers joined to the map component on the recording script host:
// registration, statements through the component, the page's messages through its
// decoder, events as the component's signals, and the status query answered with item
// 'map'.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/directions/TDirections.h"
#include "map/geoxml/TGeoXMLs.h"
#include "tests/support/FakeScriptHost.h"

#include <gtest/gtest.h>

namespace {

class JoinedDirections : public ::testing::Test
{
protected:
    // MaxWaitMs and MapReady are static, so SetUp cuts the bounded status wait to 100 ms for the
    // timeout case and marks the map ready. TearDown restores both for other tests.
    void SetUp() override
    {
        TGMWaits::SetMaxWaitMs(100);
        host = new FakeScriptHost;
        // The component gets the recording host, whose statements list and onStatement hook the
        // tests read and drive.
        maps = std::make_unique<TGoMaps>(nullptr, host);
        TGoMaps::MapReady = true;
    }
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGMWaits::SetMaxWaitMs(30000);
    }
    // Delivers a page message straight to the component's DecodeJScript, leaving unused parameters
    // empty.
    void Page(const QString &item, const QString &action, const QString &p1, const QString &p2 = {},
              const QString &p3 = {}, const QString &p4 = {})
    {
        maps->DecodeJScript(item, action, p1, p2, p3, p4);
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
};

TEST_F(JoinedDirections, RouteDeliveryRaisesTheComponentsSignals)
{
    TDirections *directions = maps->Directions();
    EXPECT_EQ(maps->DirectionsCollection(), directions);
    EXPECT_EQ(maps->GeoXMLsCollection(), maps->GeoXMLs());

    // The settings' country code becomes the locale option of the request sent when the direction
    // is shown.
    maps->MapSettings()->BaseCountryCode = QStringLiteral("TR");
    TDirection *d = directions->Add();
    d->SetRoutes({QStringLiteral("Konya"), QStringLiteral("Ereğli")});
    host->statements.clear();
    d->SetShow(true);
    // Showing a ready direction sends exactly one statement, and it carries the request.
    ASSERT_EQ(host->statements.size(), 1);
    EXPECT_TRUE(host->statements[0].contains(QStringLiteral("{locale:\"TR\", travelMode:")));
    // Stays -1 until a status answer arrives.
    EXPECT_EQ(maps->ReturnDirectionStatus, -1);

    // (sender, index, waypoint, step) of each signal; errors keep their text.
    std::vector<std::tuple<TOverlayItem *, int, int, int>> waypoints, steps, loads;
    QStringList errors;
    TGoMaps *m = maps.get();
    QObject::connect(m, &TGoMaps::OnDirectionAddWayPoint, m,
                     [&](TOverlayItem *s, int i, int w) { waypoints.emplace_back(s, i, w, -1); });
    QObject::connect(
        m, &TGoMaps::OnDirectionAddStep, m,
        [&](TOverlayItem *s, int i, int w, int st) { steps.emplace_back(s, i, w, st); });
    QObject::connect(m, &TGoMaps::OnDirectionLoad, m,
                     [&](TOverlayItem *s, int i) { loads.emplace_back(s, i, -1, -1); });
    QObject::connect(m, &TGoMaps::OnDirectionError, m,
                     [&](TOverlayItem *, int, const QString &e) { errors << e; });
    const QString n = d->Name();
    // The upgradingdirection messages bracket a delivery: 1 turns the route status on and 0 ends
    // it. Waypoints are numbered in arrival order, 0 and 1, and the step after the first waypoint
    // is raised as waypoint 0, step 1.
    Page(n, QStringLiteral("upgradingdirection"), QStringLiteral("1"));
    EXPECT_TRUE(d->GetRoutesStatus());
    Page(n, QStringLiteral("addwaypoint"), QStringLiteral("37.87,32.48"), QStringLiteral("Konya"),
         QStringLiteral("150 km"), QStringLiteral("2 sa"));
    Page(n, QStringLiteral("addstep"), QStringLiteral("37.87,32.48"), QStringLiteral("Doğuya"),
         QStringLiteral("150 km"));
    Page(n, QStringLiteral("addwaypoint"), QStringLiteral("37.51,34.05"), QStringLiteral("Ereğli"));
    Page(n, QStringLiteral("upgradingdirection"), QStringLiteral("0"));
    // Status 1 raises the load signal once and becomes ReturnDirectionStatus.
    Page(n, QStringLiteral("returndirectionstatus"), QStringLiteral("1"));
    using Row = std::tuple<TOverlayItem *, int, int, int>;
    EXPECT_EQ(waypoints, (std::vector<Row>{{d, 0, 0, -1}, {d, 0, 1, -1}}));
    EXPECT_EQ(steps, (std::vector<Row>{{d, 0, 0, 1}}));
    EXPECT_EQ(loads, (std::vector<Row>{{d, 0, -1, -1}}));
    EXPECT_EQ(d->WaypointCount(), 2);
    EXPECT_EQ(maps->ReturnDirectionStatus, 1);

    // A status 0 report raises the error signal with the second parameter, 604, as its text.
    Page(n, QStringLiteral("returndirectionstatus"), QStringLiteral("0"), QStringLiteral("604"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("604")});
}

TEST_F(JoinedDirections, StatusQueryIsAnsweredThroughTheDecoderOrTimesOut)
{
    TDirection *d = maps->Directions()->Add();
    d->SetRoutes({QStringLiteral("A"), QStringLiteral("B")});
    d->SetShow(true);
    const QString zoom
        = QStringLiteral("map.setZoom(map.getBoundsZoomLevel(%1bounds));").arg(d->Name());

    // Answers the status query synchronously from inside the statement run. The wait therefore
    // ends at once, and ZoomDirection sends its zoom statement as the second.
    host->onStatement = [this](const QString &s) {
        if (s.contains(QStringLiteral("'map', 'returndirectionstatus', errorcode")))
            Page(QStringLiteral("map"), QStringLiteral("returndirectionstatus"),
                 QStringLiteral("1"));
    };
    host->statements.clear();
    d->ZoomDirection();
    ASSERT_EQ(host->statements.size(), 2);
    EXPECT_TRUE(host->statements[1].endsWith(zoom));

    // No answer: the bounded wait ends and nothing follows.
    host->onStatement = nullptr;
    host->statements.clear();
    d->ZoomDirection();
    // Only the query is sent: after the 100 ms wait passes with no answer, nothing follows.
    EXPECT_EQ(host->statements.size(), 1);
}

TEST_F(JoinedDirections, StepMagnificationIsRaisedWithTheDirectionAsSender)
{
    // An extra direction is added first, so d is not the collection's first item and the sender
    // check cannot pass by chance.
    maps->Directions()->Add();
    TDirection *d = maps->Directions()->Add();
    d->SetRoutes({QStringLiteral("A"), QStringLiteral("B")});
    d->SetShow(true);
    const QString n = d->Name();
    Page(n, QStringLiteral("addwaypoint"), QStringLiteral("37.87,32.48"), QStringLiteral("A"));
    Page(n, QStringLiteral("addwaypoint"), QStringLiteral("37.51,34.05"), QStringLiteral("B"));
    host->onStatement = [this](const QString &s) {
        if (s.contains(QStringLiteral("'map', 'returndirectionstatus', errorcode")))
            Page(QStringLiteral("map"), QStringLiteral("returndirectionstatus"),
                 QStringLiteral("1"));
    };
    std::vector<TOverlayItem *> senders;
    TGoMaps *m = maps.get();
    QObject::connect(m, &TGoMaps::OnDirectionMapBlowup, m,
                     [&](TOverlayItem *sender) { senders.push_back(sender); });
    d->ShowStepMapBlowup(0);
    EXPECT_EQ(senders, std::vector<TOverlayItem *>{d});
}

TEST_F(JoinedDirections, GeoXMLLoadBecomesTheSignal)
{
    TGeoXML *g = maps->GeoXMLs()->Add();
    g->SetURL(QStringLiteral("http://127.0.0.1:8/a.kml"));
    g->SetShow(true);
    std::vector<std::pair<TOverlayItem *, int>> loads;
    QObject::connect(maps.get(), &TGoMaps::OnGeoXMLLoad, maps.get(),
                     [&](TOverlayItem *s, int i) { loads.emplace_back(s, i); });
    // A status 1 report raises OnGeoXMLLoad with the layer and its index 0, and marks the layer
    // loaded.
    Page(g->Name(), QStringLiteral("returngeoxmlstatus"), QStringLiteral("1"));
    EXPECT_EQ(loads, (std::vector<std::pair<TOverlayItem *, int>>{{g, 0}}));
    EXPECT_TRUE(g->Loaded());
}

} // namespace
