// The data module's dataset callbacks against a recording map: which overlay calls a
// point, region or plan causes, in which order and with which values; detail binding and
// the reference columns of detail rows; the route rebuilt from a plan's stops.
#include "KurulumVeritabani.h"
#include "SahteHarita.h"

#include "platform/db/DbError.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <memory>

using namespace Kolvetra;

namespace {

// Each test starts with an installed database, zeroed selection globals, and a callback that
// records every enable or disable of the route-plan items.
class VeriOlaylariTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KayitlarYuklendi = false;
        SeciliNokta = SeciliBolge = SeciliTarif = 0;
        // Each call is appended, so tests read the latest state with back().
        TarifKomutlariniAyarla = [this](bool on) { tarifKomutlari.push_back(on); };
        ASSERT_TRUE(kurulum.olustur());
    }
    void TearDown() override
    {
        // The module is destroyed while the recording callback, harita and tarifKomutlari still
        // exist.
        veri.reset();
        TarifKomutlariniAyarla = {};
        KayitlarYuklendi = false;
    }

    // Opens the module on what the test put into the file; the map already holds the given
    // numbers of overlays, as after the first activation.
    void ac(int marker = 0, int polygon = 0, int direction = 0, bool yuklendi = true)
    {
        // The counts set the index the next added overlay takes. With ac(3), for example, a new
        // point gets indexm 3.
        harita.markerSayisi = marker;
        harita.polygonSayisi = polygon;
        harita.directionSayisi = direction;
        veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor(), &harita);
        veri->DataModuleCreate();
        // The flag is set only after the open, and the map record and command list are cleared, so
        // the tests see only the calls caused by their own actions.
        KayitlarYuklendi = yuklendi;
        harita.kayit.clear();
        tarifKomutlari.clear();
    }

    KurulumVeritabani kurulum;
    // harita records every overlay call as a line of text in kayit.
    SahteHarita harita;
    // The module is created in ac(), after the test has put its rows into the file.
    std::unique_ptr<TD_Kolvetra_Veri> veri;
    std::vector<bool> tarifKomutlari;
};

// With three markers already on the map, Insert adds one and stores index 3 in it. Post copies the
// nine fields into Marker[3], refreshes its icon and selects index 3.
TEST_F(VeriOlaylariTest, NewPointGetsAMarkerAndPostCopiesTheRecordThenUpdatesTheIcon)
{
    ac(3);
    Db::Query &n = *veri->Q_Noktalar;
    n.Insert();
    EXPECT_EQ(harita.kayit, QStringList{"Markers.Add"});
    EXPECT_EQ(n.FieldByName("indexm").AsInteger(), 3);
    n.FieldByName("caption").SetValue("Yeni Nokta");
    n.FieldByName("hint").SetValue("ipucu");
    n.FieldByName("drag").SetValue(true);
    n.FieldByName("show").SetValue(true);
    n.FieldByName("iconwidth").SetValue(32);
    n.FieldByName("iconheight").SetValue(37);
    n.FieldByName("iconcustomimage").SetValue("http://127.0.0.1/i.png");
    n.FieldByName("latitude").SetValue(39.5);
    n.FieldByName("longitude").SetValue(32.25);
    // The record is cleared so that only the calls made by Post are compared.
    harita.kayit.clear();
    n.Post();
    EXPECT_EQ(harita.kayit, (QStringList{"Marker[3] caption=Yeni Nokta hint=ipucu drag=1 show=1 "
                                         "w=32 h=37 url=http://127.0.0.1/i.png lat=39.5 lon=32.25",
                                         "Marker[3].UpdateIcon"}));
    EXPECT_EQ(kurulum.deger("select indexm from noktalar where caption = 'Yeni Nokta'").toInt(), 3);
    // The posted record has its key, and its report list is bound to it.
    const int id = n.FieldByName("id").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(veri->Q_NoktaRapor->ParamByName("rapor").Value().toInt(), id);
    EXPECT_EQ(SeciliNokta, 3);
}

