// Direction statements: the route query, the creation and reload script with its
// listeners and request, the status query and the restyle, and route texts that must
// stay inside their literal.
#include "map/directions/TDirectionScripts.h"
#include "map/directions/TDirections.h"
#include "tests/map/directions/FakeDirectionsHost.h"
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <QJSEngine>
#include <gtest/gtest.h>

namespace {

class DirectionScriptTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    FakeDirectionsHost host;
    // directions is declared after owner and host, so it is destroyed before the two objects it
    // holds pointers to.
    TDirections directions{&owner, &host};
    // Each test gets a fresh fixture, so this is the one direction, named direct7 in SetUp, and
    // that name prefixes every page variable in the expected scripts.
    TDirection *d = nullptr;

    void SetUp() override
    {
        // The owner stays not ready, so these tests read the builders' return values rather than
        // anything the owner records.
        owner.Ready = false;
        d = directions.Add();
        d->SetName(QStringLiteral("direct7"));
    }
};

// RouteQuery strips the markup from each entry, turns &nbsp; into a space, drops entries left
// empty and joins the rest with " to: ", writing the usable count through the pointer. Tracing the
// third case: A, <i></i>, empty and B become A, empty, empty and B; the two empties are dropped,
// giving "A to: B" and 2.
TEST(RouteQuery, EntriesAreStrippedSkippedAndJoined)
{
    const struct
    {
        QStringList Routes;
        QString Query;
        int Usable;
    } cases[] = {
        {{"<b>A</b>", "<b>B</b>"}, "A to: B", 2},
        {{"Konya&nbsp;Merkez", "37.1,33.2", "Ankara"}, "Konya Merkez to: 37.1,33.2 to: Ankara", 3},
        {{"A", "<i></i>", "", "B"}, "A to: B", 2},
        // An empty first entry must not leave the route starting at an empty point.
        {{"<br>", "B", "C"}, "B to: C", 2},
        {{"A"}, "A", 1},
        {{}, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Routes.join(QLatin1Char('|')).toStdString());
        int usable = -1;
        EXPECT_EQ(RouteQuery(c.Routes, &usable), c.Query);
        EXPECT_EQ(usable, c.Usable);
    }
}

// The declaring script creates direct7 with its pl and er variables, an error listener that sets
// er to 1 and reports status 0 with getStatus(), the three marker arrays and an addoverlay
// listener. It then binds one load handler text to both load and loadFromWaypoints and ends with
// the request.
TEST_F(DirectionScriptTest, FullCreationScriptOfADraggableRouteWithLocale)
{
    d->SetRoutes({QStringLiteral("<b>A</b>"), QStringLiteral("<b>B</b>")});
    d->SetShow(true);
    d->SetAvoidHighways(true);
    d->SetShowMarkers(false);
    d->SetDraggableDrivingDirections(true); // makes ShowMarkers true again
    // The colour is stored with red in the low byte, so 0x0000FF comes out as "#FF0000" in the
    // load handler.
    d->DirectionPolyline().SetStrokeColor(0x0000FF);
    d->DirectionPolyline().SetStrokeOpacity(0.25);
    d->DirectionPolyline().SetStrokeWeight(6);
    // The handler styles the route line and sets the markers only while direct7er is still 0,
    // meaning no error listener fired first. It reports status 1 either way.
    const QString load = QStringLiteral(
        "function() {if (direct7er == 0) {DirectionsLoad(direct7, 'direct7'); direct7pl = "
        "direct7.getPolyline(); direct7pl.color = \"#FF0000\"; direct7pl.weight = 6; "
        "direct7pl.opacity = 0.25; setTimeout(\"DirectionsChangeMarker(direct7, 1)\",1);}; "
        "external.DecodeJScript('direct7', 'returndirectionstatus', '1', '', '', '');});\r\n");
    // The request comes after both listeners, so they are bound before load can answer.
    // RouteQuery's "A to: B" gets a "from: " prefix, and the country leads the options as
    // locale:"TR".
    const QString expected
        = QStringLiteral(
              "var direct7 = new GDirections(map, directiondiv);var direct7pl; var direct7er; "
              "direct7er = 0; GEvent.addListener(direct7, \"error\", function() {direct7er = 1; "
              "external.DecodeJScript('direct7', 'returndirectionstatus', '0', "
              "direct7.getStatus(), '', '');});\r\n"
              "var dNewMarkersdirect7 = [];\r\nvar dLatLngsdirect7 = [];\r\n"
              "var dIconsdirect7 = [];\r\n"
              "GEvent.addListener(direct7, \"addoverlay\", function() "
              "{DirectionsAddOverlay(direct7, dNewMarkersdirect7, dLatLngsdirect7, "
              "dIconsdirect7, true);});\r\n"
              "GEvent.addListener(direct7, \"load\", ")
          + load + QStringLiteral("GEvent.addListener(direct7, \"loadFromWaypoints\", ") + load
          + QStringLiteral("direct7.load(\"from: A to: B\", {locale:\"TR\", "
                           "travelMode:G_TRAVEL_MODE_DRIVING, avoidHighways:true, "
                           "preserveViewport:true, getSteps:true});");
    // The arguments ask for the declaring form, no reload, add mode 2 and country TR. Mode 2
    // writes the request here because the direction is shown and has two usable points.
    EXPECT_EQ(DirectionScript(*d, true, false, 2, QStringLiteral("TR")), expected);
}

