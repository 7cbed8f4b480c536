// The overlay collections joined to the map component on the recording script host:
// statements reach the page through the component, the component's decoder answers the
// area and bounds queries, names are unique, and the page build is pipelined.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/overlays/TGoMapsOverlays.h"
#include "tests/support/FakeScriptHost.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class JoinedOverlays : public ::testing::Test
{
protected:
    // owner is the overlay set bound to the component. Its events are collected in events.
    // MapReady starts true, and a test clears it when it wants statements withheld.
    void SetUp() override
    {
        TGMWaits::SetMaxWaitMs(100);
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        owner = std::make_unique<TGoMapsOverlays>(maps.get());
        owner->OnOverlayEvent = [this](const TOverlayEvent &e) { events.push_back(e); };
        TGoMaps::MapReady = true;
    }
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGoMaps::HoveredItem.clear();
        TGMWaits::SetMaxWaitMs(30000);
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
    std::unique_ptr<TGoMapsOverlays> owner;
    std::vector<TOverlayEvent> events;
};

// While MapReady is false, showing the marker sends nothing. Once ready, hiding it sends the
// removal followed by mmanager.refresh().
TEST_F(JoinedOverlays, StatementsGoThroughTheComponentOnlyWhenReady)
{
    TGoMaps::MapReady = false;
    TMarker *m = owner->Overlays().Markers().Add();
    m->SetShow(true);
    EXPECT_TRUE(host->statements.isEmpty());
    TGoMaps::MapReady = true;
    m->SetShow(false);
    EXPECT_EQ(host->statements,
              QStringList({"map.removeOverlay(" + m->Name() + ");", "mmanager.refresh();"}));
}

// 200 circles all get "circle" plus one to six digits, and no name repeats.
TEST_F(JoinedOverlays, NamesHaveThePrefixAndAreUnique)
{
    static const QRegularExpression form(QStringLiteral("^circle(\\d{1,6})$"));
    QSet<QString> names;
    for (int i = 0; i < 200; ++i) {
        const QString name = owner->Overlays().Circles().Add()->Name();
        ASSERT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200);
}

TEST_F(JoinedOverlays, QueriesAreAnsweredByTheComponentsDecoder)
{
    // The polygon is built while the map is not ready, so its vertices send nothing.
    TGoMaps::MapReady = false;
    TPolygon *p = owner->Overlays().Polygons().Add();
    p->Vertexs().Add(0, 0);
    p->Vertexs().Add(0, 1);
    p->Vertexs().Add(1, 1);
    TGoMaps::MapReady = true;
    // Plays the page answering within the statement through the component's DecodeJScript, so the
    // answer is in place before GetArea or GetBounds returns. Bounds arrive as "north|east" and
    // "south|west".
    host->onStatement = [&](const QString &s) {
        if (s.contains("'getarea'"))
            maps->DecodeJScript(p->Name(), "getarea", "6182.25", "", "", "");
        if (s.contains("'getbounds'"))
            maps->DecodeJScript(p->Name(), "getbounds", "1.000000000000000|1.000000000000000",
                                "0.000000000000000|0.000000000000000", "", "");
    };
    EXPECT_EQ(p->GetArea(), 6182.25);
    const TBounds b = p->GetBounds();
    EXPECT_FALSE(b.Error);
    EXPECT_EQ(b.North, 1);
    EXPECT_EQ(b.South, 0);
    host->onStatement = nullptr;
    // With no answer, GetArea gives -1 once the 100 ms wait runs out.
    EXPECT_EQ(p->GetArea(), -1) << "no answer";
}

TEST_F(JoinedOverlays, EarthTypeAndHoveredItemAreTheComponents)
{
    TMarker *m = owner->Overlays().Markers().Add();
    m->Icon().SetIconType(itFlat);
    // Under mtSatellite3D a flat-icon marker is refused on SetShow(true).
    maps->MapSettings()->MapType = mtSatellite3D;
    m->SetShow(true);
    EXPECT_FALSE(m->Show());
    // Routing a mouseover sets the component's static HoveredItem. RouteRightClick then raises the
    // marker's right-click event with the marker as sender.
    owner->Route(m->Name(), "mouseover", "", "", "", "");
    EXPECT_EQ(TGoMaps::HoveredItem, m->Name());
    EXPECT_TRUE(owner->RouteRightClick(4, 5));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().Type, oeMarkerRightClick);
    EXPECT_EQ(events.back().Sender, m);
}

TEST_F(JoinedOverlays, PageBuildStatementsArePipelined)
{
    TGoMaps::MapReady = false;
    owner->Overlays().Markers().Add();
    owner->Overlays().Circles().Add();
    const QStringList expected = owner->Overlays().CreationStatements();
    // The build posts exactly the creation statements, in order.
    owner->CreateOverlays();
    EXPECT_EQ(host->posted, expected);
}

TEST_F(JoinedOverlays, ClickWaitDispatchesMessagesAndConfirms)
{
    TMarker *m = owner->Overlays().Markers().Add();
    // A routed click raises a single oeMarkerClick carrying the marker's index, 0.
    owner->Route(m->Name(), "click", "", "", "", "");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, oeMarkerClick);
    EXPECT_EQ(events[0].Index, 0);
}

} // namespace
