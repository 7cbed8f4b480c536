// Polygons, polylines and their vertices: point lists with ring closing, creation
// statements, style updates with null colours, vertex statements and their batches,
// zooming and the area and bounds queries.
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <gtest/gtest.h>

namespace {

class PolyTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    TMapOverlays overlays{&owner};

    // A polygon with the given vertices, built before the map is ready.
    TPolygon *NewPolygon(std::initializer_list<std::pair<double, double>> points, bool show)
    {
        // Built while not ready, so building writes nothing. Ready is then restored and the record
        // reset, and each test starts from an empty record with the item already shown or hidden.
        owner.Ready = false;
        TPolygon *p = overlays.Polygons().Add();
        for (const auto &[lat, lng] : points)
            p->Vertexs().Add(lat, lng);
        p->SetShow(show);
        owner.Ready = true;
        owner.Reset();
        return p;
    }
    // Same steps as NewPolygon, for a polyline.
    TPolyline *NewPolyline(std::initializer_list<std::pair<double, double>> points, bool show)
    {
        owner.Ready = false;
        TPolyline *p = overlays.Polylines().Add();
        for (const auto &[lat, lng] : points)
            p->Vertexs().Add(lat, lng);
        p->SetShow(show);
        owner.Ready = true;
        owner.Reset();
        return p;
    }
    // The text is taken by value, so replace edits the copy. QString::replace swaps every NAME,
    // not only the first.
    static QString Named(QString text, const TOverlayItem *item)
    {
        return text.replace(QStringLiteral("NAME"), item->Name());
    }
};

// With Close set, the first point is appended when there are more than two points and the last
// point differs from the first. A difference in longitude alone is enough. A ring that is already
// closed is not doubled, and two points or none stay as given.
TEST_F(PolyTest, PointListsCloseRingsOfMoreThanTwoPoints)
{
    struct Case
    {
        const char *What;
        std::vector<std::pair<double, double>> Points;
        bool Close;
        const char *Expected;
    } cases[] = {
        {"open triangle",
         {{1, 2}, {3, 4}, {5, 6}},
         true,
         "[new GLatLng(1,2),new GLatLng(3,4),new GLatLng(5,6),new GLatLng(1,2)]"},
        {"closed ring",
         {{1, 2}, {3, 4}, {5, 6}, {1, 2}},
         true,
         "[new GLatLng(1,2),new GLatLng(3,4),new GLatLng(5,6),new GLatLng(1,2)]"},
        {"last differs in longitude only",
         {{1, 2}, {3, 4}, {1, 2.5}},
         true,
         "[new GLatLng(1,2),new GLatLng(3,4),new GLatLng(1,2.5),new GLatLng(1,2)]"},
        {"two points", {{1, 2}, {3, 4}}, true, "[new GLatLng(1,2),new GLatLng(3,4)]"},
        {"empty", {}, true, "[]"},
        {"polyline never closed",
         {{1, 2}, {3, 4}, {5, 6}},
         false,
         "[new GLatLng(1,2),new GLatLng(3,4),new GLatLng(5,6)]"},
        {"decimals",
         {{-0.000125, 179.123456789012345}},
         true,
         "[new GLatLng(-0.000125,179.123456789012)]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // A standalone vertex list with no owning shape, so adding points writes no statements.
        TVertexs list(nullptr);
        for (const auto &[lat, lng] : c.Points)
            list.Add(lat, lng);
        EXPECT_EQ(PointListScript(list, c.Close), QString::fromUtf8(c.Expected));
    }
}

// With stroke colour clNoColor the script writes null where the colour goes, followed by weight 3
// and opacity 1. The geodesic option appears in a trailing options object. The second argument
// adds the "var" declaration and map.addOverlay; without it the script starts with the bare
// assignment.
TEST_F(PolyTest, PolygonCreationScript)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}}, true);
    // Not ready again, so the setters below only store their values.
    owner.Ready = false;
    p->SetStrokeColor(clNoColor);
    p->SetGeodesic(true);
    p->SetFillOpacity(0.25);
    EXPECT_EQ(PolygonScript(*p, true, 2),
              Named("var NAME = new GPolygon([new GLatLng(1,2),new GLatLng(3,4),new GLatLng(5,6),"
                    "new GLatLng(1,2)], null, 3, 1, \"#0000FF\", 0.25, {geodesic:true});\r\n"
                    "map.addOverlay(NAME);\r\n"
                    "GEvent.addListener(NAME, \"click\", function(overlaylatlng) "
                    "{if(overlaylatlng){external.DecodeJScript('NAME', 'click', '', '', '', "
                    "'');}});"
                    "GEvent.addListener(NAME, \"mouseover\", function(overlaylatlng) "
                    "{external.DecodeJScript('NAME', 'mouseover', '', '', '', '');});"
                    "GEvent.addListener(NAME, \"mouseout\", function(overlaylatlng) "
                    "{external.DecodeJScript('NAME', 'mouseout', '', '', '', '');});",
                    p));
    EXPECT_FALSE(PolygonScript(*p, false, 0).contains("map.addOverlay"));
    EXPECT_TRUE(PolygonScript(*p, false, 0).startsWith(p->Name() + " = new GPolygon("));
}

