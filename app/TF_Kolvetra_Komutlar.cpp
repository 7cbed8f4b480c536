// The main window's commands that change how the map and the window look (skins, full
// screen, zoom, map type, layers, address search), and the wiring of the point items and
// the map's marker events to the point routines.
#include "app/TF_Kolvetra.h"

#include "store/KolvetraDurum.h"

#include "features/BolgeIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "map/overlays/TOverlayItem.h"
#include "platform/ui/Skins.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "platform/ui/shell/ErrorHandler.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>

using Platform::ErrorHandler;
using Platform::RibbonItem;

// Ties the view items of the ribbon to the view commands, each run inside ErrorHandler::run. The
// skin and zoom lists answer itemClicked, so they act when a list entry is picked, while the
// full-screen, search and layer items go through Bagla.
void TF_Kolvetra::GorunumBagla()
{
    connect(A(QStringLiteral("A_Arayuz")), &RibbonItem::itemClicked, this,
            [this] { ErrorHandler::run([this] { ArayuzDegistir(); }); });
    connect(A(QStringLiteral("A_Yakinlik")), &RibbonItem::itemClicked, this,
            [this] { ErrorHandler::run([this] { Zoom(); }); });
    Bagla(A(QStringLiteral("A_BasitGorunum")), &TF_Kolvetra::TamEkran);
    Bagla(A(QStringLiteral("A_AdresAra")), &TF_Kolvetra::AraBul);
    // All ten layer toggles call the same KatmanDurum, which reads every toggle again each time,
    // so the order of presses does not matter.
    for (const char *n :
         {"A_Katmanlar", "A_Resimler", "A_Videolar", "A_Bilgilendirmeler", "A_Yollar", "A_Alanlar",
          "A_Binalar", "A_Izgara", "A_Gunes", "A_Cizgiler"})
        Bagla(A(QString::fromLatin1(n)), &TF_Kolvetra::KatmanDurum);
    // Any change of the tab, by the user or by code, reaches HaritaTipiDegistir. Code that moves
    // the tab without wanting that must block the bar's signals.
    connect(HaritaTipi, &QTabBar::currentChanged, this,
            [this] { ErrorHandler::run([this] { HaritaTipiDegistir(); }); });
}

// Needs Noktalar and Harita to be made already.
void TF_Kolvetra::NoktalariBagla()
{
    Kolvetra::NoktaIslemleri *n = Noktalar;
    // resim wires a picture gallery and hands the tag of the clicked picture to the action, while
    // tikla wires a plain button. Both wrap the action in ErrorHandler::run.
    auto resim = [this](const char *item, std::function<void(int)> islem) {
        connect(A(QString::fromLatin1(item)), &RibbonItem::imageClicked, this,
                [islem](int tag) { ErrorHandler::run([&] { islem(tag); }); });
    };
    auto tikla = [this](const char *item, std::function<void()> islem) {
        connect(A(QString::fromLatin1(item)), &RibbonItem::clicked, this,
                [islem] { ErrorHandler::run(islem); });
    };
    // The three insertion galleries share NoktaEkle; only the tag of the chosen picture differs
    // between them.
    resim("A_YuvarlakKareEkleme", [n](int tag) { n->NoktaEkle(tag); });
    resim("A_KareEkleme", [n](int tag) { n->NoktaEkle(tag); });
    resim("A_SekilEkle", [n](int tag) { n->NoktaEkle(tag); });
    // This button has no picture to pick from, so it passes the fixed tag 15 to the same
    // NoktaEkle.
    tikla("A_DunelNoktaEkle", [n] { n->NoktaEkle(15); });
    resim("A_NoktaBicimleri", [n](int tag) { n->NoktaBicimDegistir(tag); });
    tikla("A_Kaydirma", [n] { n->TasinabilirlikDegistir(); });
    tikla("A_NoktaDuzenle", [n] { n->NoktaDuzenle(); });
    tikla("A_NoktaSil", [n] { n->NoktaSil(); });
    tikla("A_NoktaBilgileri", [n] { n->NoktaBilgileri(); });
    // The size boxes answer valueChanged, so each change of the value reaches the point routines
    // at once.
    connect(A(QStringLiteral("A_NoktaGenislik")), &RibbonItem::valueChanged, this,
            [n] { ErrorHandler::run([n] { n->NoktaGenislikDegistir(); }); });
    connect(A(QStringLiteral("A_NoktaYukseklik")), &RibbonItem::valueChanged, this,
            [n] { ErrorHandler::run([n] { n->YukseklikDegistir(); }); });

    // The map's marker events carry the marker's index, which is all the point routines get; the
    // overlay item itself is not used.
    connect(Harita, &TGoMaps::OnMarkerClick, this,
            [n](TOverlayItem *, int Index) { ErrorHandler::run([&] { n->NoktaSec(Index); }); });
    connect(Harita, &TGoMaps::OnMarkerDragEnd, this,
            [n](TOverlayItem *, int Index, double Latitude, double Longitude) {
                ErrorHandler::run([&] { n->NoktaYerDegistir(Index, Latitude, Longitude); });
            });
    // BolgeSec is filled only by BolgeleriBagla. The emptiness check keeps a polygon click that
    // comes before that from calling an empty std::function, which would throw.
    connect(Harita, &TGoMaps::OnPolygonClick, this, [this](TOverlayItem *, int Index) {
        ErrorHandler::run([&] {
            if (BolgeSec)
                BolgeSec(Index);
        });
    });
}

