// The data module's callbacks driving the real overlay collections through the bridge: a
// posted point creates or re-creates its marker, a deleted one hides it, a region takes its
// style and its corner rows, a route plan its direction settings and its stops. The
// statements are compared with those of the same collection calls made by hand (on a
// second, identical map) and checked for what the page must be told.
#include "KurulumVeritabani.h"

#include "map/directions/TDirections.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/map/directions/FakeDirectionsHost.h"
#include "tests/map/overlays/FakeOverlayOwner.h"

using namespace Kolvetra;

namespace {

// One map: a recording owner, its collections and a direction collection.
struct Harita
{
    Harita() { overlays.SetDirections(&directions); }
    FakeOverlayOwner owner;
    FakeDirectionsHost host;
    TMapOverlays overlays{&owner};
    TDirections directions{&owner, &host};
};

class HaritaKoprusuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kurulum.olustur());
        kurulum.calistir({"insert into noktalar (caption) values ('Eski')",
                          "insert into noktalar (caption) values ('Hedef')"});
        veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
        kopru = std::make_unique<HaritaKoprusuOverlays>(harita.overlays, &harita.directions, *veri);
        veri->SetHarita(kopru.get());
        veri->DataModuleCreate();
        KayitlarYuklendi = true;
        harita.owner.Reset();
    }
    void TearDown() override
    {
        KayitlarYuklendi = false;
        TarifKomutlariniAyarla = {};
    }

    KurulumVeritabani kurulum;
    Harita harita;
    Harita elle; // the same calls made by hand
    std::unique_ptr<TD_Kolvetra_Veri> veri;
    std::unique_ptr<HaritaKoprusuOverlays> kopru;
};

TEST_F(HaritaKoprusuTest, APostedPointCreatesItsMarkerAndADeletedOneHidesIt)
{
    Db::Query &n = *veri->Q_Noktalar;
    n.Append();
    ASSERT_EQ(harita.overlays.Markers().Count(), 1);
    EXPECT_EQ(n.FieldByName("indexm").AsInteger(), 0);
    n.FieldByName("caption").SetValue(QStringLiteral("Çeşme"));
    n.FieldByName("hint").SetValue(QStringLiteral("Meydan"));
    n.FieldByName("drag").SetValue(true);
    n.FieldByName("show").SetValue(true);
    n.FieldByName("iconwidth").SetValue(32);
    n.FieldByName("iconheight").SetValue(37);
    n.FieldByName("iconcustomimage").SetValue(QStringLiteral("http://127.0.0.1/i.png"));
    n.FieldByName("latitude").SetValue(37.87);
    n.FieldByName("longitude").SetValue(32.48);
    n.Post();

    const TMarker *m = harita.overlays.Markers().Items(0);
    EXPECT_EQ(m->Icon().Caption(), "Çeşme");
    EXPECT_EQ(m->Hint(), "Meydan");
    EXPECT_TRUE(m->Draggable());
    EXPECT_TRUE(m->Show());
    EXPECT_EQ(m->Icon().IconType(), itCustom);
    EXPECT_EQ(m->Icon().Width(), 32);
    EXPECT_EQ(m->Icon().Height(), 37);
    EXPECT_EQ(m->Icon().ImageURL(), "http://127.0.0.1/i.png");
    // The picture's bottom centre (a pin's tip) stands on the place.
    EXPECT_EQ(m->Icon().CustomAnchorX(), 16);
    EXPECT_EQ(m->Icon().CustomAnchorY(), 37);
    EXPECT_DOUBLE_EQ(m->Latitude(), 37.87);
    EXPECT_DOUBLE_EQ(m->Longitude(), 32.48);

    TMarker *r = elle.overlays.Markers().Add();
    r->Icon().SetCaption(QStringLiteral("Çeşme"));
    r->SetHint(QStringLiteral("Meydan"));
    r->SetDraggable(true);
    r->SetShow(true);
    r->Icon().SetIconType(itCustom);
    r->Icon().SetWidth(32);
    r->Icon().SetHeight(37);
    r->Icon().SetImageURL(QStringLiteral("http://127.0.0.1/i.png"));
    r->Icon().SetCustomAnchorX(16);
    r->Icon().SetCustomAnchorY(37);
    r->SetLatitude(37.87);
    r->SetLongitude(32.48);
    r->UpdateIcon();
    // The insert declares the marker in the page; the post ends with the marker created
    // again as the record now has it.
    const QStringList &s = harita.owner.Statements;
    EXPECT_EQ(s, elle.owner.Statements);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.last().startsWith("map.removeOverlay(" + m->Name() + ");"));
    for (const char *parca : {"http://127.0.0.1/i.png", "37.87", "32.48", "Meydan"})
        EXPECT_TRUE(s.last().contains(QString::fromUtf8(parca))) << parca;

    // Editing the record updates the same marker; deleting it hides the marker, which stays.
    harita.owner.Reset();
    n.Edit();
    n.FieldByName("caption").SetValue(QStringLiteral("Yeni ad"));
    n.Post();
    EXPECT_EQ(harita.overlays.Markers().Count(), 1);
    EXPECT_EQ(m->Icon().Caption(), "Yeni ad");
    harita.owner.Reset();
    n.Delete();
    EXPECT_EQ(harita.overlays.Markers().Count(), 1);
    EXPECT_FALSE(m->Show());
    EXPECT_TRUE(harita.owner.Statements.contains("map.removeOverlay(" + m->Name() + ");"))
        << harita.owner.Statements.join('\n').toStdString();
}