// A polyline is never closed. With neither geodesic nor title set, it gets no options object. The
// item is hidden, yet the script still adds it to the map, so the second argument, not Show,
// decides that.
TEST_F(PolyTest, PolylineCreationScript)
{
    TPolyline *p = NewPolyline({{1, 2}, {3, 4}, {5, 6}}, false);
    EXPECT_EQ(PolylineScript(*p, true, 1),
              Named("var NAME = new GPolyline([new GLatLng(1,2),new GLatLng(3,4),new "
                    "GLatLng(5,6)], \"#000080\", 3, 1);\r\n"
                    "map.addOverlay(NAME);\r\n"
                    "GEvent.addListener(NAME, \"click\", function(overlaylatlng) "
                    "{if(overlaylatlng){external.DecodeJScript('NAME', 'click', '', '', '', "
                    "'');}});"
                    "GEvent.addListener(NAME, \"mouseover\", function() "
                    "{external.DecodeJScript('NAME', 'mouseover', '', '', '', '');});"
                    "GEvent.addListener(NAME, \"mouseout\", function() "
                    "{external.DecodeJScript('NAME', 'mouseout', '', '', '', '');});",
                    p));
}

// The title a screen reader reads goes into the creation options (escaped for the literal)
// and, on a shape already in the page, into one statement; inside a batch the item is
// created again with it at the end.
TEST_F(PolyTest, TitleIsACreationOptionAndFollowsChanges)
{
    // Quotes and the line break in the title are escaped as \" and \n inside the options literal.
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}}, true);
    TPolyline *l = NewPolyline({{1, 2}, {3, 4}}, true);
    owner.Ready = false;
    p->SetTitle(QStringLiteral("Meram \"Doğu\"\nBölgesi"));
    l->SetTitle(QStringLiteral("Hat"));
    l->SetGeodesic(true);
    EXPECT_TRUE(owner.Statements.isEmpty()) << "nothing is sent before the map is ready";
    EXPECT_TRUE(PolygonScript(*p, true, 2)
                    .contains(QStringLiteral("\"#000080\", 3, 1, \"#0000FF\", 0.5, "
                                             "{title:\"Meram \\\"Doğu\\\"\\nBölgesi\"});")))
        << PolygonScript(*p, true, 2).toStdString();
    // Options are joined with ", " and geodesic comes before title.
    EXPECT_TRUE(PolylineScript(*l, true, 2)
                    .contains(QStringLiteral(", 3, 1, {geodesic:true, title:\"Hat\"});")))
        << PolylineScript(*l, true, 2).toStdString();

    owner.Ready = true;
    // Setting the title it already has sends nothing.
    p->SetTitle(QStringLiteral("Meram \"Doğu\"\nBölgesi"));
    EXPECT_TRUE(owner.Statements.isEmpty()) << "an unchanged title sends nothing";
    p->SetTitle(QStringLiteral("Karatay"));
    // An empty title sends setTitle("") and drops title from the creation options.
    l->SetTitle(QString());
    EXPECT_EQ(owner.Statements, QStringList({Named("NAME.setTitle(\"Karatay\");", p),
                                             Named("NAME.setTitle(\"\");", l)}));
    EXPECT_FALSE(PolylineScript(*l, true, 2).contains(QStringLiteral("title")));

    owner.Reset();
    // Inside the collection's batch the new title is held back. EndUpdate sends two statements,
    // and the second creates the shape again with the title option.
    overlays.Polygons().BeginUpdate();
    p->SetTitle(QStringLiteral("Selçuklu"));
    EXPECT_TRUE(owner.Statements.isEmpty());
    overlays.Polygons().EndUpdate();
    ASSERT_EQ(owner.Statements.size(), 2);
    EXPECT_TRUE(owner.Statements[1].contains(QStringLiteral("{title:\"Selçuklu\"}")));
}

