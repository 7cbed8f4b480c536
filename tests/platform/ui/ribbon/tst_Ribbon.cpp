// The ribbon widget: items found by name, what a click does for each kind, the views
// following their item, tabs, the quick-access toolbar, the context menu, fitting a page
// into a narrow window and drawing in the skin's colours.
#include "platform/ui/Skins.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonGroup.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using Platform::Ribbon;
using Platform::RibbonItem;
using Kind = Platform::RibbonItemKind;

namespace {

// Scans only the menu's own top-level actions for a matching object name and returns the first
// one, or nullptr when none matches; the nullptr result is what lets the context-menu test check
// that an entry is absent.
QAction *MenuAction(QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

TEST(Ribbon, ItemsAreFoundByName)
{
    Ribbon r;
    RibbonItem *print = r.addItem(Kind::LargeButton, "A_Yazdir", "Ekranı Yazdır");
    EXPECT_EQ(r.item("A_Yazdir"), print);
    // An unknown name yields nullptr rather than failing.
    EXPECT_EQ(r.item("A_Yok"), nullptr);
    EXPECT_EQ(print->caption(), QStringLiteral("Ekranı Yazdır"));
    // No hint was set, so the hint is expected to fall back to the caption text.
    EXPECT_EQ(print->hint(), print->caption());
}

TEST(Ribbon, ClickOfEachButtonKind)
{
    Ribbon r;
    RibbonItem *button = r.addItem(Kind::LargeButton, "A_B", "B");
    RibbonItem *check = r.addItem(Kind::CheckButton, "A_C", "C");
    // The spies are attached before any click, so each count starts at zero.
    QSignalSpy buttonClicks(button, &RibbonItem::clicked);
    QSignalSpy checkClicks(check, &RibbonItem::clicked);

    button->click();
    EXPECT_EQ(buttonClicks.count(), 1);
    EXPECT_FALSE(button->isDown()); // a plain button never stays down

    // A check button changes state before its callback runs.
    bool downInCallback = false;
    // The lambda captures by reference and runs on every later click, so downInCallback records
    // the state seen during each click, including the second one.
    QObject::connect(check, &RibbonItem::clicked, [&] { downInCallback = check->isDown(); });
    check->click();
    EXPECT_TRUE(check->isDown());
    EXPECT_TRUE(downInCallback);
    // The second click toggles the button back up, and the callback sees false.
    check->click();
    EXPECT_FALSE(check->isDown());
    EXPECT_FALSE(downInCallback);
    EXPECT_EQ(checkClicks.count(), 2);

    // Setting the state from code raises nothing.
    check->setDown(true);
    // The button was up after the second click, so setDown(true) is a real state change; the count
    // still stays at 2.
    EXPECT_EQ(checkClicks.count(), 2);
}

TEST(Ribbon, DisabledOrHiddenItemsIgnoreClicks)
{
    Ribbon r;
    RibbonItem *check = r.addItem(Kind::CheckButton, "A_C", "C");
    RibbonItem *list = r.addItem(Kind::List, "A_L", "L");
    RibbonItem *gallery = r.addItem(Kind::Gallery, "A_G", "G");
    // Two entries and one image make index 1 and image 0 valid, so a zero count below comes from
    // the disabled state and not from an index out of range.
    list->setItems({"a", "b"});
    gallery->addImage(QIcon(), 5);
    QSignalSpy clicks(check, &RibbonItem::clicked);
    QSignalSpy entries(list, &RibbonItem::itemClicked);
    QSignalSpy images(gallery, &RibbonItem::imageClicked);
    for (RibbonItem *i : {check, list, gallery})
        i->setEnabled(false);
    check->click();
    list->clickItem(1);
    gallery->clickImage(0);
    // Re-enabled but hidden, so the next click checks visibility on its own, apart from the
    // enabled state.
    check->setEnabled(true);
    check->setVisible(false);
    check->click();
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(check->isDown());
    EXPECT_EQ(entries.count(), 0);
    // -1 means no entry carries the check mark; the list starts without one.
    EXPECT_EQ(list->itemIndex(), -1);
    EXPECT_EQ(images.count(), 0);
}

TEST(Ribbon, ListCarriesOneCheckMark)
{
    Ribbon r;
    RibbonItem *list = r.addItem(Kind::List, "A_Yakinlik", "Yakınlık");
    // Entries 0 and 1 have equal texts, and entry 2 is marked before the spy starts.
    list->setItems({"200 km", "200 km", "100 km"});
    list->setItemIndex(2);
    QSignalSpy chosen(list, &RibbonItem::itemClicked);

    // Equal texts are still different entries: the position is what counts.
    list->clickItem(1);
    ASSERT_EQ(chosen.count(), 1);
    // The signal's first argument is the clicked position (1 here), not the entry's text.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list->itemIndex(), 1);
    // There is one action per entry, in list order.
    const QList<QAction *> entries = list->itemActions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_FALSE(entries[2]->isChecked());

    // Choosing from the drop-down does the same.
    entries[0]->trigger();
    EXPECT_EQ(list->itemIndex(), 0);
    EXPECT_EQ(chosen.count(), 2);
    // Choosing entry 0 clears entry 1's mark, so at most one entry is checked.
    EXPECT_FALSE(entries[1]->isChecked());

    // Out of range: no mark, nothing raised.
    list->clickItem(3);
    EXPECT_EQ(chosen.count(), 2);
    // An index past the three entries clears the mark to -1 instead of keeping index 0.
    list->setItemIndex(7);
    EXPECT_EQ(list->itemIndex(), -1);
}

TEST(Ribbon, SubMenuLetsItsOwnerFillTheListBeforeShowing)
{
    Ribbon r;
    RibbonItem *sub = r.addItem(Kind::SubMenu, "A_RaporuAc", "Raporu Aç");
    RibbonItem *list = r.addItem(Kind::List, "A_NoktaRaporlar", "Notka Raporları");
    sub->addChild(list);
    // The list is empty until this handler runs, so the entries read below exist only if opening
    // the menu raises the sub-menu's clicked first.
    QObject::connect(sub, &RibbonItem::clicked, [list] { list->setItems({"Satışlar", "Stok"}); });
    // Emitting aboutToShow directly stands in for opening the menu, without showing a popup.
    emit sub->menu()->aboutToShow();
    QStringList shown;
    for (QAction *a : sub->menu()->actions())
        shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Satışlar", "Stok"}));
    QSignalSpy chosen(list, &RibbonItem::itemClicked);
    // Triggering the second menu action raises the list's itemClicked with position 1.
    sub->menu()->actions().at(1)->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
}

TEST(Ribbon, GalleryRaisesTheTagOfTheClickedImage)
{
    Ribbon r;
    RibbonItem *g = r.addItem(Kind::Gallery, "A_KareEkleme", "Kare Ekleme");
    // The tags run from 5 to 9, so index and tag differ: index 0 gives tag 5 and index 4 gives tag
    // 9.
    for (int tag = 5; tag < 10; ++tag)
        g->addImage(QIcon(), tag);
    QSignalSpy tags(g, &RibbonItem::imageClicked);
    g->clickImage(0);
    g->clickImage(4);
    ASSERT_EQ(tags.count(), 2);
    EXPECT_EQ(tags.at(0).at(0).toInt(), 5);
    EXPECT_EQ(tags.at(1).at(0).toInt(), 9);
    EXPECT_EQ(g->selectedTag(), -1); // no selection without deselection allowed

    // The drop-down holds one button per image; a click there is the same click.
    emit g->menu()->aboutToShow();
    auto *third = g->menu()->findChild<QToolButton *>("A_KareEkleme_image2");
    ASSERT_NE(third, nullptr);
    third->click();
    ASSERT_EQ(tags.count(), 3);
    EXPECT_EQ(tags.at(2).at(0).toInt(), 7);
}

TEST(Ribbon, GalleryWithDeselectKeepsAndReleasesItsSelection)
{
    Ribbon r;
    RibbonItem *g = r.addItem(Kind::Gallery, "A_NoktaBicimleri", "Nokta Biçimleri");
    // With deselection allowed, clicking the selected image again clears the selection, yet every
    // click still raises imageClicked.
    g->setAllowDeselect(true);
    for (int tag = 0; tag < 15; ++tag)
        g->addImage(QIcon(), tag);
    QSignalSpy tags(g, &RibbonItem::imageClicked);
    // The tags equal the indexes here, so clicking index 3 selects tag 3.
    g->clickImage(3);
    EXPECT_EQ(g->selectedTag(), 3);
    g->clickImage(8);
    EXPECT_EQ(g->selectedTag(), 8);
    g->clickImage(8);
    EXPECT_EQ(g->selectedTag(), -1);
    EXPECT_EQ(tags.count(), 3);
}

TEST(Ribbon, SpinEditAndItsBoxFollowEachOther)
{
    Ribbon r;
    RibbonItem *spin = r.addItem(Kind::SpinEdit, "A_NoktaGenislik", "Genişlik");
    spin->setRange(0, 100);
    // The box is looked up only after the item is placed in a column, which is where the ribbon
    // creates it.
    r.addTab("rt", "T")->addGroup("g", "G")->addColumn({spin});
    auto *box = r.findChild<QSpinBox *>("A_NoktaGenislik_edit");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 50);
    QSignalSpy changes(spin, &RibbonItem::valueChanged);

    spin->setValue(32);
    EXPECT_EQ(box->value(), 32);
    // A change made in the box itself must flow back to the item.
    box->setValue(22); // the user types
    EXPECT_EQ(spin->value(), 22);
    spin->setValue(22);  // unchanged: nothing raised
    spin->setValue(500); // clamped to the range
    EXPECT_EQ(spin->value(), 100);
    // The three signals carry 32, then 22 from the box, then 100 after clamping 500; repeating 22
    // added none.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(2).at(0).toInt(), 100);

    spin->setEnabled(false);
    EXPECT_FALSE(box->isEnabled());
}

TEST(Ribbon, ViewsFollowTheirItem)
{
    Ribbon r;
    // The size is set before show, so the group is laid out with room for its view.
    r.resize(800, 158);
    RibbonItem *item = r.addItem(Kind::CheckButton, "A_Katmanlar", "Katmanlar");
    r.addTab("rt", "T")->addGroup("g", "G")->addItem(item);
    // One item is shown in three places: its group view, a quick-access button and the application
    // menu.
    r.addQuickAccessItem(item);
    r.addApplicationMenuItem(item);
    r.show();
    auto *view = r.findChild<QToolButton *>("A_Katmanlar_view");
    auto *quick = r.findChild<QToolButton *>("A_Katmanlar_quick");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(quick, nullptr);

    item->setEnabled(false);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(quick->isEnabled());
    item->setEnabled(true);
    item->setDown(true);
    EXPECT_TRUE(view->isChecked());
    EXPECT_TRUE(quick->isChecked());
    item->setVisible(false);
    EXPECT_FALSE(view->isVisible());

    // A click on the view is the item's click.
    item->setVisible(true);
    QSignalSpy clicks(item, &RibbonItem::clicked);
    // The item was set down at 233, so a real click on the view toggles it back up, as the next
    // check expects.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(item->isDown());
    // The application menu holds the item's own action, not a copy of it.
    EXPECT_TRUE(r.applicationMenu()->actions().contains(item->action()));
}

TEST(Ribbon, TabsCanBeHiddenAndOnlyVisibleTabsBecomeActive)
{
    Ribbon r;
    auto *map = r.addTab("rt_kolvetra", "Harita");
    auto *points = r.addTab("rt_noktalar", "Noktalar");
    QSignalSpy changes(&r, &Ribbon::activeTabChanged);
    // The hidden tab cannot become active, so the first tab added stays active.
    r.setTabVisible(points, false);
    EXPECT_FALSE(r.isTabVisible(points));
    r.setActiveTab(points);
    EXPECT_EQ(r.activeTab(), map);
    r.setTabVisible(points, true);
    r.setActiveTab(points);
    EXPECT_EQ(r.activeTab(), points);
    // Adding tabs may already have raised activeTabChanged, so only the last emission is checked.
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.last().at(0).value<Platform::RibbonTab *>(), points);
    EXPECT_EQ(r.tab("rt_noktalar"), points);
    EXPECT_EQ(r.tab("rt_yok"), nullptr);
}

