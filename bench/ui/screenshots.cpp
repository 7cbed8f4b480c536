// Not a benchmark: draws a list window with its grid, the server-type list, the two task
// dialogs and a ribbon under a light and a dark skin into PNG files, to look at the skins
// after changing them.
//   ui_screenshots <output folder> [skin…]   (default: Foggy DarkSide)
#include "platform/ui/Grid.h"
#include "platform/ui/MemoryDataLink.h"
#include "platform/ui/NavigatorBar.h"
#include "platform/ui/Skins.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonGroup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Kolvetra::Ui;

namespace {

// Draws a 16 by 16 placeholder icon: a filled circle, or a rounded square, with an outline darker
// than the fill. The image columns and the server-type list use these icons.
QIcon dot(const QColor &colour, bool square = false)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    // An offset of 2.5 with a size of 11 centres the shape on pixel 8 of the 16-pixel square.
    if (square)
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    else
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pm);
}

// The program's own ribbon images, read from the source tree.
QIcon appIcon(const char *name)
{
    // The path is built from the source directory at compile time, so the ribbon's images load
    // only where that tree is present.
    return QIcon(QStringLiteral(KOLVETRA_SOURCE_DIR "/app/resources/icons/") + name
                 + QStringLiteral(".svg"));
}

// A ribbon with a page of the main window's commands, alone in a window.
void buildRibbon(Platform::Ribbon &r)
{
    using Kind = Platform::RibbonItemKind;
    // Only the first tab receives groups. The other three tabs are added so that the tab row shows
    // several captions.
    auto *map = r.addTab("rt_kolvetra", "Harita");
    r.addTab("rt_noktalar", "Noktalar");
    r.addTab("rt_bolgeler", "Bölgeler");
    r.addTab("rt_yoltarifleri", "Yol Tarifleri");
    r.applicationButton()->setText("Kolvetra");
    // Every item is created on the ribbon under its name first, and only then placed into a group
    // or column. Lookups such as r.item("A_Yazdir") therefore find it by name.
    auto large = [&](const char *name, Kind kind, const char *caption, const char *icon) {
        auto *item = r.addItem(kind, name, caption);
        item->setIcon(appIcon(icon));
        return item;
    };
    auto *view = map->addGroup("g_gorunum", "Görünüm");
    view->addItem(large("A_Arayuz", Kind::List, "Arayüz", "preferences-desktop-theme"));
    // Setting the item down makes the check button appear pressed in the picture.
    auto *full = large("A_BasitGorunum", Kind::CheckButton, "Tam Ekran", "view-fullscreen");
    full->setDown(true);
    view->addItem(full);
    view->addItem(large("A_ProgramHakkinda", Kind::LargeButton, "Program Hakkında", "help-about"));
    auto *windows = map->addGroup("g_pencereler", "Pencereler");
    windows->addItem(large("A_Cariler", Kind::CheckButton, "Noktalar", "mark-location"));
    windows->addItem(large("A_Bolgeler", Kind::CheckButton, "Bölgeler", "draw-polygon"));
    windows->addItem(large("A_YolTarifleri", Kind::CheckButton, "Tarifler", "routeplanning"));
    auto *layers = map->addGroup("g_katmanlar", "Katmanlar");
    // The three check buttons are stacked in one column instead of standing side by side as large
    // items.
    layers->addColumn({large("A_Resimler", Kind::CheckButton, "Resimler", "camera-photo"),
                       large("A_Videolar", Kind::CheckButton, "Videolar", "camera-video"),
                       large("A_Yollar", Kind::CheckButton, "Yollar", "path-mode-polyline")});
    auto *width = large("A_NoktaGenislik", Kind::SpinEdit, "Genişlik", "zoom-fit-width");
    width->setRange(8, 64);
    width->setValue(32);
    // This item is created disabled so the shot includes a disabled button. It is placed into the
    // output group further down.
    auto *del = large("A_NoktaSil", Kind::LargeButton, "Nokta Sil", "edit-delete");
    del->setEnabled(false);
    layers->addColumn({large("A_Izgara", Kind::CheckButton, "Izgara", "show-grid"), width});
    auto *output = map->addGroup("g_cikti", "Çıktı");
    output->addItem(large("A_Yazdir", Kind::LargeButton, "Ekranı Yazdır", "document-print"));
    output->addItem(large("A_MailGonder", Kind::LargeButton, "Mail Gönder", "mail-send"));
    output->addItem(del);
    // The name must match an item added earlier. Otherwise the ribbon's lookup does not find it.
    r.addQuickAccessItem(r.item("A_Yazdir"));
}

