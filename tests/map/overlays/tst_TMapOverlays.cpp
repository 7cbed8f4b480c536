// Routing of page callbacks to overlays by script name, the page build statements, and
// hostile texts that must neither break a statement nor run as script.
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <QJSEngine>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Fixture shared by the routing tests. The owner is declared before the overlays that hold its
// address, so it is built first and destroyed last.
class OverlaysTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    TMapOverlays overlays{&owner};

    // Each test starts with the owner not ready. The hostile-text test turns readiness on only
    // around its info-window step and turns it off again before the next text.
    void SetUp() override { owner.Ready = false; }
    // QLocale::setDefault is process-wide, and two tests here switch it to Turkish, where the
    // decimal separator is a comma. Restoring C keeps later tests from parsing numbers under that
    // locale.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The expected kinds pin down several rules. "polyl" wins over "poly". "marker" wins over "poly"
// even though "poly" starts "polymarker1". "label" and "map" give no kind. Matching is
// case-sensitive, so "Marker1" gives none.
TEST(OverlayKind, FirstMatchingWordDecides)
{
    struct Case
    {
        const char *Name;
        TOverlayKind Kind;
    } cases[] = {{"marker48213", okMarker}, {"polyl123", okPolyline}, {"poly123", okPolygon},
                 {"circle7", okCircle},     {"direct5", okDirection}, {"geoxml9", okGeoXML},
                 {"label3", okNone},        {"map", okNone},          {"polymarker1", okMarker},
                 {"Marker1", okNone}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TMapOverlays::KindOf(QString::fromUtf8(c.Name)), c.Kind);
    }
}

// The two names differ only by the "l", so this checks that the polyline prefix is tested before
// the polygon prefix.
TEST_F(OverlaysTest, PolylineNamesGoToPolylines)
{
    TPolygon *polygon = overlays.Polygons().Add();
    polygon->SetName(QStringLiteral("poly123"));
    TPolyline *polyline = overlays.Polylines().Add();
    polyline->SetName(QStringLiteral("polyl123"));
    EXPECT_TRUE(overlays.Route("polyl123", "click", "", "", "", ""));
    ASSERT_EQ(owner.Events.size(), 1u);
    EXPECT_EQ(owner.Events[0].Type, oePolylineClick);
    EXPECT_EQ(owner.Events[0].Sender, polyline);
    // The return value is not checked here; only the second recorded event matters.
    overlays.Route("poly123", "click", "", "", "", "");
    EXPECT_EQ(owner.Events[1].Type, oePolygonClick);
}

// Deleting index 0 shifts the remaining polygon and circle down to index 0. The events must carry
// that current position, not the position each item had when it was added. Names come from Add, so
// they are read back through Name().
TEST_F(OverlaysTest, EventsReportTheCurrentIndex)
{
    overlays.Polygons().Add();
    TPolygon *second = overlays.Polygons().Add();
    overlays.Circles().Add();
    TCircle *circle = overlays.Circles().Add();
    overlays.Polygons().Delete(0);
    overlays.Circles().Delete(0);
    overlays.Route(second->Name(), "mouseover", "", "", "", "");
    overlays.Route(circle->Name(), "click", "", "", "", "");
    ASSERT_EQ(owner.Events.size(), 2u);
    EXPECT_EQ(owner.Events[0].Type, oePolygonMouseOver);
    EXPECT_EQ(owner.Events[0].Index, 0);
    EXPECT_EQ(owner.Events[1].Type, oeCircleClick);
    EXPECT_EQ(owner.Events[1].Index, 0);
}

