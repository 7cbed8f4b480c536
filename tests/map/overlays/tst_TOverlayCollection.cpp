// The behaviour every overlay collection shares: adding on a ready map or not, inside a
// batch or not, inserting, deleting (also inside a batch), batch ends and the index error.
#include "tests/map/overlays/FakeOverlayOwner.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class CollectionTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    // Members are built in declaration order, so owner already exists when its address is passed
    // to overlays. Likewise overlays is destroyed before the owner it points to.
    TMapOverlays overlays{&owner};
};

// One row per collection kind: how to reach it and what its creation statement starts with.
struct Kind
{
    // Row label passed to SCOPED_TRACE, so a failing check names the collection kind it ran for.
    const char *Name;
    // Returns the collection itself, for BeginUpdate, EndUpdate, Delete, IndexOf, Count and Clear.
    std::function<TOverlayCollection &(TMapOverlays &)> List;
    std::function<TOverlayItem *(TMapOverlays &)> Add;
    // Casts to the concrete item type to reach its SetShow. The cast is valid only for items made
    // by the same row's Add.
    std::function<void(TOverlayItem *, bool)> SetShow;
    // Expected start of every generated name of this kind. The tests also compare it with "label"
    // to pick out the text label row.
    const char *Prefix;
    // NAME is a placeholder that the tests replace with the item's name before searching the
    // recorded statements.
    const char *Removal; // statement that removes a shown item's page object
};

// Polygons and polylines share the TPoly cast. Text labels are the one row whose removal statement
// differs.
const Kind Kinds[] = {
    {"markers", [](TMapOverlays &o) -> TOverlayCollection & { return o.Markers(); },
     [](TMapOverlays &o) -> TOverlayItem * { return o.Markers().Add(); },
     [](TOverlayItem *i, bool v) { static_cast<TMarker *>(i)->SetShow(v); }, "marker",
     "map.removeOverlay(NAME);"},
    {"polygons", [](TMapOverlays &o) -> TOverlayCollection & { return o.Polygons(); },
     [](TMapOverlays &o) -> TOverlayItem * { return o.Polygons().Add(); },
     [](TOverlayItem *i, bool v) { static_cast<TPoly *>(i)->SetShow(v); }, "poly",
     "map.removeOverlay(NAME);"},
    {"polylines", [](TMapOverlays &o) -> TOverlayCollection & { return o.Polylines(); },
     [](TMapOverlays &o) -> TOverlayItem * { return o.Polylines().Add(); },
     [](TOverlayItem *i, bool v) { static_cast<TPoly *>(i)->SetShow(v); }, "polyl",
     "map.removeOverlay(NAME);"},
    {"circles", [](TMapOverlays &o) -> TOverlayCollection & { return o.Circles(); },
     [](TMapOverlays &o) -> TOverlayItem * { return o.Circles().Add(); },
     [](TOverlayItem *i, bool v) { static_cast<TCircle *>(i)->SetShow(v); }, "circle",
     "map.removeOverlay(NAME);"},
    {"text labels", [](TMapOverlays &o) -> TOverlayCollection & { return o.TextLabels(); },
     [](TMapOverlays &o) -> TOverlayItem * { return o.TextLabels().Add(); },
     [](TOverlayItem *i, bool v) { static_cast<TTextLabel *>(i)->SetShow(v); }, "label",
     "map.removeTLabel(NAME);"},
};

// With the map not ready, adding writes nothing, yet each item still gets its prefixed name and
// starts hidden. Building later declares the first marker with "var NAME;" and then constructs it,
// without renaming it.
TEST_F(CollectionTest, AddOnAMapThatIsNotReadyEmitsNothingAndKeepsItsNameForTheBuild)
{
    owner.Ready = false;
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        TOverlayItem *item = k.Add(overlays);
        EXPECT_TRUE(item->Name().startsWith(QString::fromUtf8(k.Prefix)));
        EXPECT_FALSE(item->Show());
    }
    // Checked only after all five kinds were added, so not one Add of any kind wrote a statement.
    EXPECT_TRUE(owner.Statements.isEmpty());
    // Index 0 is the marker added by the first row of the loop above.
    const QString marker = overlays.Markers().Items(0)->Name();
    const QStringList build = overlays.CreationStatements();
    EXPECT_EQ(build.first(), QStringLiteral("var %1;").arg(marker));
    EXPECT_TRUE(build[1].contains(marker + QStringLiteral(" = new GMarker(")));
    EXPECT_EQ(overlays.Markers().Items(0)->Name(), marker);
}