TEST_F(DirectionScriptTest, ReloadWritesNoObjectAndNoMarkerDeclarationsWithoutDeclare)
{
    d->SetRoutes({QStringLiteral("A"), QStringLiteral("B")});
    d->SetShow(true);
    d->SetDraggableDrivingDirections(true);
    // This is the non-declaring reload, so the page's existing direct7 is reused and only its
    // listeners and the er flag are rebuilt. With no country, the options start at travelMode, and
    // avoidHighways keeps its false default.
    const QString s = DirectionScript(*d, false, true, 2, QString());
    // The earlier listeners go first, so that one delivery is reported once.
    EXPECT_TRUE(s.startsWith(
        QStringLiteral("GEvent.clearListeners(direct7, \"error\"); GEvent.clearListeners(direct7, "
                       "\"addoverlay\"); GEvent.clearListeners(direct7, \"load\"); "
                       "GEvent.clearListeners(direct7, \"loadFromWaypoints\"); direct7er = 0; "
                       "GEvent.addListener(direct7, \"error\"")))
        << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("new GDirections")));
    EXPECT_FALSE(s.contains(QStringLiteral("var dNewMarkers")));
    EXPECT_TRUE(s.contains(QStringLiteral("DirectionsAddOverlay(direct7, dNewMarkersdirect7, "
                                          "dLatLngsdirect7, dIconsdirect7, false);")));
    EXPECT_TRUE(s.endsWith(
        QStringLiteral("direct7.load(\"from: A to: B\", {travelMode:G_TRAVEL_MODE_DRIVING, "
                       "avoidHighways:false, preserveViewport:true, getSteps:true});")));
}

TEST_F(DirectionScriptTest, RequestDependsOnUsablePointsAddModeAndShow)
{
    // The cases give the rule: mode 0 never requests, and mode 2 requests only for a shown
    // direction. Mode 1 requests even for a hidden one. Each mode needs two usable points after
    // stripping, so a markup-only second entry counts as missing.
    const struct
    {
        QStringList Routes;
        bool Show;
        int AddMode;
        bool Request;
    } cases[] = {
        {{"A", "B"}, true, 2, true},        {{"A", "B"}, false, 2, false},
        {{"A", "B"}, false, 1, true},       {{"A", "B"}, true, 0, false},
        {{"A", "<b></b>"}, true, 1, false}, {{"A"}, true, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Routes.join(QLatin1Char('|')).toStdString() << " show "
                                        << c.Show << " mode " << c.AddMode);
        d->SetRoutes(c.Routes);
        d->SetShow(c.Show);
        const QString s = DirectionScript(*d, true, false, c.AddMode, QString());
        EXPECT_EQ(s.contains(QStringLiteral("direct7.load(")), c.Request);
        // The listeners are written in every case.
        EXPECT_TRUE(
            s.contains(QStringLiteral("GEvent.addListener(direct7, \"loadFromWaypoints\"")));
    }
}