// Fills the main window's region hooks and wires the region items; Bolgeler and Noktalar must
// exist before this runs.
void TF_Kolvetra::BolgeleriBagla()
{
    Kolvetra::BolgeIslemleri *b = Bolgeler;
    BolgeleriOlustur = [b] { b->BolgeleriOlustur(); };
    BolgeSec = [b](int Index) { b->BolgeSec(Index); };
    BolgeYokEt = [b] { b->BolgeYokEt(); };
    // Clearing a region's selection runs the main window's map-click handler HaritaSec at the
    // stored SonEnlem and SonBoylam.
    b->SecimiTemizle = [this] { HaritaSec(Harita, Kolvetra::SonEnlem, Kolvetra::SonBoylam); };
    // Marker drags reach the point routines first; their BolgeKoseTasi hook hands corner moves on
    // to the region routines' KoseTasi.
    Noktalar->BolgeKoseTasi = [b](int Index, double Latitude, double Longitude) {
        b->KoseTasi(Index, Latitude, Longitude);
    };
    for (const char *n : {"A_Kare", "A_Ucgen", "A_Besgen", "A_Altigen", "A_Sekizgen"}) {
        RibbonItem *item = A(QString::fromLatin1(n));
        // item is captured and its tag is read at click time, so each shape button passes its own
        // tag to YeniBolge.
        connect(item, &RibbonItem::clicked, this,
                [b, item] { ErrorHandler::run([&] { b->YeniBolge(item->tag()); }); });
    }
    connect(A(QStringLiteral("A_BolgeBicim")), &RibbonItem::imageClicked, this,
            [b](int tag) { ErrorHandler::run([&] { b->BolgeBicimDegistir(tag); }); });
    connect(A(QStringLiteral("A_BolgeDuzenle")), &RibbonItem::clicked, this,
            [b] { ErrorHandler::run([b] { b->A_BolgeDuzenleClick(); }); });
    connect(A(QStringLiteral("A_BolgeSil")), &RibbonItem::clicked, this,
            [b] { ErrorHandler::run([b] { b->A_BolgeSilClick(); }); });
}

void TF_Kolvetra::ArayuzDegistir()
{
    RibbonItem *liste = A(QStringLiteral("A_Arayuz"));
    // value() gives an empty text for an index outside the list, for example -1 when nothing is
    // chosen, and then nothing changes.
    const QString ad = liste->items().value(liste->itemIndex());
    if (ad.isEmpty())
        return;
    // The skin and the ribbon's colour scheme take the same name.
    Kolvetra::Ui::Skins::apply(ad);
    Serit->setColorScheme(ad);
}

void TF_Kolvetra::TamEkran()
{
    // The toggle's pressed state decides the direction: pressed saves the bounds and goes full
    // screen, released leaves full screen.
    if (A(QStringLiteral("A_BasitGorunum"))->isDown()) {
        // The window manager owns the task bar here: the window's full-screen state covers
        // it while the window is active and gives it back when it is left.
        const QRect r = geometry();
        EskiSol = r.left();
        EskiUst = r.top();
        EskiGenislik = r.width();
        EskiYukseklik = r.height();
        showFullScreen();
    } else {
        TamEkranCik();
    }
}

