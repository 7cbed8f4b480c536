// Markers: creation statements for each icon kind, setters with clamping and their
// statements, info windows, the click confirmation and the drag callbacks.
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture for marker tests. The fake owner records statements and events, and its Ready flag
// decides whether changes are written as statements.
class MarkerTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    TMapOverlays overlays{&owner};

    // A marker added while the map is not ready (no statements), then the map is ready.
    TMarker *NewMarker()
    {
        owner.Ready = false;
        TMarker *m = overlays.Markers().Add();
        owner.Ready = true;
        // Switching to ready and clearing the record leaves each test to see only the statements
        // and events it causes itself.
        owner.Reset();
        return m;
    }
    // Replaces every NAME placeholder with the item's generated name. The text is taken by value,
    // so the caller's literal is untouched.
    static QString Named(QString text, const TOverlayItem *item)
    {
        return text.replace(QStringLiteral("NAME"), item->Name());
    }
};

// Listeners expected after every marker's creation script, kept byte for byte. The mouseover and
// mouseout lines have no line break after them. The drag listeners read the position into
// NAMEcoord and pass latitude and longitude as the first two callback arguments, which is the
// order the dragend routing reads.
const char *const DefaultListeners
    = "GEvent.addListener(NAME, \"click\", function() {external.DecodeJScript('NAME', 'click', '', "
      "'', '', '');});\r\n"
      "GEvent.addListener(NAME, \"dblclick\", function() {external.DecodeJScript('NAME', "
      "'dblclick', '', '', '', '');});\r\n"
      "GEvent.addListener(NAME, \"mouseover\", function() {external.DecodeJScript('NAME', "
      "'mouseover', '', '', '', '');});"
      "GEvent.addListener(NAME, \"mouseout\", function() {external.DecodeJScript('NAME', "
      "'mouseout', '', '', '', '');});"
      "GEvent.addListener(NAME, \"dragstart\", function() {NAMEcoord = NAME.getLatLng(); "
      "external.DecodeJScript('NAME', 'dragstart', NAMEcoord.lat(), NAMEcoord.lng(), '', "
      "'');});\r\n"
      "GEvent.addListener(NAME, \"dragend\", function() {NAMEcoord = NAME.getLatLng(); "
      "external.DecodeJScript('NAME', 'dragend', NAMEcoord.lat(), NAMEcoord.lng(), '', "
      "'');});\r\n"
      "GEvent.addListener(NAME, \"infowindowopen\", function() {external.DecodeJScript('NAME', "
      "'infowindowopen', '', '', '', '');});\r\n"
      "GEvent.addListener(NAME, \"infowindowclose\", function() {external.DecodeJScript('NAME', "
      "'infowindowclose', '', '', '', '');});\r\n";

// The owner is made not ready before the setters, so they write nothing. The only output is the
// built script, which for a shown marker in mode 2 includes map.addOverlay. The zIndex appears as
// the "importance" line, and the coordinates are written as "41.5 ,-29.25".
TEST_F(MarkerTest, WholeCreationScriptOfAShownDraggableMarkerWithHint)
{
    TMarker *m = NewMarker();
    owner.Ready = false;
    m->SetShow(true);
    m->SetLatitude(41.5);
    m->SetLongitude(-29.25);
    m->SetDraggable(true);
    m->SetHint(QStringLiteral("Depo"));
    m->SetzIndex(7);
    const QString expected
        = Named(QStringLiteral("var NAMEicon = new GIcon(G_DEFAULT_ICON);\r\n"
                               "var NAME = new GMarker(new GLatLng(41.5 ,-29.25), {icon: NAMEicon, "
                               "title: \"Depo\", draggable: true, "
                               "zIndexProcess:importanceMarkerOrder});\r\n"
                               "NAME.importance = 7;\r\n"
                               "map.addOverlay(NAME);\r\n")
                    + QString::fromUtf8(DefaultListeners),
                m);
    EXPECT_EQ(MarkerScript(*m, true, 2), expected);
}