// Out-of-range values are stored as 0, not moved to the nearest bound: stroke opacity 1.5 gives 0,
// fill opacity -0.1 gives 0, weight -4 gives 0. Changing the fill colour then sends both style
// objects, with the current stroke values, and raises one style event.
TEST_F(PolyTest, StyleSettersClampAndUpdate)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}}, true);
    p->SetStrokeOpacity(1.5);
    EXPECT_EQ(p->StrokeOpacity(), 0);
    p->SetFillOpacity(-0.1);
    EXPECT_EQ(p->FillOpacity(), 0);
    p->SetStrokeWeight(-4);
    EXPECT_EQ(p->StrokeWeight(), 0);
    owner.Reset();
    p->SetFillColor(clNoColor);
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_EQ(owner.Statements[0],
              Named("var NAMEfillStyle ={ color: null, opacity: 0 };\r\n"
                    "var NAMEstrokeStyle ={ color: \"#000080\", opacity: 0, weight: 0 };\r\n"
                    "NAME.setFillStyle(NAMEfillStyle);NAME.setStrokeStyle(NAMEstrokeStyle);",
                    p));
    EXPECT_EQ(owner.EventsOf(oePolygonStyleChange).size(), 1u);

    // A polyline has only a stroke style, so one statement. Its creation script also writes null
    // for the colour.
    TPolyline *l = NewPolyline({{1, 2}, {3, 4}}, true);
    l->SetStrokeColor(clNoColor);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("var NAMEstrokeStyle ={ color: null, opacity: 1, weight: 3 };\r\n"
                                 "NAME.setStrokeStyle(NAMEstrokeStyle);",
                                 l)}));
    EXPECT_EQ(owner.EventsOf(oePolylineStyleChange).size(), 1u);
    EXPECT_TRUE(PolylineScript(*l, false, 2).contains(", null, 3, 1);"));
}

// A hidden shape's style change writes no statement but still raises the style event.
TEST_F(PolyTest, StyleChangeOfAHiddenItemOnlyRaisesTheEvent)
{
    TPolygon *p = NewPolygon({{1, 2}}, false);
    p->SetStrokeWeight(7);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(owner.EventsOf(oePolygonStyleChange).size(), 1u);
}

// SetShow is sent at once even while the collection's batch is open.
TEST_F(PolyTest, ShowIgnoresTheBatch)
{
    TPolygon *p = NewPolygon({{1, 2}}, false);
    overlays.Polygons().BeginUpdate();
    p->SetShow(true);
    EXPECT_EQ(owner.Statements, QStringList({Named("map.addOverlay(NAME);", p)}));
    overlays.Polygons().EndUpdate();
}

// A latitude outside the valid range is stored as 0. On a shown polygon the vertex is moved by
// inserting the new point at its index and deleting the old one, now one place further on. A
// report of area and bounds follows.
TEST_F(PolyTest, MovingAVertexOfAShownPolygon)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}}, true);
    p->Vertexs().Items(1)->SetLatitude(100);
    EXPECT_EQ(p->Vertexs().Items(1)->Latitude(), 0);
    ASSERT_EQ(owner.Statements.size(), 2);
    EXPECT_EQ(owner.Statements[0],
              Named("NAME.insertVertex(1, new GLatLng(0 ,4)); NAME.deleteVertex(2);", p));
    EXPECT_EQ(owner.Statements[1],
              Named("var polarea = NAME.getArea(); var polbounds = NAME.getBounds(); "
                    "external.DecodeJScript('NAME', 'changed', "
                    "polarea,polbounds.getNorthEast().lat().toFixed(15)+'|'+polbounds."
                    "getNorthEast().lng().toFixed(15), polbounds.getSouthWest().lat().toFixed(15)"
                    "+'|'+polbounds.getSouthWest().lng().toFixed(15), '');",
                    p));

    // Hidden owner: stored only.
    TPolygon *hidden = NewPolygon({{1, 2}}, false);
    // A longitude of -181 is also stored as 0. The owner is hidden, so nothing is sent.
    hidden->Vertexs().Items(0)->SetLongitude(-181);
    EXPECT_EQ(hidden->Vertexs().Items(0)->Longitude(), 0);
    EXPECT_TRUE(owner.Statements.isEmpty());
}

