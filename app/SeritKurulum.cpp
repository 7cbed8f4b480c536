// The ribbon's content as data: one row per item, then the places each item is shown in.
#include "app/SeritKurulum.h"

#include "app/Resimler.h"
#include "platform/ui/Skins.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonGroup.h"

#include <QStringList>

namespace Kolvetra {

// Entries run from index 0 ("10000 km") to index 19 ("20 m"); SeritKur fills the A_Yakinlik list
// with them in this order.
const char *const YakinlikAdlari[20]
    = {"10000 km", "5000 km", "2000 km", "1000 km", "500 km", "200 km", "200 km",
       "100 km",   "50 km",   "20 km",   "10 km",   "5 km",   "2 km",   "1 km",
       "500 m",    "200 m",   "200 m",   "100 m",   "50 m",   "20 m"};

namespace {

using Kind = Platform::RibbonItemKind;

// One ribbon item as SeritKur creates it: its lookup name, kind, caption, bundled icon name,
// starting enabled state and tag.
struct Satir
{
    const char *name;
    Kind kind;
    const char *caption;
    const char *icon; // bundled icon, or empty when the item draws its own
    // Applied once when the item is created; after that the main window enables and disables items
    // itself.
    bool enabled;
    // Rows that give no tag get 0. The five shape buttons carry their corner count here, which
    // SeritKur hands to Cokgen for their icons; the two route buttons carry 0 and 1.
    int tag = 0;
};

// Every item of the ribbon with its initial state.
const Satir Ogeler[] = {
    {"A_Arayuz", Kind::List, "Arayüz", "preferences-desktop-theme", true},
    {"A_BasitGorunum", Kind::CheckButton, "Tam Ekran", "view-fullscreen", true},
    {"A_ProgramHakkinda", Kind::LargeButton, "Program Hakkında", "help-about", true},
    {"A_Cariler", Kind::CheckButton, "Noktalar", "mark-location", true},
    {"A_Bolgeler", Kind::CheckButton, "Bölgeler", "draw-polygon", true},
    {"A_YolTarifleri", Kind::CheckButton, "Tarifler", "routeplanning", true},
    {"A_Raporlar", Kind::CheckButton, "Raporlar", "office-report", true},
    {"A_YakinlikMenu", Kind::SubMenu, "Yakınlık", "zoom-in", true},
    {"A_Yakinlik", Kind::List, "Yakınlık", "zoom-in", true},
    {"A_AdresAra", Kind::LargeButton, "Arama Çubuğu", "find-location", true},
    {"A_Katmanlar", Kind::CheckButton, "Katmanlar", "dialog-layers", true},
    {"A_Resimler", Kind::CheckButton, "Resimler", "camera-photo", true},
    {"A_Videolar", Kind::CheckButton, "Videolar", "camera-video", true},
    {"A_Bilgilendirmeler", Kind::CheckButton, "Bilgilendirmeler", "dialog-information", true},
    {"A_Yollar", Kind::CheckButton, "Yollar", "path-mode-polyline", true},
    {"A_Alanlar", Kind::CheckButton, "Alanlar", "map-flat", true},
    {"A_Binalar", Kind::CheckButton, "Binalar", "go-home", true},
    {"A_Izgara", Kind::CheckButton, "Izgara", "show-grid", true},
    {"A_Gunes", Kind::CheckButton, "Güneş", "weather-clear", true},
    {"A_Cizgiler", Kind::CheckButton, "Çizgiler", "draw-line", true},
    {"A_Yazdir", Kind::LargeButton, "Ekranı Yazdır", "document-print", true},
    {"A_MailGonder", Kind::LargeButton, "Mail Gönder", "mail-send", true},
    {"A_ResimOlarakKaydet", Kind::LargeButton, "Resim Kaydet", "document-save-as", true},
    {"A_DunelNoktaEkle", Kind::LargeButton, "Dunel Nokta", "", true},
    {"A_YuvarlakKareEkleme", Kind::Gallery, "Yuvarlak Ekleme", "", true},
    {"A_KareEkleme", Kind::Gallery, "Kare Ekleme", "", true},
    {"A_SekilEkle", Kind::Gallery, "Şekil Ekleme", "", true},
    {"A_Kaydirma", Kind::CheckButton, "Taşınır", "transform-move", false},
    {"A_NoktaBicimleri", Kind::Gallery, "Nokta Biçimleri", "", false},
    {"A_NoktaGenislik", Kind::SpinEdit, "Genişlik", "zoom-fit-width", false},
    {"A_NoktaYukseklik", Kind::SpinEdit, "Yükseklik", "zoom-fit-height", false},
    {"A_NoktaDuzenle", Kind::LargeButton, "Nokta Düzenle", "document-edit", false},
    {"A_NoktaSil", Kind::LargeButton, "Nokta Sil", "edit-delete", false},
    {"A_NoktaBilgileri", Kind::LargeButton, "Nokta Bilgileri", "documentinfo", false},
    {"A_MailGonderNokta", Kind::LargeButton, "Mail Gönder", "mail-send", false},
    {"A_NoktaRaporlar", Kind::List, "Notka Raporları", "office-report", true},
    {"A_RaporuAc", Kind::SubMenu, "Raporu Aç", "office-report", false},
    {"A_Kare", Kind::LargeButton, "Kare", "", true, 4},
    {"A_Ucgen", Kind::LargeButton, "Üçgen", "", true, 3},
    {"A_Besgen", Kind::LargeButton, "Beşgen", "", true, 5},
    {"A_Altigen", Kind::LargeButton, "Altıgen", "", true, 6},
    {"A_Sekizgen", Kind::LargeButton, "Sekizgen", "", true, 8},
    {"A_BolgeBicim", Kind::Gallery, "Bölge Biçimleri", "", false},
    {"A_BolgeDuzenle", Kind::LargeButton, "Bölge Düzenle", "document-edit", false},
    {"A_BolgeSil", Kind::LargeButton, "Bölge Sil", "edit-delete", false},
    {"A_YazdirBolge", Kind::LargeButton, "Noktalar Yazdır", "document-print", false},
    {"A_BolgeMail", Kind::LargeButton, "Mail Gönder", "mail-send", false},
    {"A_BolgeRapor", Kind::List, "Bölge Rapor", "office-report", true},
    {"A_BolgeRaporlar", Kind::SubMenu, "Raporu Aç", "office-report", false},
    {"A_Yuruyerek", Kind::LargeButton, "Yürüyerek Ekle", "im-user", false, 0},
    {"A_AraclaEkle", Kind::LargeButton, "Araçla Ekle", "car", true, 1},
    {"A_TarifBicimlendirme", Kind::Gallery, "Tarif Biçimlendir", "", false},
    {"A_TarifDuzenle", Kind::LargeButton, "Tarif Düzenle", "document-edit", false},
    {"A_TarifSil", Kind::LargeButton, "Tarif Sil", "edit-delete", false},
    {"A_TarifIyilestir", Kind::LargeButton, "Sırayı İyileştir", "path-mode-polyline", false},
    {"A_RootYazdir", Kind::LargeButton, "Root Yazdır", "document-print", false},
    {"A_RootMailGonder", Kind::LargeButton, "Root Mail Gönder", "mail-send", false},
};

// Captions of the point galleries, indexed by tag: entry i names picture Nokta(i). Only galleries
// built with names set read this table, and all of them keep their tags within 0..14.
const char *const NoktaAdlari[15]
    = {"Turuncu Yuvarlak", "Kırmızı Yuvarlak", "Mavi Yuvarlak", "Yeşil Yuvarlak",
       "Siyah Yuvarlak",   "Turuncu Kare",     "Kırmızı Kare",  "Mavi Kare",
       "Yeşil Kare",       "Siyah Kare",       "Araba",         "Hediye",
       "Hoparlör",         "Kumbara",          "Uçak"};

// Keeps the order of names, which becomes the order in which Grup and addColumn place the items.
QList<Platform::RibbonItem *> Bul(Platform::Ribbon *s, const QStringList &names)
{
    QList<Platform::RibbonItem *> items;
    for (const QString &n : names)
        items.append(s->item(n));
    return items;
}

// Looks the tab up by name, so the tab must already have been added; this is why SeritKur adds all
// four tabs before its first Grup call. Items go into the group one by one in list order.
void Grup(Platform::Ribbon *s, const char *tab, const char *name, const char *caption,
          const QStringList &items)
{
    Platform::RibbonGroup *g = s->tab(QString::fromUtf8(tab))
                                   ->addGroup(QString::fromUtf8(name), QString::fromUtf8(caption));
    for (Platform::RibbonItem *item : Bul(s, items))
        g->addItem(item);
}

} // namespace

// Every step after the first loop finds items by name, so each item must be created from Ogeler
// before any list, gallery, group or menu refers to it.
void SeritKur(Platform::Ribbon *s)
{
    for (const Satir &r : Ogeler) {
        Platform::RibbonItem *item
            = s->addItem(r.kind, QString::fromUtf8(r.name), QString::fromUtf8(r.caption));
        item->setTag(r.tag);
        item->setEnabled(r.enabled);
        // Checks the first character, so rows with an empty icon name (the galleries, the shape
        // buttons and the logo button) get no bundled icon and receive a drawn picture further
        // down.
        if (*r.icon)
            item->setIcon(Resimler::Simge(QString::fromUtf8(r.icon)));
    }

    // Lists.
    // The skin list is the platform's own list of skins, in its order.
    const QStringList skins = Ui::Skins::names();
    QStringList zooms;
    for (const char *n : YakinlikAdlari)
        zooms << QString::fromUtf8(n);
    s->item(QStringLiteral("A_Arayuz"))->setItems(skins);
    // Selects the skin named Foggy, the same name that setColorScheme applies at the end, so the
    // list starts on the scheme in use.
    s->item(QStringLiteral("A_Arayuz"))->setItemIndex(skins.indexOf(QStringLiteral("Foggy")));
    s->item(QStringLiteral("A_Yakinlik"))->setItems(zooms);
    // Index 12 is "2 km" in YakinlikAdlari.
    s->item(QStringLiteral("A_Yakinlik"))->setItemIndex(12);
    // The zoom list sits inside the Yakınlık sub-menu and each report list inside its "Raporu Aç"
    // sub-menu. None of these three lists is placed in a group of its own; they are reached
    // through their parents.
    s->item(QStringLiteral("A_YakinlikMenu"))->addChild(s->item(QStringLiteral("A_Yakinlik")));
    s->item(QStringLiteral("A_RaporuAc"))->addChild(s->item(QStringLiteral("A_NoktaRaporlar")));
    s->item(QStringLiteral("A_BolgeRaporlar"))->addChild(s->item(QStringLiteral("A_BolgeRapor")));
    s->item(QStringLiteral("A_Katmanlar"))->setDown(true);

    // Galleries and drawn pictures.
    auto galeri = [&](const char *name, int first, int count, auto picture, bool names) {
        Platform::RibbonItem *g = s->item(QString::fromUtf8(name));
        for (int tag = first; tag < first + count; ++tag)
            g->addImage(picture(tag), tag, names ? QString::fromUtf8(NoktaAdlari[tag]) : QString());
        g->setIcon(picture(first));
    };
    galeri("A_YuvarlakKareEkleme", 0, 5, Resimler::Nokta, true);
    galeri("A_KareEkleme", 5, 5, Resimler::Nokta, true);
    galeri("A_SekilEkle", 10, 5, Resimler::Nokta, true);
    // Holds all fifteen pictures under the same tags as the three add galleries above, so one tag
    // means one picture throughout.
    galeri("A_NoktaBicimleri", 0, 15, Resimler::Nokta, true);
    // Ten swatches each, with tags 0-9, which is the full range BolgeStili accepts before
    // clamping.
    galeri("A_BolgeBicim", 0, 10, Resimler::BolgeBicimi, false);
    galeri("A_TarifBicimlendirme", 0, 10, Resimler::TarifBicimi, false);
    // Unlike the other galleries, this one lets its selection be cleared.
    s->item(QStringLiteral("A_NoktaBicimleri"))->setAllowDeselect(true);
    s->item(QStringLiteral("A_DunelNoktaEkle"))->setIcon(Resimler::Logo());
    // Each shape button's icon comes from its own tag, so the corner count is kept in one place,
    // its Ogeler row.
    for (const char *n : {"A_Kare", "A_Ucgen", "A_Besgen", "A_Altigen", "A_Sekizgen"}) {
        Platform::RibbonItem *item = s->item(QString::fromUtf8(n));
        item->setIcon(Resimler::Cokgen(item->tag()));
    }
    // Both size boxes are 50 pixels wide and accept 0 to 1000.
    for (const char *n : {"A_NoktaGenislik", "A_NoktaYukseklik"}) {
        s->item(QString::fromUtf8(n))->setEditWidth(50);
        s->item(QString::fromUtf8(n))->setRange(0, 1000);
    }

    // Tabs and groups.
    s->addTab(QStringLiteral("rt_kolvetra"), QStringLiteral("Harita"));
    s->addTab(QStringLiteral("rt_noktalar"), QStringLiteral("Noktalar"));
    s->addTab(QStringLiteral("rt_bolgeler"), QStringLiteral("Bölgeler"));
    s->addTab(QStringLiteral("rt_yoltarifleri"), QStringLiteral("Yol Tarifleri"));

    Grup(s, "rt_kolvetra", "tb_arayuz", "Arayüz", {"A_Arayuz", "A_BasitGorunum"});
    Grup(s, "rt_kolvetra", "tb_moduller", "Modüller",
         {"A_Cariler", "A_Bolgeler", "A_YolTarifleri", "A_Raporlar"});
    Grup(s, "rt_kolvetra", "tb_genelayarlar", "Genel Ayarlar",
         {"A_YakinlikMenu", "A_AdresAra", "A_Katmanlar"});
    // Built by hand rather than with Grup because its nine check buttons are laid out as three
    // columns of three.
    Platform::RibbonGroup *katmanlar
        = s->tab(QStringLiteral("rt_kolvetra"))
              ->addGroup(QStringLiteral("tb_katmanlar"), QStringLiteral("Katmanlar"));
    katmanlar->addColumn(Bul(s, {"A_Resimler", "A_Videolar", "A_Bilgilendirmeler"}));
    katmanlar->addColumn(Bul(s, {"A_Yollar", "A_Alanlar", "A_Binalar"}));
    katmanlar->addColumn(Bul(s, {"A_Izgara", "A_Gunes", "A_Cizgiler"}));
    Grup(s, "rt_kolvetra", "tb_araclar", "Araçlar",
         {"A_ProgramHakkinda", "A_Yazdir", "A_MailGonder", "A_ResimOlarakKaydet"});

    Grup(s, "rt_noktalar", "tb_noktaekleme", "Nokta Ekleme",
         {"A_DunelNoktaEkle", "A_YuvarlakKareEkleme", "A_KareEkleme", "A_SekilEkle"});
    // Mixes two items placed singly with a column that stacks the width and height boxes.
    Platform::RibbonGroup *bicim = s->tab(QStringLiteral("rt_noktalar"))
                                       ->addGroup(QStringLiteral("tb_noktabicimlendirme"),
                                                  QStringLiteral("Nokta Biçimlendirme"));
    bicim->addItem(s->item(QStringLiteral("A_Kaydirma")));
    bicim->addItem(s->item(QStringLiteral("A_NoktaBicimleri")));
    bicim->addColumn(Bul(s, {"A_NoktaGenislik", "A_NoktaYukseklik"}));
    Grup(s, "rt_noktalar", "tb_noktaislemler", "Nokta İşlemler",
         {"A_NoktaDuzenle", "A_NoktaSil", "A_NoktaBilgileri", "A_MailGonderNokta", "A_RaporuAc"});

    Grup(s, "rt_bolgeler", "tb_bolgeekleme", "Bölge Ekleme",
         {"A_Kare", "A_Ucgen", "A_Besgen", "A_Altigen", "A_Sekizgen"});
    Grup(s, "rt_bolgeler", "tb_bolgebicimlendirme", "Bölge Biçimlendirme", {"A_BolgeBicim"});
    Grup(s, "rt_bolgeler", "tb_bolgeislemleri", "Bölge İşlemleri",
         {"A_BolgeDuzenle", "A_BolgeSil", "A_YazdirBolge", "A_BolgeMail", "A_BolgeRaporlar"});

    Grup(s, "rt_yoltarifleri", "tb_yoltarifleri", "Yol Tarifleri", {"A_Yuruyerek", "A_AraclaEkle"});
    Grup(s, "rt_yoltarifleri", "tb_yoltarifibicimlendirme", "Yol Tarifi Biçimlendirme",
         {"A_TarifBicimlendirme"});
    Grup(s, "rt_yoltarifleri", "tb_yoltarifiislemler", "Yol Tarifi İşlemler",
         {"A_TarifDuzenle", "A_TarifSil", "A_TarifIyilestir", "A_RootYazdir", "A_RootMailGonder"});

    // Quick-access toolbar and application menu.
    s->setQuickAccessCaption(QStringLiteral("Ana Modul"));
    // Adds the same item objects that the groups and sub-menus already hold, shown in this order.
    for (const char *n : {"A_Arayuz", "A_Yakinlik", "A_BasitGorunum", "A_ProgramHakkinda"})
        s->addQuickAccessItem(s->item(QString::fromUtf8(n)));
    // The view and zoom entries go above the separator and the three output commands below it.
    for (const char *n : {"A_BasitGorunum", "A_YakinlikMenu"})
        s->addApplicationMenuItem(s->item(QString::fromUtf8(n)));
    s->addApplicationMenuSeparator();
    for (const char *n : {"A_Yazdir", "A_MailGonder", "A_ResimOlarakKaydet"})
        s->addApplicationMenuItem(s->item(QString::fromUtf8(n)));
    // The same scheme name that the skin list was set to select.
    s->setColorScheme(QStringLiteral("Foggy"));
}

} // namespace Kolvetra