// Each case checks only the opening statements. A custom icon without an image falls back to the
// default icon. Width 0 leaves out the iconSize line, so the marker declaration follows straight
// after the anchors. Colours are written as #RRGGBB, for example 0x00FF00 becomes "#00FF00", and
// the rectangle flat shape is written as "roundrect".
TEST_F(MarkerTest, IconStatementPerIconType)
{
    struct Case
    {
        const char *What;
        std::function<void(TMarkerIcon &)> Set;
        const char *FirstStatements;
    } cases[] = {
        {"default", [](TMarkerIcon &) {}, "var NAMEicon = new GIcon(G_DEFAULT_ICON);\r\n"},
        {"custom without image", [](TMarkerIcon &i) { i.SetIconType(itCustom); },
         "var NAMEicon = new GIcon(G_DEFAULT_ICON);\r\n"},
        {"custom with image",
         [](TMarkerIcon &i) {
             i.SetIconType(itCustom);
             i.SetImageURL(QStringLiteral("http://127.0.0.1/i.png"));
             i.SetCustomAnchorX(10);
             i.SetCustomAnchorY(32);
             i.SetCustomInfoWindowAnchorX(10);
             i.SetCustomInfoWindowAnchorY(2);
         },
         "var NAMEicon = new GIcon();\r\nNAMEicon.image = \"http://127.0.0.1/i.png\";\r\n"
         "NAMEicon.iconAnchor = new GPoint(10, 32);\r\n"
         "NAMEicon.infoWindowAnchor = new GPoint(10, 2);\r\n"
         "NAMEicon.iconSize = new GSize(20, 32);\r\n"},
        {"custom image without a size",
         [](TMarkerIcon &i) {
             i.SetIconType(itCustom);
             i.SetImageURL(QStringLiteral("a.png"));
             i.SetWidth(0);
         },
         "var NAMEicon = new GIcon();\r\nNAMEicon.image = \"a.png\";\r\n"
         "NAMEicon.iconAnchor = new GPoint(0, 0);\r\n"
         "NAMEicon.infoWindowAnchor = new GPoint(0, 0);\r\n"
         "var NAME = "},
        {"colorful",
         [](TMarkerIcon &i) {
             i.SetIconType(itColorful);
             i.SetColor(0x00FF00);
         },
         "var NAMEicon = MapIconMaker.createMarkerIcon({width: 20, height: 32, primaryColor: "
         "\"#00FF00\", cornerColor: \"#FFFFFF\", strokeColor: \"#000000\"});\r\n"},
        {"flat rectangle",
         [](TMarkerIcon &i) {
             i.SetIconType(itFlat);
             i.SetFlatShape(iftRectangle);
             i.SetCaption(QStringLiteral("A1"));
             i.SetLabelSize(12);
             i.SetColorShadow(0x808080);
         },
         "var NAMEicon = MapIconMaker.createFlatIcon({width: 20, height: 32, primaryColor: "
         "\"#FF0000\", cornerColor: \"#FFFFFF\", shadowColor: \"#808080\", labelColor: "
         "\"#FFFFFF\", strokeColor: \"#000000\", labelSize: 12, label: \"A1\", shape: "
         "\"roundrect\"});\r\n"},
        {"labeled with star",
         [](TMarkerIcon &i) {
             i.SetIconType(itLabeled);
             i.SetShowStar(true);
             i.SetCaption(QStringLiteral("7"));
         },
         "var NAMEicon = MapIconMaker.createLabeledMarkerIcon({addStar: true, width: 20, "
         "height: 32, primaryColor: \"#FF0000\", strokeColor: \"#000000\", labelSize: 0, "
         "label: \"7\", starPrimaryColor: \"#FFFF00\", starStrokeColor: \"#000000\"});\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // Markers are added while not ready, so the icon setters write nothing and only
        // MarkerScript's text is checked.
        owner.Ready = false;
        TMarker *m = overlays.Markers().Add();
        c.Set(m->Icon());
        // On failure the whole script is printed, since a prefix mismatch alone does not show
        // where it differs.
        EXPECT_TRUE(
            MarkerScript(*m, true, 2).startsWith(Named(QString::fromUtf8(c.FirstStatements), m)))
            << MarkerScript(*m, true, 2).toStdString();
    }
}

// Mode 0 never adds the marker to the map. Mode 1 adds it even when hidden. Mode 2 adds it only
// when shown. An active manager registers the marker with its min and max zoom in place of the
// map, even when hidden.
TEST_F(MarkerTest, AddModesAndTheMarkerManager)
{
    struct Case
    {
        int Mode;
        bool Show;
        bool Managed;
        const char *Expected; // the statement after the importance line, or "" for none
    } cases[] = {
        {0, true, false, ""},
        {1, false, false, "map.addOverlay(NAME);\r\n"},
        {2, false, false, ""},
        {2, true, false, "map.addOverlay(NAME);\r\n"},
        {0, false, true, "mmanager.addMarker(NAME, 3, 12);\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Mode);
        owner.Ready = false;
        TMarker *m = overlays.Markers().Add();
        m->SetShow(c.Show);
        m->MarkerManager().SetActive(c.Managed);
        m->MarkerManager().SetMinZoom(3);
        m->MarkerManager().SetMaxZoom(12);
        const QString script = MarkerScript(*m, false, c.Mode);
        // The slice is the text between the default importance line (zIndex 1) and the first
        // listener, which is where any add statement stands.
        const QString afterImportance = script.section(QStringLiteral(".importance = 1;\r\n"), 1)
                                            .section(QStringLiteral("GEvent"), 0, 0);
        EXPECT_EQ(afterImportance, Named(QString::fromUtf8(c.Expected), m));
        // With false, the builder assigns to an existing variable instead of declaring one.
        EXPECT_FALSE(script.contains(QStringLiteral("var ") + m->Name() + QStringLiteral(" =")));
    }
}

// Out-of-range values are not pulled to the nearest bound but replaced by a fixed value. Latitude
// 95 becomes 0, while 90 is kept. Anchors below 1 become 1. A negative label size becomes 0. A max
// zoom outside range, or below the min, becomes 19. A min zoom above the max becomes 0.
TEST_F(MarkerTest, SettersStoreClampedValues)
{
    struct Case
    {
        const char *What;
        std::function<void(TMarker &)> Set;
        std::function<double(const TMarker &)> Get;
        double Expected;
    } cases[] = {
        {"latitude 95", [](TMarker &m) { m.SetLatitude(95); },
         [](const TMarker &m) { return m.Latitude(); }, 0},
        {"latitude 90", [](TMarker &m) { m.SetLatitude(90); },
         [](const TMarker &m) { return m.Latitude(); }, 90},
        {"latitude -90.5", [](TMarker &m) { m.SetLatitude(-90.5); },
         [](const TMarker &m) { return m.Latitude(); }, 0},
        {"longitude 180", [](TMarker &m) { m.SetLongitude(180); },
         [](const TMarker &m) { return m.Longitude(); }, 180},
        {"longitude 181", [](TMarker &m) { m.SetLongitude(181); },
         [](const TMarker &m) { return m.Longitude(); }, 0},
        {"anchor x 0", [](TMarker &m) { m.Icon().SetCustomAnchorX(0); },
         [](const TMarker &m) { return m.Icon().CustomAnchorX(); }, 1},
        {"anchor y -3", [](TMarker &m) { m.Icon().SetCustomAnchorY(-3); },
         [](const TMarker &m) { return m.Icon().CustomAnchorY(); }, 1},
        {"info anchor x 4", [](TMarker &m) { m.Icon().SetCustomInfoWindowAnchorX(4); },
         [](const TMarker &m) { return m.Icon().CustomInfoWindowAnchorX(); }, 4},
        {"info anchor y 0", [](TMarker &m) { m.Icon().SetCustomInfoWindowAnchorY(0); },
         [](const TMarker &m) { return m.Icon().CustomInfoWindowAnchorY(); }, 1},
        {"label size -2", [](TMarker &m) { m.Icon().SetLabelSize(-2); },
         [](const TMarker &m) { return m.Icon().LabelSize(); }, 0},
        {"max zoom 20", [](TMarker &m) { m.MarkerManager().SetMaxZoom(20); },
         [](const TMarker &m) { return m.MarkerManager().MaxZoom(); }, 19},
        {"max zoom -1", [](TMarker &m) { m.MarkerManager().SetMaxZoom(-1); },
         [](const TMarker &m) { return m.MarkerManager().MaxZoom(); }, 19},
        {"max below min",
         [](TMarker &m) {
             m.MarkerManager().SetMinZoom(8);
             m.MarkerManager().SetMaxZoom(5);
         },
         [](const TMarker &m) { return m.MarkerManager().MaxZoom(); }, 19},
        {"min above max",
         [](TMarker &m) {
             m.MarkerManager().SetMaxZoom(10);
             m.MarkerManager().SetMinZoom(11);
         },
         [](const TMarker &m) { return m.MarkerManager().MinZoom(); }, 0},
        {"min 5", [](TMarker &m) { m.MarkerManager().SetMinZoom(5); },
         [](const TMarker &m) { return m.MarkerManager().MinZoom(); }, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TMarker *m = NewMarker();
        c.Set(*m);
        EXPECT_EQ(c.Get(*m), c.Expected);
    }
}

// Showing a marker that is already shown writes nothing. Each real show or hide is followed by a
// manager refresh.
TEST_F(MarkerTest, ShowStatements)
{
    TMarker *m = NewMarker();
    m->SetShow(true);
    m->SetShow(true);
    m->SetShow(false);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("map.addOverlay(NAME);", m), "mmanager.refresh();",
                           Named("map.removeOverlay(NAME);", m), "mmanager.refresh();"}));

    owner.Reset();
    // Activating the manager writes its own statements, and the Reset after it discards them. With
    // the manager active, showing writes only the refresh, yet Show still reports true.
    m->MarkerManager().SetActive(true);
    owner.Reset();
    m->SetShow(true);
    EXPECT_EQ(owner.Statements, QStringList({"mmanager.refresh();"}));
    EXPECT_TRUE(m->Show());
}

