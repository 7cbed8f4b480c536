// The map component's own overlay collections: page messages decoded by the component
// reach the items and come back as the component's host events with the item as
// sender, right clicks over overlays follow the hovered item, the page build creates
// the items, and directions and GeoXML layers plug in through their registration.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/overlays/TGoMapsOverlays.h"
#include "tests/support/FakeScriptHost.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Writes a QString as quoted UTF-8, in the form googletest's PrintTo hook takes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A registered collection of another folder, recording what reaches it.
class RecordingCollection : public TOverlayCollection
{
public:
    // The prefix begins the names of this collection's items.
    RecordingCollection(TOverlayOwner *owner, const QString &prefix)
        : TOverlayCollection(owner, prefix)
    {}
    struct Item : TOverlayItem
    {
        using TOverlayItem::TOverlayItem;
    };
    TOverlayItem *Add() { return AddItem(); }
    // Produces one "create <name>" per item, in item order. The test can then find these lines at
    // their place in the owner's combined list.
    QStringList CreationStatements() override
    {
        QStringList out;
        for (int i = 0; i < Count(); ++i)
            out << "create " + ItemAt(i)->Name();
        return out;
    }
    // Logs the name, action, p1 and p2 joined by spaces, and drops the last two arguments. An
    // empty p2 therefore leaves a trailing space, as in "returngeoxmlstatus 1 ".
    void RouteMessage(const QString &name, const QString &action, const QString &p1,
                      const QString &p2, const QString &, const QString &) override
    {
        log << name + " " + action + " " + p1 + " " + p2;
    }
    QStringList log;

protected:
    // The page hooks do nothing, so this collection exercises only naming, creation statements and
    // routing.
    std::unique_ptr<TOverlayItem> NewItem() override { return std::make_unique<Item>(this); }
    void AddToPage(TOverlayItem *, bool) override {}
    void RemoveFromPage(TOverlayItem *) override {}
    void Rebuild(TOverlayItem *) override {}
};

class ComponentOverlays : public ::testing::Test
{
protected:
    // A 100 ms wait limit makes unanswered page queries fail fast. MapReady is a static shared
    // across tests, so it is set here and reset in TearDown. Each handler appends one line of the
    // form "<event> <name>#<index> …" to log.
    void SetUp() override
    {
        TGMWaits::SetMaxWaitMs(100);
        QLocale::setDefault(QLocale::c());
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        TGoMaps::MapReady = false;
        TGoMaps *m = maps.get();
        // Uses "?" when the sender is null, so a missing sender still gives a comparable line.
        auto item = [this](TOverlayItem *s, int i) {
            return QStringLiteral("%1#%2").arg(s ? s->Name() : QStringLiteral("?")).arg(i);
        };
        QObject::connect(m, &TGoMaps::OnMarkerClick, m,
                         [=, this](TOverlayItem *s, int i) { log << "MarkerClick " + item(s, i); });
        QObject::connect(m, &TGoMaps::OnMarkerDblClick, m, [=, this](TOverlayItem *s, int i) {
            log << "MarkerDblClick " + item(s, i);
        });
        QObject::connect(m, &TGoMaps::OnMarkerMouseOver, m, [=, this](TOverlayItem *s, int i) {
            log << "MarkerMouseOver " + item(s, i);
        });
        QObject::connect(
            m, &TGoMaps::OnMarkerDragEnd, m,
            [=, this](TOverlayItem *s, int i, double lat, double lng) {
                log << QStringLiteral("MarkerDragEnd %1 %2 %3").arg(item(s, i)).arg(lat).arg(lng);
            });
        QObject::connect(
            m, &TGoMaps::OnMarkerInfoWindowChange, m, [=, this](TOverlayItem *s, int i, bool show) {
                // show prints as 1 or 0 through the integer overload of arg.
                log << QStringLiteral("MarkerInfoWindowChange %1 %2").arg(item(s, i)).arg(show);
            });
        QObject::connect(
            m, &TGoMaps::OnMarkerRightClick, m, [=, this](TOverlayItem *s, int i, int x, int y) {
                log << QStringLiteral("MarkerRightClick %1 %2 %3").arg(item(s, i)).arg(x).arg(y);
            });
        QObject::connect(m, &TGoMaps::OnPolygonClick, m, [=, this](TOverlayItem *s, int i) {
            log << "PolygonClick " + item(s, i);
        });
        QObject::connect(
            m, &TGoMaps::OnPolygonRightClick, m, [=, this](TOverlayItem *s, int i, int x, int y) {
                log << QStringLiteral("PolygonRightClick %1 %2 %3").arg(item(s, i)).arg(x).arg(y);
            });
        QObject::connect(
            m, &TGoMaps::OnPolylineChange, m,
            [=, this](TOverlayItem *s, int i, double n, double e, double so, double w) {
                log << QStringLiteral("PolylineChange %1 %2 %3 %4 %5")
                           .arg(item(s, i))
                           .arg(n)
                           .arg(e)
                           .arg(so)
                           .arg(w);
            });
        QObject::connect(
            m, &TGoMaps::OnCircleChange, m,
            [=, this](TOverlayItem *s, int i, double a, double n, double e, double so, double w) {
                log << QStringLiteral("CircleChange %1 %2 %3 %4 %5 %6")
                           .arg(item(s, i))
                           .arg(a)
                           .arg(n)
                           .arg(e)
                           .arg(so)
                           .arg(w);
            });
        QObject::connect(m, &TGoMaps::OnMapRightClick, m, [this](QObject *, int x, int y) {
            log << QStringLiteral("MapRightClick %1 %2").arg(x).arg(y);
        });
        QObject::connect(m, &TGoMaps::OnMapClick, m,
                         [this](QObject *, double, double) { log << QStringLiteral("MapClick"); });
    }
    // Restores the statics and the default locale that the tests change, so later tests start from
    // the same state.
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGoMaps::HoveredItem.clear();
        TGMWaits::SetMaxWaitMs(30000);
        QLocale::setDefault(QLocale::c());
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
    QStringList log;
};

