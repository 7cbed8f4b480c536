// The main window offscreen: the ribbon as it starts, the readiness rules as the map
// reports its loading, clearing the selection, the list-window toggles, the first
// activation, localisation, and the window state surviving a restart.
#include "app/TF_Kolvetra.h"
#include "features/NoktaIslemleri.h"
#include "features/TF_Bolgeler.h"
#include "features/TF_Noktalar.h"
#include "features/TF_YolPlanlari.h"
#include "map/overlays/TCircle.h"
#include "platform/ui/Localiser.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonGroup.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "reports/TF_Raporlar.h"
#include "store/KolvetraDurum.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using Kind = Platform::RibbonItemKind;

namespace {

// The fixture gives each test fresh settings and program directories and resets the
// namespace-level state that every window shares: the records-loaded flag and the last clicked
// coordinates. It also captures the messages shown through the error handler in errors.
class TF_KolvetraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        ASSERT_TRUE(programDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // These globals outlive the window. A value left by an earlier test would make FormAktif
        // skip its work, or make the zero checks on the last coordinates fail.
        Kolvetra::KayitlarYuklendi = false;
        Kolvetra::SonEnlem = 0;
        Kolvetra::SonBoylam = 0;
        // Messages are collected instead of being shown. The lambda captures this, which is why
        // TearDown clears the presenter before the fixture is destroyed.
        Platform::ErrorHandler::setPresenter([this](const QString &m) { errors << m; });
    }
    void TearDown() override { Platform::ErrorHandler::setPresenter({}); }

    std::unique_ptr<TF_Kolvetra> NewWindow()
    {
        // Uses the program directory as the window's base folder and passes TGoMaps::DesignTime.
        // The tests that need the map library to be loaded on activation build TF_Kolvetra with
        // only the path instead.
        return std::make_unique<TF_Kolvetra>(programDir.path(), nullptr, TGoMaps::DesignTime);
    }

    QTemporaryDir settingsDir;
    QTemporaryDir programDir;
    QStringList errors;
};

// The items whose enabling follows the map's readiness.
const QStringList ReadinessItems
    = {"A_Cariler",  "A_Bolgeler",  "A_YolTarifleri", "A_Raporlar",         "A_YakinlikMenu",
       "A_AdresAra", "A_Katmanlar", "A_Resimler",     "A_Videolar",         "A_Bilgilendirmeler",
       "A_Yollar",   "A_Alanlar",   "A_Binalar",      "A_Izgara",           "A_Gunes",
       "A_Cizgiler", "A_Yazdir",    "A_MailGonder",   "A_ResimOlarakKaydet"};

// The point commands start disabled. The selection test enables them by hand and expects a map
// click or a drag to disable them again.
const QStringList PointItems = {"A_Kaydirma",       "A_NoktaBicimleri", "A_NoktaGenislik",
                                "A_NoktaYukseklik", "A_NoktaBilgileri", "A_MailGonderNokta",
                                "A_RaporuAc",       "A_NoktaDuzenle",   "A_NoktaSil"};
// The region commands follow the same rule as the point commands.
const QStringList RegionItems = {"A_BolgeBicim",   "A_BolgeMail", "A_YazdirBolge",
                                 "A_BolgeDuzenle", "A_BolgeSil",  "A_BolgeRaporlar"};
// The five route-plan commands and the stop-order optimiser, which follows the same rule.
const QStringList RouteItems = {"A_TarifBicimlendirme", "A_TarifDuzenle",   "A_TarifSil",
                                "A_RootYazdir",         "A_RootMailGonder", "A_TarifIyilestir"};

// Items that no rule of the main window touches.
const QStringList AlwaysEnabled = {"A_Arayuz",
                                   "A_BasitGorunum",
                                   "A_ProgramHakkinda",
                                   "A_Yakinlik",
                                   "A_Kare",
                                   "A_Ucgen",
                                   "A_Besgen",
                                   "A_Altigen",
                                   "A_Sekizgen",
                                   "A_DunelNoktaEkle",
                                   "A_YuvarlakKareEkleme",
                                   "A_KareEkleme",
                                   "A_SekilEkle",
                                   "A_AraclaEkle"};

// Keeps the order of the items, which matters where the result is compared with a list in a fixed
// order, such as groups or the quick-access row.
QStringList Names(const QList<Platform::RibbonItem *> &items)
{
    QStringList names;
    for (auto *i : items)
        names << i->name();
    return names;
}

} // namespace