// The widget is shown and pending events are processed, so its layout and first paint are done
// before grab. The picture's format follows the .png extension.
void save(QWidget &w, const QString &path)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder. mkpath creates any missing
    // levels.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    MemoryDataLink points({{"iconcustomimage", FieldKind::Text, 0},
                           {"show", FieldKind::Boolean, 0},
                           {"drag", FieldKind::Boolean, 0},
                           {"caption", FieldKind::Text, 100},
                           {"hint", FieldKind::Text, 200}});
    // The first column's values are the keys of the picture column's image list. The fifth row has
    // a null show value and the sixth a null drag value, so both columns are drawn with a missing
    // value too.
    points.setRows({{"00.png", true, true, "Konya Merkez", "Mevlana Müzesi yanı"},
                    {"05.png", true, false, "İstanbul Depo", "Ambarlı liman girişi"},
                    {"10.png", false, true, "Ankara Şube", "Batıkent, Kardelen"},
                    {"logo.png", true, true, "Ereğli Bayi", "Çarşı caddesi 12"},
                    {"07.png", QVariant(), true, "İzmir Ofis", "Alsancak, Kıbrıs Şehitleri"},
                    {"03.png", true, QVariant(), "Iğdır Satış", "Merkez, Atatürk caddesi"}});
    // The second row is made current, so the pictures show a selection that is not on the first
    // row.
    points.setCurrentRow(1);

    QStringList skins;
    // Skin names start at the second argument. The first argument is the output folder.
    for (int i = 2; i < argc; ++i)
        skins << QString::fromLocal8Bit(argv[i]);
    if (skins.isEmpty())
        skins = {QStringLiteral("Foggy"), QStringLiteral("DarkSide")};
    for (const QString &skin : skins) {
        // The skin is applied before this round's widgets are created, so every widget of the
        // round is built under it.
        Skins::apply(skin);
        QWidget window;
        window.setWindowTitle("Noktalar");
        window.resize(548, 420);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *header = new QLabel("Noktalar", &window);
        header->setFixedHeight(64);
        header->setAlignment(Qt::AlignCenter);
        QFont f = header->font();
        f.setPointSize(16);
        f.setBold(true);
        header->setFont(f);
        layout->addWidget(header);
        auto *grid = new Grid(&window);
        // This column maps each text value to an icon and a caption. Rows whose value has no entry
        // here get no icon from this list.
        GridColumn picture("iconcustomimage", QString(), 42, GridColumn::Kind::Image);
        picture.images = {{"00.png", dot(QColor(240, 140, 20)), "Turuncu Yuvarlak"},
                          {"03.png", dot(QColor(60, 170, 60)), "Yeşil Yuvarlak"},
                          {"05.png", dot(QColor(240, 140, 20), true), "Turuncu Kare"},
                          {"07.png", dot(QColor(40, 90, 200), true), "Mavi Kare"},
                          {"10.png", dot(QColor(200, 40, 40)), "Araba"},
                          {"logo.png", dot(QColor(90, 90, 90), true), "Dunel"}};
        picture.filterable = false;
        GridColumn show("show", QString(), 42, GridColumn::Kind::Image);
        show.images = {{true, dot(QColor(30, 150, 220)), "Görünür"}};
        show.filterable = false;
        GridColumn drag("drag", QString(), 42, GridColumn::Kind::Check);
        // Columns are indexed in this order from 0: picture, show, drag, caption, hint.
        grid->setColumns({picture, show, drag, GridColumn("caption", "Nokta Tanımı", 178),
                          GridColumn("hint", "Üzerine Geldiğinde Yazacak Yazı", 244)});
        grid->setDataLink(&points);
        grid->setRowHeight(32);
        grid->setStretchColumns(true);
        grid->setFilterRowVisible(true);
        grid->setRowIndicatorVisible(true);
        grid->setFilterPrompt("Filitre yapmak için buraya tıklayınız");
        grid->setEmptyText("Gösterilecek Data Yok Yeni Kayıt Girmek İçin (CTRL + F1) 'e basınız");
        layout->addWidget(grid, 1);
        auto *nav = new NavigatorBar(&window);
        nav->setButtons(NavigatorBar::Insert | NavigatorBar::Delete | NavigatorBar::Edit
                        | NavigatorBar::Post | NavigatorBar::Cancel | NavigatorBar::Filter);
        nav->setDataLink(&points);
        nav->setGrid(grid);
        layout->addWidget(nav);
        window.show();
        // Focus goes to the table view so that the grid is drawn in its focused look.
        grid->view()->setFocus();
        QApplication::processEvents();
        save(window, out + "/grid-" + skin + ".png");
        // Column 3 is the caption column. The filter text is capital, so this picture shows how
        // the grid matches the dotted capital İ against the row captions.
        grid->setFilterText(3, "İSTANBUL");
        save(window, out + "/grid-filtered-" + skin + ".png");

        TaskDialog error;
        error.setTitle("Ostrala Rapor Yönetim Sistemi");
        error.setInstruction("Gidilecek Yol Bulunamadı");
        error.setContent("Araçla gidiş seçeneğini deneyiniz");
        error.setIcon(TaskDialogIcon::Question);
        save(error, out + "/error-dialog-" + skin + ".png");

        InputTaskDialog input;
        input.setTitle("Kolvetra Haritza Bazlı Rapor Sistemi");
        input.setInstruction("Adres Arama Sihirbazı");
        input.setContent("Aranılacak Adres Bilgisini Giriniz");
        input.setExpandedText("Örn : Ereğli Konya Türkiye, Batıkent Ankara ",
                              "Detaylı Bilgiyi Açınız", "Detaylı Bilgiyi Kapatınız");
        input.setFooter("Google'da böyle bir adres yoksa sistem en yakın aramaya sıçrayacaktır.",
                        TaskDialogIcon::Information);
        input.setText("Batıkent Ankara");
        // The dialog is expanded so that the detail text is part of the picture.
        input.setExpanded(true);
        save(input, out + "/input-dialog-" + skin + ".png");

        // The server list's data link and grid are local to the loop body, so a fresh list is
        // built for each skin.
        MemoryDataLink servers(
            {{"prg_servertipi", FieldKind::Integer, 0}, {"tanimi", FieldKind::Text, 200}});
        servers.setRows({{4, "Muhasebe veritabanı"},
                         {5, "Yerel kayıtlar"},
                         {1, "Satış raporları"},
                         {3, "Stok (Firebird)"}});
        Grid serverList;
        GridColumn type("prg_servertipi", "Server Tipi", 220, GridColumn::Kind::Image);
        // The keys are the integer server types. Each of the four rows' types, 4, 5, 1 and 3, has
        // an entry here.
        type.images = {{1, dot(QColor(200, 60, 40), true), "MICROSOFT SQL SERVER"},
                       {3, dot(QColor(220, 120, 30)), "INTERBASE (FIREBIRD)"},
                       {4, dot(QColor(50, 100, 170)), "POSTGRESQL"},
                       {5, dot(QColor(40, 140, 200), true), "SQLITE"}};
        type.imageCaptions = true;
        serverList.setColumns({type, GridColumn("tanimi", "Tanımı", 328)});
        serverList.setDataLink(&servers);
        serverList.setRowHeight(35);
        serverList.setStretchColumns(true);
        serverList.resize(548, 240);
        save(serverList, out + "/server-list-" + skin + ".png");

        Platform::Ribbon ribbon;
        buildRibbon(ribbon);
        // A fixed width and height keep the ribbon pictures the same size for every skin, so they
        // can be compared.
        ribbon.resize(900, 150);
        save(ribbon, out + "/ribbon-" + skin + ".png");
    }
    return 0;
}