TEST(Ribbon, TabsShownAfterTheWindowIsLaidOutGetTheirFullWidth)
{
    // The map's tabs appear only once the map is ready, long after the window was shown.
    Ribbon r;
    r.resize(900, 158);
    // The tabs are hidden before show and revealed after the window is exposed, so the tab bar
    // must work out their sizes again.
    r.addTab("rt_kolvetra", "Harita");
    auto *points = r.addTab("rt_noktalar", "Noktalar");
    auto *regions = r.addTab("rt_bolgeler", "Bölgeler");
    r.setTabVisible(points, false);
    r.setTabVisible(regions, false);
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    r.setTabVisible(points, true);
    r.setTabVisible(regions, true);
    // Processing events lets any deferred relayout run before the geometry is read.
    QApplication::processEvents();
    auto *bar = r.findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    const QRect last = bar->tabRect(bar->count() - 1);
    EXPECT_LE(last.right(), bar->width()) << "the last tab is cut off or scrolled out";
}

TEST(Ribbon, ContextMenuAddsAndRemovesQuickAccessItemsMovesTheBarAndMinimises)
{
    Ribbon r;
    r.addTab("rt", "T");
    RibbonItem *a = r.addItem(Kind::LargeButton, "A_A", "A");
    RibbonItem *b = r.addItem(Kind::LargeButton, "A_B", "B");
    // a starts in the quick-access toolbar, so the entry below adds b and then removes a.
    r.addQuickAccessItem(a);

    // The test owns each returned menu through unique_ptr, which deletes it on reset.
    std::unique_ptr<QMenu> menu(r.contextMenu(b));
    // b is not in the toolbar, so the entry appends it after a, giving a then b.
    MenuAction(menu.get(), "QuickAccessItem")->trigger();
    EXPECT_EQ(r.quickAccessItems(), (QList<RibbonItem *>{a, b}));
    menu.reset(r.contextMenu(a));
    // a is already in the toolbar, so the same entry removes it and leaves b.
    MenuAction(menu.get(), "QuickAccessItem")->trigger();
    EXPECT_EQ(r.quickAccessItems(), QList<RibbonItem *>{b});

    // Without an item there is no per-item entry, only the ribbon-wide ones.
    menu.reset(r.contextMenu(nullptr));
    EXPECT_EQ(MenuAction(menu.get(), "QuickAccessItem"), nullptr);
    MenuAction(menu.get(), "QuickAccessPlace")->trigger();
    EXPECT_TRUE(r.quickAccessBelow());
    MenuAction(menu.get(), "Minimize")->trigger();
    EXPECT_TRUE(r.isMinimized());
    // A fresh menu is built after minimising, so its Minimize entry shows the current state as
    // checked.
    menu.reset(r.contextMenu(nullptr));
    EXPECT_TRUE(MenuAction(menu.get(), "Minimize")->isChecked());
    MenuAction(menu.get(), "Minimize")->trigger();
    EXPECT_FALSE(r.isMinimized());
}