void TF_Kolvetra::TamEkranCik()
{
    // Releases the toggle first, so it is up even when the window was not full screen.
    A(QStringLiteral("A_BasitGorunum"))->setDown(false);
    if (!(windowState() & Qt::WindowFullScreen))
        return;
    showNormal();
    // Bounds are restored only once a full-screen entry has saved them; before that they are still
    // 0 and the window keeps the bounds showNormal gives it.
    if (EskiGenislik > 0 && EskiYukseklik > 0)
        setGeometry(EskiSol, EskiUst, EskiGenislik, EskiYukseklik);
}

void TF_Kolvetra::Zoom()
{
    // The list's index is the zoom level itself: entry 12 gives zoom 12.
    Harita->MapSettings()->SetZoom(A(QStringLiteral("A_Yakinlik"))->itemIndex());
}

void TF_Kolvetra::HaritaTipiDegistir()
{
    // The tab index picks the map type from this table; indices outside 0..4 change nothing.
    static const TMapType tipler[] = {mtNormal, mtSatellite, mtHybrid, mtPhysical, mtSatellite3D};
    const int i = HaritaTipi->currentIndex();
    if (i < 0 || i > 4)
        return;
    Harita->MapSettings()->SetMapType(tipler[i]);
    // A type the map refused (no imagery source): the tabs show the type the map kept.
    const TMapType kalan = Harita->MapSettings()->MapType;
    if (kalan != tipler[i]) {
        // The blocker keeps setCurrentIndex from firing currentChanged and calling this method
        // again. For example, tab 2 asks for mtHybrid, the map keeps mtNormal, and tab 0 is shown
        // again without a second SetMapType.
        const QSignalBlocker sessiz(HaritaTipi);
        for (int t = 0; t < 5; ++t)
            if (tipler[t] == kalan && t < HaritaTipi->count())
                HaritaTipi->setCurrentIndex(t);
    }
}

void TF_Kolvetra::KatmanDurum()
{
    // A_Katmanlar is the master toggle: while it is up, every layer below is switched off,
    // whatever its own toggle shows.
    const bool acik = A(QStringLiteral("A_Katmanlar"))->isDown();
    auto basili = [&](const char *n) { return acik && A(QString::fromLatin1(n))->isDown(); };
    // Read before the first setter: a setter's page statement may run events in between.
    const bool cizgiler = basili("A_Cizgiler"), binalar = basili("A_Binalar"),
               yollar = basili("A_Yollar"), alanlar = basili("A_Alanlar"),
               gunes = basili("A_Gunes"), bilgi = basili("A_Bilgilendirmeler"),
               videolar = basili("A_Videolar"), resimler = basili("A_Resimler");
    Harita->GELayers()->SetShowBorders(cizgiler);
    Harita->GELayers()->SetShowBuildings(binalar);
    // The building toggle sets both the full and the low-resolution buildings.
    Harita->GELayers()->SetShowBuildingsLowResolution(binalar);
    Harita->GELayers()->SetShowRoads(yollar);
    Harita->GELayers()->SetShowTerrain(alanlar);
    Harita->GEControls()->SetShowSun(gunes);
    Harita->Layers()->SetWikipedia(bilgi);
    Harita->Layers()->SetYouTube(videolar);
    Harita->Layers()->SetPanoramio(resimler);
}

void TF_Kolvetra::AraBul()
{
    Kolvetra::Ui::InputTaskDialog dialog(this);
    TD_Kolvetra_Gorsel::AraBulAyarla(dialog);
    // How the dialog was closed is not asked: the search runs with what the box holds.
    dialog.exec();
    // The search's zoom is the A_Yakinlik list's index, as in Zoom.
    const TPointCoordinates yer
        = Harita->GoToAddress(dialog.text(), A(QStringLiteral("A_Yakinlik"))->itemIndex());
    // An address the map cannot find leaves the map without a search marker.
    if (yer.Error)
        return;
    Noktalar->AramaIsaretiEkle(yer.Latitude, yer.Longitude);
}