// Route reports a name as handled whenever its prefix gives a kind, even when no item bears it or
// the action is unknown. Only "label1", which gives no kind, is unhandled. None of these cases
// reaches the owner as an event.
TEST_F(OverlaysTest, UnknownNamesRaiseNothing)
{
    overlays.Markers().Add()->SetName(QStringLiteral("marker1"));
    struct Case
    {
        const char *Name;
        const char *Action;
        bool Handled;
    } cases[] = {{"marker2", "click", true}, {"marker11", "dblclick", true},
                 {"poly9", "changed", true}, {"circle9", "click", true},
                 {"direct1", "click", true}, {"geoxml1", "click", true},
                 {"label1", "click", false}, {"marker1", "unknownaction", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(overlays.Route(c.Name, c.Action, "", "", "", ""), c.Handled);
    }
    EXPECT_TRUE(owner.Events.empty());
}

// Mouse-over stores the name in the owner even when no overlay matches. A right click is then
// routed by that stored name, and it fails while no item has it.
TEST_F(OverlaysTest, HoverIsRememberedForRightClicks)
{
    TPolygon *p = overlays.Polygons().Add();
    overlays.Route("marker404", "mouseover", "", "", "", "");
    EXPECT_EQ(owner.Hovered, "marker404") << "remembered even when no marker bears the name";
    EXPECT_FALSE(overlays.RouteRightClick(owner.Hovered, 1, 2));
    overlays.Route(p->Name(), "mouseover", "", "", "", "");
    EXPECT_EQ(owner.Hovered, p->Name());
    // Reset clears the recorded events but leaves Hovered, because the right click below still
    // reads it.
    owner.Reset();
    EXPECT_TRUE(overlays.RouteRightClick(owner.Hovered, 30, 40));
    ASSERT_EQ(owner.Events.size(), 1u);
    EXPECT_EQ(owner.Events[0].Type, oePolygonRightClick);
    EXPECT_EQ(owner.Events[0].X, 30);
    EXPECT_EQ(owner.Events[0].Y, 40);
    // Mouse-out puts the hover back on "map", which no overlay list answers to.
    overlays.Route(p->Name(), "mouseout", "", "", "", "");
    EXPECT_EQ(owner.Hovered, "map");
    EXPECT_FALSE(overlays.RouteRightClick("map", 1, 1));
    overlays.Polygons().Delete(0);
    EXPECT_FALSE(overlays.RouteRightClick(p == nullptr ? "" : owner.Hovered, 1, 1));
}

// Change callbacks carry numbers written with '.' and pairs joined by '|'. They must parse the
// same under C and under Turkish, where ',' is the decimal mark. For polygons and circles the
// first argument is the area. The second argument is "north|east" and the third is "south|west".
// For example, "41.0…|29.5…" gives North 41 and East 29.5.
TEST_F(OverlaysTest, ChangeReportsUnderBothDecimalSeparators)
{
    TPolygon *polygon = overlays.Polygons().Add();
    TPolyline *polyline = overlays.Polylines().Add();
    TCircle *circle = overlays.Circles().Add();
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Turkish, QLocale::Turkey)};
    for (const QLocale &locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        owner.Reset();
        overlays.Route(polygon->Name(), "changed", "12345.5",
                       "41.000000000000000|29.500000000000000",
                       "40.250000000000000|28.000000000000000", "");
        // A polyline reports no area, so its pairs move up one argument. "1.5|2.5" gives North and
        // East, and "-1.5|-2.5" gives South and West, so West is -2.5.
        overlays.Route(polyline->Name(), "changed", "1.5|2.5", "-1.5|-2.5", "", "");
        overlays.Route(circle->Name(), "changed", "7", "1|2", "-1|-2", "");
        ASSERT_EQ(owner.Events.size(), 3u);
        const TOverlayEvent &p = owner.Events[0];
        EXPECT_EQ(p.Type, oePolygonChange);
        EXPECT_EQ(p.Area, 12345.5);
        EXPECT_EQ(p.North, 41);
        EXPECT_EQ(p.East, 29.5);
        EXPECT_EQ(p.South, 40.25);
        EXPECT_EQ(p.West, 28);
        const TOverlayEvent &l = owner.Events[1];
        EXPECT_EQ(l.Type, oePolylineChange);
        EXPECT_EQ(l.North, 1.5);
        EXPECT_EQ(l.West, -2.5);
        EXPECT_EQ(owner.Events[2].Type, oeCircleChange);
        EXPECT_EQ(owner.Events[2].Area, 7);
        EXPECT_EQ(owner.Events[2].South, -1);
    }
}