TEST_F(ComponentOverlays, PageMessagesBecomeHostEventsWithTheItemAsSender)
{
    // Deleting the first marker moves the second to index 0, which is why every marker case
    // expects "#0".
    TMarker *first = maps->Markers()->Add();
    TMarker *second = maps->Markers()->Add();
    TPolygon *polygon = maps->Polygons()->Add();
    TPolyline *line = maps->Polylines()->Add();
    TCircle *circle = maps->Circles()->Add();
    maps->Markers()->Delete(0);
    (void)first;
    const QString m = second->Name();
    struct Case
    {
        QString Item, Action, P1, P2, P3;
        // For a polyline, p1 is "north|east" and p2 is "south|west". For a circle, p1 is the area
        // and p2 and p3 are the corners. For example, "12.5", "2|3", "0|1" give area 12.5, north
        // 2, east 3, south 0, west 1.
        QString Expected;
    } cases[] = {
        {m, "click", "", "", "", "MarkerClick " + m + "#0"},
        {m, "dblclick", "", "", "", "MarkerDblClick " + m + "#0"},
        {m, "mouseover", "", "", "", "MarkerMouseOver " + m + "#0"},
        {m, "dragend", "41.5", "29.25", "", "MarkerDragEnd " + m + "#0 41.5 29.25"},
        {m, "infowindowopen", "", "", "", "MarkerInfoWindowChange " + m + "#0 1"},
        {polygon->Name(), "click", "", "", "", "PolygonClick " + polygon->Name() + "#0"},
        {line->Name(), "changed", "2|3", "0|1", "",
         "PolylineChange " + line->Name() + "#0 2 3 0 1"},
        {circle->Name(), "changed", "12.5", "2|3", "0|1",
         "CircleChange " + circle->Name() + "#0 12.5 2 3 0 1"},
        {"map", "click", "1", "2", "", "MapClick"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Item.toStdString() + " " + c.Action.toStdString());
        // Each message must raise exactly one host event, so the log is cleared first.
        log.clear();
        maps->DecodeJScript(c.Item, c.Action, c.P1, c.P2, c.P3, "");
        EXPECT_EQ(log, QStringList{c.Expected});
    }
    // Besides the event, dragend moves the marker to the reported position.
    EXPECT_EQ(second->Latitude(), 41.5) << "the dragged marker keeps its new position";
    EXPECT_EQ(second->Longitude(), 29.25);
}

