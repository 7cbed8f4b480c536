// Directions on a recording owner: setters and the statements they emit, the page's route
// delivery into waypoints and steps, the status query and what depends on it, the
// collection's add, delete and page build, and reordering through the route optimiser.
#include "map/directions/TDirections.h"
#include "tests/map/directions/FakeDirectionsHost.h"
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class DirectionTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    FakeDirectionsHost host;
    // Members are built in declaration order, so owner and host exist before directions takes
    // their addresses. Moving directions above them would hand it pointers to objects not yet
    // constructed.
    TDirections directions{&owner, &host};

    // A direction through A and B, named direct1, built while the map was not ready.
    TDirection *NewDirection(bool show,
                             QStringList routes = {QStringLiteral("A"), QStringLiteral("B")})
    {
        // Setup runs with the owner not ready, so the setters write nothing. The statement log and
        // event list are then emptied, so each test sees only what its own steps cause.
        owner.Ready = false;
        TDirection *d = directions.Add();
        d->SetName(QStringLiteral("direct1"));
        d->SetRoutes(routes);
        d->SetShow(show);
        owner.Ready = true;
        owner.Reset();
        host.Events.clear();
        return d;
    }

    // Sends one page message to direct1 and fails if Route rejects it. A fatal assertion here only
    // leaves this helper, and the calling test goes on.
    void Send(const QString &action, const QString &p1, const QString &p2 = {},
              const QString &p3 = {}, const QString &p4 = {})
    {
        ASSERT_TRUE(directions.Route(QStringLiteral("direct1"), action, p1, p2, p3, p4));
    }

    // The page's delivery of a two-leg route A → B → C, with two steps on each leg.
    void DeliverTwoLegs()
    {
        // The delivery is bracketed by upgradingdirection 1 and 0, during which GetRoutesStatus
        // reads true. Each addwaypoint carries position, address, distance HTML and duration HTML.
        // Each addstep carries position, description and distance. The closing
        // returndirectionstatus 1 sets host.Status to 1 and raises the load event.
        Send(QStringLiteral("upgradingdirection"), QStringLiteral("1"));
        // The position is written with "." and trailing zeros, yet the test expects 37.871 even
        // while the default locale is Turkish, which uses "," as its decimal mark.
        Send(QStringLiteral("addwaypoint"), QStringLiteral("37.871000000000000,32.484000000000000"),
             QStringLiteral("Konya"), QStringLiteral("12,3 km"), QStringLiteral("10 dk"));
        Send(QStringLiteral("addstep"), QStringLiteral("37.871,32.484"),
             QStringLiteral("<b>Kuzeye</b> gidin"), QStringLiteral("850 m"));
        Send(QStringLiteral("addstep"), QStringLiteral("37.9,32.5"), QStringLiteral("Sağa dönün"),
             QStringLiteral("11,4 km"));
        Send(QStringLiteral("addwaypoint"), QStringLiteral("37.95,32.6"), QStringLiteral("Ereğli"),
             QStringLiteral("150 km"), QStringLiteral("2 sa"));
        // This step has no position; the test expects its latitude and longitude to stay 0.
        Send(QStringLiteral("addstep"), QString(), QStringLiteral("Düz devam"), QString());
        Send(QStringLiteral("addstep"), QStringLiteral("38.1,33.0"), QStringLiteral("Varış"),
             QStringLiteral("1 km"));
        Send(QStringLiteral("addwaypoint"), QStringLiteral("38.2,33.1"), QStringLiteral("Ankara"),
             QString(), QString());
        Send(QStringLiteral("upgradingdirection"), QStringLiteral("0"));
        Send(QStringLiteral("returndirectionstatus"), QStringLiteral("1"));
    }
};

