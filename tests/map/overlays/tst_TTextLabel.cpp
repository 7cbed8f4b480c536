// Text labels: border style texts per anchor, the creation script, setters, offsets of
// labels linked to markers, and the marker following its label.
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the label tests. `owner` is declared before `overlays` so that it is constructed
// first, because `overlays` is built with its address.
class LabelTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    TMapOverlays overlays{&owner};

    // Adds a label while the owner is not ready, then makes the owner ready and resets it, so each
    // test's expectations see only the statements its own later steps record.
    TTextLabel *NewLabel(bool show)
    {
        owner.Ready = false;
        TTextLabel *l = overlays.TextLabels().Add();
        l->SetShow(show);
        owner.Ready = true;
        owner.Reset();
        return l;
    }
    TMarker *NewMarker()
    {
        owner.Ready = false;
        TMarker *m = overlays.Markers().Add();
        owner.Ready = true;
        owner.Reset();
        return m;
    }
};

// Builds one side's border declarations. For ("top", 2, "FF0000", false) it gives
// "border-top-width: 2px; border-top-style: solid; border-top-color: #FF0000;", and first=true
// adds one leading space. The text lives in one static string that the next call overwrites, so
// callers copy each result into a std::string at once.
const char *Side(const char *side, int w, const char *color, bool first)
{
    static std::string s;
    s = std::string(first ? " " : "") + "border-" + side + "-width: " + std::to_string(w)
        + "px; border-" + side + "-style: solid; border-" + side + "-color: #" + color + ";";
    return s.c_str();
}

// The table expects two sides for a corner anchor (the left or right one first, with the leading
// space) and one side for an edge anchor. It expects a whole border for the centre or for lbAll,
// and nothing for lbNone or a weight of 0.
TEST_F(LabelTest, BorderStylePerAnchorAndStroke)
{
    const std::string l = Side("left", 2, "FF0000", true);
    const std::string t = Side("top", 2, "FF0000", false);
    const std::string tFirst = Side("top", 2, "FF0000", true);
    const std::string r = Side("right", 2, "FF0000", true);
    const std::string b = Side("bottom", 2, "FF0000", false);
    const std::string bFirst = Side("bottom", 2, "FF0000", true);
    const std::string all = " border: 2px solid #FF0000;";
    struct Case
    {
        TLabelBorder Stroke;
        TLabelAnchor Anchor;
        int Weight;
        std::string Expected;
    } cases[] = {
        {lbOnlySelected, laTopLeft, 2, l + t},
        {lbOnlySelected, laTopCenter, 2, tFirst},
        {lbOnlySelected, laTopRight, 2, r + t},
        {lbOnlySelected, laMiddleRight, 2, r},
        {lbOnlySelected, laBottomRight, 2, r + b},
        {lbOnlySelected, laBottomCenter, 2, bFirst},
        {lbOnlySelected, laBottomLeft, 2, l + b},
        {lbOnlySelected, laMiddleLeft, 2, l},
        {lbOnlySelected, laCenter, 2, all},
        {lbAll, laBottomLeft, 2, all},
        {lbNone, laTopLeft, 2, ""},
        {lbAll, laTopLeft, 0, ""},
        {lbOnlySelected, laBottomLeft, 0, ""},
    };
    TTextLabel *label = NewLabel(false);
    // The stroke colour 255 shows up as #FF0000 in every expected string.
    label->SetStrokeColor(255);
    for (const auto &c : cases) {
        // Every case uses one label, so the anchor number is traced to tell which row failed.
        SCOPED_TRACE(int(c.Anchor));
        label->SetStroke(c.Stroke);
        label->SetAnchorPoint(c.Anchor);
        label->SetStrokeWeight(c.Weight);
        EXPECT_EQ(LabelBorderStyle(*label).toStdString(), c.Expected);
    }
}