TEST(Ribbon, NarrowRibbonFirstDropsSmallCaptionsThenCollapsesGroupsFromTheRight)
{
    Ribbon r;
    auto *tab = r.addTab("rt", "T");
    QList<Platform::RibbonGroup *> groups;
    // Each of the four groups gets three large buttons and one column of three check buttons.
    for (int g = 0; g < 4; ++g) {
        auto *group = tab->addGroup(QStringLiteral("g%1").arg(g), QStringLiteral("Grup %1").arg(g));
        QList<RibbonItem *> small;
        for (int i = 0; i < 3; ++i) {
            group->addItem(r.addItem(Kind::LargeButton, QStringLiteral("A_L%1_%2").arg(g).arg(i),
                                     QStringLiteral("Büyük Düğme %1").arg(i)));
            small << r.addItem(Kind::CheckButton, QStringLiteral("A_S%1_%2").arg(g).arg(i),
                               QStringLiteral("Küçük düğme %1").arg(i));
        }
        group->addColumn(small);
        groups << group;
    }
    // At 3000 pixels every group fits at full size.
    r.resize(3000, 158);
    r.show();
    for (auto *g : groups) {
        EXPECT_FALSE(g->isCompact());
        EXPECT_FALSE(g->isCollapsed());
    }
    // At 250 pixels every group must drop its small captions and at least the last group must
    // fold.
    r.resize(250, 158);
    EXPECT_TRUE(groups.last()->isCollapsed());
    for (auto *g : groups)
        EXPECT_TRUE(g->isCompact());
    // Collapsed groups are collapsed from the right: no expanded group after a collapsed one.
    bool seenCollapsed = false;
    for (auto *g : groups) {
        if (seenCollapsed) {
            EXPECT_TRUE(g->isCollapsed()) << g->objectName().toStdString();
        }
        // Once a collapsed group has been seen, each later group must be collapsed as well.
        seenCollapsed = seenCollapsed || g->isCollapsed();
    }
    // Widening again must unfold every group.
    r.resize(3000, 158);
    for (auto *g : groups)
        EXPECT_FALSE(g->isCollapsed());
}