// Two legs give three waypoints. The last waypoint closes the route, so it has no distance, no
// duration and no steps.
TEST_F(DirectionTest, TwoLegRouteDeliversThreeWaypointsWithContinuingStepNumbers)
{
    // Page numbers use "." whatever the host's number format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    TDirection *d = NewDirection(true);
    DeliverTwoLegs();
    // The default locale is restored straight after the delivery, so later parsing and formatting
    // run under the C locale.
    QLocale::setDefault(QLocale::c());

    ASSERT_EQ(d->WaypointCount(), 3);
    EXPECT_DOUBLE_EQ(d->Waypoints(0).Latitude, 37.871);
    EXPECT_DOUBLE_EQ(d->Waypoints(0).Longitude, 32.484);
    EXPECT_EQ(d->Waypoints(0).Address, QStringLiteral("Konya"));
    EXPECT_EQ(d->Waypoints(0).RouteDistanceHTML, QStringLiteral("12,3 km"));
    EXPECT_EQ(d->Waypoints(0).RouteDurationHTML, QStringLiteral("10 dk"));
    EXPECT_EQ(d->Waypoints(2).Address, QStringLiteral("Ankara"));
    EXPECT_TRUE(d->Waypoints(2).RouteDistanceHTML.isEmpty());
    EXPECT_TRUE(d->Waypoints(2).RouteDurationHTML.isEmpty());
    EXPECT_EQ(d->Waypoints(2).Count(), 0);

    ASSERT_EQ(d->Waypoints(1).Count(), 2);
    // Step IDs run on across legs (1, 2 on waypoint 0, then 3, 4 on waypoint 1) rather than
    // restarting at 1 for each waypoint.
    EXPECT_EQ(d->Waypoints(0).Steps(0).UniqueStepID, 1);
    EXPECT_EQ(d->Waypoints(0).Steps(1).UniqueStepID, 2);
    EXPECT_EQ(d->Waypoints(1).Steps(0).UniqueStepID, 3);
    EXPECT_EQ(d->Waypoints(1).Steps(1).UniqueStepID, 4);
    EXPECT_EQ(d->Waypoints(0).Steps(0).DescriptionHTML, QStringLiteral("<b>Kuzeye</b> gidin"));
    EXPECT_DOUBLE_EQ(d->Waypoints(0).Steps(1).Latitude, 37.9);
    // A step without a position stays at 0, 0.
    EXPECT_EQ(d->Waypoints(1).Steps(0).Latitude, 0);
    EXPECT_EQ(d->Waypoints(1).Steps(0).Longitude, 0);
    EXPECT_FALSE(d->RouteUpgrading());
    // Reading past the end throws std::out_of_range: waypoint index 3 of 3, and step index 2 of 2.
    EXPECT_THROW(d->Waypoints(3), std::out_of_range);
    EXPECT_THROW(d->Waypoints(0).Steps(2), std::out_of_range);

    // Events in order: waypoint indexes, step indexes counted after the addition.
    std::vector<std::tuple<TDirectionEventType, int, int>> got;
    for (const auto &e : host.Events) {
        EXPECT_EQ(e.Sender, d);
        EXPECT_EQ(e.Index, 0);
        got.emplace_back(e.Type, e.WayPointIndex, e.StepIndex);
    }
    const std::vector<std::tuple<TDirectionEventType, int, int>> expected
        = {{deDirectionAddWayPoint, 0, -1}, {deDirectionAddStep, 0, 1}, {deDirectionAddStep, 0, 2},
           {deDirectionAddWayPoint, 1, -1}, {deDirectionAddStep, 1, 1}, {deDirectionAddStep, 1, 2},
           {deDirectionAddWayPoint, 2, -1}, {deDirectionLoad, -1, -1}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host.Status, 1);
}

TEST_F(DirectionTest, NewDeliveryOrRequestStartsTheListAndStepNumbersAgain)
{
    TDirection *d = NewDirection(true);
    DeliverTwoLegs();
    // A second delivery (the page may report one route several times after reloads).
    DeliverTwoLegs();
    ASSERT_EQ(d->WaypointCount(), 3);
    EXPECT_EQ(d->Waypoints(1).Steps(1).UniqueStepID, 4);

    // A new request empties the list before the page answers.
    d->UpdateRoutes();
    EXPECT_EQ(d->WaypointCount(), 0);
    EXPECT_EQ(host.Status, -1);
    DeliverTwoLegs();
    EXPECT_EQ(d->Waypoints(0).Steps(0).UniqueStepID, 1);
}