TEST_F(LabelTest, CreationScript)
{
    TTextLabel *l = NewLabel(true);
    // The setters below run with the owner not ready, and the script is then built directly from
    // the label.
    owner.Ready = false;
    l->SetLatitude(41);
    l->SetLongitude(29.5);
    // In the expected content, the apostrophe and the newline each become a space inside the
    // single-quoted string.
    l->SetText(QStringLiteral("<b>Ali'nin</b>\nyeri"));
    l->SetWidth(80);
    l->SetAnchorPoint(laMiddleRight);
    const QString n = l->Name();
    EXPECT_EQ(TextLabelScript(*l, true, 2),
              "var " + n
                  + "content = '<div style=\" width:80; background-color: #FFFFFF; padding: "
                    "2px; font-size: 0.7em; border-right-width: 2px; border-right-style: solid; "
                    "border-right-color: #000000;\"><b>Ali nin</b> yeri</div>';\r\n"
                    "var "
                  + n + " = new TLabel();\r\n" + n + ".id = '" + n + "';\r\n" + n
                  + ".anchorLatLng = new GLatLng(41,29.5);\r\n" + n
                  + ".anchorPoint = 'midRight';\r\n" + n + ".content = " + n + "content;\r\n" + n
                  + ".percentOpacity = 80;\r\n" + "map.addTLabel(" + n + ");");
    // Negative sizes are stored as 0, and at 0 neither font-size nor height is written.
    l->SetFontSize(-1);
    l->SetHeight(-5);
    EXPECT_EQ(l->FontSize(), 0);
    EXPECT_EQ(l->Height(), 0);
    // With false and 0 the script is only the content assignment, with no "var", no constructor
    // and no addTLabel.
    const QString plain = TextLabelScript(*l, false, 0);
    EXPECT_FALSE(plain.contains("font-size"));
    EXPECT_FALSE(plain.contains("height:"));
    EXPECT_FALSE(plain.contains("new TLabel"));
    EXPECT_FALSE(plain.contains("addTLabel"));
    EXPECT_TRUE(plain.startsWith(n + "content = '"));
}

TEST_F(LabelTest, Setters)
{
    TTextLabel *l = NewLabel(false);
    // 1.2 is outside the range and gives 0, while 0.8 is written as setOpacity(80).
    l->SetOpacity(1.2);
    EXPECT_EQ(l->Opacity(), 0);
    l->SetOpacity(0.8);
    // The rejected latitude stays 0 but still records setPosition(0, 0), as the first expected
    // position statement shows.
    l->SetLatitude(95);
    EXPECT_EQ(l->Latitude(), 0) << "95 is out of range";
    l->SetLongitude(30);
    // Setting the same longitude twice records only one setPosition(0, 30).
    l->SetLongitude(30);
    EXPECT_EQ(owner.Statements,
              QStringList({l->Name() + ".setOpacity(0);", l->Name() + ".setOpacity(80);",
                           l->Name() + ".setPosition(new GLatLng(0 ,0));",
                           l->Name() + ".setPosition(new GLatLng(0 ,30));"}));
    owner.Reset();
    l->SetText(QStringLiteral("x"));
    EXPECT_TRUE(owner.Statements.isEmpty()) << "hidden: UpdateLabel writes nothing";
    // Showing the label records addTLabel and then a remove-and-recreate with the full script.
    l->SetShow(true);
    EXPECT_EQ(owner.Statements, QStringList({"map.addTLabel(" + l->Name() + ");",
                                             "map.removeTLabel(" + l->Name() + "); "
                                                 + TextLabelScript(*l, true, 2)}));
    owner.Reset();
    l->SetShow(false);
    EXPECT_EQ(owner.Statements, QStringList({"map.removeTLabel(" + l->Name() + ");"}));
}

TEST_F(LabelTest, SetMarkerOffsetOnlyOnAReadyMapOutsideABatch)
{
    TTextLabel *l = NewLabel(false);
    // Only this call records anything. The batched call and the call on a not-ready owner neither
    // write nor store their values, so the offsets stay 3, 4.
    l->SetMarkerOffset(3, 4);
    EXPECT_EQ(owner.Statements, QStringList({l->Name() + ".setMarkerOffset(3, 4);"}));
    overlays.TextLabels().BeginUpdate();
    l->SetMarkerOffset(7, 8);
    overlays.TextLabels().EndUpdate();
    owner.Ready = false;
    l->SetMarkerOffset(9, 9);
    EXPECT_EQ(l->MarkerOffsetX(), 3);
    EXPECT_EQ(l->MarkerOffsetY(), 4);
    EXPECT_EQ(owner.Statements.size(), 1);
}