TEST_F(TF_KolvetraTest, InitialRibbonItems)
{
    struct Row
    {
        const char *name;
        Kind kind;
        const char *caption;
        // Zero for most items. A_Kare's 4 matches the four corners it creates in the browser test.
        int tag;
        bool enabled;
        // Only A_Katmanlar starts pressed.
        bool down;
    };
    const Row rows[] = {
        {"A_Arayuz", Kind::List, "Arayüz", 0, true, false},
        {"A_BasitGorunum", Kind::CheckButton, "Tam Ekran", 0, true, false},
        {"A_ProgramHakkinda", Kind::LargeButton, "Program Hakkında", 0, true, false},
        {"A_Cariler", Kind::CheckButton, "Noktalar", 0, true, false},
        {"A_Bolgeler", Kind::CheckButton, "Bölgeler", 0, true, false},
        {"A_YolTarifleri", Kind::CheckButton, "Tarifler", 0, true, false},
        {"A_Raporlar", Kind::CheckButton, "Raporlar", 0, true, false},
        {"A_YakinlikMenu", Kind::SubMenu, "Yakınlık", 0, true, false},
        {"A_Yakinlik", Kind::List, "Yakınlık", 0, true, false},
        {"A_AdresAra", Kind::LargeButton, "Arama Çubuğu", 0, true, false},
        {"A_Katmanlar", Kind::CheckButton, "Katmanlar", 0, true, true},
        {"A_Resimler", Kind::CheckButton, "Resimler", 0, true, false},
        {"A_Videolar", Kind::CheckButton, "Videolar", 0, true, false},
        {"A_Bilgilendirmeler", Kind::CheckButton, "Bilgilendirmeler", 0, true, false},
        {"A_Yollar", Kind::CheckButton, "Yollar", 0, true, false},
        {"A_Alanlar", Kind::CheckButton, "Alanlar", 0, true, false},
        {"A_Binalar", Kind::CheckButton, "Binalar", 0, true, false},
        {"A_Izgara", Kind::CheckButton, "Izgara", 0, true, false},
        {"A_Gunes", Kind::CheckButton, "Güneş", 0, true, false},
        {"A_Cizgiler", Kind::CheckButton, "Çizgiler", 0, true, false},
        {"A_Yazdir", Kind::LargeButton, "Ekranı Yazdır", 0, true, false},
        {"A_MailGonder", Kind::LargeButton, "Mail Gönder", 0, true, false},
        {"A_ResimOlarakKaydet", Kind::LargeButton, "Resim Kaydet", 0, true, false},
        {"A_DunelNoktaEkle", Kind::LargeButton, "Dunel Nokta", 0, true, false},
        {"A_YuvarlakKareEkleme", Kind::Gallery, "Yuvarlak Ekleme", 0, true, false},
        {"A_KareEkleme", Kind::Gallery, "Kare Ekleme", 0, true, false},
        {"A_SekilEkle", Kind::Gallery, "Şekil Ekleme", 0, true, false},
        {"A_Kaydirma", Kind::CheckButton, "Taşınır", 0, false, false},
        {"A_NoktaBicimleri", Kind::Gallery, "Nokta Biçimleri", 0, false, false},
        {"A_NoktaGenislik", Kind::SpinEdit, "Genişlik", 0, false, false},
        {"A_NoktaYukseklik", Kind::SpinEdit, "Yükseklik", 0, false, false},
        {"A_NoktaDuzenle", Kind::LargeButton, "Nokta Düzenle", 0, false, false},
        {"A_NoktaSil", Kind::LargeButton, "Nokta Sil", 0, false, false},
        {"A_NoktaBilgileri", Kind::LargeButton, "Nokta Bilgileri", 0, false, false},
        {"A_MailGonderNokta", Kind::LargeButton, "Mail Gönder", 0, false, false},
        {"A_RaporuAc", Kind::SubMenu, "Raporu Aç", 0, false, false},
        {"A_NoktaRaporlar", Kind::List, "Notka Raporları", 0, true, false},
        {"A_Kare", Kind::LargeButton, "Kare", 4, true, false},
        {"A_Ucgen", Kind::LargeButton, "Üçgen", 3, true, false},
        {"A_Besgen", Kind::LargeButton, "Beşgen", 5, true, false},
        {"A_Altigen", Kind::LargeButton, "Altıgen", 6, true, false},
        {"A_Sekizgen", Kind::LargeButton, "Sekizgen", 8, true, false},
        {"A_BolgeBicim", Kind::Gallery, "Bölge Biçimleri", 0, false, false},
        {"A_BolgeDuzenle", Kind::LargeButton, "Bölge Düzenle", 0, false, false},
        {"A_BolgeSil", Kind::LargeButton, "Bölge Sil", 0, false, false},
        {"A_YazdirBolge", Kind::LargeButton, "Noktalar Yazdır", 0, false, false},
        {"A_BolgeMail", Kind::LargeButton, "Mail Gönder", 0, false, false},
        {"A_BolgeRaporlar", Kind::SubMenu, "Raporu Aç", 0, false, false},
        {"A_BolgeRapor", Kind::List, "Bölge Rapor", 0, true, false},
        {"A_Yuruyerek", Kind::LargeButton, "Yürüyerek Ekle", 0, false, false},
        {"A_AraclaEkle", Kind::LargeButton, "Araçla Ekle", 1, true, false},
        {"A_TarifBicimlendirme", Kind::Gallery, "Tarif Biçimlendir", 0, false, false},
        {"A_TarifDuzenle", Kind::LargeButton, "Tarif Düzenle", 0, false, false},
        {"A_TarifSil", Kind::LargeButton, "Tarif Sil", 0, false, false},
        {"A_TarifIyilestir", Kind::LargeButton, "Sırayı İyileştir", 0, false, false},
        {"A_RootYazdir", Kind::LargeButton, "Root Yazdır", 0, false, false},
        {"A_RootMailGonder", Kind::LargeButton, "Root Mail Gönder", 0, false, false},
    };
    auto w = NewWindow();
    QStringList expectedNames;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        expectedNames << QString::fromUtf8(r.name);
        Platform::RibbonItem *item = w->Serit->item(QString::fromUtf8(r.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind(), r.kind);
        EXPECT_EQ(item->caption(), QString::fromUtf8(r.caption));
        // Every item's hint is expected to equal its caption.
        EXPECT_EQ(item->hint(), QString::fromUtf8(r.caption));
        EXPECT_EQ(item->tag(), r.tag);
        EXPECT_EQ(item->isEnabled(), r.enabled);
        EXPECT_EQ(item->isDown(), r.down);
        EXPECT_TRUE(item->isVisible());
        EXPECT_FALSE(item->icon().isNull());
    }
    // No item more than those of the table.
    expectedNames.sort();
    // Both lists are sorted, so order is ignored. Any item missing from the table, or any item
    // that appears twice, still makes them differ.
    QStringList actual = Names(w->Serit->items());
    actual.sort();
    EXPECT_EQ(actual, expectedNames);
}