TEST_F(DirectionScriptTest, WalkingModeAndNoMarkers)
{
    d->SetRoutes({QStringLiteral("A"), QStringLiteral("B")});
    d->SetTravelMode(tmWalking);
    d->SetShowMarkers(false);
    const QString s = DirectionScript(*d, false, false, 1, QString());
    EXPECT_TRUE(
        s.contains(QStringLiteral("{travelMode:G_TRAVEL_MODE_WALKING, avoidHighways:false")));
    EXPECT_TRUE(s.contains(QStringLiteral("setTimeout(\"DirectionsChangeMarker(direct7, 0)\",1)")));
}

// Routes and the country code with quotes, backslashes and line breaks still give a
// statement that parses and hands the page the texts unchanged.
TEST_F(DirectionScriptTest, AwkwardRouteTextsReachThePageUnchanged)
{
    // The apostrophe, the double quotes, the backslash and the CRLF would each end or alter a JS
    // string literal if copied raw.
    const QString first = QStringLiteral("Ali's \"Han\" \\ yolu\r\nKonya");
    // U+2028 ends a line inside a string literal in older JS engines. The quote, parenthesis and
    // semicolon would close the load call early if not escaped.
    const QString second = QStringLiteral("Ereğli\u2028Konya\");alert(1);//");
    d->SetRoutes({first, second});
    const QString country = QStringLiteral("T\"R");
    const QString script = DirectionScript(*d, true, false, 1, country);

    // Stubs only what the script touches. addListener does nothing, so no handler runs, and load
    // records the query and locale it receives.
    QJSEngine js;
    js.evaluate(
        QStringLiteral("var map = {}, directiondiv = {}, external = {DecodeJScript: function() {}};"
                       "var G_TRAVEL_MODE_DRIVING = 'd', G_TRAVEL_MODE_WALKING = 'w';"
                       "var GEvent = {addListener: function() {}};"
                       "var loaded = null;"
                       "function GDirections() {} GDirections.prototype.load = function(q, o) "
                       "{ loaded = {query: q, locale: o.locale}; };"));
    const QJSValue result = js.evaluate(script);
    ASSERT_FALSE(result.isError()) << result.toString().toStdString() << "\n"
                                   << script.toStdString();
    const QJSValue loaded = js.globalObject().property(QStringLiteral("loaded"));
    ASSERT_TRUE(loaded.isObject());
    // An exact match means the JS parser undoes the escaping and nothing was stripped. Neither
    // text holds markup or &nbsp;, so RouteQuery has nothing to change in them.
    EXPECT_EQ(loaded.property(QStringLiteral("query")).toString(),
              QStringLiteral("from: ") + first + QStringLiteral(" to: ") + second);
    EXPECT_EQ(loaded.property(QStringLiteral("locale")).toString(), country);
}