// A mouseover makes its item the hovered one. The map's singlerightclick then goes to that item's
// right-click event with x and y. A hovered "map" gives MapRightClick, and an unknown name gives
// nothing.
TEST_F(ComponentOverlays, RightClicksFollowTheHoveredItem)
{
    TPolygon *polygon = maps->Polygons()->Add();
    TMarker *marker = maps->Markers()->Add();
    struct Case
    {
        QString Hover;
        QString Expected;
    } cases[] = {
        {polygon->Name(), "PolygonRightClick " + polygon->Name() + "#0 5 6"},
        {marker->Name(), "MarkerRightClick " + marker->Name() + "#0 5 6"},
        {"map", "MapRightClick 5 6"},
        {"marker999999x", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Hover.toStdString());
        log.clear();
        // HoveredItem is static and carries over between cases, so each case sets it again.
        if (c.Hover == QLatin1String("map"))
            TGoMaps::HoveredItem = c.Hover;
        else
            maps->DecodeJScript(c.Hover, "mouseover", "", "", "", "");
        maps->DecodeJScript("map", "singlerightclick", "5", "6", "", "");
        // Hovering a marker also logs MarkerMouseOver. Those lines are removed so that only the
        // right-click result is compared.
        log.removeIf([](const QString &s) { return s.startsWith(QLatin1String("MarkerMouse")); });
        EXPECT_EQ(log, c.Expected.isEmpty() ? QStringList() : QStringList{c.Expected});
    }
}

