// Points as the user works with them, on the real main window (offscreen) with the
// recording script host and a real database file: the markers put on the map at start,
// adding from the ribbon, selecting (and what selects nothing), moving, restyling,
// editing, deleting, the ring, the information card and the map view commands. Each case
// compares the statements sent to the page, the markers and the database rows.
#include "app/TF_Kolvetra.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaIslemleri.h"
#include "map/TGMWaits.h"
#include "map/overlays/TCircle.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkers.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/app/UygulamaTest.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Kolvetra;

namespace {

const QStringList NoktaOgeleri = {"A_Kaydirma",       "A_NoktaBicimleri", "A_NoktaGenislik",
                                  "A_NoktaYukseklik", "A_NoktaBilgileri", "A_MailGonderNokta",
                                  "A_RaporuAc",       "A_NoktaDuzenle",   "A_NoktaSil"};

QString nokta(double lat, double lon, const QString &resim, const QString &caption = "N",
              bool show = true, bool drag = true, int indexm = 77)
{
    return QStringLiteral("insert into noktalar (iconheight, iconwidth, latitude, longitude, show, "
                          "drag, hint, iconcustomimage, caption, indexm) values (35, 22, %1, %2, "
                          "%3, %4, 'ipucu %5', '%6', '%5', %7)")
        .arg(lat)
        .arg(lon)
        .arg(show ? 1 : 0)
        .arg(drag ? 1 : 0)
        .arg(caption, resim)
        .arg(indexm);
}

class NoktalarTest : public UygulamaTest
{
};

TEST_F(NoktalarTest, StartPutsEveryPointOnTheMapWithoutCaptionOrHintAndRewritesIndexm)
{
    ac({nokta(37.1, 32.1, HazirIkonAdresi(3), "Birinci", true, false, 55),
        nokta(37.2, 32.2, LogoAdresi(), "İkinci", false, true, 55)});
    ASSERT_EQ(markers().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TMarker *m = markers().Items(i);
        EXPECT_EQ(m->Icon().Caption(), QString()) << "a caption comes with the next post only";
        EXPECT_EQ(m->Hint(), QString());
        EXPECT_EQ(m->Icon().IconType(), itCustom);
        EXPECT_EQ(m->Icon().Width(), 22);
        EXPECT_EQ(m->Icon().Height(), 35);
        // The pin's tip stands on the place.
        EXPECT_EQ(m->Icon().CustomAnchorX(), 11);
        EXPECT_EQ(m->Icon().CustomAnchorY(), 35);
    }
    EXPECT_TRUE(markers().Items(0)->Show());
    EXPECT_FALSE(markers().Items(0)->Draggable());
    EXPECT_FALSE(markers().Items(1)->Show());
    EXPECT_EQ(markers().Items(1)->Icon().ImageURL(), LogoAdresi());
    EXPECT_DOUBLE_EQ(markers().Items(1)->Latitude(), 37.2);
    // A stored indexm of an earlier run means nothing: each record gets its position.
    EXPECT_EQ(kurulum.deger("select group_concat(indexm) from noktalar order by id").toString(),
              QStringLiteral("0,1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The next post of a record gives its marker the caption and hint.
    w->Noktalar->NoktaSec(1);
    w->Noktalar->TasinabilirlikDegistir();
    EXPECT_EQ(markers().Items(1)->Icon().Caption(), QStringLiteral("İkinci"));
    EXPECT_EQ(markers().Items(1)->Hint(), QStringLiteral("ipucu İkinci"));
}

TEST_F(NoktalarTest, AddingFromTheRibbonPlacesThePointAtTheLastClick)
{
    struct Case
    {
        const char *item;
        int image; // gallery image index, -1 for the button
        QString url;
        int width, height;
    };
    const Case cases[] = {
        {"A_YuvarlakKareEkleme", 0, HazirIkonAdresi(0), 22, 35},
        {"A_YuvarlakKareEkleme", 4, HazirIkonAdresi(4), 22, 35},
        {"A_KareEkleme", 2, HazirIkonAdresi(7), 22, 35},
        {"A_SekilEkle", 4, HazirIkonAdresi(14), 22, 35},
        {"A_DunelNoktaEkle", -1, LogoAdresi(), 32, 32},
    };
    ac();
    // Before any click on the map the point lands at 0, 0.
    A("A_DunelNoktaEkle")->click();
    EXPECT_EQ(kurulum.deger("select latitude || ',' || longitude from noktalar").toString(),
              QStringLiteral("0.0,0.0"));
    int beklenen = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        w->HaritaSec(w->Harita, 38.5 + beklenen, 27.25);
        host->statements.clear();
        if (c.image < 0)
            A(c.item)->click();
        else
            A(c.item)->clickImage(c.image);
        ++beklenen;
        ASSERT_EQ(markers().Count(), beklenen);
        TMarker *m = markers().Items(beklenen - 1);
        EXPECT_EQ(m->Icon().ImageURL(), c.url);
        EXPECT_EQ(m->Icon().Width(), c.width);
        EXPECT_EQ(m->Icon().Height(), c.height);
        EXPECT_EQ(m->Icon().CustomAnchorX(), c.width / 2);
        EXPECT_EQ(m->Icon().CustomAnchorY(), c.height);
        EXPECT_DOUBLE_EQ(m->Latitude(), 38.5 + beklenen - 1);
        EXPECT_DOUBLE_EQ(m->Longitude(), 27.25);
        EXPECT_EQ(m->Icon().Caption(), QStringLiteral("Yeni Nokta"));
        EXPECT_EQ(m->Hint(), QStringLiteral("Yeni Nokta"));
        EXPECT_TRUE(m->Show());
        EXPECT_TRUE(m->Draggable());
        EXPECT_FALSE(sent(m->Name()).isEmpty()) << "the marker is drawn in the page";
        const QString satir = QStringLiteral("select iconcustomimage || '|' || iconwidth || '|' || "
                                             "iconheight || '|' || latitude || '|' || caption || "
                                             "'|' || show || drag || '|' || indexm from noktalar "
                                             "order by id desc limit 1");
        EXPECT_EQ(kurulum.deger(satir).toString(),
                  QStringLiteral("%1|%2|%3|%4|Yeni Nokta|11|%5")
                      .arg(c.url)
                      .arg(c.width)
                      .arg(c.height)
                      .arg(QString::number(38.5 + beklenen - 1, 'f', 1))
                      .arg(beklenen - 1));
    }
    // Adding selects nothing: the point items keep their state.
    for (const QString &n : NoktaOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
}

TEST_F(NoktalarTest, AClickOnAMarkerSelectsItsPointUnlessTheMarkerHasNoPoint)
{
    ac({nokta(37.87, 32.48, HazirIkonAdresi(1), "Bir", true, false),
        nokta(37.9, 32.5, HazirIkonAdresi(2), "İki", true, true)});
    // Markers of no point: a corner handle, the search marker, the excluded picture.
    struct Case
    {
        QString url;
        bool record; // a point record stands behind it
    };
    const Case cases[] = {{CubukAdresi(), false}, {AraBulAdresi(), false}, {HaricAdresi(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        TMarker *m = markers().Add();
        m->Icon().SetImageURL(c.url);
        host->statements.clear();
        w->Noktalar->NoktaSec(markers().Count() - 1);
        EXPECT_EQ(SeciliNokta, markers().Count() - 1);
        for (const QString &n : NoktaOgeleri)
            EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
        EXPECT_EQ(w->Harita->Circles()->Count(), 0) << "no ring";
        EXPECT_EQ(aktifSekme(), QStringLiteral("rt_kolvetra"));
    }
    // A search marker whose place happens to be an indexm of a point selects nothing either.
    markers().Items(0)->Icon().SetImageURL(AraBulAdresi());
    w->Noktalar->NoktaSec(0);
    EXPECT_FALSE(A("A_NoktaSil")->isEnabled());
    markers().Items(0)->Icon().SetImageURL(HazirIkonAdresi(1));

    // A point's marker: its record becomes current, the ribbon follows it, the ring is drawn.
    markers().Items(1)->Icon().SetWidth(40);
    w->Noktalar->NoktaSec(1);
    EXPECT_EQ(veri->Q_Noktalar->FieldByName("caption").AsString(), QStringLiteral("İki"));
    for (const QString &n : NoktaOgeleri)
        EXPECT_TRUE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_EQ(aktifSekme(), QStringLiteral("rt_noktalar"));
    EXPECT_TRUE(A("A_Kaydirma")->isDown());
    EXPECT_EQ(A("A_NoktaGenislik")->value(), 40);
    EXPECT_EQ(A("A_NoktaYukseklik")->value(), 35);
    EXPECT_EQ(kurulum.deger("select iconwidth from noktalar where caption = 'İki'").toInt(), 22)
        << "putting the size into the ribbon is no size change";
    ASSERT_EQ(w->Harita->Circles()->Count(), 1);
    TCircle *ring = w->Harita->Circles()->Items(0);
    EXPECT_DOUBLE_EQ(ring->CenterLatitude(), 37.9);
    EXPECT_DOUBLE_EQ(ring->CenterLongitude(), 32.5);
    EXPECT_EQ(ring->Vertexs(), 48);
    EXPECT_EQ(ring->StrokeColor(), 255);
    EXPECT_EQ(ring->StrokeWeight(), 5);
    EXPECT_DOUBLE_EQ(ring->StrokeOpacity(), 0.8);
    EXPECT_DOUBLE_EQ(ring->Radius(), 0.2);
    EXPECT_EQ(ring->FillColor(), 16777215);
    EXPECT_DOUBLE_EQ(ring->FillOpacity(), 0.5);
    EXPECT_TRUE(ring->Show());
    EXPECT_FALSE(sent(ring->Name()).isEmpty());

    // Selecting the other point moves the same ring; a map click hides it and disables the
    // point items, leaving the tab as it is.
    w->Noktalar->NoktaSec(0);
    EXPECT_FALSE(A("A_Kaydirma")->isDown());
    EXPECT_EQ(w->Harita->Circles()->Count(), 1);
    EXPECT_DOUBLE_EQ(ring->CenterLatitude(), 37.87);
    w->HaritaSec(w->Harita, 1, 2);
    EXPECT_FALSE(ring->Show());
    for (const QString &n : NoktaOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_EQ(aktifSekme(), QStringLiteral("rt_noktalar"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoktalarTest, ADropStoresThePlaceOrRefreshesTheSearchHintOrMovesACorner)
{
    ac({nokta(37.1, 32.1, HazirIkonAdresi(1), "Bir")});
    // A point: the record takes the marker's new place (and the marker its caption).
    markers().Items(0)->SetLatitude(38.25);
    markers().Items(0)->SetLongitude(33.5);
    w->Noktalar->NoktaYerDegistir(0, 38.25, 33.5);
    EXPECT_EQ(kurulum.deger("select latitude || ',' || longitude from noktalar").toString(),
              QStringLiteral("38.25,33.5"));
    EXPECT_EQ(markers().Items(0)->Icon().Caption(), QStringLiteral("Bir"));
    EXPECT_DOUBLE_EQ(w->Harita->Circles()->Items(0)->CenterLatitude(), 38.25);

    // The search marker: its hint becomes the new place's address, nothing is written.
    TMarker *arama = w->Noktalar->AramaIsaretiEkle(37.87, 32.48);
    EXPECT_EQ(arama->Hint(), adres);
    adres = QStringLiteral("Selçuklu, Konya, Türkiye");
    arama->SetLatitude(37.95);
    w->Noktalar->NoktaYerDegistir(markers().IndexOf(arama), 37.95, 32.48);
    EXPECT_EQ(arama->Hint(), adres);
    EXPECT_EQ(kurulum.deger("select count(*) from noktalar").toInt(), 1);

    // A corner handle goes to the region routines; without them nothing happens.
    TMarker *kose = markers().Add();
    kose->Icon().SetImageURL(CubukAdresi());
    const int koseIndex = markers().IndexOf(kose);
    w->Noktalar->NoktaYerDegistir(koseIndex, 1, 1);
    int tasinan = -1;
    w->Noktalar->BolgeKoseTasi = [&](int i, double, double) { tasinan = i; };
    w->Noktalar->NoktaYerDegistir(koseIndex, 1, 1);
    EXPECT_EQ(tasinan, koseIndex);
    EXPECT_EQ(kurulum.deger("select latitude from noktalar").toDouble(), 38.25);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoktalarTest, RibbonCommandsChangeTheCurrentPoint)
{
    ac({nokta(37.1, 32.1, HazirIkonAdresi(1), "Bir", true, true)});
    w->Noktalar->NoktaSec(0);
    A("A_NoktaBicimleri")->clickImage(12);
    EXPECT_EQ(kurulum.deger("select iconcustomimage from noktalar").toString(),
              HazirIkonAdresi(12));
    EXPECT_EQ(markers().Items(0)->Icon().ImageURL(), HazirIkonAdresi(12));
    A("A_NoktaGenislik")->setValue(48);
    A("A_NoktaYukseklik")->setValue(60);
    EXPECT_EQ(kurulum.deger("select iconwidth || 'x' || iconheight from noktalar").toString(),
              QStringLiteral("48x60"));
    EXPECT_EQ(markers().Items(0)->Icon().Width(), 48);
    A("A_Kaydirma")->click();
    EXPECT_EQ(kurulum.deger("select drag from noktalar").toInt(), 0);
    EXPECT_FALSE(markers().Items(0)->Draggable());

    // The record window: whatever it changed is posted however it was closed.
    w->Noktalar->KayitPenceresi
        = [this] { veri->Q_Noktalar->FieldByName("iconcustomimage").SetValue(HazirIkonAdresi(9)); };
    A("A_NoktaDuzenle")->click();
    EXPECT_EQ(kurulum.deger("select iconcustomimage from noktalar").toString(), HazirIkonAdresi(9));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoktalarTest, DeletingTheSelectedPointLeavesTheCommandsOnTheNextRecord)
{
    ac({nokta(37.1, 32.1, HazirIkonAdresi(1), "Bir"), nokta(37.2, 32.2, HazirIkonAdresi(2), "İki"),
        nokta(37.3, 32.3, HazirIkonAdresi(3), "Üç")});
    w->Noktalar->NoktaSec(1);
    A("A_NoktaSil")->click();
    EXPECT_FALSE(markers().Items(1)->Show()) << "the deleted point's marker is hidden";
    EXPECT_EQ(kurulum.deger("select group_concat(caption) from noktalar").toString(),
              QStringLiteral("Bir,Üç"));
    for (const QString &n : NoktaOgeleri)
        EXPECT_TRUE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    const QString current = veri->Q_Noktalar->FieldByName("caption").AsString();
    EXPECT_EQ(SeciliNokta, veri->Q_Noktalar->FieldByName("indexm").AsInteger());
    // The card then shows the point that became current.
    QString tanim;
    w->Noktalar->KartGoster = [&](const QString &, const QString &, const QString &t,
                                  const QString &, const QString &) { tanim = t; };
    veri->Q_Noktalar->Edit();
    veri->Q_Noktalar->Post(); // its marker gets its caption
    A("A_NoktaBilgileri")->click();
    EXPECT_EQ(tanim, current);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoktalarTest, TheCardShowsTheMarkersValuesAsText)
{
    const QString caption = QStringLiteral("Tırnak ' \" ters \\ [Date] <b>x</b> </script>");
    ac({nokta(37.87, 32.48, HazirIkonAdresi(1), "Bir")});
    w->Noktalar->NoktaSec(0);
    veri->Q_Noktalar->Edit();
    veri->Q_Noktalar->FieldByName("caption").SetValue(caption);
    veri->Q_Noktalar->FieldByName("hint").SetValue(QStringLiteral("satır 1\nsatır 2"));
    veri->Q_Noktalar->Post();
    QStringList kart;
    w->Noktalar->KartGoster = [&](const QString &a, const QString &b, const QString &c,
                                  const QString &d, const QString &e) {
        kart = {a, b, c, d, e};
    };
    A("A_NoktaBilgileri")->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(kart,
              (QStringList{QLocale().toString(37.87, 'g', 15), QLocale().toString(32.48, 'g', 15),
                           caption, QStringLiteral("satır 1\nsatır 2"), adres}));

    // The prepared card: one page of 120 x 60 mm whose boxes hold the values as text.
    const PreparedReport r
        = NoktaIslemleri::KartHazirla(kart[0], kart[1], kart[2], kart[3], kart[4]);
    ASSERT_EQ(r.pages.size(), 1);
    EXPECT_NEAR(r.pages[0].size.width(), 120, 0.5);
    EXPECT_NEAR(r.pages[0].size.height(), 60, 0.5);
    QHash<QString, QString> kutu;
    for (const PreparedItem &i : r.pages[0].items)
        kutu.insert(i.objectName, i.text);
    const char *adlar[] = {"Enlem", "Boylam", "Tanim", "Bilgi", "Adres"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kutu.value(QString::fromLatin1(adlar[i])), kart[i]) << adlar[i];
    for (const char *etiket : {"Enlem", "Boylam", "Tanım", "Bilgi", "Adres"})
        EXPECT_TRUE(kutu.values().contains(QString::fromUtf8(etiket))) << etiket;
}

TEST_F(NoktalarTest, AFailedPostShowsTheDatabaseMessageAndLeavesTheMarker)
{
    ac({nokta(37.1, 32.1, HazirIkonAdresi(1), "Bir")});
    w->Noktalar->NoktaSec(0);
    kurulum.calistir({"create trigger kilit before update on noktalar begin "
                      "select raise(abort, 'salt okunur'); end"});
    A("A_NoktaBicimleri")->clickImage(5);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("salt okunur")))
        << errors.first().toStdString();
    EXPECT_EQ(markers().Items(0)->Icon().ImageURL(), HazirIkonAdresi(1));
    EXPECT_EQ(kurulum.deger("select iconcustomimage from noktalar").toString(), HazirIkonAdresi(1));
}

TEST_F(NoktalarTest, LayerButtonsZoomListAndMapTypes)
{
    ac();
    TGELayers *ge = w->Harita->GELayers();
    TLayers *layers = w->Harita->Layers();
    // Every button down, then "Katmanlar" released: all nine settings off.
    for (const char *n : {"A_Resimler", "A_Videolar", "A_Bilgilendirmeler", "A_Yollar", "A_Alanlar",
                          "A_Binalar", "A_Gunes", "A_Cizgiler"})
        A(n)->click();
    EXPECT_TRUE(ge->ShowBorders && ge->ShowBuildings && ge->ShowBuildingsLowResolution
                && ge->ShowRoads && ge->ShowTerrain && w->Harita->GEControls()->ShowSun
                && layers->Wikipedia && layers->YouTube && layers->Panoramio);
    A("A_Katmanlar")->click();
    EXPECT_FALSE(ge->ShowBorders || ge->ShowBuildings || ge->ShowBuildingsLowResolution
                 || ge->ShowRoads || ge->ShowTerrain || w->Harita->GEControls()->ShowSun
                 || layers->Wikipedia || layers->YouTube || layers->Panoramio);
    // Pressed again, the buttons' states apply; "Izgara" has no setting of its own.
    A("A_Yollar")->click(); // released
    A("A_Katmanlar")->click();
    EXPECT_TRUE(ge->ShowBorders);
    EXPECT_FALSE(ge->ShowRoads);
    A("A_Izgara")->click();
    EXPECT_TRUE(ge->ShowBorders);
    EXPECT_FALSE(ge->ShowRoads);

    // The zoom list: the position is the zoom, the duplicated entries included.
    for (int i : {5, 6, 15, 16, 0, 19}) {
        A("A_Yakinlik")->clickItem(i);
        EXPECT_EQ(w->Harita->MapSettings()->Zoom, i);
    }
    EXPECT_EQ(A("A_Yakinlik")->items().at(5), A("A_Yakinlik")->items().at(6));
    EXPECT_EQ(A("A_Yakinlik")->items().at(15), A("A_Yakinlik")->items().at(16));

    // Four map-type tabs (no Earth view here). "Uydu" and "Karma" need an imagery source,
    // which this machine has not: they are refused with a message and the tab goes back.
    ASSERT_EQ(w->HaritaTipi->count(), 4);
    QStringList mesajlar;
    Ui::TaskDialog::setAnswerer([&](Ui::TaskDialog &d) {
        mesajlar << d.instruction();
        d.accept();
    });
    struct Tip
    {
        int tab;
        TMapType type;
        int tabAfter;
    };
    const Tip tipler[]
        = {{3, mtPhysical, 3}, {1, mtPhysical, 3}, {2, mtPhysical, 3}, {0, mtNormal, 0}};
    for (const Tip &t : tipler) {
        w->HaritaTipi->setCurrentIndex(t.tab);
        EXPECT_EQ(w->Harita->MapSettings()->MapType, t.type) << t.tab;
        EXPECT_EQ(w->HaritaTipi->currentIndex(), t.tabAfter) << t.tab;
    }
    EXPECT_EQ(mesajlar.size(), 2);
    // Skins: the chosen entry becomes the skin and the ribbon's colour scheme.
    const int i = A("A_Arayuz")->items().indexOf(QStringLiteral("Office2007Blue"));
    ASSERT_GE(i, 0);
    A("A_Arayuz")->clickItem(i);
    EXPECT_EQ(w->Serit->colorScheme(), QStringLiteral("Office2007Blue"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoktalarTest, AddressSearchAddsADraggableSearchMarkerOnlyWhenFound)
{
    ac();
    QStringList dialogTexts;
    Ui::TaskDialog::setAnswerer([&](Ui::TaskDialog &d) {
        auto &input = static_cast<Ui::InputTaskDialog &>(d);
        dialogTexts << d.title() << d.instruction() << d.content() << d.footer();
        input.setText(QStringLiteral("Meram Konya"));
        d.accept();
    });
    A("A_Yakinlik")->clickItem(14);
    A("A_AdresAra")->click();
    EXPECT_EQ(
        dialogTexts,
        (QStringList{"Kolvetra Haritza Bazlı Rapor Sistemi", "Adres Arama Sihirbazı",
                     "Aranılacak Adres Bilgisini Giriniz",
                     "Google'da böyle bir adres yoksa sistem en yakın aramaya sıçrayacaktır."}));
    ASSERT_EQ(markers().Count(), 1);
    TMarker *m = markers().Items(0);
    EXPECT_EQ(m->Icon().ImageURL(), AraBulAdresi());
    EXPECT_EQ(m->Hint(), adres);
    EXPECT_TRUE(m->Draggable());
    EXPECT_TRUE(m->Show());
    EXPECT_EQ(m->Icon().Width(), 32);
    EXPECT_FALSE(sent(QStringLiteral("Meram Konya")).isEmpty());
    EXPECT_EQ(kurulum.deger("select count(*) from noktalar").toInt(), 0);

    // Not found: no marker and no message.
    bulunur = false;
    A("A_AdresAra")->click();
    EXPECT_EQ(markers().Count(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoktalarTest, FullScreenIsLeftOnCloseAndRestoresTheBounds)
{
    ac();
    w->setGeometry(40, 50, 700, 500);
    w->show();
    const QRect once = w->geometry();
    A("A_BasitGorunum")->click();
    EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(QRect(w->EskiSol, w->EskiUst, w->EskiGenislik, w->EskiYukseklik), once);
    w->FormClose();
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(A("A_BasitGorunum")->isDown());
    EXPECT_EQ(w->geometry(), once);
    // Closing when not in full screen changes nothing.
    w->FormClose();
    EXPECT_EQ(w->geometry(), once);
}

} // namespace
