// GeoXML layers on a recording owner: the remote creation script, local files through the
// Earth view only, the setters, the load report, zooming and the collection's page build.
#include "map/geoxml/TGeoXMLs.h"
#include "tests/map/overlays/FakeOverlayOwner.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QJSEngine>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what goes to the Earth view and each load the collection raises. The 2-D statements are
// recorded by the owner instead.
class FakeGeoXMLsHost : public TGeoXMLsHost
{
public:
    QStringList EarthStatements;
    std::vector<std::pair<TGeoXML *, int>> Loads;
    void ExecEarthScript(const QString &script) override { EarthStatements << script; }
    void RaiseGeoXMLLoad(TGeoXML *sender, int index) override { Loads.emplace_back(sender, index); }
};

class GeoXMLTest : public ::testing::Test
{
protected:
    FakeOverlayOwner owner;
    FakeGeoXMLsHost host;
    TGeoXMLs layers{&owner, &host};
    const QString kml = TestPaths::fixture(QStringLiteral("geoxml/han.kml"));

    // Builds the layer while the owner is not ready, then makes the owner ready and resets it. A
    // test's checks on owner.Statements therefore see only what its own calls send.
    TGeoXML *NewLayer(bool show, TXMLType type, const QString &url)
    {
        owner.Ready = false;
        TGeoXML *g = layers.Add();
        g->SetName(QStringLiteral("geoxml1"));
        g->SetXMLType(type);
        g->SetURL(url);
        g->SetShow(show);
        owner.Ready = true;
        owner.Reset();
        return g;
    }
    void Reset()
    {
        owner.Reset();
        host.EarthStatements.clear();
        host.Loads.clear();
    }
};

// The listener reports status 1 only when loadedCorrectly() holds, so a failed load sends nothing.
const QString kRemoteListener = QStringLiteral(
    "GEvent.addListener(geoxml1, \"load\", function() {if (geoxml1.loadedCorrectly()) "
    "{external.DecodeJScript('geoxml1', 'returngeoxmlstatus', '1', '', '', '');}});\r\n");

TEST_F(GeoXMLTest, RemoteScriptByDeclareAndAddMode)
{
    TGeoXML *g = NewLayer(false, xtRemote, QStringLiteral("http://127.0.0.1:8/a.kml"));
    const QString object
        = QStringLiteral("geoxml1 = new GGeoXml(\"http://127.0.0.1:8/a.kml\");\r\n");
    const QString add = QStringLiteral("map.addOverlay(geoxml1);\r\n");
    // Declaring adds "var ". Mode 1 always appends addOverlay and mode 0 never does. Mode 2
    // appends it only for a shown layer: none for the hidden layer here, one for the layer shown
    // below.
    EXPECT_EQ(GeoXMLScript(*g, true, 2), QStringLiteral("var ") + object + kRemoteListener);
    EXPECT_EQ(GeoXMLScript(*g, false, 1), object + kRemoteListener + add);
    EXPECT_EQ(GeoXMLScript(*g, false, 0), object + kRemoteListener);
    // With the owner not ready, showing records no statement and only changes what mode 2
    // produces.
    owner.Ready = false;
    g->SetShow(true);
    EXPECT_EQ(GeoXMLScript(*g, false, 2), object + kRemoteListener + add);
}

TEST_F(GeoXMLTest, AddressWithQuotesStaysInsideItsLiteral)
{
    // The quote, parenthesis, semicolon, backslash and newline would each end or break out of the
    // GGeoXml string literal if copied raw.
    const QString url = QStringLiteral("http://h/a.kml?q=\"x\");alert(1);//\\\n");
    TGeoXML *g = NewLayer(false, xtRemote, url);
    QJSEngine js;
    js.evaluate(QStringLiteral("var got; function GGeoXml(u) { got = u; }"
                               "var GEvent = {addListener: function() {}};"));
    const QJSValue r = js.evaluate(GeoXMLScript(*g, true, 0));
    ASSERT_FALSE(r.isError()) << r.toString().toStdString();
    EXPECT_EQ(js.globalObject().property(QStringLiteral("got")).toString(), url);
}