// Add with an index inserts there and keeps the coordinates as given, even 95. A shown polyline is
// removed and created again in one statement, followed by a bounds report guarded against null
// bounds.
TEST_F(PolyTest, AddingVerticesRecreatesAndReports)
{
    TPolyline *l = NewPolyline({{1, 2}, {3, 4}}, true);
    TVertex *v = l->Vertexs().Add(95, 7, 0);
    EXPECT_EQ(v->Index(), 0);
    EXPECT_EQ(v->Latitude(), 95) << "Add keeps coordinates as given";
    ASSERT_EQ(owner.Statements.size(), 2);
    EXPECT_EQ(owner.Statements[0],
              Named("map.removeOverlay(NAME); ", l) + PolylineScript(*l, false, 2));
    EXPECT_EQ(owner.Statements[1],
              Named("var polbounds = NAME.getBounds(); if (polbounds != null) "
                    "{external.DecodeJScript('NAME', 'changed',polbounds.getNorthEast().lat()."
                    "toFixed(15)+'|'+polbounds.getNorthEast().lng().toFixed(15), "
                    "polbounds.getSouthWest().lat().toFixed(15)+'|'+polbounds.getSouthWest()."
                    "lng().toFixed(15), '', '')};",
                    l));
    // Index -1 appends: with 3 vertices the new one lands at index 3.
    l->Vertexs().Add(8, 8, -1);
    EXPECT_EQ(l->Vertexs().Items(3)->Latitude(), 8);
    l->Vertexs().Add(9, 9, 4);
    EXPECT_EQ(l->Vertexs().Items(4)->Latitude(), 9) << "index equal to the old count appends";

    // Hidden: no re-creation, but the report still runs.
    TPolygon *p = NewPolygon({}, false);
    p->Vertexs().Add(1, 1);
    EXPECT_EQ(owner.Statements, QStringList({PolygonChangeReport(p->Name())}));
}

// Deleting a vertex of a shown polygon sends deleteVertex, then the change report. An index past
// the end throws and sends nothing.
TEST_F(PolyTest, DeletingAVertex)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}}, true);
    p->Vertexs().Delete(1);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("NAME.deleteVertex(1);", p), PolygonChangeReport(p->Name())}));
    EXPECT_EQ(p->Vertexs().Count(), 2);
    owner.Reset();
    EXPECT_THROW(p->Vertexs().Delete(2), std::out_of_range);
    EXPECT_TRUE(owner.Statements.isEmpty());
}

// Inside the collection's batch, vertex moves and adds send nothing and mark the collection, not
// the vertex list. EndUpdate then removes the polygon and creates it once with all changes.
TEST_F(PolyTest, VertexChangesInsideTheCollectionBatchRecreateOnceAtTheEnd)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}}, true);
    overlays.Polygons().BeginUpdate();
    p->Vertexs().Items(0)->SetLatitude(10);
    p->Vertexs().Items(1)->SetLongitude(11);
    p->Vertexs().Add(7, 8);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_TRUE(overlays.Polygons().UpdateItems());
    EXPECT_FALSE(p->Vertexs().UpdateItems()) << "the collection's batch takes the change";
    overlays.Polygons().EndUpdate();
    EXPECT_EQ(owner.Statements,
              QStringList({Named("map.removeOverlay(NAME);", p), PolygonScript(*p, true, 2)}));
    EXPECT_TRUE(owner.Statements[1].contains("new GLatLng(10,2),new GLatLng(3,11)"));
}