namespace {

// The ribbon's own background (beside the tabs) and its page's (right of the groups), and
// how many page pixels are light, as captions drawn on a dark skin are.
struct RibbonLook
{
    QColor bar;
    QColor page;
    int lightPagePixels = 0;
};

RibbonLook Look(Ribbon &r)
{
    // Processing events lets any pending relayout and repaint from a skin change land before the
    // grab.
    QApplication::processEvents();
    // The grab renders the ribbon into an image whose coordinates are relative to the ribbon.
    const QImage image = r.grab().toImage();
    auto *pages = r.findChild<QWidget *>("RibbonPages");
    // The page rectangle is mapped into the ribbon's coordinates so it matches the grabbed image.
    const QRect pageRect(pages->mapTo(&r, QPoint(0, 0)), pages->size());
    RibbonLook look;
    // The bar colour is read 3 pixels from the ribbon's right edge, at the tab bar's vertical
    // centre.
    look.bar = image.pixelColor(r.width() - 3, r.findChild<QTabBar *>()->geometry().center().y());
    // The page colour is read 4 pixels in from the page's right edge and 6 down from its top.
    look.page = image.pixelColor(pageRect.right() - 4, pageRect.top() + 6);
    // The count covers a band 2 pixels inside the page's edges and 198 pixels wide; each pixel
    // with lightness above 170 adds one through the bool-to-int conversion.
    for (int y = pageRect.top() + 2; y < pageRect.bottom() - 2; ++y)
        for (int x = pageRect.left() + 2; x < pageRect.left() + 200; ++x)
            look.lightPagePixels += image.pixelColor(x, y).lightness() > 170;
    return look;
}

} // namespace