TEST_F(ComponentOverlays, AnswersAreReadUnderEitherDecimalSeparator)
{
    // tr_TR writes a comma as its decimal separator, while the page sends '.'. The answers must
    // come out the same under both locales.
    for (const char *locale : {"C", "tr_TR"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        maps->DecodeJScript("poly3", "getbounds", "41.25|29.5", "40.75|28.5", "", "");
        EXPECT_EQ(maps->ReturnBounds.North, 41.25);
        EXPECT_EQ(maps->ReturnBounds.East, 29.5);
        EXPECT_EQ(maps->ReturnBounds.South, 40.75);
        EXPECT_EQ(maps->ReturnBounds.West, 28.5);
        maps->DecodeJScript("circle3", "getarea", "1234.5", "", "", "");
        EXPECT_EQ(maps->ReturnArea, 1234.5);
        maps->DecodeJScript("map", "getpoint", "41.5", "29.25", "", "");
        EXPECT_EQ(maps->ReturnPoint.Latitude, 41.5);
        EXPECT_EQ(maps->ReturnPoint.Longitude, 29.25);
    }
}

TEST_F(ComponentOverlays, PageBuildCreatesTheItemsUnderTheirNames)
{
    TMarker *marker = maps->Markers()->Add();
    marker->SetShow(true);
    TCircle *circle = maps->Circles()->Add();
    const QString markerName = marker->Name();
    // The expected list is taken before the build. The circle is included although it is hidden.
    const QStringList expected = maps->Overlays().CreationStatements();
    ASSERT_FALSE(expected.isEmpty());
    maps->CreateOverlays();
    // The page build posts exactly the collections' creation statements, in order, and leaves the
    // item names unchanged.
    EXPECT_EQ(host->posted, expected);
    EXPECT_EQ(marker->Name(), markerName);
    EXPECT_TRUE(host->posted.join('\n').contains(circle->Name()));
}

TEST_F(ComponentOverlays, EndUpdateSendsItsStatementsWithoutAWaitForEach)
{
    // Setting MapReady makes the setters below send statements instead of skipping them.
    ASSERT_TRUE(TGoMaps::IsRunTime);
    TGoMaps::MapReady = true;
    TMarkers &markers = *maps->Markers();
    for (int i = 0; i < 3; ++i)
        markers.Add()->SetShow(true);
    markers.BeginUpdate();
    for (int i = 0; i < 3; ++i)
        markers.Items(i)->SetLatitude(i + 0.5);
    host->statements.clear();
    host->posted.clear();
    markers.EndUpdate();
    // One mmanager.refresh() per changed marker. posted equal to statements shows that every
    // statement of the batch was posted, with none sent waiting on its own.
    EXPECT_EQ(host->statements.filter(QStringLiteral("mmanager.refresh();")).size(), 3);
    EXPECT_EQ(host->posted, host->statements) << "a statement waited for the page on its own";

    // The page's failure of one of them comes out of EndUpdate, and the batch is closed.
    markers.BeginUpdate();
    markers.Items(1)->SetLatitude(7);
    // The host throws on the refresh statement. EndUpdate passes the TScriptError on, yet the
    // batch still ends. The next setter then sends its single statement straight away.
    host->onStatement = [](const QString &s) {
        if (s.startsWith(QLatin1String("mmanager.refresh")))
            throw TScriptError("refresh failed");
    };
    EXPECT_THROW(markers.EndUpdate(), TScriptError);
    host->onStatement = nullptr;
    EXPECT_FALSE(markers.InUpdate());
    host->statements.clear();
    markers.Items(1)->SetLatitude(8);
    EXPECT_EQ(host->statements.size(), 1) << "a setter after the batch writes at once";
}

TEST_F(ComponentOverlays, EarthSwitchHidesDrawnIconsOnly)
{
    TMarker *plain = maps->Markers()->Add();
    TMarker *flat = maps->Markers()->Add();
    TMarker *hidden = maps->Markers()->Add();
    flat->Icon().SetIconType(itFlat);
    hidden->Icon().SetIconType(itColorful);
    plain->SetShow(true);
    flat->SetShow(true);
    // Returns true because it hid the shown flat-icon marker. The plain marker stays shown, and
    // the colourful one was never shown.
    EXPECT_TRUE(maps->OverlayOwner()->HideEarthIncompatibleMarkers());
    EXPECT_TRUE(plain->Show());
    EXPECT_FALSE(flat->Show());
    EXPECT_FALSE(maps->OverlayOwner()->HideEarthIncompatibleMarkers()) << "nothing left to hide";
}

TEST_F(ComponentOverlays, DirectionsAndGeoXMLsPlugIn)
{
    // The collections are built on the owner but not yet registered, so the component does not
    // route to them.
    RecordingCollection directions(maps->OverlayOwner(), "direct");
    RecordingCollection geoxmls(maps->OverlayOwner(), "geoxml");
    maps->Markers()->Add();
    TOverlayItem *d = directions.Add();
    TOverlayItem *g = geoxmls.Add();
    // Unregistered: their messages go nowhere.
    maps->DecodeJScript(d->Name(), "addwaypoint", "a", "b", "", "");
    EXPECT_TRUE(directions.log.isEmpty());

    maps->Overlays().SetDirections(&directions);
    maps->Overlays().SetGeoXMLs(&geoxmls);
    EXPECT_EQ(maps->DirectionsCollection(), &directions);
    // Once registered, their items' names count as taken by the component's overlays.
    EXPECT_TRUE(maps->Overlays().NameTaken(d->Name()));
    EXPECT_TRUE(maps->Overlays().NameTaken(g->Name()));
    const QStringList created = maps->Overlays().CreationStatements();
    ASSERT_GE(created.size(), 3);
    // The registered collections' creation lines come last: directions first, then GeoXML.
    EXPECT_EQ(created.mid(created.size() - 2),
              (QStringList{"create " + d->Name(), "create " + g->Name()}))
        << "directions and GeoXML layers come last, in that order";

    maps->DecodeJScript(d->Name(), "addwaypoint", "a", "b", "", "");
    maps->DecodeJScript(g->Name(), "returngeoxmlstatus", "1", "", "", "");
    EXPECT_EQ(directions.log, QStringList{d->Name() + " addwaypoint a b"});
    EXPECT_EQ(geoxmls.log, QStringList{g->Name() + " returngeoxmlstatus 1 "});

    // The status slot is written whoever sent it; only a direction hears of it.
    directions.log.clear();
    // Both status actions write ReturnDirectionStatus whether they come from "map" or from the
    // direction. Only the message naming the direction reaches its log, so the log holds one line
    // per action.
    for (const char *action : {"returndirectionstatus", "upgradingdirection"}) {
        SCOPED_TRACE(action);
        maps->ReturnDirectionStatus = -1;
        maps->DecodeJScript("map", action, "0", "", "", "");
        EXPECT_EQ(maps->ReturnDirectionStatus, 0);
        maps->DecodeJScript(d->Name(), action, "1", "", "", "");
        EXPECT_EQ(maps->ReturnDirectionStatus, 1);
    }
    EXPECT_EQ(directions.log, (QStringList{d->Name() + " returndirectionstatus 1 ",
                                           d->Name() + " upgradingdirection 1 "}));
    // Unregisters both, so the component is not left pointing at these locals, which go out of
    // scope before the fixture's component.
    maps->Overlays().SetDirections(nullptr);
    maps->Overlays().SetGeoXMLs(nullptr);
}

} // namespace