// Inside the collection's batch, a vertex delete only flags the vertex. EndUpdate removes it from
// the list, sends deleteVertex first, and creates the shape again without that point.
TEST_F(PolyTest, VertexDeletedInsideTheCollectionBatchGoesFromListAndPage)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}, {7, 8}}, true);
    overlays.Polygons().BeginUpdate();
    p->Vertexs().Delete(2);
    EXPECT_EQ(p->Vertexs().Count(), 4);
    EXPECT_TRUE(p->Vertexs().Items(2)->DeleteMe());
    overlays.Polygons().EndUpdate();
    EXPECT_EQ(p->Vertexs().Count(), 3);
    ASSERT_GE(owner.Statements.size(), 2);
    EXPECT_EQ(owner.Statements[0], Named("NAME.deleteVertex(2);", p));
    EXPECT_FALSE(owner.Statements.last().contains("new GLatLng(5,6)"));
}

// The vertex list's own batch defers Delete too. Items(1) is still (3,4) because index 0 is only
// flagged, so after the delete the first point is (30,4). EndUpdate re-creates the shape without a
// declaration and then reports.
TEST_F(PolyTest, VertexListOwnBatch)
{
    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}, {7, 8}}, true);
    TVertexs &list = p->Vertexs();
    list.BeginUpdate();
    list.Delete(0);
    list.Items(1)->SetLatitude(30);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(list.Count(), 4);
    list.EndUpdate();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(owner.Statements,
              QStringList({Named("map.removeOverlay(NAME);", p), PolygonScript(*p, false, 2),
                           PolygonChangeReport(p->Name())}));
    EXPECT_TRUE(
        owner.Statements[1].startsWith(Named("NAME = new GPolygon([new GLatLng(30,4),", p)));
    EXPECT_FALSE(list.InUpdate());

    // Ending the list's batch while the collection's batch is open leaves the work to it.
    owner.Reset();
    // With the collection's batch open, the list's EndUpdate leaves its work to the collection:
    // the count drops from 3 to 2 only at the collection's EndUpdate.
    overlays.Polygons().BeginUpdate();
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(list.Count(), 3);
    overlays.Polygons().EndUpdate();
    EXPECT_EQ(list.Count(), 2);
}

// With two vertices, zooming and the area query send nothing, and GetArea gives -1. With three,
// zooming centres the map on the bounds and sets the zoom level that fits them.
TEST_F(PolyTest, ZoomAreaAndBounds)
{
    TPolygon *two = NewPolygon({{1, 2}, {3, 4}}, true);
    two->ZoomPoly();
    EXPECT_EQ(two->GetArea(), -1);
    EXPECT_TRUE(owner.Statements.isEmpty()) << "two vertices: no zoom, no area query";

    TPolygon *p = NewPolygon({{1, 2}, {3, 4}, {5, 6}}, true);
    p->ZoomPoly();
    EXPECT_EQ(owner.Statements,
              QStringList({Named(
                  "var NAMEbounds = NAME.getBounds(); map.setCenter(NAMEbounds.getCenter()); "
                  "map.setZoom(map.getBoundsZoomLevel(NAMEbounds));",
                  p)}));

    // The page answers inside the statement, as the decoder would.
    owner.OnExec = [&](const QString &s) {
        if (s.contains("'getarea'")) {
            owner.Area = 1234.5;
            owner.Status = 1;
        } else if (s.contains("'getbounds'")) {
            owner.Bounds = {5, 6, 1, 2, true};
            owner.Status = 1;
        }
    };
    owner.Reset();
    EXPECT_EQ(p->GetArea(), 1234.5);
    EXPECT_EQ(owner.Statements[0],
              Named("var polarea = NAME.getArea(); external.DecodeJScript('NAME', 'getarea', "
                    "polarea, '', '', '');",
                    p));
    const TBounds b = p->GetBounds();
    EXPECT_FALSE(b.Error);
    EXPECT_EQ(b.North, 5);
    EXPECT_EQ(b.West, 2);
    EXPECT_EQ(owner.Statements[1],
              Named("var polbounds = NAME.getBounds(); external.DecodeJScript('NAME', 'getbounds', "
                    "polbounds.getNorthEast().lat().toFixed(15)+'|'+polbounds.getNorthEast().lng()."
                    "toFixed(15), polbounds.getSouthWest().lat().toFixed(15)+'|'+polbounds."
                    "getSouthWest().lng().toFixed(15), '', '');",
                    p));

    // No answer: unavailable.
    owner.OnExec = nullptr;
    EXPECT_EQ(p->GetArea(), -1);
    EXPECT_TRUE(p->GetBounds().Error);
    owner.Ready = false;
    EXPECT_TRUE(p->GetBounds().Error);
}

} // namespace