// In Earth view, flat, labeled and colourful icons are refused: Show stays false and no add is
// written. Default and custom pins are shown. The refresh is written either way. The icon type is
// set while not ready so that it writes no icon update.
TEST_F(MarkerTest, EarthViewRefusesDrawnIconsButShowsPins)
{
    owner.Earth = true;
    struct Case
    {
        TIconType Type;
        bool Shown;
    } cases[] = {{itFlat, false},
                 {itLabeled, false},
                 {itColorful, false},
                 {itDefault, true},
                 {itCustom, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Type));
        TMarker *m = NewMarker();
        owner.Ready = false;
        m->Icon().SetIconType(c.Type);
        owner.Ready = true;
        m->SetShow(true);
        EXPECT_EQ(m->Show(), c.Shown);
        EXPECT_EQ(owner.Statements.contains(Named("map.addOverlay(NAME);", m)), c.Shown);
        EXPECT_EQ(owner.Statements.last(), "mmanager.refresh();");
    }
}

// A shown marker moves at once. The latitude statement uses the longitude stored at that moment,
// here still 0. The expected first statement keeps its trailing space. Setting longitude to 29 a
// second time changes nothing, so it writes no statement and raises no change event, which leaves
// two changes.
TEST_F(MarkerTest, PositionSettersMoveTheShownMarkerAndReport)
{
    TMarker *m = NewMarker();
    owner.Ready = false;
    m->SetShow(true);
    owner.Ready = true;
    m->SetLatitude(40.25);
    m->SetLongitude(29);
    m->SetLongitude(29);
    EXPECT_EQ(owner.Statements, QStringList({Named("NAME.setLatLng(new GLatLng(40.25 ,0)); ", m),
                                             Named("NAME.setLatLng(new GLatLng(40.25 ,29));", m)}));
    const auto changes = owner.EventsOf(oeMarkerChange);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].Latitude, 40.25);
    EXPECT_EQ(changes[1].Longitude, 29);
    EXPECT_EQ(changes[1].Sender, m);

    // Hidden: the value is stored and reported, nothing is written.
    owner.Reset();
    // After this hide, the next move only stores the position and raises a change event.
    m->SetShow(false);
    owner.Reset();
    m->SetLatitude(10);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(owner.EventsOf(oeMarkerChange).size(), 1u);
    // Shown again, it stands where it was moved to, not where it was hidden.
    m->SetShow(true);
    m->SetShow(false);
    m->SetShow(true);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("NAME.setLatLng(new GLatLng(10 ,29));", m),
                           Named("map.addOverlay(NAME);", m), "mmanager.refresh();",
                           Named("map.removeOverlay(NAME);", m), "mmanager.refresh();",
                           Named("map.addOverlay(NAME);", m), "mmanager.refresh();"}));
}