// The row holds only indexm 0, so every other field is null and reaches the marker as 0, false or
// empty text.
TEST_F(VeriOlaylariTest, EmptyValuesReachTheMarkerAsZeroFalseAndEmptyText)
{
    kurulum.calistir({"insert into noktalar (indexm) values (0)"});
    ac(1);
    veri->Q_Noktalar->Edit();
    veri->Q_Noktalar->FieldByName("caption").SetValue("x");
    veri->Q_Noktalar->Post();
    EXPECT_EQ(harita.kayit.value(0),
              "Marker[0] caption=x hint= drag=0 show=0 w=0 h=0 url= lat=0 lon=0");
}

// Deleting a point only hides and refreshes marker 1 and does not remove it. The report and stop
// rows that refer to point 6 stay in the file.
TEST_F(VeriOlaylariTest, DeletingAPointHidesItsMarkerAndKeepsItsLinksAndStops)
{
    kurulum.calistir({"insert into noktalar (id, caption, indexm) values (5, 'A', 0)",
                      "insert into noktalar (id, caption, indexm) values (6, 'B', 1)",
                      "insert into noktarapor (noktaid, raporid) values (6, 1)",
                      "insert into yolplaninokta (planid, noktaid, sira) values (1, 6, 1)"});
    ac(2);
    // ASSERT stops the test here, so Delete never runs on the wrong row.
    ASSERT_TRUE(veri->Q_Noktalar->Locate("id", 6));
    harita.kayit.clear();
    veri->Q_Noktalar->Delete();
    EXPECT_EQ(harita.kayit, (QStringList{"Marker[1].Show=0", "Marker[1].UpdateIcon"}));
    EXPECT_EQ(kurulum.deger("select count(*) from noktalar").toInt(), 1);
    EXPECT_EQ(kurulum.deger("select count(*) from noktarapor where noktaid = 6").toInt(), 1);
    EXPECT_EQ(kurulum.deger("select count(*) from yolplaninokta where noktaid = 6").toInt(), 1);
    // The remaining point is current again and selected.
    EXPECT_EQ(veri->Q_Noktalar->FieldByName("id").AsInteger(), 5);
    EXPECT_EQ(SeciliNokta, 0);
}

// While KayitlarYuklendi is false, edits, posts and inserts send nothing to the map and leave the
// selections alone, but deletes still hide overlays.
TEST_F(VeriOlaylariTest, BeforeTheRecordsAreOnTheMapOnlyHidingRuns)
{
    kurulum.calistir({"insert into noktalar (caption, indexm) values ('A', 0)",
                      "insert into bolgeler (tanimi, indexm) values ('R', 0)",
                      "insert into yolplanlari (tanimi, indexm) values ('P', 0)"});
    ac(1, 1, 1, false);
    // The value 9 is set so that any write to a selection would show.
    SeciliNokta = SeciliBolge = SeciliTarif = 9;
    for (Db::Query *q : {veri->Q_Noktalar, veri->Q_Bolge, veri->Q_YolPlanlari}) {
        q->Edit();
        q->FieldByName("indexm").SetValue(0);
        q->Post();
        // Insert leaves each dataset in insert state. The Cancel below drops that before the first
        // row is deleted.
        q->Insert();
    }
    EXPECT_TRUE(harita.kayit.isEmpty()) << harita.kayit.join('\n').toStdString();
    EXPECT_EQ(SeciliNokta, 9);
    EXPECT_EQ(SeciliBolge, 9);
    EXPECT_EQ(SeciliTarif, 9);
    for (Db::Query *q : {veri->Q_Noktalar, veri->Q_Bolge, veri->Q_YolPlanlari}) {
        q->Cancel();
        q->First();
        q->Delete();
    }
    // A direction gets only Show=0 on delete, while markers and polygons are also refreshed.
    EXPECT_EQ(harita.kayit,
              (QStringList{"Marker[0].Show=0", "Marker[0].UpdateIcon", "Polygon[0].Show=0",
                           "Polygon[0].UpdatePoly", "Direction[0].Show=0"}));
}