TEST_F(DirectionTest, FailedRouteRaisesTheErrorAndKeepsNoWaypoints)
{
    TDirection *d = NewDirection(true);
    d->SetRoutes({QStringLiteral("A"), QStringLiteral("Nowhere")});
    // A failed status of 0 carries the page's error text as the second parameter. That text is
    // passed unchanged in the single error event. No load event follows, and the waypoint list
    // stays empty.
    Send(QStringLiteral("returndirectionstatus"), QStringLiteral("0"),
         QStringLiteral("[object Object]"));
    ASSERT_EQ(host.EventsOf(deDirectionError).size(), 1u);
    EXPECT_EQ(host.EventsOf(deDirectionError)[0].Error, QStringLiteral("[object Object]"));
    EXPECT_TRUE(host.EventsOf(deDirectionLoad).empty());
    EXPECT_EQ(d->WaypointCount(), 0);
    EXPECT_EQ(host.Status, 0);
}

TEST_F(DirectionTest, MessagesForUnknownOrOddInputAreHarmless)
{
    TDirection *d = NewDirection(true);
    // An unknown direction still writes the status slot for the two status messages.
    EXPECT_TRUE(directions.Route(QStringLiteral("direct99"),
                                 QStringLiteral("returndirectionstatus"), QStringLiteral("1"), {},
                                 {}, {}));
    EXPECT_EQ(host.Status, 1);
    EXPECT_TRUE(directions.Route(QStringLiteral("direct99"), QStringLiteral("upgradingdirection"),
                                 QStringLiteral("0"), {}, {}, {}));
    EXPECT_EQ(host.Status, 0);
    EXPECT_TRUE(directions.Route(QStringLiteral("direct99"), QStringLiteral("addwaypoint"),
                                 QStringLiteral("1,2"), {}, {}, {}));
    EXPECT_TRUE(host.Events.empty());
    // Not a direction's name.
    EXPECT_FALSE(
        directions.Route(QStringLiteral("marker1"), QStringLiteral("addstep"), {}, {}, {}, {}));
    // A step before any waypoint, and garbage positions and status.
    Send(QStringLiteral("addstep"), QStringLiteral("1,2"), QStringLiteral("x"), QString());
    EXPECT_EQ(d->WaypointCount(), 0);
    Send(QStringLiteral("addwaypoint"), QStringLiteral("abc"), QStringLiteral("x"));
    ASSERT_EQ(d->WaypointCount(), 1);
    EXPECT_EQ(d->Waypoints(0).Latitude, 0);
    Send(QStringLiteral("upgradingdirection"), QStringLiteral("garbage"));
    EXPECT_EQ(host.Status, 0);
}