// The new marker starts without dragging. Three toggles while hidden end on "draggable", and
// enableDragging is written just before the add. Toggling off and back on while hidden leaves
// nothing to bring up to date.
TEST_F(MarkerTest, DraggingChangedWhileHiddenTakesEffectWhenShown)
{
    TMarker *m = NewMarker();
    m->SetDraggable(true);
    m->SetDraggable(false);
    m->SetDraggable(true);
    EXPECT_TRUE(owner.Statements.isEmpty()) << "hidden marker";
    m->SetShow(true);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("NAME.enableDragging();", m), Named("map.addOverlay(NAME);", m),
                           "mmanager.refresh();"}));
    // Changed and changed back while hidden: nothing to bring up to date.
    m->SetShow(false);
    m->SetDraggable(false);
    m->SetDraggable(true);
    owner.Reset();
    m->SetShow(true);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("map.addOverlay(NAME);", m), "mmanager.refresh();"}));
}

// The dragging state the marker's page object has after `statements`: its creation sets
// it, enableDragging and disableDragging change it.
bool PageDraggable(const QStringList &statements, const QString &name)
{
    bool draggable = false;
    for (const QString &s : statements) {
        const qsizetype created = s.lastIndexOf(name + QStringLiteral(" = new GMarker("));
        const qsizetype enabled = s.lastIndexOf(name + QStringLiteral(".enableDragging();"));
        const qsizetype disabled = s.lastIndexOf(name + QStringLiteral(".disableDragging();"));
        const qsizetype last = std::max({created, enabled, disabled});
        if (last < 0)
            continue;
        if (last == created)
            draggable = s.indexOf(QStringLiteral(", draggable: true"), created) > 0;
        else
            draggable = last == enabled;
    }
    return draggable;
}