// On a ready map each Add writes exactly one statement declaring a variable named after the item,
// either as "var NAME = " or "var NAMEcontent". A new item is hidden, so nothing adds it to the
// map.
TEST_F(CollectionTest, AddOnAReadyMapCreatesHiddenPageObjects)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        // Reset before each kind, so the size check counts only the statement of this row's Add.
        owner.Reset();
        TOverlayItem *item = k.Add(overlays);
        ASSERT_EQ(owner.Statements.size(), 1);
        const QString s = owner.Statements[0];
        EXPECT_TRUE(
            s.contains(QStringLiteral("var ") + item->Name() + QStringLiteral(" = "))
            || s.contains(QStringLiteral("var ") + item->Name() + QStringLiteral("content")))
            << s.toStdString();
        EXPECT_FALSE(s.contains(QStringLiteral("map.addOverlay(")));
        EXPECT_FALSE(s.contains(QStringLiteral("map.addTLabel(")));
    }
}

TEST_F(CollectionTest, AddInsideABatch)
{
    // Markers, polygons, polylines and circles create the page object without adding it;
    // text labels write nothing. Every kind marks the batch changed.
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        owner.Reset();
        TOverlayCollection &list = k.List(overlays);
        list.BeginUpdate();
        TOverlayItem *item = k.Add(overlays);
        // UpdateItems turns true after the Add, which is the mark that makes EndUpdate do work.
        EXPECT_TRUE(list.UpdateItems());
        if (QString::fromUtf8(k.Prefix) == QLatin1String("label")) {
            EXPECT_TRUE(owner.Statements.isEmpty());
        } else {
            ASSERT_EQ(owner.Statements.size(), 1);
            EXPECT_TRUE(owner.Statements[0].startsWith(QStringLiteral("var ")));
            EXPECT_TRUE(owner.Statements[0].contains(item->Name()));
            EXPECT_FALSE(owner.Statements[0].contains("map.addOverlay("));
        }
        // The batch is closed before the next row so that each kind's batch covers only its own
        // Add.
        list.EndUpdate();
    }
}

// Inside a batch the polyline's name uses the last number drawn, NextName - 1. Nothing draws again
// after the constructor. Outside a batch one Add draws twice: with NextName at 7 before the Add,
// it is 9 after.
TEST_F(CollectionTest, PolylinesKeepTheirFirstNameWhenAddedInABatch)
{
    overlays.Polylines().BeginUpdate();
    TPolyline *inBatch = overlays.Polylines().Add();
    EXPECT_EQ(inBatch->Name(), QStringLiteral("polyl%1").arg(owner.NextName - 1));
    overlays.Polylines().EndUpdate();
    const int before = owner.NextName;
    overlays.Polylines().Add();
    EXPECT_EQ(owner.NextName, before + 2) << "constructor and Add both draw outside a batch";
}

// Insert on a ready map writes no statement. It places the new marker at the given position, ahead
// of the one already there.
TEST_F(CollectionTest, InsertOnAReadyMapEmitsNothing)
{
    overlays.Markers().Add();
    owner.Reset();
    TMarker *first = overlays.Markers().Insert(0);
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(overlays.Markers().Count(), 2);
}

// Deleting a hidden item writes nothing, while deleting a shown one writes the kind's removal
// statement. After both deletes the list is empty again.
TEST_F(CollectionTest, DeleteRemovesShownPageObjectsOnly)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        TOverlayCollection &list = k.List(overlays);
        TOverlayItem *hidden = k.Add(overlays);
        TOverlayItem *shown = k.Add(overlays);
        k.SetShow(shown, true);
        owner.Reset();
        // IndexOf finds the current position, so the test does not depend on the order in which
        // items were added.
        list.Delete(list.IndexOf(hidden));
        EXPECT_TRUE(owner.Statements.isEmpty());
        const QString name = shown->Name();
        list.Delete(list.IndexOf(shown));
        // Checked with contains, not equality, because other statements may be sent along with the
        // removal.
        EXPECT_TRUE(owner.Statements.contains(QString::fromUtf8(k.Removal).replace("NAME", name)));
        EXPECT_EQ(list.Count(), 0);
    }
}