TEST_F(DirectionTest, SettersEmitTheirStatements)
{
    // Each case builds direct1 with the given Show and dragging flags, applies one change on a
    // ready map, and lists the prefixes of the statements expected in order. An empty list means
    // the change must write nothing.
    struct Case
    {
        const char *Name;
        bool Show;
        bool Draggable;
        std::function<void(TDirection *)> Change;
        QStringList Expected; // prefixes of the statements, in order
    };
    // A reload takes the earlier listeners away before it adds its own.
    const QString reload = QStringLiteral(
        "GEvent.clearListeners(direct1, \"error\"); GEvent.clearListeners(direct1, "
        "\"addoverlay\"); GEvent.clearListeners(direct1, \"load\"); "
        "GEvent.clearListeners(direct1, \"loadFromWaypoints\"); direct1er = 0; "
        "GEvent.addListener(direct1, \"error\"");
    const QString create = QStringLiteral("var direct1 = new GDirections(map, directiondiv);");
    const QString removeMarkers = QStringLiteral("DirectionsRemoveMarkers(dNewMarkersdirect1);");
    // Setting a value a direction already has writes nothing. Changes to a hidden direction write
    // nothing either, except that turning dragging off still removes the drag markers. With
    // dragging on, SetShowMarkers writes nothing, and route changes remove the markers before
    // reloading.
    const Case cases[] = {
        {"show", false, false, [](TDirection *d) { d->SetShow(true); }, {create}},
        {"hide", true, false, [](TDirection *d) { d->SetShow(false); }, {"direct1.clear();"}},
        {"hide draggable",
         true,
         true,
         [](TDirection *d) { d->SetShow(false); },
         {"direct1.clear();", removeMarkers}},
        {"same show", true, false, [](TDirection *d) { d->SetShow(true); }, {}},
        {"routes shown",
         true,
         false,
         [](TDirection *d) {
             d->SetRoutes({QStringLiteral("C"), QStringLiteral("D")});
         },
         {reload}},
        {"routes hidden",
         false,
         false,
         [](TDirection *d) {
             d->SetRoutes({QStringLiteral("C"), QStringLiteral("D")});
         },
         {}},
        {"routes draggable",
         true,
         true,
         [](TDirection *d) {
             d->SetRoutes({QStringLiteral("C"), QStringLiteral("D")});
         },
         {removeMarkers, reload}},
        {"walking", true, false, [](TDirection *d) { d->SetTravelMode(tmWalking); }, {reload}},
        {"same mode", true, false, [](TDirection *d) { d->SetTravelMode(tmDriving); }, {}},
        {"avoid", true, false, [](TDirection *d) { d->SetAvoidHighways(true); }, {reload}},
        {"avoid hidden", false, false, [](TDirection *d) { d->SetAvoidHighways(true); }, {}},
        {"markers",
         true,
         false,
         [](TDirection *d) { d->SetShowMarkers(false); },
         {"DirectionsChangeMarker(direct1, 0)"}},
        {"markers draggable", true, true, [](TDirection *d) { d->SetShowMarkers(false); }, {}},
        {"markers hidden", false, false, [](TDirection *d) { d->SetShowMarkers(false); }, {}},
        {"drag on",
         true,
         false,
         [](TDirection *d) { d->SetDraggableDrivingDirections(true); },
         {"direct1.clear();", reload}},
        {"drag off",
         true,
         true,
         [](TDirection *d) { d->SetDraggableDrivingDirections(false); },
         {removeMarkers, "direct1.clear();", reload}},
        {"drag off hidden",
         false,
         true,
         [](TDirection *d) { d->SetDraggableDrivingDirections(false); },
         {removeMarkers}},
        {"update", true, false, [](TDirection *d) { d->UpdateRoutes(); }, {reload}},
        {"update hidden", false, false, [](TDirection *d) { d->UpdateRoutes(); }, {}},
        {"colour",
         true,
         false,
         [](TDirection *d) { d->DirectionPolyline().SetStrokeColor(255); },
         {"var direct1strokeStyle ={ color: \"#FF0000\", opacity: 0.5, weight: 4 };"}},
        {"opacity clamped",
         true,
         false,
         [](TDirection *d) { d->DirectionPolyline().SetStrokeOpacity(1.5); },
         {"var direct1strokeStyle ={ color: \"#0000FF\", opacity: 0, weight: 4 };"}},
        {"style hidden",
         false,
         false,
         [](TDirection *d) { d->DirectionPolyline().SetStrokeWeight(9); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing before each case keeps exactly one direction named direct1 in the collection.
        directions.Clear();
        owner.Ready = false;
        TDirection *d = NewDirection(c.Show);
        // NewDirection leaves the owner ready, so readiness is dropped again. This keeps the
        // dragging setup out of the statements the case compares.
        owner.Ready = false;
        d->SetDraggableDrivingDirections(c.Draggable);
        owner.Ready = true;
        c.Change(d);
        // The counts must match before the prefixes are compared. On a mismatch, the whole log is
        // printed.
        ASSERT_EQ(owner.Statements.size(), c.Expected.size())
            << owner.Statements.join("\n").toStdString();
        for (int i = 0; i < c.Expected.size(); ++i)
            EXPECT_TRUE(owner.Statements[i].startsWith(c.Expected[i]))
                << owner.Statements[i].toStdString();
    }
}

TEST_F(DirectionTest, NothingIsWrittenBeforeTheMapIsReadyAndDraggingShowsMarkers)
{
    // Nothing is written while the map is not ready. The test still expects the settings to be
    // kept: dragging puts ShowMarkers back to true after it was set false, and opacity -1 is
    // stored as 0. GetRoutesStatus stays false because no delivery has started.
    TDirection *d = NewDirection(false);
    owner.Ready = false;
    d->SetShow(true);
    d->SetShowMarkers(false);
    d->SetRoutes({QStringLiteral("X"), QStringLiteral("Y")});
    d->DirectionPolyline().SetStrokeOpacity(-1);
    d->SetDraggableDrivingDirections(true);
    d->UpdateRoutes();
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_TRUE(d->ShowMarkers());
    EXPECT_EQ(d->DirectionPolyline().StrokeOpacity(), 0);
    EXPECT_FALSE(d->GetRoutesStatus());
}

TEST_F(DirectionTest, UpdateRoutesDuringADeliveryDoesNothing)
{
    TDirection *d = NewDirection(true);
    // Once upgradingdirection 1 has been sent, UpdateRoutes writes nothing until the page reports
    // 0.
    Send(QStringLiteral("upgradingdirection"), QStringLiteral("1"));
    EXPECT_TRUE(d->GetRoutesStatus());
    owner.Reset();
    d->UpdateRoutes();
    EXPECT_TRUE(owner.Statements.isEmpty());
    Send(QStringLiteral("upgradingdirection"), QStringLiteral("0"));
    EXPECT_FALSE(d->GetRoutesStatus());
}

TEST_F(DirectionTest, RequestCarriesTheBaseCountryLocale)
{
    // The host's country appears as the locale in the load options, next to the travel mode, the
    // highway flag, preserveViewport and getSteps.
    host.Country = QStringLiteral("TR");
    TDirection *d = NewDirection(false);
    d->SetShow(true);
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_TRUE(owner.Statements[0].endsWith(
        QStringLiteral("direct1.load(\"from: A to: B\", {locale:\"TR\", "
                       "travelMode:G_TRAVEL_MODE_DRIVING, avoidHighways:false, "
                       "preserveViewport:true, getSteps:true});")));
}

// The status query: the page's answer arrives during the statement, during the bounded
// wait, or never.
TEST_F(DirectionTest, ZoomAndBlowupFollowTheStatusQuery)
{
    // Both ZoomDirection and ShowStepMapBlowup first run a status query beginning "if (direct1)
    // {var errorcode;", then act only on a status of 1. A failed-route code of 8, or no answer,
    // leaves the map untouched and raises no blowup event.
    TDirection *d = NewDirection(true);
    DeliverTwoLegs();
    const QString zoom = QStringLiteral(
        "var direct1bounds = direct1.getBounds(); map.setCenter(direct1bounds.getCenter()); "
        "map.setZoom(map.getBoundsZoomLevel(direct1bounds));");
    struct Answer
    {
        const char *Name;
        // InStatement and InWait are the status the fake page posts during the query statement or
        // during the wait; -1 means no answer at that point. Acts says whether the zoom and blowup
        // statements are expected.
        int InStatement; // -1: no answer there
        int InWait;
        bool Acts;
    } answers[] = {{"loaded", 1, -1, true},
                   {"answer during the wait", -1, 1, true},
                   {"failed route", 8, -1, false},
                   {"no answer", -1, -1, false}};
    for (const Answer &a : answers) {
        SCOPED_TRACE(a.Name);
        owner.Reset();
        host.Events.clear();
        host.Waits = 0;
        // The query is recognised by its returndirectionstatus callback text, so other statements
        // never set the status.
        owner.OnExec = [&](const QString &s) {
            if (s.contains(QStringLiteral("returndirectionstatus', errorcode"))
                && a.InStatement >= 0)
                host.Status = a.InStatement;
        };
        host.OnWait = [&] {
            if (a.InWait >= 0)
                host.Status = a.InWait;
        };
        d->ZoomDirection();
        // Step 3 is the first step of waypoint 1, which has no position of its own. The test
        // accepts either waypoint 1's point or 0,0.
        d->ShowStepMapBlowup(3);
        EXPECT_TRUE(owner.Statements[0].startsWith(QStringLiteral("if (direct1) {var errorcode;")));
        EXPECT_EQ(owner.Statements.contains(zoom), a.Acts);
        EXPECT_EQ(
            owner.Statements.contains(QStringLiteral("map.showMapBlowup(new GLatLng(37.95,32.6));"))
                || owner.Statements.contains(
                    QStringLiteral("map.showMapBlowup(new GLatLng(0,0));")),
            a.Acts);
        EXPECT_EQ(host.EventsOf(deDirectionMapBlowup).size(), a.Acts ? 1u : 0u);
        // When the statement itself brings no answer, each of the two calls waits once, for 2 in
        // total. An answer inside the statement needs no wait.
        EXPECT_EQ(host.Waits, a.InStatement >= 0 ? 0 : 2);
    }
}

TEST_F(DirectionTest, StatusQueryThatFailsInThePageCountsAsNoStatus)
{
    TDirection *d = NewDirection(true);
    DeliverTwoLegs();
    // The fake page throws while running the query, as a page does when direct1 was never defined.
    owner.OnExec = [](const QString &s) {
        if (s.startsWith(QStringLiteral("if (direct1)")))
            throw std::runtime_error("ReferenceError: direct1 is not defined");
    };
    // Neither call lets the exception out. Each records its query statement, for two in all, and
    // the test expects no wait and no blowup event.
    EXPECT_NO_THROW(d->ZoomDirection());
    EXPECT_NO_THROW(d->ShowStepMapBlowup(0));
    EXPECT_EQ(owner.Statements.size(), 2);
    EXPECT_TRUE(host.EventsOf(deDirectionMapBlowup).empty());
    EXPECT_EQ(host.Waits, 0);
}

TEST_F(DirectionTest, ShowStepMapBlowupFindsTheStep)
{
    TDirection *d = NewDirection(true);
    DeliverTwoLegs();
    owner.OnExec = [&](const QString &s) {
        if (s.startsWith(QStringLiteral("if (direct1)")))
            host.Status = 1;
    };
    // The cases map a step ID to the blowup it should write. ID 2 is waypoint 0's second step, and
    // ID 4 is waypoint 1's second step, whose 33.0 is written as 33. ID 0 gives the route's final
    // waypoint. ID 5 lies beyond the four steps, so nothing is written.
    const struct
    {
        int StepID;
        QString Statement; // empty: nothing magnified
    } cases[] = {
        {2, "map.showMapBlowup(new GLatLng(37.9,32.5));"},
        {4, "map.showMapBlowup(new GLatLng(38.1,33));"},
        // 0 magnifies the route's final point.
        {0, "map.showMapBlowup(new GLatLng(38.2,33.1));"},
        {5, {}},
        {-1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.StepID);
        owner.Reset();
        host.Events.clear();
        d->ShowStepMapBlowup(c.StepID);
        EXPECT_EQ(owner.Statements.contains(c.Statement), !c.Statement.isEmpty());
        EXPECT_EQ(host.EventsOf(deDirectionMapBlowup).size(), c.Statement.isEmpty() ? 0u : 1u);
        // A negative ID writes nothing at all, not even the status query.
        if (c.StepID < 0) {
            EXPECT_TRUE(owner.Statements.isEmpty());
        }
    }
}

TEST_F(DirectionTest, CollectionAddDeleteAndPageBuild)
{
    // Add on a ready map: a fresh name and the object with its listeners, no request.
    TDirection *a = directions.Add();
    // Adding on a ready map writes a single statement that creates the object under its fresh
    // name. It includes no load request, because no routes are set yet.
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_TRUE(owner.Statements[0].startsWith(
        QStringLiteral("var %1 = new GDirections(map, directiondiv);").arg(a->Name())));
    EXPECT_FALSE(owner.Statements[0].contains(QStringLiteral(".load(")));
    EXPECT_EQ(directions.NamePath(), QStringLiteral("Directions"));

    // Delete: the removal statement only for a shown direction.
    a->SetRoutes({QStringLiteral("A"), QStringLiteral("B")});
    a->SetShow(true);
    TDirection *b = directions.Add();
    owner.Reset();
    const QString name = a->Name();
    // Deleting the shown direction removes its drag markers and clears it in one statement.
    // Deleting the hidden one afterwards writes nothing and leaves the collection empty.
    directions.Delete(0);
    EXPECT_EQ(owner.Statements,
              QStringList{
                  QStringLiteral("DirectionsRemoveMarkers(dNewMarkers%1);%1.clear();").arg(name)});
    owner.Reset();
    directions.Delete(0);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(directions.Count(), 0);
    (void)b;

    // Page build: declarations for all, the creation script for the shown one.
    owner.Ready = false;
    TDirection *hidden = directions.Add();
    TDirection *shown = directions.Add();
    shown->SetRoutes({QStringLiteral("A"), QStringLiteral("B")});
    shown->SetShow(true);
    // An empty name is given a fresh one by CreationStatements; the following assertion checks
    // this before the statements are matched.
    hidden->SetName(QString());
    const QStringList build = directions.CreationStatements();
    ASSERT_FALSE(hidden->Name().isEmpty());
    const QString h = hidden->Name();
    const QString s = shown->Name();
    // Each direction gets four declarations, for eight in all. Only the shown one adds a ninth
    // statement, which creates it and loads "from: A to: B".
    ASSERT_EQ(build.size(), 9);
    EXPECT_EQ(build.mid(0, 4), (QStringList{QStringLiteral("var %1;").arg(h),
                                            QStringLiteral("var dNewMarkers%1 = [];").arg(h),
                                            QStringLiteral("var dLatLngs%1 = [];").arg(h),
                                            QStringLiteral("var dIcons%1 = [];").arg(h)}));
    EXPECT_EQ(build[4], QStringLiteral("var %1;").arg(s));
    EXPECT_TRUE(
        build[8].startsWith(QStringLiteral("%1 = new GDirections(map, directiondiv);").arg(s)));
    EXPECT_TRUE(build[8].contains(QStringLiteral("%1.load(\"from: A to: B\"").arg(s)));
}

TEST_F(DirectionTest, AssignCopiesSettingsByValue)
{
    TDirection *source = NewDirection(true);
    source->SetAvoidHighways(true);
    source->SetDraggableDrivingDirections(true);
    source->DirectionPolyline().SetStrokeWeight(7);
    owner.Ready = false;
    TDirection *copy = directions.Add();
    // Assign copies Show, routes, highway avoidance, dragging and the polyline style.
    copy->Assign(*source);
    EXPECT_TRUE(copy->Show());
    EXPECT_EQ(copy->Routes(), source->Routes());
    EXPECT_TRUE(copy->AvoidHighways());
    EXPECT_TRUE(copy->DraggableDrivingDirections());
    EXPECT_EQ(copy->DirectionPolyline().StrokeWeight(), 7);
    // Changing the source's stroke weight afterwards leaves the copy at 7, so the copy holds its
    // own polyline settings rather than sharing the source's.
    source->DirectionPolyline().SetStrokeWeight(1);
    EXPECT_EQ(copy->DirectionPolyline().StrokeWeight(), 7);
}

TEST_F(DirectionTest, TSPSolverReordersRoutesOnlyOnSuccess)
{
    TDirection *d
        = NewDirection(true, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    d->SetTravelMode(tmWalking);
    owner.Reset();
    // A failing optimiser still receives the stops as the fake records them, along with the travel
    // mode, the optimisation mode and the round-trip flag. The routes stay A, B, C, and nothing is
    // written.
    host.OptimiserResult.Error = true;
    TTSP r = d->TSPSolver(tsDuration, true, true);
    EXPECT_TRUE(r.Error);
    EXPECT_EQ(host.OptimiserStops, (QStringList{"A:A", "A:B", "A:C"}));
    EXPECT_EQ(host.OptimiserTravelMode, tmWalking);
    EXPECT_EQ(host.OptimiserMode, tsDuration);
    EXPECT_TRUE(host.OptimiserRoundTrip);
    EXPECT_EQ(d->Routes(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(owner.Statements.isEmpty());

    host.OptimiserResult = {{"A", "C", "B"}, 1200, 600, false};
    // On success the routes take the optimiser's order and r carries its distance. With the last
    // argument false, no reload statement is written.
    r = d->TSPSolver(tsDistance, false, false);
    EXPECT_EQ(r.Distance, 1200);
    EXPECT_EQ(d->Routes(), (QStringList{"A", "C", "B"}));
    EXPECT_TRUE(owner.Statements.isEmpty());

    host.OptimiserResult = {{"C", "A", "B"}, 1, 1, false};
    // With the last argument true, a successful reorder also reloads the direction, so the load
    // request lists C, A, B.
    d->TSPSolver(tsDistance, false, true);
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_TRUE(
        owner.Statements[0].contains(QStringLiteral("direct1.load(\"from: C to: A to: B\"")));
}

} // namespace