// Drag-end arguments, unlike change reports, are read with the current default locale. Under
// Turkish, "41,25" becomes 41.25. Text that is not a number raises std::invalid_argument out of
// Route.
TEST_F(OverlaysTest, MarkerDragEndReadsHostNumbers)
{
    TMarker *m = overlays.Markers().Add();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    overlays.Route(m->Name(), "dragend", "41,25", "29,5", "", "");
    EXPECT_EQ(m->Latitude(), 41.25);
    EXPECT_EQ(m->Longitude(), 29.5);
    EXPECT_THROW(overlays.Route(m->Name(), "dragend", "abc", "1", "", ""), std::invalid_argument);
}

// The page's addoverlay and removeoverlay callbacks only update Show on the item. They write
// nothing back to the page.
TEST_F(OverlaysTest, AddAndRemoveOverlayFollowThePage)
{
    TMarker *m = overlays.Markers().Add();
    TPolygon *p = overlays.Polygons().Add();
    TCircle *c = overlays.Circles().Add();
    for (const QString &name : {m->Name(), p->Name(), c->Name()})
        overlays.Route(name, "addoverlay", "", "", "", "");
    EXPECT_TRUE(m->Show() && p->Show() && c->Show());
    overlays.Route(p->Name(), "removeoverlay", "", "", "", "");
    EXPECT_FALSE(p->Show());
    EXPECT_TRUE(owner.Statements.isEmpty());
}

// The page build lists markers first, each as a bare "var" declaration followed by its script,
// then one manager refresh after the markers. Polygons, polylines and circles follow in that
// order. Text labels come last, with a TLabel constructor and a separate content variable. The
// false argument to the script builders leaves out their own "var", which is why the bare
// declarations are separate entries.
TEST_F(OverlaysTest, PageBuildCreatesEveryItemInOrder)
{
    TMarker *m = overlays.Markers().Add();
    m->SetName(QString());
    TPolygon *p = overlays.Polygons().Add();
    TPolyline *l = overlays.Polylines().Add();
    TCircle *c = overlays.Circles().Add();
    TTextLabel *t = overlays.TextLabels().Add();
    const QStringList s = overlays.CreationStatements();
    ASSERT_FALSE(m->Name().isEmpty()) << "an item without a name gets one";
    const QStringList expected
        = {"var " + m->Name() + ";",        MarkerScript(*m, false, 2),
           "mmanager.refresh();",           "var " + p->Name() + ";",
           PolygonScript(*p, false, 2),     "var " + l->Name() + ";",
           PolylineScript(*l, false, 2),    "var " + c->Name() + ";",
           CircleScript(*c, false, 2),      "var " + t->Name() + " = new TLabel();",
           "var " + t->Name() + "content;", TextLabelScript(*t, false, 2)};
    EXPECT_EQ(s, expected);
}

// NameTaken is checked against a name that Add generated and one that no item has.
TEST_F(OverlaysTest, NamesCanBeCheckedForUniqueness)
{
    TCircle *c = overlays.Circles().Add();
    EXPECT_TRUE(overlays.NameTaken(c->Name()));
    EXPECT_FALSE(overlays.NameTaken(QStringLiteral("circle999999x")));
}

