// Regions as the user works with them, on the real main window (offscreen) with the
// recording script host and a real database file: the five shapes, the new region written
// in one transaction, selection with its corner handles (shared with a stored point or
// another region's corner), moving a corner by its handle, restyling, deleting, the points
// inside a region and the pure helpers (region-vertex text, point-in-polygon, list title).
#include "features/NoktaAdresleri.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TPoly.h"
#include "map/overlays/TVertexs.h"
#include "platform/report/MemoryTable.h"
#include "tests/app/UygulamaTest.h"
#include "tests/support/QtPrinters.h"

#include <QPolygonF>
#include <random>

using namespace Kolvetra;

namespace {

// Adds helpers that read a region's corners both as stored in the file and as held by the map's
// polygon. It also finds the handle markers and builds SQL rows for a stored square, so each test
// can compare the database and the map side by side.
class BolgelerTest : public UygulamaTest
{
protected:
    // The corner rows of a region as "lat,lon" texts, in the database's order.
    QString koseler(int bolgeId)
    {
        // The subquery orders the rows by id before group_concat joins them. SQLite prints whole
        // reals with a fraction, so 38 comes back as 38.0, unlike vertexler's text.
        return kurulum
            .deger(QStringLiteral("select group_concat(enlem || ',' || boylam, ' ') from "
                                  "(select * from bolgenoktalar where bolgeid = %1 order by id)")
                       .arg(bolgeId))
            .toString();
    }
    // Prints the same corners as the map polygon at `index` holds them, using 15 significant
    // digits: 38 prints as 38 and 37.985 as 37.985.
    QString vertexler(int index)
    {
        QStringList v;
        TPolygon *p = w->Harita->Polygons()->Items(index);
        for (int i = 0; i < p->Vertexs().Count(); ++i)
            v << QString::number(p->Vertexs().Items(i)->Latitude(), 'g', 15) + ','
                     + QString::number(p->Vertexs().Items(i)->Longitude(), 'g', 15);
        return v.join(' ');
    }
    // Handles differ from ordinary point markers only in their icon image, CubukAdresi(). The list
    // keeps marker order, so handles made later follow earlier ones.
    QList<TMarker *> kulplar()
    {
        QList<TMarker *> k;
        for (int i = 0; i < markers().Count(); ++i)
            if (markers().Items(i)->Icon().ImageURL() == CubukAdresi())
                k << markers().Items(i);
        return k;
    }
    // A stored square region with corners from (lat, lon) and the given name.
    static QStringList kare(int id, double lat, double lon, const QString &ad = "Kare")
    {
        // The region row has fill 255, line width 2.9 and is visible. The selection test checks
        // that the width arrives on the polygon as 2.
        QStringList s{QStringLiteral("insert into bolgeler (id, tanimi, renk, saydamlik, "
                                     "cizgirengi, cizgisaydamlik, cizgikalinligi, gorunurluk, "
                                     "indexm) values (%1, '%2', 255, 0.5, 0, 1, 2.9, 1, 9)")
                          .arg(id)
                          .arg(ad)};
        // The corners are the four-corner shape's offsets added to (lat, lon), so kare(1, 38, 32)
        // stores 38,32 38,31.99 37.99,31.99 37.99,32.
        for (const TTarif &k : BolgeIslemleri::SekilKoseleri(4))
            s << QStringLiteral("insert into bolgenoktalar (bolgeid, enlem, boylam) values (%1, "
                                "%2, %3)")
                     .arg(id)
                     .arg(lat + k.X, 0, 'g', 15)
                     .arg(lon + k.Y, 0, 'g', 15);
        return s;
    }
};

// The ribbon items that act on a selected region; the tests expect them enabled exactly while a
// region is selected.
const QStringList BolgeOgeleri = {"A_BolgeBicim",   "A_BolgeMail", "A_YazdirBolge",
                                  "A_BolgeDuzenle", "A_BolgeSil",  "A_BolgeRaporlar"};

// Each shape button puts a new region at the last map click, its corners being fixed offsets added
// to that point. The region is written with default styling and drawn.
TEST_F(BolgelerTest, TheFiveShapesPutTheirCornersAtTheLastClickInOrder)
{
    struct Case
    {
        const char *button;
        QString corners; // offsets from the base point
    };
    const Case cases[] = {
        {"A_Ucgen", "0,0 -0.01,-0.01 -0.01,0.01"},
        {"A_Kare", "0,0 0,-0.01 -0.01,-0.01 -0.01,0"},
        {"A_Besgen", "0,0 -0.005,-0.01 -0.01,-0.005 -0.01,0.005 -0.005,0.01"},
        {"A_Altigen",
         "0,0 -0.01,-0.01 -0.02,-0.01 -0.03,0 -0.03,0.01 -0.02,0.02 -0.01,0.02 0,0.01"},
        {"A_Sekizgen",
         "0,0 -0.01,-0.01 -0.02,-0.02 -0.03,-0.01 -0.04,0 -0.03,0.01 -0.02,0.02 -0.01,0.01"},
    };
    ac();
    // Before any click the base point is 0, 0.
    A("A_Kare")->click();
    EXPECT_EQ(koseler(1), QStringLiteral("0.0,0.0 0.0,-0.01 -0.01,-0.01 -0.01,0.0"));
    // The region made above took key 1, so each button in the loop adds the next key, starting
    // from 2.
    int id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const double la = 37.5, lo = 32.25;
        // Stands for a map click at (37.5, 32.25), which becomes the base point for the next
        // shape.
        w->HaritaSec(w->Harita, la, lo);
        // Cleared so that sent() below finds only statements made for this shape.
        host->statements.clear();
        A(c.button)->click();
        ++id;
        QStringList beklenen;
        // For A_Kare, the offset -0.01,-0.01 gives 37.49,32.24. Printing with 15 digits matches
        // vertexler's form.
        for (const QString &o : QString(c.corners).split(' '))
            beklenen << QString::number(la + o.section(',', 0, 0).toDouble(), 'g', 15) + ','
                            + QString::number(lo + o.section(',', 1, 1).toDouble(), 'g', 15);
        // The new polygon is the last one on the map; the same index is expected in the stored
        // indexm.
        const int index = w->Harita->Polygons()->Count() - 1;
        EXPECT_EQ(vertexler(index), beklenen.join(' '));
        EXPECT_EQ(kurulum
                      .deger(QStringLiteral("select count(*) from bolgenoktalar where "
                                            "bolgeid = %1")
                                 .arg(id))
                      .toInt(),
                  beklenen.size())
            << "every corner row carries the new key";
        // The stored defaults must agree with the drawn polygon's fill, line colour, width and
        // visibility checked below.
        EXPECT_EQ(kurulum
                      .deger(QStringLiteral("select tanimi || '|' || renk || '|' || saydamlik || "
                                            "'|' || cizgirengi || '|' || cizgikalinligi || '|' || "
                                            "cizgisaydamlik || '|' || gorunurluk || '|' || indexm "
                                            "from bolgeler where id = %1")
                                 .arg(id))
                      .toString(),
                  QStringLiteral("Yeni Bölge|16777215|0.5|8421504|3.0|1.0|1|%1").arg(index));
        TPolygon *p = w->Harita->Polygons()->Items(index);
        EXPECT_EQ(p->FillColor(), 16777215);
        EXPECT_EQ(p->StrokeColor(), 8421504);
        EXPECT_EQ(p->StrokeWeight(), 3);
        EXPECT_TRUE(p->Show());
        EXPECT_FALSE(sent(p->Name()).isEmpty()) << "the polygon is drawn";
    }
    // Creating a region leaves nothing selected, so the region items stay disabled.
    for (const QString &n : BolgeOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << "a new region is not selected";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BolgelerTest, ANewRegionAndItsCornersAreWrittenTogetherOrNotAtAll)
{
    ac();
    // The trigger lets two corner rows in and aborts the third, so the square fails midway through
    // its four corners.
    kurulum.calistir({"create trigger dolu before insert on bolgenoktalar when (select count(*) "
                      "from bolgenoktalar) >= 2 begin select raise(abort, 'disk dolu'); end"});
    A("A_Kare")->click();
    // The abort reaches the user exactly once, through the fixture's error presenter.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("disk dolu")))
        << errors.first().toStdString();
    // Neither the region row nor the two corners written before the abort remain, so the whole
    // insert was rolled back together.
    EXPECT_EQ(kurulum.deger("select count(*) from bolgeler").toInt(), 0);
    EXPECT_EQ(kurulum.deger("select count(*) from bolgenoktalar").toInt(), 0);
    EXPECT_EQ(veri->Q_Bolge->RecordCount(), 0) << "the list reads the file again";
    // The polygon made for the failed region stays in the map's list, but hidden.
    EXPECT_FALSE(w->Harita->Polygons()->Items(0)->Show());

    // The next region is whole.
    kurulum.calistir({"drop trigger dolu"});
    errors.clear();
    // Without the trigger, the triangle's three corner rows all carry the one region key.
    A("A_Ucgen")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(kurulum.deger("select count(*) from bolgeler").toInt(), 1);
    EXPECT_EQ(kurulum
                  .deger("select count(*) from bolgenoktalar where bolgeid = (select id from "
                         "bolgeler)")
                  .toInt(),
              3);
}

TEST_F(BolgelerTest, SelectingShowsHandlesCreatedOnceAndAMapClickHidesThem)
{
    // Two squares a degree apart, so that no handles share a place.
    ac(kare(1, 38, 32) + kare(2, 39, 33));
    ASSERT_EQ(w->Harita->Polygons()->Count(), 2);
    EXPECT_EQ(vertexler(0), QStringLiteral("38,32 38,31.99 37.99,31.99 37.99,32"));
    EXPECT_EQ(w->Harita->Polygons()->Items(0)->StrokeWeight(), 2) << "width truncated";
    w->Bolgeler->BolgeSec(0);
    for (const QString &n : BolgeOgeleri)
        EXPECT_TRUE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_EQ(aktifSekme(), QStringLiteral("rt_bolgeler"));
    QList<TMarker *> k = kulplar();
    ASSERT_EQ(k.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each handle's caption is "polygon index-vertex index", the form StrtoBolge reads back:
        // 0-0 to 0-3 for the first polygon.
        EXPECT_EQ(k[i]->Icon().Caption(), QStringLiteral("0-%1").arg(i));
        EXPECT_EQ(k[i]->Icon().Width(), 20);
        EXPECT_EQ(k[i]->Icon().Height(), 40);
        EXPECT_TRUE(k[i]->Draggable());
        EXPECT_TRUE(k[i]->Show());
    }
    // Another region: the first one's handles hidden, four more made.
    w->Bolgeler->BolgeSec(1);
    k = kulplar();
    // The second region's handles are appended, so k[4] onwards belong to it.
    ASSERT_EQ(k.size(), 8);
    EXPECT_FALSE(k[0]->Show());
    EXPECT_TRUE(k[4]->Show());
    // Back to the first: its handles are shown again, none is made.
    w->Bolgeler->BolgeSec(0);
    EXPECT_EQ(kulplar().size(), 8);
    EXPECT_TRUE(k[0]->Show());
    EXPECT_FALSE(k[4]->Show());
    // A click on a handle selects no point.
    w->Noktalar->NoktaSec(markers().IndexOf(k[0]));
    EXPECT_FALSE(A("A_NoktaSil")->isEnabled());
    // A map click hides them all and disables the region items.
    w->HaritaSec(w->Harita, 1, 1);
    for (TMarker *m : kulplar())
        EXPECT_FALSE(m->Show());
    for (const QString &n : BolgeOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BolgelerTest, HandlesAreSharedWithAPointOrAnotherRegionAtExactlyTheSamePlace)
{
    // A hidden stored point at the square's second corner, and a second square whose first
    // corner is the first square's third.
    ac(kare(1, 38, 32) + kare(2, 37.99, 31.99)
       + QStringList{"insert into noktalar (iconheight, iconwidth, latitude, longitude, show, "
                     "drag, caption, iconcustomimage) values (35, 22, 38, 31.99, 0, 1, 'Köşe', "
                     "'x')"});
    // The stored point is the first marker, loaded before any handle exists.
    TMarker *nokta = markers().Items(0);
    EXPECT_FALSE(nokta->Show());
    w->Bolgeler->BolgeSec(0);
    EXPECT_TRUE(nokta->Show()) << "the point at a corner is shown instead of a handle";
    // Only three handles are made, because the corner at 38,31.99 uses the stored point instead.
    EXPECT_EQ(kulplar().size(), 3);
    w->Bolgeler->BolgeSec(1);
    EXPECT_EQ(kulplar().size(), 6) << "the common corner's handle is the first region's";
    // The shared place is the first square's third corner, so its handle's caption is 0-2.
    TMarker *ortak = nullptr;
    for (TMarker *m : kulplar())
        if (m->Icon().Caption() == QLatin1String("0-2"))
            ortak = m;
    ASSERT_NE(ortak, nullptr);
    EXPECT_TRUE(ortak->Show());

    // Dragging the common handle moves the first region's corner, not the second's.
    ortak->SetLatitude(37.985);
    ortak->SetLongitude(31.985);
    host->statements.clear();
    w->Noktalar->NoktaYerDegistir(markers().IndexOf(ortak), 37.985, 31.985);
    // Only the first square's third corner row changes.
    EXPECT_EQ(koseler(1), QStringLiteral("38.0,32.0 38.0,31.99 37.985,31.985 37.99,32.0"));
    EXPECT_EQ(vertexler(0), QStringLiteral("38,32 38,31.99 37.985,31.985 37.99,32"));
    // The second square's first corner stays at the old place, because the handle names polygon 0.
    EXPECT_EQ(koseler(2).section(' ', 0, 0), QStringLiteral("37.99,31.99"));
    // The page draws the first region again with its moved corner; the other region's page
    // object is left alone.
    const QString birinci = w->Harita->Polygons()->Items(0)->Name();
    const QString ikinci = w->Harita->Polygons()->Items(1)->Name();
    // The first polygon's page object is rebuilt by a single new GPolygon statement that carries
    // the moved corner and is added back to the map.
    const QStringList yeniden = sent(birinci + QStringLiteral(" = new GPolygon("));
    ASSERT_EQ(yeniden.size(), 1) << host->statements.join('\n').toStdString();
    EXPECT_TRUE(yeniden.first().contains(QStringLiteral("new GLatLng(37.985,31.985)")))
        << yeniden.first().toStdString();
    EXPECT_TRUE(yeniden.first().contains(QStringLiteral("map.addOverlay(") + birinci));
    EXPECT_TRUE(sent(ikinci).isEmpty()) << host->statements.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BolgelerTest, AHandleWhoseOldPlaceMatchesNoCornerChangesNothing)
{
    ac(kare(1, 38, 32));
    w->Bolgeler->BolgeSec(0);
    // The handle of corner 0-1, at 38,31.99.
    TMarker *kulp = kulplar().at(1);
    // The corner row was changed elsewhere: the vertex's place no longer names a row.
    kurulum.calistir({"update bolgenoktalar set enlem = 40 where enlem = 38 and boylam = 31.99"});
    // The data set is reread, so the vertex at 38,31.99 now matches no row by place.
    veri->Q_BolgelerNoktalar->Refresh();
    const QString once = koseler(1);
    kulp->SetLatitude(38.5);
    w->Noktalar->NoktaYerDegistir(markers().IndexOf(kulp), 38.5, 31.99);
    EXPECT_EQ(koseler(1), once);
    EXPECT_EQ(vertexler(0), QStringLiteral("38,32 38,31.99 37.99,31.99 37.99,32"));
    // A handle caption that names no polygon or vertex changes nothing either.
    for (const char *caption : {"9-0", "0-9", "x", "-"}) {
        kulp->Icon().SetCaption(QString::fromLatin1(caption));
        w->Noktalar->NoktaYerDegistir(markers().IndexOf(kulp), 38.5, 31.99);
        EXPECT_EQ(koseler(1), once) << caption;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BolgelerTest, RestyleEditAndDelete)
{
    ac(kare(1, 38, 32) + kare(2, 39, 33));
    // No selected region record: restyling does nothing.
    SeciliBolge = 7;
    A("A_BolgeBicim")->setEnabled(true);
    A("A_BolgeBicim")->clickImage(5);
    EXPECT_EQ(kurulum.deger("select group_concat(renk) from bolgeler").toString(),
              QStringLiteral("255,255"));

    w->Bolgeler->BolgeSec(1);
    A("A_BolgeBicim")->clickImage(5);
    // Style 5 sets fill 16777215, fill opacity 0.3, an opaque line of colour 142 + 256*7 + 65536*7
    // and width 3, on row 2 only.
    EXPECT_EQ(kurulum
                  .deger("select renk || '|' || saydamlik || '|' || cizgirengi || '|' || "
                         "cizgisaydamlik || '|' || cizgikalinligi from bolgeler where id = 2")
                  .toString(),
              QStringLiteral("16777215|0.3|%1|1.0|3.0").arg(142 + 256 * 7 + 65536 * 7));
    // The polygon on the map takes the same line colour and fill opacity.
    TPolygon *p = w->Harita->Polygons()->Items(1);
    EXPECT_EQ(p->StrokeColor(), 142 + 256 * 7 + 65536 * 7);
    EXPECT_DOUBLE_EQ(p->FillOpacity(), 0.3);

    // The record window: "Tamam" (or its close box) keeps the edit, "İptal" gives it up.
    for (bool tamam : {true, false}) {
        // Stands for the modal record window: it renames the region, appends a report link without
        // posting it, and returns whether Tamam was chosen.
        w->Bolgeler->KayitPenceresi = [&] {
            veri->Q_Bolge->FieldByName("tanimi").SetValue(tamam ? "Meram" : "Vazgeçilen");
            // A report link typed in the window's grid but not posted when it closes.
            veri->Q_BolgeRapor->Append();
            veri->Q_BolgeRapor->FieldByName("parametre").SetValue(tamam ? "kalan" : "vazgeçilen");
            return tamam;
        };
        A("A_BolgeDuzenle")->click();
        // After either answer, the report link set is no longer being edited.
        EXPECT_EQ(veri->Q_BolgeRapor->State(), Db::DatasetState::Browse);
    }
    // Only the Tamam pass reached the file: the name Meram, and one report link "kalan" tied to
    // region 2.
    EXPECT_EQ(kurulum.deger("select tanimi from bolgeler where id = 2").toString(), "Meram");
    EXPECT_EQ(kurulum.deger("select group_concat(parametre || ':' || bolgeid) from bolgerapor")
                  .toString(),
              QStringLiteral("kalan:2"));

    // Deleting hides the polygon and clears the selection; corner rows stay.
    A("A_BolgeSil")->click();
    EXPECT_FALSE(p->Show());
    for (const QString &n : BolgeOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    for (TMarker *m : kulplar())
        EXPECT_FALSE(m->Show());
    EXPECT_EQ(kurulum.deger("select count(*) from bolgeler").toInt(), 1);
    // Region 2's row is gone, but its four rows in bolgenoktalar remain.
    EXPECT_EQ(kurulum.deger("select count(*) from bolgenoktalar where bolgeid = 2").toInt(), 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BolgelerTest, CornerRowsWithoutAPlaceAreLeftOutAndTheRegionIsDrawn)
{
    // Adds a region with no corner rows, and two corner rows of region 1 whose latitude is null or
    // text.
    ac(kare(1, 38, 32)
       + QStringList{"insert into bolgeler (id, tanimi, gorunurluk) values (3, 'Boş', 1)",
                     "insert into bolgenoktalar (bolgeid, enlem, boylam) values (1, null, 5)",
                     "insert into bolgenoktalar (bolgeid, enlem, boylam) values (1, 'abc', 5)"});
    // Only the four numeric corners become vertices.
    EXPECT_EQ(vertexler(0), QStringLiteral("38,32 38,31.99 37.99,31.99 37.99,32"));
    // Region 3 still gets a polygon, at index 1, with no vertices.
    EXPECT_EQ(w->Harita->Polygons()->Items(1)->Vertexs().Count(), 0);
    w->Bolgeler->BolgeSec(1);
    // Selecting a region that has no vertices makes no handles.
    EXPECT_TRUE(kulplar().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BolgelerTest, PointsInsideTheCurrentRegionFillTheListAndTheTitle)
{
    // The caption column holds 100 characters, so longer names are cut to that length.
    MemoryTable secim({{"id", QMetaType::Int},
                       {"caption", QMetaType::QString, 100},
                       {"la", QMetaType::Double},
                       {"lo", QMetaType::Double}});
    QStringList satirlar = kare(1, 38, 32, "Konya");
    const QString uzun(150, QChar(u'ş'));
    // The square spans latitudes 37.99 to 38 and longitudes 31.99 to 32. 37.995,31.995 and
    // 37.991,31.999 lie inside it, while 38.5 lies north of it.
    for (const auto &[la, lo, ad] : std::initializer_list<std::tuple<double, double, QString>>{
             {37.995, 31.995, "İçeride"}, {38.5, 31.995, "Dışarıda"}, {37.991, 31.999, uzun}})
        satirlar << QStringLiteral("insert into noktalar (latitude, longitude, caption) values "
                                   "(%1, %2, '%3')")
                        .arg(la)
                        .arg(lo)
                        .arg(ad);
    ac(satirlar);
    // The list is pointed at this table, and the stale row 99 shows that it is emptied before
    // being filled.
    w->Bolgeler->Q_Secim = &secim;
    secim.appendRow({99, "eski", 0, 0});
    w->Bolgeler->BolgeSec(0);
    // BolgeHazirla fills the list and returns the title built from the region's name.
    EXPECT_EQ(w->Bolgeler->BolgeHazirla(), QStringLiteral("KONYA BöLGESININ İçERDIğI NOKTALAR"));
    ASSERT_EQ(secim.rowCount(), 2);
    EXPECT_EQ(secim.value(0, 1).toString(), QStringLiteral("İçeride"));
    // İçeride was inserted first, so its key is 1.
    EXPECT_EQ(secim.value(0, 0).toInt(), 1);
    EXPECT_DOUBLE_EQ(secim.value(0, 2).toDouble(), 37.995);
    EXPECT_EQ(secim.value(1, 1).toString(), uzun.left(100));
    EXPECT_EQ(veri->Q_Noktalar->RecNo(), 3) << "the point table ends on its last point";
}

// Handle captions in the "region-vertex" form, written and read back.
TEST(BolgeYardimcilari, RegionVertexTextBothWays)
{
    EXPECT_EQ(BolgetoStr({12, 3}), QStringLiteral("12-3"));
    EXPECT_EQ(BolgetoStr({3, 0}), QStringLiteral("3-0"));
    struct Case
    {
        const char *text;
        TBolge bolge;
    };
    // Reading takes the parts before and after the first dash. A part that is not a whole number
    // gives -1, and text with no dash gives -1 for both, so "3-" keeps 3 and "7-2-1" keeps only 7.
    const Case cases[] = {{"12-3", {12, 3}}, {"0-0", {0, 0}}, {"-", {-1, -1}},  {"", {-1, -1}},
                          {"a-b", {-1, -1}}, {"3-", {3, -1}}, {"12", {-1, -1}}, {"7-2-1", {7, -1}}};
    for (const Case &c : cases) {
        const TBolge b = StrtoBolge(QString::fromLatin1(c.text));
        EXPECT_EQ(b.BolgeId, c.bolge.BolgeId) << c.text;
        EXPECT_EQ(b.VertexId, c.bolge.VertexId) << c.text;
    }
}

// Compares PtInPoly with QPolygonF's odd-even rule over 300 random polygons of 3 to 12 corners,
// 200 points each. The seed is fixed, so a failure repeats.
TEST(BolgeYardimcilari, PointInPolygonAgreesWithAnIndependentEvenOddTest)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(-1, 1);
    for (int poly = 0; poly < 300; ++poly) {
        // Convex, concave and self-crossing polygons alike: random vertex lists of 3 to 12.
        const int n = 3 + poly % 10;
        TNoktalar p;
        QPolygonF q;
        for (int i = 0; i < n; ++i) {
            p.append({d(rng), d(rng)});
            q << QPointF(p.last().X, p.last().Y);
        }
        for (int t = 0; t < 200; ++t) {
            const double x = d(rng), y = d(rng);
            ASSERT_EQ(PtInPoly(p, x, y), q.containsPoint(QPointF(x, y), Qt::OddEvenFill))
                << "polygon " << poly << " point " << x << "," << y;
        }
    }
    // No corners, one or two: nothing is inside.
    EXPECT_FALSE(PtInPoly({}, 0, 0));
    EXPECT_FALSE(PtInPoly({{0, 0}}, 0, 0));
    EXPECT_FALSE(PtInPoly({{0, 0}, {1, 1}}, 0.5, 0.5));
    EXPECT_FALSE(PtInPoly({{-1, -1}, {1, 1}}, 0, 0.5));
}

// Only the letters a to z are upper-cased. Turkish letters, quotes and markup stay as given, and
// the fixed suffix also keeps its ö, ç and ğ.
TEST(BolgeYardimcilari, ListTitleCapitalisesOnlyLatinLetters)
{
    EXPECT_EQ(BolgeBasligi("Konya"), QStringLiteral("KONYA BöLGESININ İçERDIğI NOKTALAR"));
    EXPECT_EQ(BolgeBasligi("ığüşöç \"q\" <b>"),
              QStringLiteral("ığüşöç \"Q\" <B> BöLGESININ İçERDIğI NOKTALAR"));
    // An empty name still gets the suffix, which begins with a space.
    EXPECT_EQ(BolgeBasligi(""), QStringLiteral(" BöLGESININ İçERDIğI NOKTALAR"));
}

} // namespace