// With the marker manager active, deletion takes the marker out of the manager first, then off the
// map, and finally refreshes the manager.
TEST_F(CollectionTest, DeleteOfAShownMarkerRefreshesTheManager)
{
    TMarker *m = overlays.Markers().Add();
    m->MarkerManager().SetActive(true);
    m->SetShow(true);
    owner.Reset();
    const QString name = m->Name();
    overlays.Markers().Delete(0);
    EXPECT_EQ(owner.Statements, QStringList({QStringLiteral("mmanager.removeMarker(%1);").arg(name),
                                             QStringLiteral("map.removeOverlay(%1);").arg(name),
                                             "mmanager.refresh();"}));
}

// Inside a batch, Delete only flags the item with DeleteMe and leaves it in the list. EndUpdate
// then removes it from the list and the page and creates the kept item again.
TEST_F(CollectionTest, DeleteInsideABatchWaitsForEndUpdate)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        TOverlayCollection &list = k.List(overlays);
        TOverlayItem *gone = k.Add(overlays);
        TOverlayItem *kept = k.Add(overlays);
        k.SetShow(gone, true);
        k.SetShow(kept, true);
        const QString goneName = gone->Name();
        list.BeginUpdate();
        owner.Reset();
        // Index 0 is the item named gone, since it was added first.
        list.Delete(0);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_TRUE(gone->DeleteMe());
        EXPECT_TRUE(owner.Statements.isEmpty());
        list.EndUpdate();
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.ItemAt(0), kept);
        EXPECT_TRUE(
            owner.Statements.contains(QString::fromUtf8(k.Removal).replace("NAME", goneName)));
        // The kept item is created again, once; a label is then refreshed, which creates
        // it a second time.
        const int creations = QString::fromUtf8(k.Prefix) == QLatin1String("label") ? 2 : 1;
        EXPECT_EQ(
            owner.Statements.filter(QStringLiteral("var ") + kept->Name() + QStringLiteral(" = "))
                .size(),
            creations)
            << owner.Statements.join("\n").toStdString();
        // Clear empties this kind's list, so the Delete(0) in any later run of the loop starts
        // from fresh items.
        list.Clear();
    }
}

// Two BeginUpdate calls are closed by one EndUpdate, so the flags do not count nesting. The
// deferred change is sent as remove, full re-creation and manager refresh.
TEST_F(CollectionTest, BatchFlagsArePlainBooleans)
{
    TMarkers &markers = overlays.Markers();
    TMarker *m = markers.Add();
    m->SetShow(true);
    markers.BeginUpdate();
    markers.BeginUpdate();
    owner.Reset();
    // Inside the batch the setter only stores the latitude. The re-creation at EndUpdate carries
    // it.
    m->SetLatitude(5);
    EXPECT_TRUE(owner.Statements.isEmpty());
    markers.EndUpdate();
    EXPECT_FALSE(markers.InUpdate());
    EXPECT_FALSE(markers.UpdateItems());
    EXPECT_EQ(owner.Statements,
              QStringList({QStringLiteral("map.removeOverlay(%1);").arg(m->Name()),
                           MarkerScript(*m, true, 2), "mmanager.refresh();"}));
    // The batch is closed: setters write at once again.
    owner.Reset();
    m->SetLatitude(6);
    // One statement shows the setter writes at once again, with no re-creation or refresh.
    EXPECT_EQ(owner.Statements.size(), 1);
}

// Opening and closing a batch with no change in between sends nothing and opens no batch on the
// owner.
TEST_F(CollectionTest, EndUpdateWithoutChangesEmitsNothing)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        k.SetShow(k.Add(overlays), true);
        owner.Reset();
        k.List(overlays).BeginUpdate();
        k.List(overlays).EndUpdate();
        EXPECT_TRUE(owner.Statements.isEmpty());
        EXPECT_EQ(owner.BatchesOpened, 0);
    }
}