TEST_F(HaritaKoprusuTest, ARegionTakesItsStyleAndItsCornerRowsAsVertices)
{
    Db::Query &b = *veri->Q_Bolge;
    b.Append();
    ASSERT_EQ(harita.overlays.Polygons().Count(), 1);
    b.FieldByName("tanimi").SetValue(QStringLiteral("Merkez"));
    b.FieldByName("renk").SetValue(255);
    b.FieldByName("cizgirengi").SetValue(65280);
    b.FieldByName("saydamlik").SetValue(0.25);
    b.FieldByName("cizgisaydamlik").SetValue(0.75);
    b.FieldByName("cizgikalinligi").SetValue(3.9);
    b.FieldByName("gorunurluk").SetValue(true);
    b.Post();
    TPolygon *p = harita.overlays.Polygons().Items(0);
    EXPECT_EQ(p->FillColor(), 255);
    EXPECT_EQ(p->StrokeColor(), 65280);
    EXPECT_DOUBLE_EQ(p->FillOpacity(), 0.25);
    EXPECT_DOUBLE_EQ(p->StrokeOpacity(), 0.75);
    EXPECT_EQ(p->StrokeWeight(), 3) << "the width is truncated toward zero";
    EXPECT_TRUE(p->Show());
    EXPECT_EQ(p->Title(), QStringLiteral("Merkez")) << "the name a screen reader reads";

    // Corner rows posted in the detail list carry the new key and become the vertices, in
    // the order the database returns them.
    const double koseler[][2] = {{37.9, 32.4}, {37.8, 32.5}, {37.7, 32.4}};
    Db::Query &k = *veri->Q_BolgelerNoktalar;
    for (const auto &c : koseler) {
        k.Append();
        k.FieldByName("enlem").SetValue(c[0]);
        k.FieldByName("boylam").SetValue(c[1]);
        k.Post();
    }
    harita.owner.Reset();
    kopru->KayittanBolgeGuncelle();
    ASSERT_EQ(p->Vertexs().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(p->Vertexs().Items(i)->Latitude(), koseler[i][0]);
        EXPECT_DOUBLE_EQ(p->Vertexs().Items(i)->Longitude(), koseler[i][1]);
    }
    // The same as the routine done by hand on a shown polygon of the same style.
    TPolygon *r = elle.overlays.Polygons().Add();
    r->SetTitle(QStringLiteral("Merkez"));
    r->SetFillColor(255);
    r->SetStrokeColor(65280);
    r->SetFillOpacity(0.25);
    r->SetStrokeOpacity(0.75);
    r->SetStrokeWeight(3);
    r->SetShow(true);
    elle.owner.Reset();
    elle.overlays.Polygons().BeginUpdate();
    r->Vertexs().Clear();
    for (const auto &c : koseler)
        r->Vertexs().Add(c[0], c[1], -1);
    r->UpdatePoly();
    elle.overlays.Polygons().EndUpdate();
    EXPECT_EQ(harita.owner.Statements, elle.owner.Statements);
    EXPECT_FALSE(harita.owner.Statements.isEmpty());
    EXPECT_FALSE(harita.overlays.Polygons().InUpdate());

    harita.owner.Reset();
    b.Delete();
    EXPECT_FALSE(p->Show());
    EXPECT_EQ(harita.overlays.Polygons().Count(), 1);
}