// Stored indexes of 250 and 7 against one overlay each, and -1, lie outside the map. Deleting such
// rows makes no map call and throws nothing.
TEST_F(VeriOlaylariTest, AnIndexLeftFromAnEarlierRunDoesNotStopADelete)
{
    kurulum.calistir({"insert into noktalar (caption, indexm) values ('A', 250)",
                      "insert into bolgeler (tanimi, indexm) values ('R', -1)",
                      "insert into yolplanlari (tanimi, indexm) values ('P', 7)"});
    ac(1, 1, 1);
    for (Db::Query *q : {veri->Q_Noktalar, veri->Q_Bolge, veri->Q_YolPlanlari})
        EXPECT_NO_THROW(q->Delete()) << q->objectName().toStdString();
    EXPECT_TRUE(harita.kayit.isEmpty()) << harita.kayit.join('\n').toStdString();
    // A total of 0 shows that all three rows were still deleted from the file.
    EXPECT_EQ(kurulum
                  .deger("select (select count(*) from noktalar) + (select count(*) from "
                         "bolgeler) + (select count(*) from yolplanlari)")
                  .toInt(),
              0);
}

// With two polygons on the map, Insert adds one and stores index 2 in it. Post refreshes its
// window with index 2 and selects it, and Delete hides and refreshes polygon 2.
TEST_F(VeriOlaylariTest, RegionGetsAPolygonItsWindowRefreshesItAndDeleteHidesIt)
{
    ac(0, 2);
    Db::Query &b = *veri->Q_Bolge;
    b.Insert();
    EXPECT_EQ(b.FieldByName("indexm").AsInteger(), 2);
    b.FieldByName("tanimi").SetValue("Merkez");
    b.Post();
    EXPECT_EQ(harita.kayit, (QStringList{"Polygons.Add", "BolgeKayittanGuncelle(2)"}));
    EXPECT_EQ(SeciliBolge, 2);
    harita.kayit.clear();
    b.Delete();
    EXPECT_EQ(harita.kayit, (QStringList{"Polygon[2].Show=0", "Polygon[2].UpdatePoly"}));
}

TEST_F(VeriOlaylariTest, PlanSettingsAreCopiedToItsDirection)
{
    struct Durum
    {
        QVariant tipi, kalinlik;
        const char *beklenen;
    };
    const Durum durumlar[] = {
        {0, 3.9, "Direction[0] tipi=0 markers=1 color=255 opacity=0.5 weight=3 show=1"},
        {1, 2.0, "Direction[0] tipi=1 markers=1 color=255 opacity=0.5 weight=2 show=1"},
        {7, -2.7, "Direction[0] tipi=7 markers=1 color=255 opacity=0.5 weight=-2 show=1"},
        {QVariant(), QVariant(),
         "Direction[0] tipi=0 markers=1 color=255 opacity=0.5 weight=0 show=1"},
    };
    kurulum.calistir({"insert into yolplanlari (tanimi, indexm) values ('P', 0)"});
    ac(0, 0, 1);
    Db::Query &y = *veri->Q_YolPlanlari;
    for (const Durum &d : durumlar) {
        // The record is cleared for each case, so the comparison sees only that case's Post.
        harita.kayit.clear();
        y.Edit();
        y.FieldByName("tipi").SetValue(d.tipi);
        y.FieldByName("cizgikalinligi").SetValue(d.kalinlik);
        y.FieldByName("isaretgoster").SetValue(true);
        y.FieldByName("gorunurluk").SetValue(true);
        y.FieldByName("cizgirengi").SetValue(255);
        y.FieldByName("cizgisaydamlik").SetValue(0.5);
        y.Post();
        EXPECT_EQ(harita.kayit, QStringList{d.beklenen});
    }
}