TEST_F(GeoXMLTest, LocalFileLinesReachTheEarthViewUnchanged)
{
    TGeoXML *g = NewLayer(true, xtLocal, kml);
    // A local file is sent as ge.parseKml of its text in single-quoted pieces joined by a plus and
    // CRLF. This fixture file yields four joins.
    const QString parse = GeoXMLScript(*g, true, 2);
    ASSERT_TRUE(parse.startsWith(QStringLiteral("var geoxml1 = ge.parseKml('<?xml version=")));
    EXPECT_TRUE(parse.contains(QStringLiteral("'</Document></kml>');")));
    EXPECT_EQ(parse.count(QStringLiteral(" +\r\n")), 4);

    QFile f(kml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString expected = QString::fromUtf8(f.readAll());
    // The pieces leave out the line breaks, so the parsed text equals the file with every \n
    // removed.
    expected.replace(QLatin1Char('\n'), QString());
    QJSEngine js;
    js.evaluate(QStringLiteral("var ge = {parseKml: function(t) { return t; }};"));
    const QJSValue r = js.evaluate(parse + QStringLiteral(" geoxml1"));
    ASSERT_FALSE(r.isError()) << r.toString().toStdString();
    EXPECT_EQ(r.toString(), expected);

    // No lines, or no file: nothing to send.
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.kml"));
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    g->SetURL(empty);
    // An empty file and a missing one both give an empty script, so nothing is sent.
    EXPECT_TRUE(GeoXMLScript(*g, false, 2).isEmpty());
    g->SetURL(dir.filePath(QStringLiteral("missing.kml")));
    EXPECT_TRUE(GeoXMLScript(*g, false, 2).isEmpty());
}

TEST_F(GeoXMLTest, LocalLayersFollowTheEarthView)
{
    // Shown on the 2-D map: nothing is sent.
    TGeoXML *shown = NewLayer(false, xtLocal, kml);
    shown->SetShow(true);
    // A local layer shown outside the Earth view reaches neither the map nor the Earth host.
    EXPECT_TRUE(owner.Statements.isEmpty());
    EXPECT_TRUE(host.EarthStatements.isEmpty());
    // geoxml2 is added and set up while not ready and is never shown.
    owner.Ready = false;
    TGeoXML *hidden = layers.Add();
    hidden->SetName(QStringLiteral("geoxml2"));
    hidden->SetXMLType(xtLocal);
    hidden->SetURL(kml);
    owner.Ready = true;

    owner.Earth = true;
    // Entering the Earth view sends only shown local layers, so geoxml2 is left out. The one
    // statement parses the file and appends it to the features.
    layers.EnterEarthView();
    ASSERT_EQ(host.EarthStatements.size(), 1);
    EXPECT_TRUE(host.EarthStatements[0].startsWith(QStringLiteral("geoxml1 = ge.parseKml(")));
    EXPECT_TRUE(host.EarthStatements[0].endsWith(
        QStringLiteral(");ge.getFeatures().appendChild(geoxml1);")));
    EXPECT_TRUE(owner.Statements.isEmpty());

    Reset();
    layers.LeaveEarthView();
    EXPECT_EQ(host.EarthStatements,
              QStringList{QStringLiteral("ge.getFeatures().removeChild(geoxml1);")});

    // A missing file is not added, silently.
    Reset();
    // The layer is hidden, moved to a missing path and shown again. The file cannot be read, so
    // nothing goes to the Earth view.
    shown->SetShow(false);
    shown->SetURL(QStringLiteral("/nonexistent/x.kml"));
    host.EarthStatements.clear();
    shown->SetShow(true);
    EXPECT_TRUE(host.EarthStatements.isEmpty());
    (void)hidden;
}

TEST_F(GeoXMLTest, RemoteSettersOnAReadyMap)
{
    const QString remove = QStringLiteral("map.removeOverlay(geoxml1);");
    // A shown remote layer is re-created in the non-declaring form, listener included, and then
    // added to the map.
    const auto create = [](const QString &url) {
        return QStringLiteral("geoxml1 = new GGeoXml(\"%1\");\r\n").arg(url) + kRemoteListener
               + QStringLiteral("map.addOverlay(geoxml1);\r\n");
    };
    const QString a = QStringLiteral("http://h/a.kml");
    const QString b = QStringLiteral("http://h/b.kml");
    // Each case starts from geoxml1 at address a with the given Show and expects exactly the
    // listed map statements. Unchanged values and changes to a hidden layer send nothing. A new
    // address on a shown layer removes it and then re-creates it, and a shown layer turned local
    // is only removed.
    const struct
    {
        const char *Name;
        bool Show;
        std::function<void(TGeoXML *)> Change;
        QStringList Statements;
    } cases[] = {
        {"show", false, [](TGeoXML *g) { g->SetShow(true); }, {create(a)}},
        {"hide", true, [](TGeoXML *g) { g->SetShow(false); }, {remove}},
        {"same show", true, [](TGeoXML *g) { g->SetShow(true); }, {}},
        {"address shown", true, [&](TGeoXML *g) { g->SetURL(b); }, {remove, create(b)}},
        {"address hidden", false, [&](TGeoXML *g) { g->SetURL(b); }, {}},
        {"type hidden", false, [](TGeoXML *g) { g->SetXMLType(xtLocal); }, {}},
        // Outside the Earth view a local layer has nothing in the page.
        {"to local", true, [](TGeoXML *g) { g->SetXMLType(xtLocal); }, {remove}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        layers.Clear();
        TGeoXML *g = NewLayer(c.Show, xtRemote, a);
        c.Change(g);
        EXPECT_EQ(owner.Statements, c.Statements);
        EXPECT_TRUE(host.EarthStatements.isEmpty());
    }
}

TEST_F(GeoXMLTest, TypeChangesInTheEarthView)
{
    // With the Earth view on, a local layer is parsed into it rather than placed on the 2-D map.
    owner.Earth = true;
    // Remote to local: the 2-D overlay goes, the parsed file is appended to the Earth view.
    TGeoXML *g = NewLayer(true, xtRemote, kml);
    g->SetXMLType(xtLocal);
    EXPECT_EQ(owner.Statements, QStringList{QStringLiteral("map.removeOverlay(geoxml1);")});
    ASSERT_EQ(host.EarthStatements.size(), 1);
    EXPECT_TRUE(host.EarthStatements[0].startsWith(QStringLiteral("geoxml1 = ge.parseKml(")));

    // And back: removed from the Earth view, a new 2-D object requested.
    Reset();
    g->SetXMLType(xtRemote);
    EXPECT_EQ(host.EarthStatements,
              QStringList{QStringLiteral("ge.getFeatures().removeChild(geoxml1);")});
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_TRUE(owner.Statements[0].startsWith(QStringLiteral("geoxml1 = new GGeoXml(")));
    EXPECT_TRUE(owner.Statements[0].endsWith(QStringLiteral("map.addOverlay(geoxml1);\r\n")));
}

TEST_F(GeoXMLTest, LoadReportEnablesZoomUntilHiddenOrMoved)
{
    TGeoXML *g = NewLayer(true, xtRemote, QStringLiteral("http://h/a.kml"));
    const QString zoom = QStringLiteral(
        "var geoxml1bounds = geoxml1.getDefaultBounds(); map.setCenter(geoxml1bounds.getCenter()); "
        "map.setZoom(map.getBoundsZoomLevel(geoxml1bounds));");
    // Zoom is sent only after a load report, so this one, coming before any report, sends nothing.
    g->ZoomGeoXML();
    EXPECT_TRUE(owner.Statements.isEmpty());

    // Route returns true for a known layer name even for status 0, which leaves the layer
    // unloaded.
    EXPECT_TRUE(layers.Route(QStringLiteral("geoxml1"), QStringLiteral("returngeoxmlstatus"),
                             QStringLiteral("0")));
    EXPECT_FALSE(g->Loaded());
    EXPECT_TRUE(layers.Route(QStringLiteral("geoxml1"), QStringLiteral("returngeoxmlstatus"),
                             QStringLiteral("1")));
    EXPECT_TRUE(g->Loaded());
    ASSERT_EQ(host.Loads.size(), 1u);
    EXPECT_EQ(host.Loads[0], std::make_pair(g, 0));
    // Once the layer is loaded, zoom centres on getDefaultBounds() and sets the zoom level from
    // the same bounds.
    g->ZoomGeoXML();
    EXPECT_EQ(owner.Statements, QStringList{zoom});

    // A new address clears Loaded. The report after it sets Loaded again, so the next step can
    // show that hiding clears it too.
    g->SetURL(QStringLiteral("http://h/b.kml"));
    EXPECT_FALSE(g->Loaded());
    layers.Route(QStringLiteral("geoxml1"), QStringLiteral("returngeoxmlstatus"),
                 QStringLiteral("1"));
    g->SetShow(false);
    EXPECT_FALSE(g->Loaded());
    // A hidden layer's report changes nothing.
    host.Loads.clear();
    layers.Route(QStringLiteral("geoxml1"), QStringLiteral("returngeoxmlstatus"),
                 QStringLiteral("1"));
    EXPECT_FALSE(g->Loaded());
    EXPECT_TRUE(host.Loads.empty());
    // Route returns false for a name no layer has.
    EXPECT_FALSE(layers.Route(QStringLiteral("direct1"), QStringLiteral("returngeoxmlstatus"),
                              QStringLiteral("1")));
}

TEST_F(GeoXMLTest, CollectionAddDeleteAndPageBuild)
{
    // On a ready owner, Add sends a declared creation with an empty address and no addOverlay,
    // since the new layer is not shown.
    TGeoXML *a = layers.Add();
    ASSERT_EQ(owner.Statements.size(), 1);
    EXPECT_TRUE(owner.Statements[0].startsWith(
        QStringLiteral("var %1 = new GGeoXml(\"\");\r\n").arg(a->Name())));
    EXPECT_FALSE(owner.Statements[0].contains(QStringLiteral("addOverlay")));
    EXPECT_EQ(layers.NamePath(), QStringLiteral("GeoXMLs"));
    a->SetURL(QStringLiteral("http://h/a.kml"));
    a->SetShow(true);
    owner.Reset();
    const QString name = a->Name();
    // Deleting a shown layer removes its overlay from the map.
    layers.Delete(0);
    EXPECT_EQ(owner.Statements, QStringList{QStringLiteral("map.removeOverlay(%1);").arg(name)});

    owner.Ready = false;
    TGeoXML *remote = layers.Add();
    remote->SetURL(QStringLiteral("http://h/r.kml"));
    TGeoXML *local = layers.Add();
    local->SetXMLType(xtLocal);
    local->SetURL(kml);
    local->SetShow(true);
    // The page build has no add step. A remote layer gives its declaration and its creation, while
    // a local one outside the Earth view gives only its declaration, even when shown.
    const QStringList build = layers.CreationStatements();
    ASSERT_EQ(build.size(), 3);
    EXPECT_EQ(build[0], QStringLiteral("var %1;").arg(remote->Name()));
    EXPECT_TRUE(build[1].startsWith(
        QStringLiteral("%1 = new GGeoXml(\"http://h/r.kml\");").arg(remote->Name())));
    EXPECT_EQ(build[2], QStringLiteral("var %1;").arg(local->Name()));
}

} // namespace