TEST_F(TF_KolvetraTest, InitialTabsAndGroups)
{
    struct Group
    {
        const char *tab;
        const char *caption;
        QStringList items;
    };
    // Rows for the same tab must be listed in the order of that tab's groups, because the loop
    // below matches them by position.
    const Group groups[] = {
        {"rt_kolvetra", "Arayüz", {"A_Arayuz", "A_BasitGorunum"}},
        {"rt_kolvetra", "Modüller", {"A_Cariler", "A_Bolgeler", "A_YolTarifleri", "A_Raporlar"}},
        {"rt_kolvetra", "Genel Ayarlar", {"A_YakinlikMenu", "A_AdresAra", "A_Katmanlar"}},
        {"rt_kolvetra",
         "Katmanlar",
         {"A_Resimler", "A_Videolar", "A_Bilgilendirmeler", "A_Yollar", "A_Alanlar", "A_Binalar",
          "A_Izgara", "A_Gunes", "A_Cizgiler"}},
        {"rt_kolvetra",
         "Araçlar",
         {"A_ProgramHakkinda", "A_Yazdir", "A_MailGonder", "A_ResimOlarakKaydet"}},
        {"rt_noktalar",
         "Nokta Ekleme",
         {"A_DunelNoktaEkle", "A_YuvarlakKareEkleme", "A_KareEkleme", "A_SekilEkle"}},
        {"rt_noktalar",
         "Nokta Biçimlendirme",
         {"A_Kaydirma", "A_NoktaBicimleri", "A_NoktaGenislik", "A_NoktaYukseklik"}},
        {"rt_noktalar",
         "Nokta İşlemler",
         {"A_NoktaDuzenle", "A_NoktaSil", "A_NoktaBilgileri", "A_MailGonderNokta", "A_RaporuAc"}},
        {"rt_bolgeler",
         "Bölge Ekleme",
         {"A_Kare", "A_Ucgen", "A_Besgen", "A_Altigen", "A_Sekizgen"}},
        {"rt_bolgeler", "Bölge Biçimlendirme", {"A_BolgeBicim"}},
        {"rt_bolgeler",
         "Bölge İşlemleri",
         {"A_BolgeDuzenle", "A_BolgeSil", "A_YazdirBolge", "A_BolgeMail", "A_BolgeRaporlar"}},
        {"rt_yoltarifleri", "Yol Tarifleri", {"A_Yuruyerek", "A_AraclaEkle"}},
        {"rt_yoltarifleri", "Yol Tarifi Biçimlendirme", {"A_TarifBicimlendirme"}},
        {"rt_yoltarifleri",
         "Yol Tarifi İşlemler",
         {"A_TarifDuzenle", "A_TarifSil", "A_TarifIyilestir", "A_RootYazdir", "A_RootMailGonder"}},
    };
    auto w = NewWindow();
    const std::pair<const char *, const char *> tabs[] = {{"rt_kolvetra", "Harita"},
                                                          {"rt_noktalar", "Noktalar"},
                                                          {"rt_bolgeler", "Bölgeler"},
                                                          {"rt_yoltarifleri", "Yol Tarifleri"}};
    QStringList tabNames;
    for (auto *t : w->Serit->tabs())
        tabNames << t->name();
    EXPECT_EQ(tabNames,
              (QStringList{"rt_kolvetra", "rt_noktalar", "rt_bolgeler", "rt_yoltarifleri"}));
    for (const auto &[name, caption] : tabs) {
        Platform::RibbonTab *t = w->Sekme(QString::fromUtf8(name));
        EXPECT_EQ(t->caption(), QString::fromUtf8(caption));
        // Only the map tab is visible at start; the readiness test makes the three record tabs
        // appear once the map reports status 4.
        EXPECT_EQ(w->Serit->isTabVisible(t), std::string(name) == "rt_kolvetra") << name;
    }
    EXPECT_EQ(w->Serit->activeTab(), w->Sekme("rt_kolvetra"));

    // Counts, per tab, how many rows have been seen so far, and that count is the expected index
    // of the next group. Example: the third rt_kolvetra row gets i == 2 and must match that tab's
    // third group.
    QMap<QString, int> next;
    for (const Group &g : groups) {
        SCOPED_TRACE(g.caption);
        const QList<Platform::RibbonGroup *> actual = w->Sekme(QString::fromUtf8(g.tab))->groups();
        const int i = next[QString::fromUtf8(g.tab)]++;
        ASSERT_LT(i, actual.size());
        EXPECT_EQ(actual[i]->caption(), QString::fromUtf8(g.caption));
        EXPECT_EQ(Names(actual[i]->items()), g.items);
    }
    // After the rows are used up, next holds the row count of each tab, so a tab with groups not
    // listed in the table fails. A tab with no rows is read as 0.
    for (auto *t : w->Serit->tabs())
        EXPECT_EQ(t->groups().size(), next[t->name()]) << t->name().toStdString();
}