// The file starts with no plans. Posting the first plan records true and selects index 0, and
// deleting that only plan records false.
TEST_F(VeriOlaylariTest, RoutePlanItemsFollowWhetherThereIsAPlan)
{
    ac();
    Db::Query &y = *veri->Q_YolPlanlari;
    y.Insert();
    y.FieldByName("tanimi").SetValue("İlk");
    y.Post();
    // ASSERT keeps back() from being called on an empty vector.
    ASSERT_FALSE(tarifKomutlari.empty());
    EXPECT_TRUE(tarifKomutlari.back()) << "the first plan enables the items";
    EXPECT_EQ(SeciliTarif, 0);
    y.Delete();
    EXPECT_FALSE(tarifKomutlari.back()) << "deleting the last plan disables them";
}

// While the new region is still in insert state its details are bound to 0. After Post they are
// bound to the new key, and rows appended to both detail lists are stored with it.
TEST_F(VeriOlaylariTest, DetailRowsOfANewMasterCarryItsNewKey)
{
    ac(0, 0, 0);
    Db::Query &b = *veri->Q_Bolge;
    b.Insert();
    EXPECT_EQ(veri->Q_BolgelerNoktalar->ParamByName("bolgeid").Value().toInt(), 0);
    b.FieldByName("tanimi").SetValue("Yeni");
    b.Post();
    const int id = b.FieldByName("id").AsInteger();
    ASSERT_GT(id, 0);
    for (double enlem : {1.0, 2.0}) {
        // bolgeid is never set here, yet the count below finds both rows under the new key, so the
        // module fills it in from the master.
        veri->Q_BolgelerNoktalar->Append();
        veri->Q_BolgelerNoktalar->FieldByName("enlem").SetValue(enlem);
        veri->Q_BolgelerNoktalar->Post();
    }
    veri->Q_BolgeRapor->Append();
    veri->Q_BolgeRapor->FieldByName("raporid").SetValue(4);
    veri->Q_BolgeRapor->Post();
    EXPECT_EQ(
        kurulum.deger(QString("select count(*) from bolgenoktalar where bolgeid = %1").arg(id))
            .toInt(),
        2);
    EXPECT_EQ(kurulum.deger(QString("select count(*) from bolgerapor where bolgeid = %1").arg(id))
                  .toInt(),
              1);
    // A count of 0 shows that no detail row was stored under the placeholder key 0.
    EXPECT_EQ(kurulum.deger("select count(*) from bolgenoktalar where bolgeid = 0").toInt(), 0);
    EXPECT_EQ(veri->Q_BolgelerNoktalar->RecordCount(), 2);
}

// Point 1 has no reports. Moving to point 2 loads its two rows and selects index 1. Report 1 takes
// its name from baglanti row 1, while report 9 has no baglanti row, so its name reads as null.
TEST_F(VeriOlaylariTest, DetailListsFollowTheirMastersCurrentRecord)
{
    kurulum.calistir(
        {"insert into baglanti (id, tanimi) values (1, 'Satış')",
         "insert into noktalar (id, indexm) values (1, 0)",
         "insert into noktalar (id, indexm) values (2, 1)",
         "insert into noktarapor (noktaid, raporid, parametredegeri) values (2, 1, 'x')",
         "insert into noktarapor (noktaid, raporid, parametredegeri) values (2, 9, 'y')"});
    ac(2);
    Db::Query &nr = *veri->Q_NoktaRapor;
    EXPECT_EQ(nr.RecordCount(), 0);
    veri->Q_Noktalar->Next();
    ASSERT_EQ(nr.RecordCount(), 2);
    EXPECT_EQ(SeciliNokta, 1);
    EXPECT_EQ(nr.FieldByName("raportanimi").AsString(), "Satış");
    nr.Next();
    EXPECT_TRUE(nr.FieldByName("raportanimi").IsNull()) << "a missing definition reads empty";
    EXPECT_EQ(nr.FieldByName("raportanimi").AsString(), "");
    // Returning to point 1 empties the list again and selects index 0.
    ASSERT_TRUE(veri->Q_Noktalar->Locate("indexm", 0));
    EXPECT_EQ(nr.RecordCount(), 0);
    EXPECT_EQ(SeciliNokta, 0);
}