TEST_F(HaritaKoprusuTest, ARegionWithoutARecordAtThePositionLeavesThePolygonAlone)
{
    harita.overlays.Polygons().Add()->SetFillColor(7);
    harita.owner.Reset();
    kopru->BolgeKayittanGuncelle(0);
    EXPECT_EQ(harita.overlays.Polygons().Items(0)->FillColor(), 7);
    EXPECT_TRUE(harita.owner.Statements.isEmpty());
}

TEST_F(HaritaKoprusuTest, APlanSetsItsDirectionAndItsStopsBecomeTheRoute)
{
    Db::Query &y = *veri->Q_YolPlanlari;
    y.Append();
    ASSERT_EQ(kopru->DirectionSayisi(), 1);
    EXPECT_EQ(y.FieldByName("indexm").AsInteger(), 0);
    TDirection *d = harita.directions.Items(0);
    d->SetAvoidHighways(true);
    d->SetDraggableDrivingDirections(true);
    y.FieldByName("tipi").SetValue(0);
    y.FieldByName("isaretgoster").SetValue(false);
    y.FieldByName("cizgirengi").SetValue(123);
    y.FieldByName("cizgisaydamlik").SetValue(0.6);
    y.FieldByName("cizgikalinligi").SetValue(5.7);
    y.FieldByName("gorunurluk").SetValue(true);
    y.Post();
    EXPECT_FALSE(d->DraggableDrivingDirections());
    EXPECT_EQ(d->TravelMode(), tmWalking);
    EXPECT_FALSE(d->ShowMarkers());
    EXPECT_EQ(d->DirectionPolyline().StrokeColor(), 123);
    EXPECT_DOUBLE_EQ(d->DirectionPolyline().StrokeOpacity(), 0.6);
    EXPECT_EQ(d->DirectionPolyline().StrokeWeight(), 5);
    EXPECT_FALSE(d->AvoidHighways());
    EXPECT_TRUE(d->Show());

    // A type other than 0 or 1 leaves the travel mode.
    y.Edit();
    y.FieldByName("tipi").SetValue(1);
    y.Post();
    EXPECT_EQ(d->TravelMode(), tmDriving);
    y.Edit();
    y.FieldByName("tipi").SetValue(5);
    y.Post();
    EXPECT_EQ(d->TravelMode(), tmDriving);

    // Stops, in the order of sira, become the route through their points' positions.
    kurulum.calistir({"update noktalar set latitude = 37.5, longitude = 32.25 where id = 1",
                      "update noktalar set latitude = 38, longitude = 33 where id = 2"});
    veri->Q_Noktalar->Refresh();
    Db::Query &durak = *veri->Q_YolPlaniNokta;
    for (auto [nokta, sira] : {std::pair{2, 2}, std::pair{1, 1}}) {
        durak.Append();
        durak.FieldByName("noktaid").SetValue(nokta);
        durak.FieldByName("sira").SetValue(sira);
        harita.owner.Reset();
        durak.Post();
    }
    EXPECT_EQ(d->Routes(), (QStringList{"37.5,32.25", "38,33"}));
    // The last post asked the page for the route through them.
    EXPECT_TRUE(harita.owner.Statements.join('\n').contains(d->Name()))
        << harita.owner.Statements.join('\n').toStdString();

    y.Delete();
    EXPECT_FALSE(d->Show());
    EXPECT_EQ(kopru->DirectionSayisi(), 1);
}

TEST(HaritaKoprusuYonsuzTest, WithoutDirectionsPlansStillPostAndNothingIsDrawn)
{
    KurulumVeritabani kurulum;
    ASSERT_TRUE(kurulum.olustur());
    Harita harita;
    TD_Kolvetra_Veri veri(kurulum.klasor());
    HaritaKoprusuOverlays kopru(harita.overlays, nullptr, veri);
    veri.SetHarita(&kopru);
    veri.DataModuleCreate();
    KayitlarYuklendi = true;
    veri.Q_YolPlanlari->Append();
    veri.Q_YolPlanlari->FieldByName("tanimi").SetValue(QStringLiteral("Tur"));
    veri.Q_YolPlanlari->Post();
    KayitlarYuklendi = false;
    EXPECT_EQ(kopru.DirectionSayisi(), 0);
    EXPECT_EQ(veri.Q_YolPlanlari->FieldByName("indexm").AsInteger(), -1);
    EXPECT_EQ(kurulum.deger("select tanimi from yolplanlari").toString(), "Tur");
    EXPECT_THROW(kopru.DirectionGoster(0, true), std::out_of_range);
}

} // namespace