TEST_F(TF_KolvetraTest, ListsGalleriesQuickAccessAndApplicationMenu)
{
    auto w = NewWindow();
    const QStringList skins = {"Blue",
                               "Black",
                               "Silver",
                               "Seven",
                               "Sharp",
                               "Springtime",
                               "Stardust",
                               "Summer2008",
                               "Valentine",
                               "Xmas2008Blue",
                               "Caramel",
                               "Coffee",
                               "Darkroom",
                               "DarkSide",
                               "Foggy",
                               "GlassOceans",
                               "iMaginary",
                               "Lilian",
                               "LiquidSky",
                               "LondonLiquidSky",
                               "McSkin",
                               "MoneyTwins",
                               "Office2007Black",
                               "Office2007Blue",
                               "Office2007Green",
                               "Office2007Pink",
                               "Office2007Silver",
                               "Pumpkin"};
    EXPECT_EQ(w->A("A_Arayuz")->items(), skins);
    // "Foggy" is at index 14 of the list, and the ribbon's colour scheme follows that selection.
    EXPECT_EQ(w->A("A_Arayuz")->itemIndex(), skins.indexOf("Foggy"));
    EXPECT_EQ(w->Serit->colorScheme(), QStringLiteral("Foggy"));

    const QStringList zooms
        = {"10000 km", "5000 km", "2000 km", "1000 km", "500 km", "200 km", "200 km",
           "100 km",   "50 km",   "20 km",   "10 km",   "5 km",   "2 km",   "1 km",
           "500 m",    "200 m",   "200 m",   "100 m",   "50 m",   "20 m"};
    EXPECT_EQ(w->A("A_Yakinlik")->items(), zooms);
    // Index 12 of the zoom list is "2 km".
    EXPECT_EQ(w->A("A_Yakinlik")->itemIndex(), 12);
    // Each submenu holds exactly one list item.
    EXPECT_EQ(w->A("A_YakinlikMenu")->children(),
              QList<Platform::RibbonItem *>{w->A("A_Yakinlik")});
    EXPECT_EQ(w->A("A_RaporuAc")->children(),
              QList<Platform::RibbonItem *>{w->A("A_NoktaRaporlar")});
    EXPECT_EQ(w->A("A_BolgeRaporlar")->children(),
              QList<Platform::RibbonItem *>{w->A("A_BolgeRapor")});

    struct Gallery
    {
        const char *name;
        int first, count;
        bool deselect;
    };
    // The three adding galleries share one run of tags in blocks of five: 0–4, 5–9 and 10–14. Only
    // A_NoktaBicimleri, with 15 images tagged 0–14, lets its selection be cleared.
    const Gallery galleries[]
        = {{"A_YuvarlakKareEkleme", 0, 5, false}, {"A_KareEkleme", 5, 5, false},
           {"A_SekilEkle", 10, 5, false},         {"A_NoktaBicimleri", 0, 15, true},
           {"A_BolgeBicim", 0, 10, false},        {"A_TarifBicimlendirme", 0, 10, false}};
    for (const Gallery &g : galleries) {
        Platform::RibbonItem *item = w->A(QString::fromUtf8(g.name));
        ASSERT_EQ(item->imageCount(), g.count) << g.name;
        for (int i = 0; i < g.count; ++i) {
            // Example: image 2 of A_KareEkleme must carry tag 5 + 2 = 7.
            EXPECT_EQ(item->imageTag(i), g.first + i) << g.name;
            EXPECT_FALSE(item->image(i).isNull()) << g.name;
        }
        EXPECT_EQ(item->allowDeselect(), g.deselect) << g.name;
    }
    EXPECT_EQ(w->A("A_NoktaGenislik")->editWidth(), 50);
    EXPECT_EQ(w->A("A_NoktaYukseklik")->editWidth(), 50);

    EXPECT_EQ(w->Serit->quickAccessCaption(), QStringLiteral("Ana Modul"));
    EXPECT_EQ(Names(w->Serit->quickAccessItems()),
              (QStringList{"A_Arayuz", "A_Yakinlik", "A_BasitGorunum", "A_ProgramHakkinda"}));
    QStringList menu;
    for (QAction *a : w->Serit->applicationMenu()->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(menu, (QStringList{"A_BasitGorunum", "A_YakinlikMenu", "-", "A_Yazdir",
                                 "A_MailGonder", "A_ResimOlarakKaydet"}));
}

TEST_F(TF_KolvetraTest, WindowCaptionSizeFontAndMapPanel)
{
    auto w = NewWindow();
    // The window is shown before the checks because the size, the ribbon height and the picture's
    // visibility are checked on the laid-out window.
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kolvetra Harita Bazlı Rapor Sistemi"));
    EXPECT_EQ(w->size(), QSize(884, 612));
    // The font size is checked in pixels, not points.
    EXPECT_EQ(w->font().pixelSize(), 11);
    EXPECT_EQ(w->font().families().value(0), QStringLiteral("Tahoma"));
    EXPECT_EQ(w->Serit->height(), 158);
    QStringList mapTypes;
    for (int i = 0; i < w->HaritaTipi->count(); ++i)
        mapTypes << w->HaritaTipi->tabText(i);
    // No Earth plug-in here: no "3 Boyut".
    EXPECT_EQ(mapTypes, (QStringList{"Çizgisel", "Uydu", "Karma", "Arsa"}));
    // No elevation data in these settings: "Arsa" says it shows the line map, also to a
    // screen reader (the tab's accessible description).
    EXPECT_EQ(w->HaritaTipi->tabToolTip(3),
              QStringLiteral("Arsa: yükseklik verisi yok, Çizgisel harita gösteriliyor"));
    EXPECT_EQ(w->HaritaTipi->tabToolTip(1), QStringLiteral("Uydu"));
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(w->HaritaTipi);
    ASSERT_TRUE(tabs);
    ASSERT_GE(tabs->childCount(), 4);
    // The accessible description of the fourth tab must carry the same text as its tooltip, so a
    // screen reader hears why "Arsa" shows the line map.
    EXPECT_EQ(tabs->child(3)->text(QAccessible::Description), w->HaritaTipi->tabToolTip(3));
    EXPECT_EQ(w->HaritaTipi->shape(), QTabBar::RoundedSouth);
    EXPECT_TRUE(w->Im_Main->isVisible());
    // The picture fills the panel's contents area less a 4-pixel margin on every side.
    EXPECT_EQ(w->Im_Main->geometry(),
              w->Panel->contentsRect().marginsRemoved(QMargins(4, 4, 4, 4)));
    // The map has no area until the page reports it is ready; see the next two tests.
    EXPECT_EQ(w->Harita->size(), QSize(0, 0));
}

TEST_F(TF_KolvetraTest, MapStartSettings)
{
    auto w = NewWindow();
    const THarita *h = w->Harita;
    // Enumerations are cast to int on both sides, so each QVariant pair holds the same type and
    // compares by value.
    const struct
    {
        const char *setting;
        QVariant value, expected;
    } cases[] = {
        {"MapSettings.Latitude", h->MapSettings()->Latitude, 37.864555},
        {"MapSettings.Longitude", h->MapSettings()->Longitude, 32.481766},
        {"MapSettings.Zoom", h->MapSettings()->Zoom, 12},
        {"MapSettings.WorkMode", int(h->MapSettings()->WorkMode), int(wmGatewayFile)},
        {"MapSettings.DragMapCursor", int(h->MapSettings()->DragMapCursor), int(mcHand)},
        {"MapSettings.ContinuousZoom", h->MapSettings()->ContinuousZoom, true},
        {"HandleJavascriptError", h->HandleJavascriptError, true},
        {"MapControls.ShowMapType", h->MapControls()->ShowMapType, false},
        {"MapControls.ShowSmallZoom3D", h->MapControls()->ShowSmallZoom3D, true},
        {"MapControls.ShowLargeMap3D", h->MapControls()->ShowLargeMap3D, false},
        {"MapStreetView.BigWindowTitle", h->MapStreetView()->BigWindowTitle,
         QStringLiteral("Sokak Görünümü")},
        {"MapStreetView.BigWindowText", h->MapStreetView()->BigWindowText, QStringLiteral("<br/>")},
        {"GELayers.ShowTerrain", h->GELayers()->ShowTerrain, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, c.expected) << c.setting;
}

TEST_F(TF_KolvetraTest, ReadinessFollowsEveryLoadingReport)
{
    auto w = NewWindow();
    w->show();
    const QStringList recordTabs = {"rt_noktalar", "rt_bolgeler", "rt_yoltarifleri"};
    // Statuses in the order a page may report them, including a later failure.
    for (int status : {0, 1, 2, 3, 5, 4, 5, 3, 4}) {
        SCOPED_TRACE(status);
        w->DurumDegisiklik(w.get(), 1, status);
        // Only status 4 counts as ready; every other value, including 5 after a 4, hides the
        // record tabs and disables the readiness items.
        const bool ready = status == 4;
        for (const QString &t : recordTabs)
            EXPECT_EQ(w->Serit->isTabVisible(w->Sekme(t)), ready) << t.toStdString();
        EXPECT_TRUE(w->Serit->isTabVisible(w->Sekme("rt_kolvetra")));
        for (const QString &n : ReadinessItems)
            EXPECT_EQ(w->A(n)->isEnabled(), ready) << n.toStdString();
        // No other item changes with the readiness.
        for (const QString &n : AlwaysEnabled)
            EXPECT_TRUE(w->A(n)->isEnabled()) << n.toStdString();
        // Readiness never enables the selection or route-plan commands, nor A_Yuruyerek. Those
        // follow a selection or the route-plan table instead.
        for (const QString &n : PointItems + RegionItems + RouteItems + QStringList{"A_Yuruyerek"})
            EXPECT_FALSE(w->A(n)->isEnabled()) << n.toStdString();
    }
}

TEST_F(TF_KolvetraTest, MapCoversThePictureOnceReadyAndIsNeverShrunkAgain)
{
    auto w = NewWindow();
    w->show();
    // A status short of 4 leaves the map at 0x0 behind the picture.
    w->DurumDegisiklik(w.get(), 1, 3);
    EXPECT_EQ(w->Harita->size(), QSize(0, 0));
    w->DurumDegisiklik(w.get(), 1, 4);
    QTest::qWait(0); // let the layout place the map
    const QRect filled = w->Panel->contentsRect().marginsRemoved(QMargins(4, 4, 4, 4));
    EXPECT_EQ(w->Harita->geometry(), filled);
    EXPECT_TRUE(w->Harita->isVisible());
    // A later failing report, here with 2 as the second argument, must leave the map where it was.
    w->DurumDegisiklik(w.get(), 2, 5);
    QTest::qWait(0);
    EXPECT_EQ(w->Harita->geometry(), filled);
}

// "Şeridi Küçült" of the ribbon's context menu leaves only the tab row: the map right
// below it takes the pages' height, and opening the ribbon again gives it back.
TEST_F(TF_KolvetraTest, MinimisedRibbonGivesItsPagesHeightToTheMap)
{
    auto w = NewWindow();
    w->show();
    w->DurumDegisiklik(w.get(), 1, 4);
    QTest::qWait(0);
    const int seritYuksekligi = w->Serit->height();
    const QRect harita = w->Harita->geometry();
    ASSERT_EQ(seritYuksekligi, 158);
    ASSERT_GT(harita.height(), 0);

    // Builds the ribbon's context menu, finds the action by its visible text and triggers it. The
    // unique_ptr deletes the menu afterwards. Returns false when no action has that text, which
    // fails the ASSERT below.
    auto kucult = [&w] {
        std::unique_ptr<QMenu> menu(w->Serit->contextMenu(nullptr));
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("Şeridi Küçült")) {
                a->trigger();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(kucult());
    ASSERT_TRUE(w->Serit->isMinimized());
    // Only the quick-access row and the tab row are left.
    QTRY_VERIFY(w->Serit->height() < seritYuksekligi);
    const int kazanc = seritYuksekligi - w->Serit->height();
    // The pages must have given up more than 60 pixels, and the ribbon that is left must be under
    // 70 pixels high.
    EXPECT_GT(kazanc, 60);
    EXPECT_LT(w->Serit->height(), 70);
    // No band between the tabs and the window's contents: the map grew by the same height.
    QTRY_COMPARE(w->centralWidget()->geometry().top(), w->Serit->geometry().bottom() + 1);
    // The map must gain exactly the height the ribbon lost; its width and the window's size stay
    // as they were.
    QTRY_COMPARE(w->Harita->height(), harita.height() + kazanc);
    EXPECT_EQ(w->Harita->width(), harita.width());
    EXPECT_EQ(w->size(), QSize(884, 612));

    // A click on a tab opens the ribbon again, and the map gives the height back.
    emit w->Serit->findChild<QTabBar *>(QStringLiteral("RibbonTabs"))->tabBarClicked(0);
    EXPECT_FALSE(w->Serit->isMinimized());
    QTRY_COMPARE(w->Serit->height(), seritYuksekligi);
    QTRY_COMPARE(w->Harita->geometry(), harita);
}

TEST_F(TF_KolvetraTest, ClickOnTheMapOrDraggingClearsTheSelection)
{
    auto w = NewWindow();
    w->show();
    w->DurumDegisiklik(w.get(), 1, 4);
    // No click has happened yet, so the last coordinates still hold the values the fixture reset.
    EXPECT_EQ(Kolvetra::SonEnlem, 0.0);
    EXPECT_EQ(Kolvetra::SonBoylam, 0.0);
    int handles = 0;
    // Replaces the hook so each call is counted; both cases expect exactly one call.
    w->BolgeYokEt = [&] { ++handles; };

    struct Case
    {
        const char *what;
        std::function<void()> act;
        double lat, lon;
    };
    const Case cases[] = {
        {"click", [&] { w->HaritaSec(w.get(), 41.015, 28.979); }, 41.015, 28.979},
        // Dragging passes the centre where the drag began, not a corner of the bounds.
        {"drag", [&] { w->KaydirmayaBaslarken(w.get(), 37.5, 32.25, 38, 33, 37, 31); }, 37.5,
         32.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A point and a region were selected, a route plan is current, "Noktalar" is active.
        for (const QString &n : PointItems + RegionItems + RouteItems)
            w->A(n)->setEnabled(true);
        w->Serit->setActiveTab(w->Sekme("rt_noktalar"));
        // Creates the ring that the check after the action reads as Circles()->Items(0).
        w->Noktalar->HalkaOlustur(37.1, 32.1);
        const int handlesBefore = handles;
        c.act();
        // Point and region selections are cleared, but a current route plan is not.
        for (const QString &n : PointItems + RegionItems)
            EXPECT_FALSE(w->A(n)->isEnabled()) << n.toStdString();
        for (const QString &n : RouteItems)
            EXPECT_TRUE(w->A(n)->isEnabled()) << n.toStdString();
        // Exact comparison, because the values are expected to be stored exactly as they were
        // passed.
        EXPECT_EQ(Kolvetra::SonEnlem, c.lat);
        EXPECT_EQ(Kolvetra::SonBoylam, c.lon);
        // Clearing the selection does not switch the ribbon away from the active tab.
        EXPECT_EQ(w->Serit->activeTab(), w->Sekme("rt_noktalar"));
        EXPECT_FALSE(w->Harita->Circles()->Items(0)->Show()) << "the ring is hidden";
        EXPECT_EQ(handles, handlesBefore + 1);
    }
}

TEST_F(TF_KolvetraTest, RoutePlanCommandsFollowTheRoutePlanTable)
{
    auto w = NewWindow();
    // The window's creation sets this global callback. The test then drives the route-plan
    // commands through it without going through the window.
    ASSERT_TRUE(Kolvetra::TarifKomutlariniAyarla);
    Kolvetra::TarifKomutlariniAyarla(true);
    for (const QString &n : RouteItems)
        EXPECT_TRUE(w->A(n)->isEnabled()) << n.toStdString();
    // A_Yuruyerek is not switched by this callback.
    EXPECT_FALSE(w->A("A_Yuruyerek")->isEnabled());
    Kolvetra::TarifKomutlariniAyarla(false);
    for (const QString &n : RouteItems)
        EXPECT_FALSE(w->A(n)->isEnabled()) << n.toStdString();
    w.reset();
    // Destroying the window clears the callback, so nothing calls into a deleted window
    // afterwards.
    EXPECT_FALSE(Kolvetra::TarifKomutlariniAyarla); // no dangling window afterwards
}

TEST_F(TF_KolvetraTest, TogglesShowAndHideTheListWindowsAndFollowThem)
{
    auto w = NewWindow();
    w->show();
    w->DurumDegisiklik(w.get(), 1, 4);
    // The list windows are declared after w, so they are destroyed first. Each one leaves its
    // parent's children as it goes, and w does not delete it again.
    TF_Noktalar noktalar(w.get());
    TF_Bolgeler bolgeler(w.get());
    TF_YolPlanlari yolPlanlari(w.get());
    TF_Raporlar raporlar(w.get());
    const std::pair<const char *, Platform::ToolWindow *> pairs[]
        = {{"A_Cariler", &noktalar},
           {"A_Bolgeler", &bolgeler},
           {"A_YolTarifleri", &yolPlanlari},
           {"A_Raporlar", &raporlar}};
    for (const auto &[toggle, window] : pairs)
        w->ListePenceresiBagla(QString::fromUtf8(toggle), window);

    for (const auto &[toggle, window] : pairs) {
        SCOPED_TRACE(toggle);
        Platform::RibbonItem *item = w->A(QString::fromUtf8(toggle));
        item->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(item->isDown());
        item->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(item->isDown());
        // Opened another way, the window presses its toggle; its close box releases it.
        window->show();
        EXPECT_TRUE(item->isDown());
        window->close();
        EXPECT_FALSE(item->isDown());
        // Only its own window.
        for (const auto &[other, otherWindow] : pairs)
            EXPECT_FALSE(otherWindow->isVisible()) << other;
    }
}

TEST_F(TF_KolvetraTest, RoutePlanTabOpensItsListAndClosingTheListGoesBackToTheMapTab)
{
    auto w = NewWindow();
    w->show();
    w->DurumDegisiklik(w.get(), 1, 4);
    TF_YolPlanlari yolPlanlari(w.get());
    w->ListePenceresiBagla("A_YolTarifleri", &yolPlanlari);

    // Activating the points tab leaves the route-plan list alone; only rt_yoltarifleri opens it.
    w->Serit->setActiveTab(w->Sekme("rt_noktalar"));
    EXPECT_FALSE(yolPlanlari.isVisible());
    w->Serit->setActiveTab(w->Sekme("rt_yoltarifleri"));
    EXPECT_TRUE(yolPlanlari.isVisible());
    EXPECT_TRUE(w->A("A_YolTarifleri")->isDown());

    yolPlanlari.close();
    EXPECT_FALSE(w->A("A_YolTarifleri")->isDown());
    // Closing the list both releases its toggle and makes the map tab active again.
    EXPECT_EQ(w->Serit->activeTab(), w->Sekme("rt_kolvetra"));
}

// With no stored position the list windows open beside the main window's right edge: the
// ribbon and the middle of the map stay free, and the window stays on the screen.
TEST_F(TF_KolvetraTest, ListWindowsFirstOpenClearOfTheRibbonAndTheMapCentre)
{
    auto w = NewWindow();
    w->show();
    w->DurumDegisiklik(w.get(), 1, 4);
    // Lets the pending layout run so that the map's geometry is final before it is measured.
    QTest::qWait(0);
    TF_Noktalar noktalar(w.get());
    TF_Bolgeler bolgeler(w.get());
    TF_YolPlanlari yolPlanlari(w.get());
    TF_Raporlar raporlar(w.get());
    const std::pair<const char *, Platform::ToolWindow *> pairs[]
        = {{"A_Cariler", &noktalar},
           {"A_Bolgeler", &bolgeler},
           {"A_YolTarifleri", &yolPlanlari},
           {"A_Raporlar", &raporlar}};
    // The ribbon and the map centre are taken in global coordinates, the same system as
    // frameGeometry() of the top-level list windows.
    const QRect serit(w->Serit->mapToGlobal(QPoint(0, 0)), w->Serit->size());
    const QPoint haritaOrtasi = w->Harita->mapToGlobal(w->Harita->rect().center());
    const QRect ekran = w->screen()->availableGeometry();
    for (const auto &[toggle, window] : pairs) {
        SCOPED_TRACE(toggle);
        w->ListePenceresiBagla(QString::fromUtf8(toggle), window);
        w->A(QString::fromUtf8(toggle))->click();
        ASSERT_TRUE(window->isVisible());
        // The frame geometry includes the window decoration, so the title bar must also stay off
        // the ribbon.
        const QRect r = window->frameGeometry();
        EXPECT_FALSE(r.intersects(serit))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_GT(r.left(), haritaOrtasi.x());
        // On the screen; only the height of a window at its smallest may go past its foot
        // (the offscreen screen is smaller than the main window).
        EXPECT_GE(r.left(), ekran.left());
        EXPECT_LE(r.right(), ekran.right());
        if (r.bottom() > ekran.bottom())
            EXPECT_EQ(window->height(), window->minimumSizeHint().height());
        EXPECT_GE(window->width(), window->minimumSizeHint().width());
        // Hidden and shown again, it stays where it was.
        window->move(window->pos() + QPoint(-5, 7));
        const QPoint yer = window->pos();
        window->hide();
        window->show();
        EXPECT_EQ(window->pos(), yer);
        window->hide();
    }
}

TEST_F(TF_KolvetraTest, ListWindowOpenAtExitOpensAgainWithItsToggleDown)
{
    {
        auto w = NewWindow();
        w->show();
        w->DurumDegisiklik(w.get(), 1, 4);
        auto noktalar = std::make_unique<TF_Noktalar>(w.get());
        auto bolgeler = std::make_unique<TF_Bolgeler>(w.get());
        w->ListePenceresiBagla("A_Cariler", noktalar.get());
        w->ListePenceresiBagla("A_Bolgeler", bolgeler.get());
        w->A("A_Cariler")->click();
        // The move and resize happen after the window has opened, so the stored values are these
        // and not the first-open placement.
        noktalar->move(70, 80);
        noktalar->resize(500, 640);
        // The application ends: the windows are destroyed and their stores save.
    }
    auto w = NewWindow();
    TF_Noktalar noktalar(w.get());
    TF_Bolgeler bolgeler(w.get());
    // The second session uses the same settings directory. Binding alone must restore visibility,
    // position and size and press the toggle, without any click.
    w->ListePenceresiBagla("A_Cariler", &noktalar);
    w->ListePenceresiBagla("A_Bolgeler", &bolgeler);
    EXPECT_TRUE(noktalar.isVisible());
    EXPECT_EQ(noktalar.pos(), QPoint(70, 80));
    EXPECT_EQ(noktalar.size(), QSize(500, 640));
    EXPECT_TRUE(w->A("A_Cariler")->isDown());
    EXPECT_FALSE(bolgeler.isVisible());
    EXPECT_FALSE(w->A("A_Bolgeler")->isDown());
    QSettings s(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
    EXPECT_TRUE(s.value(QStringLiteral("Noktalar/F_Noktalar/Visible")).toBool());
    // The default of true means the test needs an explicitly stored false, not a missing key.
    EXPECT_FALSE(s.value(QStringLiteral("Bölgeler/F_Bolgeler/Visible"), true).toBool());
}

TEST_F(TF_KolvetraTest, FirstActivationPutsTheRecordsOnTheMapOnce)
{
    auto w = NewWindow();
    int builds = 0;
    // Inside the hook the flag must still be false: FormAktif sets it only after the records are
    // built.
    w->BolgeleriOlustur = [&] {
        EXPECT_FALSE(Kolvetra::KayitlarYuklendi); // the bookkeeping waits until done
        ++builds;
    };
    w->FormAktif();
    EXPECT_TRUE(Kolvetra::KayitlarYuklendi);
    // A second direct call must not build again.
    w->FormAktif();
    w->show();
    QApplication::setActiveWindow(w.get());
    // The count is already 1 from the direct call, so the wait returns at once. Activating the
    // shown window must not add a second build, which the next line checks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return builds > 0; }, 2000));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TF_KolvetraTest, ErrorWhileBuildingTheRecordsIsShownAndTheWindowGoesOn)
{
    auto w = NewWindow();
    // Makes every build fail, to check that the failure is shown and the flag is still set.
    w->BolgeleriOlustur = [] { throw std::runtime_error("noktalar tablosu açılamadı"); };
    w->show();
    QApplication::setActiveWindow(w.get()); // the first activation, through the window
    // Its work runs from the event loop, once the window is drawn.
    EXPECT_FALSE(Kolvetra::KayitlarYuklendi);
    EXPECT_TRUE(QTest::qWaitFor([] { return Kolvetra::KayitlarYuklendi; }, 2000));
    EXPECT_TRUE(Kolvetra::KayitlarYuklendi);
    // The presenter receives exactly the exception's text, once.
    EXPECT_EQ(errors, QStringList{QStringLiteral("noktalar tablosu açılamadı")});

    // Called directly, the error reaches the caller after the flag is set.
    Kolvetra::KayitlarYuklendi = false;
    // Called outside the event loop, the exception is not caught by the window and reaches the
    // test.
    EXPECT_THROW(w->FormAktif(), std::runtime_error);
    EXPECT_TRUE(Kolvetra::KayitlarYuklendi);

    // The window still answers.
    TF_Noktalar noktalar(w.get());
    w->ListePenceresiBagla("A_Cariler", &noktalar);
    w->A("A_Cariler")->click();
    EXPECT_TRUE(noktalar.isVisible());
}

TEST_F(TF_KolvetraTest, MapThatCannotBeLoadedIsReportedOnceAndTheWindowGoesOn)
{
    // A running window whose map browser library is not beside the executable (this test
    // program has none): the first activation reports it, naming the file.
    TF_Kolvetra w(programDir.path());
    int builds = 0;
    w.BolgeleriOlustur = [&] { ++builds; };
    // ErrorHandler::run is expected to pass the failure to the presenter, so it lands in errors
    // instead of escaping to the test.
    const auto activate = [&] { Platform::ErrorHandler::run([&] { w.FormAktif(); }); };
    activate();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("libkolvetra_map_webengine.so")))
        << errors.first().toStdString();
    EXPECT_TRUE(Kolvetra::KayitlarYuklendi);
    // The records are still built once even though the map failed.
    EXPECT_EQ(builds, 1);

    // Later activations neither add the records again nor repeat the message.
    activate();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(errors.size(), 1);
    // The window goes on without the map: only the "Harita" tab, its picture shown.
    EXPECT_FALSE(w.Serit->isTabVisible(w.Sekme(QStringLiteral("rt_noktalar"))));
    // No script host exists when the map could not be loaded.
    EXPECT_EQ(w.Harita->ScriptHost(), nullptr);

    // With both the records and the map failing, both messages are shown.
    Kolvetra::KayitlarYuklendi = false;
    TF_Kolvetra w2(programDir.path());
    w2.BolgeleriOlustur = [] { throw std::runtime_error("noktalar tablosu açılamadı"); };
    Platform::ErrorHandler::run([&] { w2.FormAktif(); });
    ASSERT_EQ(errors.size(), 2);
    // Both failures arrive as one message: the records error first, then a newline, then the map
    // error. This is why errors grows only to 2.
    EXPECT_TRUE(errors.last().startsWith(QStringLiteral("noktalar tablosu açılamadı\n")));
    EXPECT_TRUE(errors.last().contains(QStringLiteral("libkolvetra_map_webengine.so")));
}

TEST_F(TF_KolvetraTest, ErrorInARibbonCommandIsShownAndTheRibbonGoesOn)
{
    // An About window that fails to open.
    class Failing : public QDialog
    {
    public:
        // Counts each attempt and then throws in place of opening, to stand in for a window that
        // fails to open.
        int exec() override
        {
            ++opened;
            throw std::runtime_error("pencere açılamadı");
        }
        int opened = 0;
    };
    auto w = NewWindow();
    Failing about;
    // The window opens this dialog for A_ProgramHakkinda. It is declared after w, so it is
    // destroyed first.
    w->F_ProgramHakkinda = &about;
    w->show();
    // The item's button is found by the item name plus "_view", so it can receive real mouse
    // clicks.
    auto *view = w->Serit->findChild<QToolButton *>("A_ProgramHakkinda_view");
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton);
    // The second click must reach exec() again: a failure neither disables the button nor stops
    // later commands.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(about.opened, 2);
    EXPECT_EQ(errors, (QStringList{"pencere açılamadı", "pencere açılamadı"}));

    // Other commands still work.
    TF_Noktalar noktalar(w.get());
    w->ListePenceresiBagla("A_Cariler", &noktalar);
    w->A("A_Cariler")->click();
    EXPECT_TRUE(noktalar.isVisible());
}

TEST_F(TF_KolvetraTest, LocalisationFileTurnsTheLocaliserOn)
{
    struct Case
    {
        const char *what;
        const char *content; // nullptr: no file
        bool active;
    };
    // The file being present is what turns the localiser on; even content that cannot be parsed
    // still activates it.
    const Case cases[] = {
        {"no file", nullptr, false},
        {"file", "[Grid]\nFilter=Filtre\n", true},
        {"malformed file", "\xff\xfe garbage [[[ =\n=\nno separator\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh program directory per case, so a file written for one case is not seen by the
        // next.
        QTemporaryDir program;
        if (c.content) {
            QDir(program.path()).mkpath("Ortak");
            QFile f(program.path() + "/Ortak/Turkce.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The QFile closes when it goes out of scope at the end of this block, before the
            // window reads it.
            f.write(c.content);
        }
        TF_Kolvetra w(program.path(), nullptr, TGoMaps::DesignTime);
        EXPECT_EQ(w.cxdil->isActive(), c.active);
        if (c.active) {
            EXPECT_EQ(w.cxdil->locale(), Kolvetra::Ui::Localiser::TurkishLanguageId);
            // The localiser reports the full path of the file under the program directory.
            EXPECT_EQ(w.cxdil->fileName(), program.path() + "/Ortak/Turkce.ini");
        }
        // Creation ends the same way with or without the file.
        EXPECT_EQ(w.Serit->activeTab(), w.Sekme("rt_kolvetra"));
    }
}