TEST_F(VeriOlaylariTest, PostingOrDeletingAStopRebuildsTheSelectedPlansRoute)
{
    kurulum.calistir(
        {"insert into noktalar (id, latitude, longitude, indexm) values (1, 39.5, 32.75, 0)",
         "insert into noktalar (id, latitude, longitude, indexm) values (2, 41, 29, 1)",
         "insert into noktalar (id, latitude, longitude, indexm) values (3, 38.25, 27.125, 2)",
         "insert into yolplanlari (id, tanimi, indexm) values (1, 'P0', 0)",
         "insert into yolplanlari (id, tanimi, indexm) values (2, 'P1', 1)",
         "insert into yolplaninokta (planid, noktaid, sira) values (2, 2, 2)",
         "insert into yolplaninokta (planid, noktaid, sira) values (2, 3, 1)"});
    ac(3, 0, 2);
    veri->Q_YolPlanlari->Next();
    ASSERT_EQ(SeciliTarif, 1);
    // The visited point 3 goes away: its stop reads as "0,0".
    ASSERT_TRUE(veri->Q_Noktalar->Locate("id", 3));
    veri->Q_Noktalar->Delete();
    harita.kayit.clear();
    Db::Query &s = *veri->Q_YolPlaniNokta;
    s.Append();
    s.FieldByName("noktaid").SetValue(1);
    s.FieldByName("sira").SetValue(3);
    s.Post();
    EXPECT_EQ(harita.kayit, (QStringList{"Direction[1].Routes=0,0|41,29|39.5,32.75",
                                         "Direction[1].UpdateRoutes"}));
    // The new stop's planid was never set by the test, so the module fills it with the selected
    // plan's key 2.
    EXPECT_EQ(kurulum.deger("select planid from yolplaninokta where noktaid = 1").toInt(), 2);
    harita.kayit.clear();
    // The first stop is the sira 1 one that still points at the deleted point 3, so removing it
    // drops the 0,0 entry.
    s.First();
    s.Delete();
    EXPECT_EQ(harita.kayit,
              (QStringList{"Direction[1].Routes=41,29|39.5,32.75", "Direction[1].UpdateRoutes"}));
}

// The test plays the builder itself: it adds each marker and rewrites the stale indexm 42 to 0 and
// then 1. The only two Markers.Add lines are the test's own calls, so the module added no markers
// and changed nothing on the map.
TEST_F(VeriOlaylariTest, StoredIndexesOfAnEarlierRunAreRewrittenByTheBuilders)
{
    // The builders of the feature windows set indexm while KayitlarYuklendi is false; the
    // module must not touch the map or the selection on their posts.
    kurulum.calistir({"insert into noktalar (caption, indexm) values ('A', 42)",
                      "insert into noktalar (caption, indexm) values ('B', 42)"});
    ac(0, 0, 0, false);
    Db::Query &n = *veri->Q_Noktalar;
    int sira = 0;
    for (n.First(); !n.Eof(); n.Next()) {
        harita.MarkerEkle();
        n.Edit();
        n.FieldByName("indexm").SetValue(sira++);
        n.Post();
    }
    EXPECT_EQ(kurulum.deger("select group_concat(indexm) from noktalar").toString(), "0,1");
    EXPECT_EQ(harita.kayit, (QStringList{"Markers.Add", "Markers.Add"}));
    // After the rewrite the index is unique, so index 1 finds point B.
    ASSERT_TRUE(n.Locate("indexm", 1));
    EXPECT_EQ(n.FieldByName("caption").AsString(), "B");
}

} // namespace