TEST(DirectionStatusQuery, MapsEveryPageCodeToItsNumber)
{
    // The status query first checks that the object exists. It then maps getStatus().code through
    // an if chain that takes the first match, uses 0 for an unknown code or a missing object, and
    // reports with item 'map' rather than the direction's name.
    const QString expected = QStringLiteral(
        "if (direct3) {var errorcode; "
        "if (direct3.getStatus().code == G_GEO_SUCCESS) errorcode = 1; else "
        "if (direct3.getStatus().code == G_GEO_BAD_REQUEST) errorcode = 2; else "
        "if (direct3.getStatus().code == G_GEO_SERVER_ERROR) errorcode = 3; else "
        "if (direct3.getStatus().code == G_GEO_MISSING_QUERY) errorcode = 4; else "
        "if (direct3.getStatus().code == G_GEO_MISSING_ADDRESS) errorcode = 5; else "
        "if (direct3.getStatus().code == G_GEO_UNKNOWN_ADDRESS) errorcode = 6; else "
        "if (direct3.getStatus().code == G_GEO_UNAVAILABLE_ADDRESS) errorcode = 7; else "
        "if (direct3.getStatus().code == G_GEO_UNKNOWN_DIRECTIONS) errorcode = 8; else "
        "if (direct3.getStatus().code == G_GEO_BAD_KEY) errorcode = 9; else "
        "if (direct3.getStatus().code == G_GEO_TOO_MANY_QUERIES) errorcode = 10; else "
        "errorcode = 0;} else {errorcode = 0;}; "
        "external.DecodeJScript('map', 'returndirectionstatus', errorcode, '', '', '');");
    EXPECT_EQ(DirectionStatusQuery(QStringLiteral("direct3")), expected);

    // Run against page codes: a known code gives its number, an unknown one 0.
    QJSEngine js;
    // MISSING_QUERY and MISSING_ADDRESS share 601 here, and the chain would give 4 for it, so the
    // table below uses only codes with one name. DecodeJScript stores its third argument, the
    // error code, in got.
    js.evaluate(QStringLiteral(
        "var G_GEO_SUCCESS = 200, G_GEO_BAD_REQUEST = 400, G_GEO_SERVER_ERROR = 500,"
        " G_GEO_MISSING_QUERY = 601, G_GEO_MISSING_ADDRESS = 601, G_GEO_UNKNOWN_ADDRESS = 602,"
        " G_GEO_UNAVAILABLE_ADDRESS = 603, G_GEO_UNKNOWN_DIRECTIONS = 604, G_GEO_BAD_KEY = 610,"
        " G_GEO_TOO_MANY_QUERIES = 620; var got;"
        "var external = {DecodeJScript: function(i, a, p1) { got = p1; }};"));
    const struct
    {
        int Code;
        int Number;
    } codes[] = {{200, 1}, {500, 3}, {604, 8}, {620, 10}, {999, 0}};
    for (const auto &c : codes) {
        // Each pass replaces direct3 with an object whose status carries the case's code. 999
        // matches no branch and gives 0.
        js.evaluate(QStringLiteral("var direct3 = {getStatus: function() { return {code: %1}; }};")
                        .arg(c.Code));
        const QJSValue r = js.evaluate(DirectionStatusQuery(QStringLiteral("direct3")));
        ASSERT_FALSE(r.isError()) << r.toString().toStdString();
        EXPECT_EQ(js.globalObject().property(QStringLiteral("got")).toInt(), c.Number) << c.Code;
    }
    js.evaluate(QStringLiteral("var direct3 = null;"));
    js.evaluate(DirectionStatusQuery(QStringLiteral("direct3")));
    EXPECT_EQ(js.globalObject().property(QStringLiteral("got")).toInt(), 0);
}

TEST_F(DirectionScriptTest, StyleScript)
{
    d->DirectionPolyline().SetStrokeColor(0x00FF00);
    d->DirectionPolyline().SetStrokeOpacity(0.75);
    d->DirectionPolyline().SetStrokeWeight(2);
    // The style object is named after the direction and is applied only if direct7pl is set.
    // Opacity 0.75 and weight 2 appear as written.
    EXPECT_EQ(DirectionStyleScript(*d),
              QStringLiteral("var direct7strokeStyle ={ color: \"#00FF00\", opacity: 0.75, "
                             "weight: 2 };\r\n if (direct7pl) "
                             "direct7pl.setStrokeStyle(direct7strokeStyle);"));
}

// A plan restyled before its route line exists (no route delivered yet, or fewer than two
// stops) runs without an error; once the line exists it takes the style.
TEST_F(DirectionScriptTest, StyleScriptWithoutARouteLineRunsWithoutAnError)
{
    QJSEngine js;
    d->DirectionPolyline().SetStrokeColor(0x00FF00);
    // Declared but undefined, as before any route arrives, so the guard skips setStrokeStyle.
    js.evaluate(QStringLiteral("var direct7pl;"));
    QJSValue r = js.evaluate(DirectionStyleScript(*d));
    EXPECT_FALSE(r.isError()) << r.toString().toStdString();
    // Now a line object exists, and its setStrokeStyle records the colour it receives.
    js.evaluate(QStringLiteral("var styled = null; direct7pl = {setStrokeStyle: function(s) "
                               "{styled = s.color;}};"));
    r = js.evaluate(DirectionStyleScript(*d));
    ASSERT_FALSE(r.isError()) << r.toString().toStdString();
    EXPECT_EQ(js.globalObject().property(QStringLiteral("styled")).toString(), "#00FF00");
}

} // namespace