// Five recreations, two start states and three counts each of toggles before and after give 90
// markers. n grows on every run, so each hint, zIndex and colour really changes and the setter
// cannot skip recreating the marker.
TEST_F(MarkerTest, HiddenMarkerRecreatedBetweenDraggingChangesIsShownWithItsOwnState)
{
    // Every way a hidden marker's page object is made anew, with the dragging changed
    // before and after it: once shown, the page object drags as the marker says.
    const struct
    {
        const char *name;
        std::function<void(TMarker *, int)> recreate;
    } recreations[] = {
        {"hint", [](TMarker *m, int n) { m->SetHint(QStringLiteral("ipucu %1").arg(n)); }},
        {"zIndex", [](TMarker *m, int n) { m->SetzIndex(10 + n); }},
        {"icon", [](TMarker *m, int n) { m->Icon().SetColor(100 + n); }},
        {"page build",
         [this](TMarker *, int) { owner.Statements << overlays.Markers().CreationStatements(); }},
        {"batch end",
         [this](TMarker *m, int) {
             // Inside the batch, dragging is toggled twice and latitude is moved, so the marker
             // ends the batch with its dragging unchanged but its position changed.
             overlays.Markers().BeginUpdate();
             m->SetDraggable(!m->Draggable());
             m->SetDraggable(!m->Draggable());
             m->SetLatitude(m->Latitude() + 1);
             overlays.Markers().EndUpdate();
         }},
    };
    int n = 0;
    for (const auto &r : recreations)
        for (const bool start : {false, true})
            for (const int before : {0, 1, 2})
                for (const int after : {0, 1, 2}) {
                    TMarker *m = NewMarker();
                    m->SetDraggable(start);
                    // The page starts from a build of all markers made so far. PageDraggable then
                    // looks only at this marker's name.
                    QStringList page = overlays.Markers().CreationStatements();
                    owner.Reset();
                    for (int i = 0; i < before; ++i)
                        m->SetDraggable(!m->Draggable());
                    r.recreate(m, ++n);
                    for (int i = 0; i < after; ++i)
                        m->SetDraggable(!m->Draggable());
                    m->SetShow(true);
                    page << owner.Statements;
                    EXPECT_EQ(PageDraggable(page, m->Name()), m->Draggable())
                        << r.name << " start " << start << " before " << before << " after "
                        << after;
                    owner.Reset();
                }
}

// UpdateIcon on a hidden marker writes one statement: removal, then the mode 2 creation script,
// which does not add a hidden marker. It also raises one style-change event.
TEST_F(MarkerTest, UpdateIconRecreatesHiddenMarkerWithoutAddingIt)
{
    TMarker *m = NewMarker();
    m->UpdateIcon();
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_EQ(owner.Statements[0],
              Named("map.removeOverlay(NAME); ", m) + MarkerScript(*m, true, 2));
    EXPECT_FALSE(owner.Statements[0].contains("map.addOverlay"));
    EXPECT_EQ(owner.EventsOf(oeMarkerStyleChange).size(), 1u);

    // A setter that does not change the value does nothing.
    owner.Reset();
    // 255 and an empty hint are the values the new marker already has, so these setters write
    // nothing.
    m->Icon().SetColor(255);
    m->SetHint(QString());
    EXPECT_TRUE(owner.Statements.isEmpty());

    // With the manager active the marker goes through the manager.
    m->MarkerManager().SetActive(true);
    owner.Reset();
    m->SetzIndex(4);
    EXPECT_EQ(owner.Statements, QStringList({Named("mmanager.removeMarker(NAME);", m),
                                             MarkerScript(*m, true, 0), "mmanager.refresh();"}));
}