TEST(Ribbon, FollowsTheSkinAndItsColourScheme)
{
    using Kolvetra::Ui::Skins;
    // The skin is applied before the ribbon exists, so the ribbon is built under Foggy.
    ASSERT_TRUE(Skins::apply("Foggy"));
    Ribbon r;
    auto *tab = r.addTab("rt_kolvetra", "Harita");
    r.addTab("rt_noktalar", "Noktalar");
    r.addTab("rt_yoltarifleri", "Yol Tarifleri");
    tab->addGroup("g", "Görünüm")->addItem(r.addItem(Kind::LargeButton, "A_Tam", "Tam Ekran"));
    r.resize(700, 158);
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    EXPECT_EQ(r.colorScheme(), "Foggy");
    auto *bar = r.findChild<QTabBar *>();
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width())
        << "tabs sized before the scheme's style was applied are cut off";
    const RibbonLook foggy = Look(r);
    // Lightness runs from 0 to 255, so above 170 means a light colour.
    EXPECT_GT(foggy.bar.lightness(), 170);
    EXPECT_GT(foggy.page.lightness(), 170);

    // A skin switch at run time repaints the ribbon already on screen.
    ASSERT_TRUE(Skins::apply("DarkSide"));
    const RibbonLook dark = Look(r);
    EXPECT_EQ(r.colorScheme(), "DarkSide");
    EXPECT_NE(dark.bar, foggy.bar);
    EXPECT_NE(dark.page, foggy.page);
    EXPECT_LT(dark.bar.lightness(), 90);
    EXPECT_LT(dark.page.lightness(), 110);
    EXPECT_GT(dark.lightPagePixels, 20) << "captions must turn light on a dark ribbon";

    // Monochrome images take the scheme's text colour on a dark scheme; coloured ones stay.
    RibbonItem *mono = r.addItem(Kind::LargeButton, "A_Mono", "Siyah");
    RibbonItem *red = r.addItem(Kind::LargeButton, "A_Red", "Kırmızı");
    // Both pixmaps are filled with a single colour, so the centre pixel shows the whole icon's
    // colour.
    QPixmap black(16, 16), redSquare(16, 16);
    black.fill(QColor(0x23, 0x26, 0x29));
    redSquare.fill(QColor(0xda, 0x44, 0x53));
    mono->setIcon(QIcon(black));
    red->setIcon(QIcon(redSquare));
    // Sampling pixel (8,8) of the icon drawn at 16 by 16 shows whether it was recoloured.
    auto centre
        = [](RibbonItem *item) { return item->icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
    // On the dark scheme the near-black icon takes the scheme's text colour.
    EXPECT_EQ(centre(mono), Skins::colours("DarkSide").text);
    EXPECT_EQ(centre(red), QColor(0xda, 0x44, 0x53));

    // The scheme set by name, as the skin list does; an unknown name keeps the look.
    r.setColorScheme("pumpkin");
    const RibbonLook pumpkin = Look(r);
    EXPECT_EQ(r.colorScheme(), "Pumpkin");
    EXPECT_NE(pumpkin.bar, dark.bar);
    // An unknown name leaves both the scheme name and the bar colour unchanged.
    r.setColorScheme("Nonesuch");
    EXPECT_EQ(r.colorScheme(), "Pumpkin");
    EXPECT_EQ(Look(r).bar, pumpkin.bar);

    // Back to the first skin: its colours again (the gradient may shift by a shade when
    // the layout settles).
    ASSERT_TRUE(Skins::apply("Foggy"));
    // Back on a light scheme, the monochrome icon shows its own fill again.
    EXPECT_EQ(centre(mono), QColor(0x23, 0x26, 0x29)) << "light schemes show images as they are";
    const QColor back = Look(r).bar;
    // The channel differences may sum to 6 at most; for example, a shift of 2 in each channel
    // totals 6 and passes.
    EXPECT_LE(qAbs(back.red() - foggy.bar.red()) + qAbs(back.green() - foggy.bar.green())
                  + qAbs(back.blue() - foggy.bar.blue()),
              6);
}