TEST_F(LabelTest, LinkedOffsetsFromTheMarkerIconSize)
{
    struct Case
    {
        TLabelAnchor Anchor;
        int X, Y;
    } cases[] = {{laTopLeft, 5, -5},     {laTopCenter, 0, -5},   {laTopRight, 5, -5},
                 {laMiddleRight, 25, 0}, {laBottomRight, 5, 37}, {laBottomCenter, 0, 37},
                 {laBottomLeft, -5, 37}, {laMiddleLeft, -15, 0}, {laCenter, 0, 0}};
    // The expected X and Y values per anchor come from the marker's default icon. Each case uses a
    // new marker and label, so earlier links do not interfere.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Anchor));
        TMarker *m = NewMarker();
        TTextLabel *l = NewLabel(true);
        owner.Ready = false;
        l->SetAnchorPoint(c.Anchor);
        owner.Ready = true;
        // With true, the link's last statement carries the computed markerOffset.
        m->LinkTextLabel(l, true);
        EXPECT_EQ(l->MarkerOffsetX(), c.X);
        EXPECT_EQ(l->MarkerOffsetY(), c.Y);
        EXPECT_TRUE(owner.Statements.last().contains(
            QStringLiteral(".markerOffset = new GSize(%1,%2);").arg(c.X).arg(c.Y)));
    }
    // Odd widths halve toward zero.
    TMarker *m = NewMarker();
    owner.Ready = false;
    m->Icon().SetWidth(21);
    TTextLabel *l = NewLabel(false);
    // NewLabel left the owner ready, so it is cleared again before the anchor is set.
    owner.Ready = false;
    l->SetAnchorPoint(laMiddleLeft);
    owner.Ready = true;
    m->LinkTextLabel(l, false);
    EXPECT_EQ(l->LinkedOffset(), QPoint(-15, 0));
}

TEST_F(LabelTest, LinkedLabelFollowsItsMarkerAndIgnoresItsOwnPosition)
{
    TMarker *m = NewMarker();
    TTextLabel *l = NewLabel(true);
    owner.Ready = false;
    m->SetLatitude(10);
    m->SetLongitude(20);
    owner.Ready = true;
    // Linking copies the marker's position to the label (latitude 10) and re-creates the label on
    // the page.
    m->LinkTextLabel(l, false);
    EXPECT_TRUE(m->IsLink());
    EXPECT_EQ(m->GetTextLabel(), l);
    EXPECT_EQ(l->Latitude(), 10);
    EXPECT_EQ(owner.Statements.last(),
              "map.removeTLabel(" + l->Name() + "); " + TextLabelScript(*l, true, 2));

    owner.Reset();
    // While the label is linked, its own position setter is ignored and writes nothing.
    l->SetLatitude(50);
    EXPECT_EQ(l->Latitude(), 10);
    EXPECT_TRUE(owner.Statements.isEmpty());

    // Moving the marker moves the label and re-creates it.
    m->SetLatitude(11);
    EXPECT_EQ(l->Latitude(), 11);
    EXPECT_TRUE(owner.Statements.last().startsWith("map.removeTLabel(" + l->Name() + "); "));

    // A "dragend" event routed to the marker with "12.5" and "21.5" moves both the marker and its
    // label.
    overlays.Route(m->Name(), "dragend", "12.5", "21.5", "", "");
    EXPECT_EQ(l->Latitude(), 12.5);
    EXPECT_EQ(l->Longitude(), 21.5);
    EXPECT_TRUE(owner.Statements.last().contains("new GLatLng(12.5,21.5)"));

    // A second link is refused while one exists.
    TTextLabel *other = NewLabel(false);
    m->LinkTextLabel(other, false);
    EXPECT_EQ(m->GetTextLabel(), l);
    EXPECT_EQ(other->LinkedMarker(), nullptr);

    owner.Reset();
    // Unlinking writes nothing, and afterwards the label accepts its own position again.
    m->UnLinkTextLabel();
    EXPECT_TRUE(owner.Statements.isEmpty());
    l->SetLatitude(50);
    EXPECT_EQ(l->Latitude(), 50);
}

TEST_F(LabelTest, DeletingEitherSideDissolvesTheLink)
{
    TMarker *m = NewMarker();
    TTextLabel *l = NewLabel(false);
    m->LinkTextLabel(l, false);
    // Index 0 is the only marker, and deleting it clears the label's link.
    overlays.Markers().Delete(0);
    EXPECT_EQ(l->LinkedMarker(), nullptr);
    l->SetLatitude(3);
    EXPECT_EQ(l->Latitude(), 3);

    TMarker *n = NewMarker();
    // The freed label can be linked again to a new marker.
    n->LinkTextLabel(l, false);
    owner.Ready = false;
    overlays.TextLabels().Delete(0);
    EXPECT_FALSE(n->IsLink());
    owner.Ready = true;
    n->SetLatitude(4); // must not touch the freed label
    EXPECT_EQ(n->Latitude(), 4);
}

} // namespace