TEST_F(MarkerTest, MarkerManagerStatements)
{
    // While the manager is inactive, zoom limits are only stored. Activating it removes the marker
    // from the map and registers it with the stored limits, 0 and 15. Changing a limit afterwards
    // removes the marker from the manager and registers it again.
    TMarker *m = NewMarker();
    m->MarkerManager().SetMaxZoom(15);
    EXPECT_TRUE(owner.Statements.isEmpty()) << "inactive manager writes nothing";
    m->MarkerManager().SetActive(true);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("map.removeOverlay(NAME);", m),
                           Named("mmanager.addMarker(NAME, 0, 15);", m), "mmanager.refresh();"}));
    owner.Reset();
    m->MarkerManager().SetMinZoom(2);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("mmanager.removeMarker(NAME);", m),
                           Named("mmanager.addMarker(NAME, 2, 15);", m), "mmanager.refresh();"}));
    owner.Reset();
    // Show is set while not ready, so deactivating is the first thing written. The marker leaves
    // the manager and, being shown, is added to the map.
    owner.Ready = false;
    m->SetShow(true);
    owner.Ready = true;
    m->MarkerManager().SetActive(false);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("mmanager.removeMarker(NAME);", m),
                           Named("map.addOverlay(NAME);", m), "mmanager.refresh();"}));
}

// The text goes into a single-quoted literal. The apostrophe, CR and LF each become a space, which
// is why "nin  yeri" has two, and the backslash is doubled. A second open while open writes
// nothing, and so does a second close.
TEST_F(MarkerTest, InfoWindowOpensOnceAndSendsTextSafely)
{
    TMarker *m = NewMarker();
    m->SetInfoWindowText(QStringLiteral("Ali'nin\r\nyeri C:\\x"));
    m->OpenInfoWindow();
    m->OpenInfoWindow();
    EXPECT_EQ(owner.Statements,
              QStringList({Named("NAME.openInfoWindowHtml('Ali nin  yeri C:\\\\x');", m)}));
    EXPECT_TRUE(m->OpenInfoWindowStatus());
    m->CloseInfoWindow();
    m->CloseInfoWindow();
    EXPECT_EQ(owner.Statements.size(), 2);
    EXPECT_EQ(owner.Statements[1], Named("NAME.closeInfoWindow();", m));
}

// ZoomMarker writes nothing for a hidden marker. ZoomMarkers extends the bounds with every marker
// in list order, including the hidden b.
TEST_F(MarkerTest, ZoomStatements)
{
    TMarker *a = NewMarker();
    TMarker *b = NewMarker();
    a->ZoomMarker();
    EXPECT_TRUE(owner.Statements.isEmpty()) << "hidden marker";
    a->SetShow(true);
    owner.Reset();
    a->ZoomMarker();
    overlays.Markers().ZoomMarkers();
    EXPECT_EQ(
        owner.Statements[0],
        Named("var bounds = new GLatLngBounds(); bounds.extend(NAME.getPoint()); "
              "map.setCenter(bounds.getCenter()); map.setZoom(map.getBoundsZoomLevel(bounds));",
              a));
    EXPECT_EQ(owner.Statements[1],
              QStringLiteral("var bounds = new GLatLngBounds(); bounds.extend(%1.getPoint()); "
                             "bounds.extend(%2.getPoint()); map.setCenter(bounds.getCenter()); "
                             "map.setZoom(map.getBoundsZoomLevel(bounds));")
                  .arg(a->Name(), b->Name()));
}

// A click waits before it is raised, and OnWait runs during that wait. A double click routed in
// the wait replaces the click. The marker then has no click pending.
TEST_F(MarkerTest, ClickIsConfirmedUnlessADoubleClickComesInTheWait)
{
    TMarker *m = NewMarker();
    overlays.Route(m->Name(), "click", "", "", "", "");
    ASSERT_EQ(owner.EventsOf(oeMarkerClick).size(), 1u);
    EXPECT_EQ(owner.EventsOf(oeMarkerClick)[0].Sender, m);

    owner.Reset();
    owner.OnWait = [&] { overlays.Route(m->Name(), "dblclick", "", "", "", ""); };
    overlays.Route(m->Name(), "click", "", "", "", "");
    EXPECT_TRUE(owner.EventsOf(oeMarkerClick).empty());
    EXPECT_EQ(owner.EventsOf(oeMarkerDblClick).size(), 1u);
    EXPECT_FALSE(m->ClickPending());
}