// Runs the statements in a script engine with small stand-ins for the page objects, and
// returns what reached them; a statement that does not parse or run fails the test.
class PageStandIn
{
public:
    // Minimal page objects. Constructors and addTLabel copy what they receive into `seen`.
    // `hacked` is only set if injected text runs as script.
    PageStandIn()
    {
        engine.evaluate(QStringLiteral(R"(
            var seen = {};
            function GLatLng(a, b) { this.a = a; this.b = b; }
            function GPoint(x, y) {} function GSize(w, h) {}
            function GIcon(base) {}
            var G_DEFAULT_ICON = {};
            function GMarker(p, o) { seen.title = o.title; seen.image = o.icon.image; }
            GMarker.prototype.openInfoWindowHtml = function (h) { seen.info = h; };
            var MapIconMaker = { createFlatIcon: function (o) { seen.caption = o.label; return {}; },
                                 createLabeledMarkerIcon: function (o) { seen.caption = o.label; return {}; } };
            function TLabel() {}
            var map = { addOverlay: function () {}, removeOverlay: function () {},
                        addTLabel: function (l) { seen.content = l.content; }, removeTLabel: function () {} };
            var GEvent = { addListener: function () {} };
            var importanceMarkerOrder = function () { return 0; };
            var hacked = false;
        )"));
    }
    // An empty result means the script parsed and ran. Any error comes back as text, so a failed
    // ASSERT_EQ against an empty string shows the engine's message.
    QString Run(const QString &script)
    {
        const QJSValue r = engine.evaluate(script);
        if (r.isError())
            return QStringLiteral("ERROR: ") + r.toString();
        return {};
    }
    // Reads one recorded value as a string. An unset key gives "undefined", which no expected text
    // equals.
    QString Seen(const char *key)
    {
        return engine.evaluate(QStringLiteral("String(seen.") + QLatin1String(key) + ")")
            .toString();
    }
    bool Hacked() { return engine.evaluate(QStringLiteral("hacked")).toBool(); }

    QJSEngine engine;
};

// The texts cover quotes of both kinds, backslashes, CR/LF, tag breakouts, attempts to close a
// literal and run code, and U+2028, which also ends a line in script. Each text gets a fresh page
// and a fresh marker.
TEST_F(OverlaysTest, HostileTextsStayInsideTheirLiterals)
{
    const QString nasty[] = {
        QStringLiteral("it's"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("line\r\nbreak\n"),
        QStringLiteral("</script><script>hacked=true</script>"),
        QStringLiteral("\"); hacked = true; (\""),
        QStringLiteral("'); hacked = true; ('"),
        QStringLiteral("\\'); hacked = true; //"),
        QStringLiteral("<img src=x onerror=\"hacked=true\">"),
        QStringLiteral("ÇĞİÖŞÜ çğıöşü \u2028 sep"),
    };
    for (const QString &text : nasty) {
        SCOPED_TRACE(text.toStdString());
        PageStandIn page;
        TMarker *m = overlays.Markers().Add();
        // The hint and the custom image URL go into double-quoted literals and must arrive
        // unchanged.
        m->SetHint(text);
        m->Icon().SetIconType(itCustom);
        m->Icon().SetImageURL(text);
        ASSERT_EQ(page.Run(MarkerScript(*m, true, 2)), QString());
        EXPECT_EQ(page.Seen("title"), text) << "a hint is shown as written";
        EXPECT_EQ(page.Seen("image"), text);

        // Flat and labeled icons put the caption into the icon maker's label, so both builders are
        // checked with the same text.
        m->Icon().SetIconType(itFlat);
        m->Icon().SetCaption(text);
        ASSERT_EQ(page.Run(MarkerScript(*m, true, 2)), QString());
        EXPECT_EQ(page.Seen("caption"), text);
        m->Icon().SetIconType(itLabeled);
        ASSERT_EQ(page.Run(MarkerScript(*m, true, 2)), QString());
        EXPECT_EQ(page.Seen("caption"), text);

        // Single-quoted literals: apostrophes and line breaks become blanks.
        QString blanked = text;
        blanked.replace('\'', ' ').replace('\r', ' ').replace('\n', ' ').replace(QChar(0x2028),
                                                                                 ' ');
        // With the owner ready, OpenInfoWindow writes exactly one statement. Reset drops anything
        // earlier so that statement is the only one.
        owner.Ready = true;
        owner.Reset();
        m->SetInfoWindowText(text);
        m->OpenInfoWindow();
        ASSERT_EQ(owner.Statements.size(), 1);
        ASSERT_EQ(page.Run(owner.Statements[0]), QString());
        EXPECT_EQ(page.Seen("info"), blanked);

        TTextLabel *label = overlays.TextLabels().Add();
        label->SetText(text);
        label->SetShow(true);
        // A label's content may wrap the text, so the test only requires the blanked text to
        // appear inside it.
        ASSERT_EQ(page.Run(TextLabelScript(*label, true, 1)), QString());
        EXPECT_TRUE(page.Seen("content").contains(blanked));
        EXPECT_FALSE(page.Hacked());
        owner.Ready = false;
    }
}

} // namespace
