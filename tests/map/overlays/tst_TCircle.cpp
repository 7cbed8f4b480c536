// Circles: the ring on the ellipsoid, the fill left out beyond the radius limit, setters
// with their clamping, re-creation and the style event.
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class CircleTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    TMapOverlays overlays{&owner};

    // Adds the circle while Ready is false so that neither creation nor SetShow records anything.
    // It then sets Ready back to true and calls Reset, so the test's assertions count only what
    // happens after the circle exists.
    TCircle *NewCircle(bool show)
    {
        owner.Ready = false;
        TCircle *c = overlays.Circles().Add();
        c->SetShow(show);
        owner.Ready = true;
        owner.Reset();
        return c;
    }
};

// The (latitude, longitude) pairs of a point list.
std::vector<std::pair<double, double>> Points(const QString &list)
{
    std::vector<std::pair<double, double>> out;
    static const QRegularExpression re(QStringLiteral("new GLatLng\\(([^,]+),([^)]+)\\)"));
    for (auto it = re.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

// Radius 1 with 4 vertices at (0,0). The ring starts due east and turns counter-clockwise: east,
// north, west, south. It then repeats the first point to close, which gives 5 points. A radius of
// 1 spans 1000 metres.
TEST(CirclePoints, FourSidesAtTheEquator)
{
    // Both divisors are metres per degree at the equator on the ellipsoid. They differ, so a
    // quarter turn north covers fewer degrees than a quarter turn east.
    const double x = 1000 / 111319.49079327357; // metres per degree of longitude
    const double y = 1000 / 110574.27582159436; // metres per degree of latitude
    const auto p = Points(CirclePointsScript(0, 0, 1, 4));
    ASSERT_EQ(p.size(), 5u);
    const std::pair<double, double> expected[] = {{0, x}, {y, 0}, {0, -x}, {-y, 0}, {0, x}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(p[i].second, expected[i].second, 1e-9);
    }
    // Pins the derived degree values, for example 1000 / 111319.49 ≈ 0.0089831528. A change to
    // either constant then shows up here.
    EXPECT_NEAR(x, 0.0089831528, 1e-10);
    EXPECT_NEAR(y, 0.0090436948, 1e-10);
}

// 36 vertices plus the closing copy of the first give 37 points. p[9] is 9 × 10° = 90°, the
// due-north point. Radius 500 spans 500000 metres.
TEST(CirclePoints, DefaultCircleAtLatitude45IsClosedWith37Points)
{
    const auto p = Points(CirclePointsScript(45, 10, 500, 36));
    ASSERT_EQ(p.size(), 37u);
    EXPECT_NEAR(p.front().first, p.back().first, 1e-12);
    EXPECT_NEAR(p.front().second, p.back().second, 1e-12);
    // A quarter turn goes north by r / (metres per degree of latitude at 45°).
    EXPECT_NEAR(p[9].first - 45, 500000 / 111131.745, 1e-3);
    // East-west half width is wider in degrees than the north-south one at 45°.
    EXPECT_GT(p[0].second - 10, p[9].first - 45);
}

TEST_F(CircleTest, CreationScriptAndTheFillLimit)
{
    TCircle *c = NewCircle(true);
    // Ready false keeps the setters from recording statements while the script is built.
    owner.Ready = false;
    c->SetVertexs(4);
    c->SetRadius(1);
    const QString n = c->Name();
    // The defaults are stroke "#000080", weight 3, opacity 1, and fill "#0000FF" at opacity 0.5.
    // Passing true adds the click, mouseover and mouseout listeners. Each listener reports the
    // circle's name and action through external.DecodeJScript.
    EXPECT_EQ(CircleScript(*c, true, 2),
              "var " + n + " = new GPolygon(" + CirclePointsScript(0, 0, 1, 4)
                  + ", \"#000080\", 3, 1, \"#0000FF\", 0.5);\r\nmap.addOverlay(" + n + ");\r\n"
                  + "GEvent.addListener(" + n + ", \"click\", function(overlaylatlng) "
                  + "{if(overlaylatlng){external.DecodeJScript('" + n
                  + "', 'click', '', '', '', '');}});" + "GEvent.addListener(" + n
                  + ", \"mouseover\", function() {external.DecodeJScript('" + n
                  + "', 'mouseover', '', '', '', '');});" + "GEvent.addListener(" + n
                  + ", \"mouseout\", function() {external.DecodeJScript('" + n
                  + "', 'mouseout', '', '', '', '');});");
    // Radii of 10000 and 10001 keep the fill arguments. From 10002 upward the GPolygon ends at the
    // stroke arguments ", 3, 1);", so the limit lies between 10001 and 10002.
    struct Case
    {
        double Radius;
        bool Filled;
    } cases[] = {{10000, true}, {10001, true}, {10002, false}, {20000, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Radius);
        c->SetRadius(k.Radius);
        EXPECT_EQ(CircleScript(*c, false, 0).contains(", \"#0000FF\", 0.5);"), k.Filled);
        EXPECT_TRUE(CircleScript(*c, false, 0).contains(k.Filled ? "0.5);\r\n" : ", 3, 1);\r\n"));
    }
    // With clNoColor the fill colour is written as null, but its opacity stays.
    c->SetFillColor(clNoColor);
    c->SetRadius(10);
    EXPECT_TRUE(CircleScript(*c, false, 0).contains(", \"#000080\", 3, 1, null, 0.5);"));
}

// The cases share one circle and run in order. A refused value leaves what was there before:
// vertexs 2 and 361 read back 36, radius 0 and -1 read back 500, and latitude 91 reads back 0.
// Stroke opacity 2 reads back 0.
TEST_F(CircleTest, SettersClamp)
{
    TCircle *c = NewCircle(false);
    struct Case
    {
        const char *What;
        std::function<void()> Set;
        std::function<double()> Get;
        double Expected;
    } cases[] = {
        {"vertexs 2", [&] { c->SetVertexs(2); }, [&] { return c->Vertexs(); }, 36},
        {"vertexs 361", [&] { c->SetVertexs(361); }, [&] { return c->Vertexs(); }, 36},
        {"vertexs 360", [&] { c->SetVertexs(360); }, [&] { return c->Vertexs(); }, 360},
        {"radius 0", [&] { c->SetRadius(0); }, [&] { return c->Radius(); }, 500},
        {"radius -1", [&] { c->SetRadius(-1); }, [&] { return c->Radius(); }, 500},
        {"radius 2.5", [&] { c->SetRadius(2.5); }, [&] { return c->Radius(); }, 2.5},
        {"centre latitude 91", [&] { c->SetCenterLatitude(91); },
         [&] { return c->CenterLatitude(); }, 0},
        {"centre longitude -180", [&] { c->SetCenterLongitude(-180); },
         [&] { return c->CenterLongitude(); }, -180},
        {"stroke opacity 2", [&] { c->SetStrokeOpacity(2); }, [&] { return c->StrokeOpacity(); },
         0},
        {"fill opacity 0.3", [&] { c->SetFillOpacity(0.3); }, [&] { return c->FillOpacity(); },
         0.3},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.What);
        k.Set();
        EXPECT_EQ(k.Get(), k.Expected);
    }
}

// SetRadius on a shown circle records exactly two statements. The first removes the overlay and
// writes the circle again. The second reports 'changed' with the area and the north-east and
// south-west corners, each corner to 15 decimals joined by '|'.
TEST_F(CircleTest, ChangingAShownCircleRecreatesItAndReports)
{
    TCircle *c = NewCircle(true);
    c->SetRadius(3);
    ASSERT_EQ(owner.Statements.size(), 2);
    EXPECT_EQ(owner.Statements[0],
              "map.removeOverlay(" + c->Name() + "); " + CircleScript(*c, false, 2));
    EXPECT_EQ(
        owner.Statements[1],
        QStringLiteral("var cirarea = %1.getArea(); var cirbounds = %1.getBounds(); "
                       "external.DecodeJScript('%1', 'changed', cirarea, "
                       "cirbounds.getNorthEast().lat().toFixed(15)+'|'+cirbounds.getNorthEast()."
                       "lng().toFixed(15), cirbounds.getSouthWest().lat().toFixed(15)+'|'+"
                       "cirbounds.getSouthWest().lng().toFixed(15), '');")
            .arg(c->Name()));
    // Centre and radius changes raise no style event.
    EXPECT_TRUE(owner.EventsOf(oeCircleStyleChange).empty()) << "centre and radius are not style";

    // After Reset, a stroke weight change also rebuilds the circle (two statements) and raises one
    // style event.
    owner.Reset();
    c->SetStrokeWeight(5);
    EXPECT_EQ(owner.Statements.size(), 2);
    EXPECT_EQ(owner.EventsOf(oeCircleStyleChange).size(), 1u);
}

// Hidden circle: nothing is recorded. The fill colour raises the one style event, and the latitude
// change adds none.
TEST_F(CircleTest, StyleChangeOfAHiddenCircleOnlyRaisesTheEvent)
{
    TCircle *c = NewCircle(false);
    c->SetFillColor(0x00FF00);
    c->SetCenterLatitude(4);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(owner.EventsOf(oeCircleStyleChange).size(), 1u);
}

// Inside the batch nothing is recorded, but the style event fires at once. At EndUpdate,
// hide-then-show comes out as one removal and one full creation with listeners.
TEST_F(CircleTest, BatchStoresAndRaisesStyleEvents)
{
    TCircle *c = NewCircle(true);
    overlays.Circles().BeginUpdate();
    c->SetFillColor(0x00FF00);
    c->SetShow(false);
    c->SetShow(true);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(owner.EventsOf(oeCircleStyleChange).size(), 1u);
    overlays.Circles().EndUpdate();
    EXPECT_EQ(owner.Statements,
              QStringList({"map.removeOverlay(" + c->Name() + ");", CircleScript(*c, true, 2)}));
}

// ZoomCircle on a hidden circle records nothing. Once the circle is shown, the overlay is added
// and the map is centred and zoomed on its bounds.
TEST_F(CircleTest, ShowZoomAreaBounds)
{
    TCircle *c = NewCircle(false);
    c->ZoomCircle();
    EXPECT_TRUE(owner.Statements.isEmpty());
    c->SetShow(true);
    c->ZoomCircle();
    EXPECT_EQ(owner.Statements[0], "map.addOverlay(" + c->Name() + ");");
    EXPECT_EQ(owner.Statements[1],
              QStringLiteral("var %1bounds = %1.getBounds(); map.setCenter(%1bounds.getCenter()); "
                             "map.setZoom(map.getBoundsZoomLevel(%1bounds));")
                  .arg(c->Name()));
    // Plays the page answering the 'getarea' query by setting Area and Status while the statement
    // runs, so GetArea reads 7.5. GetBounds gets no answer and returns with Error set.
    owner.OnExec = [&](const QString &s) {
        if (s.contains("'getarea'")) {
            owner.Area = 7.5;
            owner.Status = 1;
        }
    };
    EXPECT_EQ(c->GetArea(), 7.5);
    EXPECT_TRUE(owner.Statements.last().startsWith("var cirarea = " + c->Name() + ".getArea(); "));
    EXPECT_TRUE(c->GetBounds().Error);
    EXPECT_TRUE(
        owner.Statements.last().startsWith("var cirbounds = " + c->Name() + ".getBounds(); "));
}

} // namespace