// The marker deleted during the wait is the one clicked, at index 1. No click is raised for it.
TEST_F(MarkerTest, ClickOnAMarkerDeletedDuringTheWaitRaisesNothing)
{
    NewMarker();
    TMarker *m = NewMarker();
    const QString name = m->Name();
    owner.OnWait = [&] { overlays.Markers().Delete(1); };
    overlays.Route(name, "click", "", "", "", "");
    EXPECT_TRUE(owner.EventsOf(oeMarkerClick).empty());
    EXPECT_EQ(overlays.Markers().Count(), 1);

    // Marked for deletion inside a batch during the wait: no click either.
    TMarker *n = NewMarker();
    overlays.Markers().BeginUpdate();
    owner.OnWait = [&] { overlays.Markers().Delete(1); };
    overlays.Route(n->Name(), "click", "", "", "", "");
    EXPECT_TRUE(owner.EventsOf(oeMarkerClick).empty());
}

TEST_F(MarkerTest, DragCallbacks)
{
    TMarker *m = NewMarker();
    // The owner is ready here, so opening writes a statement. Reset discards it, leaving the
    // status open for the drag start.
    m->OpenInfoWindow();
    owner.Reset();
    // A drag start closes an open info window, writing the close statement and clearing the
    // status, and reports the start position.
    overlays.Route(m->Name(), "dragstart", "1.5", "2.5", "", "");
    EXPECT_EQ(owner.Statements, QStringList({Named("NAME.closeInfoWindow();", m)}));
    EXPECT_FALSE(m->OpenInfoWindowStatus());
    ASSERT_EQ(owner.EventsOf(oeMarkerDragStart).size(), 1u);
    EXPECT_EQ(owner.EventsOf(oeMarkerDragStart)[0].Latitude, 1.5);

    // The dropped position is stored as reported: no clamping, no statement, no change event.
    owner.Reset();
    overlays.Route(m->Name(), "dragend", "95.5", "-33.25", "", "");
    EXPECT_EQ(m->Latitude(), 95.5);
    EXPECT_EQ(m->Longitude(), -33.25);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_TRUE(owner.EventsOf(oeMarkerChange).empty());
    ASSERT_EQ(owner.EventsOf(oeMarkerDragEnd).size(), 1u);
    EXPECT_EQ(owner.EventsOf(oeMarkerDragEnd)[0].Longitude, -33.25);
}

// Page callbacks set the info-window status directly, and each raises one change event carrying
// the new state.
TEST_F(MarkerTest, InfoWindowCallbacksFollowThePage)
{
    TMarker *m = NewMarker();
    overlays.Route(m->Name(), "infowindowopen", "", "", "", "");
    EXPECT_TRUE(m->OpenInfoWindowStatus());
    overlays.Route(m->Name(), "infowindowclose", "", "", "", "");
    EXPECT_FALSE(m->OpenInfoWindowStatus());
    const auto events = owner.EventsOf(oeMarkerInfoWindowChange);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].Show);
    EXPECT_FALSE(events[1].Show);
}

// Changing a's caption after Assign must not reach b, so the icon is held by value and not shared.
// The generated name stays each marker's own.
TEST_F(MarkerTest, AssignCopiesSettingsAndIconByValue)
{
    TMarker *a = NewMarker();
    TMarker *b = NewMarker();
    owner.Ready = false;
    a->SetLatitude(3);
    a->SetHint(QStringLiteral("h"));
    a->Icon().SetIconType(itFlat);
    a->Icon().SetCaption(QStringLiteral("c"));
    b->Assign(*a);
    a->Icon().SetCaption(QStringLiteral("changed"));
    EXPECT_EQ(b->Latitude(), 3);
    EXPECT_EQ(b->Hint(), "h");
    EXPECT_EQ(b->Icon().IconType(), itFlat);
    EXPECT_EQ(b->Icon().Caption(), "c");
    EXPECT_NE(b->Name(), a->Name());
}

} // namespace