// EndUpdate wraps everything it sends in one owner batch: one batch opened, depth back to 0, and
// the batched statements equal to all statements sent.
TEST_F(CollectionTest, EndUpdateSendsItsStatementsAsOneBatch)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.Name);
        TOverlayCollection &list = k.List(overlays);
        TOverlayItem *gone = k.Add(overlays);
        TOverlayItem *kept = k.Add(overlays);
        k.SetShow(gone, true);
        k.SetShow(kept, true);
        list.BeginUpdate();
        list.Delete(0);
        // Hiding and showing again marks the kept item as changed inside the batch. Show
        // statements are sent at once even in a batch, so Reset comes after these steps.
        k.SetShow(kept, false);
        k.SetShow(kept, true);
        owner.Reset();
        list.EndUpdate();
        EXPECT_EQ(owner.BatchesOpened, 1);
        EXPECT_EQ(owner.BatchDepth, 0);
        EXPECT_FALSE(owner.Statements.isEmpty());
        EXPECT_EQ(owner.BatchedStatements, owner.Statements);
        // Outside the batch a setter runs on its own again.
        owner.Reset();
        k.SetShow(kept, false);
        EXPECT_FALSE(owner.Statements.isEmpty());
        EXPECT_EQ(owner.BatchesOpened, 0);
        EXPECT_TRUE(owner.BatchedStatements.isEmpty());
        list.Clear();
    }
}

// Both cases make the batch end throw. In the first case the refresh statement throws before that,
// and the first error, "statement", is the one reported. In both cases the owner's batch depth
// returns to 0 and the collection's batch flags are cleared.
TEST_F(CollectionTest, AFailureDuringEndUpdateClosesTheBatchAndReportsTheFirstError)
{
    const struct
    {
        const char *Name;
        bool StatementFails;
        const char *Expected;
    } cases[] = {
        {"a statement fails, then the batch end", true, "statement"},
        {"only the batch end fails", false, "batch end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own owner, so the throwing handlers never reach the fixture's owner.
        FakeOverlayOwner failing;
        TMapOverlays o(&failing);
        TMarkers &markers = o.Markers();
        TMarker *a = markers.Add();
        TMarker *b = markers.Add();
        a->SetShow(true);
        b->SetShow(true);
        markers.BeginUpdate();
        a->SetLatitude(1);
        b->SetLatitude(2);
        if (c.StatementFails)
            failing.OnExec = [](const QString &s) {
                if (s.startsWith(QLatin1String("mmanager.refresh")))
                    throw std::runtime_error("statement");
            };
        failing.OnEndBatch = [] { throw std::runtime_error("batch end"); };
        try {
            markers.EndUpdate();
            // Reached only if EndUpdate returned without throwing.
            ADD_FAILURE() << "EndUpdate did not report the failure";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.Expected);
        }
        EXPECT_EQ(failing.BatchDepth, 0);
        EXPECT_FALSE(markers.InUpdate());
        EXPECT_FALSE(markers.UpdateItems());
        // Setters write at once again.
        failing.OnExec = nullptr;
        failing.Reset();
        a->SetLatitude(3);
        EXPECT_EQ(failing.Statements.size(), 1);
        EXPECT_EQ(failing.BatchesOpened, 0);
    }
}

// When the map is not ready, a batch only stores changes. Delete takes effect at once instead of
// being flagged, and EndUpdate sends nothing.
TEST_F(CollectionTest, BatchOnAMapThatIsNotReadyOnlyStores)
{
    owner.Ready = false;
    TMarker *m = overlays.Markers().Add();
    overlays.Markers().Add();
    overlays.Markers().BeginUpdate();
    m->SetShow(true);
    overlays.Markers().Delete(1);
    EXPECT_EQ(overlays.Markers().Count(), 1) << "deleted at once when the map is not ready";
    overlays.Markers().EndUpdate();
    EXPECT_FALSE(overlays.Markers().InUpdate());
    EXPECT_TRUE(owner.Statements.isEmpty());
}

// In the earth view, EndUpdate creates again only the marker whose icon is not itFlat. The flat
// one gets no "var NAME = " statement, and the refresh appears twice.
TEST_F(CollectionTest, EarthViewRebuildsOnlyPinMarkers)
{
    TMarker *pin = overlays.Markers().Add();
    TMarker *flat = overlays.Markers().Add();
    pin->SetShow(true);
    flat->SetShow(true);
    owner.Earth = true;
    overlays.Markers().BeginUpdate();
    flat->Icon().SetIconType(itFlat);
    pin->SetHint(QStringLiteral("x"));
    owner.Reset();
    overlays.Markers().EndUpdate();
    EXPECT_EQ(owner.Statements.filter(QStringLiteral("var ") + pin->Name() + QStringLiteral(" = "))
                  .size(),
              1);
    EXPECT_TRUE(
        owner.Statements.filter(QStringLiteral("var ") + flat->Name() + QStringLiteral(" = "))
            .isEmpty());
    EXPECT_EQ(owner.Statements.filter("mmanager.refresh();").size(), 2);
}

// Find returns the first item in list order that bears the name, or null. NameTaken agrees with it
// at every step. The steps run in order, each building on the state the previous one left.
TEST_F(CollectionTest, LookupByNameFollowsRenamesRemovalsAndRepeatedNames)
{
    owner.Ready = false;
    TMarkers &markers = overlays.Markers();
    TMarker *a = markers.Add();
    TMarker *b = markers.Add();
    TMarker *c = markers.Add();
    const QString bFirst = b->Name();
    b->SetName(QStringLiteral("x"));
    c->SetName(QStringLiteral("x"));
    // Set by one step and read by later ones through reference captures. Expected is a function
    // for this reason: it reads b, c and front only after Do has run.
    TMarker *front = nullptr;
    const struct
    {
        const char *Step;
        std::function<void()> Do;
        QString Name;
        std::function<TMarker *()> Expected;
    } steps[] = {
        {"renamed", [] {}, QStringLiteral("x"), [&] { return b; }},
        {"old name gone", [] {}, bFirst, [] { return nullptr; }},
        {"unrelated name", [] {}, a->Name(), [&] { return a; }},
        {"first bearer removed", [&] { markers.Delete(1); }, QStringLiteral("x"),
         [&] { return c; }},
        {"an inserted bearer comes first",
         [&] {
             front = markers.Insert(0);
             front->SetName(QStringLiteral("x"));
         },
         QStringLiteral("x"), [&] { return front; }},
        {"renamed again", [&] { front->SetName(QStringLiteral("y")); }, QStringLiteral("x"),
         [&] { return c; }},
        {"cleared", [&] { markers.Clear(); }, QStringLiteral("y"), [] { return nullptr; }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Step);
        step.Do();
        // The "first bearer removed" step deletes index 1, which is b, so c becomes the only "x".
        // Inserting at 0 puts front ahead of c.
        EXPECT_EQ(markers.Find(step.Name), step.Expected());
        EXPECT_EQ(overlays.NameTaken(step.Name), step.Expected() != nullptr);
    }
}

// An index outside 0..Count-1 throws std::out_of_range with the message "List index out of bounds
// (N)", where N is the requested index. Markers is empty here, so Items(0) fails.
TEST_F(CollectionTest, BadIndexRaisesTheListIndexError)
{
    overlays.Circles().Add();
    EXPECT_THROW(overlays.Circles().Items(1), std::out_of_range);
    EXPECT_THROW(overlays.Circles().Items(-1), std::out_of_range);
    EXPECT_THROW(overlays.Circles().Delete(3), std::out_of_range);
    try {
        overlays.Markers().Items(0);
        FAIL();
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
}

TEST_F(CollectionTest, NamePaths)
{
    EXPECT_EQ(overlays.Polygons().NamePath(), "Polygons");
    EXPECT_EQ(overlays.Polylines().NamePath(), "Polylines");
    EXPECT_EQ(overlays.Circles().NamePath(), "Circles");
}

// Assign builds new items that copy the source items' vertices and fill colour by value. A later
// change to a source vertex leaves the copy alone, and each copy gets its own name.
TEST_F(CollectionTest, AssignCopiesItemsByValue)
{
    owner.Ready = false;
    // A separate polygon collection bound to the same owner, which serves as the source for
    // Assign.
    TPolygons other(&owner);
    TPolygon *p = other.Add();
    p->Vertexs().Add(1, 2);
    p->Vertexs().Add(3, 4);
    p->SetFillColor(0x123456);
    overlays.Polygons().Assign(other);
    ASSERT_EQ(overlays.Polygons().Count(), 1);
    TPolygon *copy = overlays.Polygons().Items(0);
    // Changed only after Assign, to show the copy's vertex list does not share the source's
    // vertices.
    p->Vertexs().Items(0)->SetLatitude(9);
    EXPECT_EQ(copy->Vertexs().Count(), 2);
    EXPECT_EQ(copy->Vertexs().Items(0)->Latitude(), 1);
    EXPECT_EQ(copy->FillColor(), 0x123456);
    EXPECT_NE(copy->Name(), p->Name());
}

} // namespace
