// The ribbon as screen readers see it: the application's own ribbon walked item by item
// through the accessibility interfaces (one-line name, role, action, and the action runs
// the item's callback), gallery and list entries as pressable children, menus that really
// open, named groups and pages, hidden tabs out of the tree, and clients that press
// disabled items or ask while the ribbon is destroyed.
#include "app/SeritKurulum.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonGroup.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using Platform::Ribbon;
using Platform::RibbonItem;
using Kind = Platform::RibbonItemKind;

namespace {

QAccessibleInterface *Iface(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QAccessibleActionInterface *Actions(QAccessibleInterface *i)
{
    return i ? i->actionInterface() : nullptr;
}

// Runs press and tells whether menu opened after it (it is closed again at once).
bool OpensMenu(QMenu *menu, const std::function<void()> &press)
{
    bool opened = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (menu->isVisible()) {
            opened = true;
            menu->close();
        }
    });
    watch.start();
    press();
    // The menu opens once the accessibility call has returned, in a loop of its own.
    return QTest::qWaitFor([&] { return opened; }, 3000);
}

// The place an item is shown in: its view in a group, else its button in the quick-access
// toolbar; nullptr for lists shown only inside a sub-menu.
QToolButton *View(Ribbon &r, RibbonItem *item)
{
    if (auto *b = r.findChild<QToolButton *>(item->name() + QStringLiteral("_view")))
        return b;
    return r.findChild<QToolButton *>(item->name() + QStringLiteral("_quick"));
}

class RibbonAccessibleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kolvetra::SeritKur(&ribbon);
        for (Platform::RibbonTab *t : ribbon.tabs())
            ribbon.setTabVisible(t, true);
        ribbon.resize(2400, 160); // wide enough for every group of every tab
        ribbon.show();
    }
    void showTabOf(RibbonItem *item)
    {
        for (Platform::RibbonTab *t : ribbon.tabs())
            for (Platform::RibbonGroup *g : t->groups())
                if (g->items().contains(item))
                    ribbon.setActiveTab(t);
    }
    Ribbon ribbon;
};

} // namespace

// Every item of the application's ribbon, pressed through its accessible action.
TEST_F(RibbonAccessibleTest, EveryItemHasAOneLineNameARoleAndAnActionThatRunsItsCallback)
{
    for (RibbonItem *item : ribbon.items()) {
        SCOPED_TRACE(qPrintable(item->name()));
        item->setEnabled(true);
        showTabOf(item);
        if (item->kind() == Kind::SpinEdit) {
            auto *spin = ribbon.findChild<QSpinBox *>(item->name() + QStringLiteral("_edit"));
            ASSERT_NE(spin, nullptr);
            QAccessibleInterface *i = Iface(spin);
            EXPECT_EQ(i->text(QAccessible::Name), item->caption()); // its label is the buddy
            EXPECT_EQ(i->role(), QAccessible::SpinBox);
            ASSERT_NE(i->valueInterface(), nullptr);
            QSignalSpy changed(item, &RibbonItem::valueChanged);
            i->valueInterface()->setCurrentValue(37);
            EXPECT_EQ(item->value(), 37);
            EXPECT_EQ(changed.count(), 1);
            continue;
        }
        QToolButton *view = View(ribbon, item);
        if (!view) {
            // Lists held by a sub-menu are its entries.
            bool held = false;
            for (RibbonItem *owner : ribbon.items())
                held = held || owner->children().contains(item);
            EXPECT_TRUE(held) << "shown nowhere";
            continue;
        }
        QAccessibleInterface *i = Iface(view);
        ASSERT_NE(i, nullptr);
        const QString name = i->text(QAccessible::Name);
        EXPECT_EQ(name, item->caption());
        EXPECT_FALSE(name.contains(QLatin1Char('\n')));
        EXPECT_EQ(i->text(QAccessible::Description), item->hint());
        QAccessibleActionInterface *a = Actions(i);
        ASSERT_NE(a, nullptr);
        ASSERT_FALSE(a->actionNames().isEmpty());
        const QString action = a->actionNames().first();

        switch (item->kind()) {
        case Kind::LargeButton:
        case Kind::CheckButton: {
            const bool check = item->kind() == Kind::CheckButton;
            EXPECT_EQ(i->role(), QAccessible::PushButton);
            EXPECT_EQ(action, check ? QAccessibleActionInterface::toggleAction()
                                    : QAccessibleActionInterface::pressAction());
            EXPECT_EQ(i->state().checkable, check);
            const bool wasDown = item->isDown();
            QSignalSpy clicks(item, &RibbonItem::clicked);
            a->doAction(action);
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, 3000));
            if (check) {
                EXPECT_NE(item->isDown(), wasDown);
                EXPECT_EQ(i->state().checked, item->isDown());
            }
            break;
        }
        case Kind::SubMenu:
        case Kind::List:
        case Kind::Gallery: {
            EXPECT_EQ(i->role(), QAccessible::ButtonMenu);
            EXPECT_EQ(action, QAccessibleActionInterface::showMenuAction());
            QSignalSpy clicks(item, &RibbonItem::clicked);
            EXPECT_TRUE(OpensMenu(item->menu(), [&] { a->doAction(action); }));
            if (item->kind() == Kind::SubMenu) {
                EXPECT_EQ(clicks.count(), 1); // its owner fills the lists it holds
            }
            break;
        }
        case Kind::SpinEdit:
            break;
        }
    }
}

// The entries of galleries and lists are children of their button, read by their captions
// and pressed like a click on the picture or the text.
TEST_F(RibbonAccessibleTest, GalleryAndListEntriesAreNamedPressableChildren)
{
    struct Case
    {
        const char *item;
        int entry;
        const char *name;
        int tag; // imageClicked's tag, or the list index
    } cases[] = {
        {"A_YuvarlakKareEkleme", 1, "Kırmızı Yuvarlak", 1},
        {"A_SekilEkle", 4, "Uçak", 14},
        {"A_NoktaBicimleri", 10, "Araba", 10},
        {"A_BolgeBicim", 2, "Bölge Biçimleri 3", 2}, // uncaptioned pictures are numbered
        {"A_Arayuz", 0, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        RibbonItem *item = ribbon.item(QString::fromUtf8(c.item));
        item->setEnabled(true);
        showTabOf(item);
        QAccessibleInterface *button = Iface(View(ribbon, item));
        const int count = item->kind() == Kind::List ? item->items().size() : item->imageCount();
        ASSERT_EQ(button->childCount(), count);
        QAccessibleInterface *entry = button->child(c.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(button->child(c.entry), entry); // the same object each time
        EXPECT_EQ(button->indexOfChild(entry), c.entry);
        EXPECT_EQ(entry->parent(), button);
        const QString expected = c.name ? QString::fromUtf8(c.name) : item->items().at(c.entry);
        EXPECT_EQ(entry->text(QAccessible::Name), expected);
        EXPECT_EQ(entry->role(), QAccessible::ListItem);
        ASSERT_NE(entry->actionInterface(), nullptr);
        if (item->kind() == Kind::List) {
            QSignalSpy chosen(item, &RibbonItem::itemClicked);
            entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.count() == 1; }, 3000));
            EXPECT_EQ(chosen.at(0).at(0).toInt(), c.tag);
            EXPECT_TRUE(entry->state().selected);
        } else {
            QSignalSpy clicked(item, &RibbonItem::imageClicked);
            entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 3000));
            EXPECT_EQ(clicked.at(0).at(0).toInt(), c.tag);
        }
    }
    // Opened, the gallery's pictures are named buttons too.
    RibbonItem *gallery = ribbon.item(QStringLiteral("A_KareEkleme"));
    showTabOf(gallery);
    bool named = false;
    OpensMenu(gallery->menu(), [&] {
        Actions(Iface(View(ribbon, gallery)))
            ->doAction(QAccessibleActionInterface::showMenuAction());
        QTimer::singleShot(0, [&] {
            auto *b
                = gallery->menu()->findChild<QToolButton *>(QStringLiteral("A_KareEkleme_image1"));
            named = b && Iface(b)->text(QAccessible::Name) == QStringLiteral("Kırmızı Kare");
        });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return named; }, 3000));
}

// A disabled item offers its action but pressing it changes nothing.
TEST_F(RibbonAccessibleTest, PressingADisabledItemDoesNothing)
{
    RibbonItem *button = ribbon.item(QStringLiteral("A_NoktaSil"));
    RibbonItem *check = ribbon.item(QStringLiteral("A_Kaydirma"));
    RibbonItem *gallery = ribbon.item(QStringLiteral("A_NoktaBicimleri"));
    RibbonItem *sub = ribbon.item(QStringLiteral("A_RaporuAc"));
    ribbon.setActiveTab(ribbon.tab(QStringLiteral("rt_noktalar")));
    QSignalSpy buttonClicks(button, &RibbonItem::clicked);
    QSignalSpy checkClicks(check, &RibbonItem::clicked);
    QSignalSpy images(gallery, &RibbonItem::imageClicked);
    QSignalSpy subClicks(sub, &RibbonItem::clicked);
    for (RibbonItem *item : {button, check, gallery, sub}) {
        ASSERT_FALSE(item->isEnabled());
        QAccessibleInterface *i = Iface(View(ribbon, item));
        EXPECT_TRUE(i->state().disabled);
        Actions(i)->doAction(Actions(i)->actionNames().value(0));
    }
    Actions(Iface(View(ribbon, gallery))->child(0))
        ->doAction(QAccessibleActionInterface::pressAction());
    // Let every queued action run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(buttonClicks.count(), 0);
    EXPECT_EQ(checkClicks.count(), 0);
    EXPECT_FALSE(check->isDown());
    EXPECT_EQ(images.count(), 0);
    EXPECT_EQ(subClicks.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // An item disabled between the press and its running does nothing either.
    check->setEnabled(true);
    Actions(Iface(View(ribbon, check)))->doAction(QAccessibleActionInterface::toggleAction());
    check->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(checkClicks.count(), 0);
}

// The application button and the button of a folded group open their menus.
TEST_F(RibbonAccessibleTest, ApplicationButtonAndFoldedGroupOpenTheirMenus)
{
    QAccessibleInterface *app = Iface(ribbon.applicationButton());
    EXPECT_EQ(app->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(OpensMenu(ribbon.applicationMenu(), [&] {
        Actions(app)->doAction(QAccessibleActionInterface::showMenuAction());
    }));

    ribbon.setActiveTab(ribbon.tab(QStringLiteral("rt_kolvetra")));
    // Folds the last groups (the width is set below what the pages' layout asks for as its
    // least, which a window's layout would otherwise keep).
    ribbon.setMinimumWidth(1);
    ribbon.resize(300, 160);
    auto *folded = ribbon.findChild<QToolButton *>(QStringLiteral("tb_araclar_collapsed"));
    ASSERT_NE(folded, nullptr);
    ASSERT_TRUE(folded->isVisible());
    QAccessibleInterface *i = Iface(folded);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Araçlar"));
    EXPECT_EQ(i->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(OpensMenu(folded->menu(), [&] {
        Actions(i)->doAction(QAccessibleActionInterface::showMenuAction());
    }));
}

// Groups and pages carry their captions; only the shown tabs are in the tab strip, and a
// tab is chosen by pressing it.
TEST_F(RibbonAccessibleTest, NamedGroupsAndPagesAndOnlyShownTabs)
{
    auto *group = ribbon.findChild<Platform::RibbonGroup *>(QStringLiteral("tb_noktaekleme"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Iface(group)->text(QAccessible::Name), QStringLiteral("Nokta Ekleme"));
    EXPECT_EQ(Iface(group)->role(), QAccessible::Grouping);
    QWidget *page = ribbon.tab(QStringLiteral("rt_noktalar"))->page();
    EXPECT_EQ(Iface(page)->text(QAccessible::Name), QStringLiteral("Noktalar"));

    auto *bar = ribbon.findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
    QAccessibleInterface *tabs = Iface(bar);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    auto names = [&] {
        QStringList n;
        for (int k = 0; k < tabs->childCount(); ++k)
            n << tabs->child(k)->text(QAccessible::Name);
        return n;
    };
    EXPECT_EQ(names(), (QStringList{"Harita", "Noktalar", "Bölgeler", "Yol Tarifleri"}));
    ribbon.setTabVisible(ribbon.tab(QStringLiteral("rt_noktalar")), false);
    ribbon.setTabVisible(ribbon.tab(QStringLiteral("rt_bolgeler")), false);
    EXPECT_EQ(names(), (QStringList{"Harita", "Yol Tarifleri"}));

    QAccessibleInterface *route = tabs->child(1);
    EXPECT_EQ(route->role(), QAccessible::PageTab);
    EXPECT_EQ(tabs->indexOfChild(route), 1);
    route->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ribbon.activeTab() == ribbon.tab(QStringLiteral("rt_yoltarifleri")); }, 3000));
    EXPECT_TRUE(route->state().selected);

    // The page stack shows the active tab's page only.
    QAccessibleInterface *pages = Iface(ribbon.findChild<QWidget *>(QStringLiteral("RibbonPages")));
    ASSERT_EQ(pages->childCount(), 1);
    EXPECT_EQ(pages->child(0)->text(QAccessible::Name), QStringLiteral("Yol Tarifleri"));
}

// A client that holds on to children while the ribbon is destroyed finds them gone, and an
// action pressed just before runs nothing.
TEST(RibbonAccessible, ClientsAskingWhileTheRibbonIsDestroyedFindNothing)
{
    auto ribbon = std::make_unique<Ribbon>();
    Kolvetra::SeritKur(ribbon.get());
    ribbon->show();
    RibbonItem *gallery = ribbon->item(QStringLiteral("A_YuvarlakKareEkleme"));
    RibbonItem *print = ribbon->item(QStringLiteral("A_Yazdir"));
    bool ran = false;
    QObject::connect(print, &RibbonItem::clicked, [&] { ran = true; });
    QObject::connect(gallery, &RibbonItem::imageClicked, [&] { ran = true; });
    QAccessibleInterface *button = Iface(View(*ribbon, gallery));
    const QAccessible::Id buttonId = QAccessible::uniqueId(button);
    const QAccessible::Id entryId = QAccessible::uniqueId(button->child(0));
    const QAccessible::Id tabId = QAccessible::uniqueId(
        Iface(ribbon->findChild<QTabBar *>(QStringLiteral("RibbonTabs")))->child(0));
    Actions(Iface(View(*ribbon, print)))->doAction(QAccessibleActionInterface::pressAction());
    button->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ribbon.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(QAccessible::accessibleInterface(buttonId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(entryId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(tabId), nullptr);
}

// Every command of every tab is reached from the keyboard: F10 to the tab strip, the
// arrows to the tab, Down into the page and Tab from command to command.
TEST_F(RibbonAccessibleTest, EveryCommandIsReachedFromTheKeyboard)
{
    for (RibbonItem *item : ribbon.items())
        item->setEnabled(true);
    ribbon.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ribbon));
    auto *bar = ribbon.findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
    for (int t = 0; t < ribbon.tabs().size(); ++t) {
        Platform::RibbonTab *tab = ribbon.tabs().at(t);
        SCOPED_TRACE(qPrintable(tab->name()));
        QTest::keyClick(&ribbon, Qt::Key_F10);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        while (ribbon.activeTab() != tab && bar->currentIndex() < ribbon.tabs().size() - 1)
            QTest::keyClick(bar, Qt::Key_Right);
        ASSERT_EQ(ribbon.activeTab(), tab);
        QTest::keyClick(bar, Qt::Key_Down);
        ASSERT_TRUE(tab->page()->isAncestorOf(QApplication::focusWidget()));
        // Tab round the window once, noting what takes the focus.
        QSet<QWidget *> reached;
        QWidget *start = QApplication::focusWidget();
        for (int k = 0; k < 200; ++k) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == start)
                break;
        }
        for (Platform::RibbonGroup *g : tab->groups()) {
            for (RibbonItem *item : g->items()) {
                const QString suffix = item->kind() == Kind::SpinEdit ? QStringLiteral("_edit")
                                                                      : QStringLiteral("_view");
                auto *w = ribbon.findChild<QWidget *>(item->name() + suffix);
                ASSERT_NE(w, nullptr);
                EXPECT_TRUE(reached.contains(w)) << qPrintable(item->name());
            }
        }
    }
}

// A gallery opened with Space is used with the arrows and Space.
TEST_F(RibbonAccessibleTest, GalleryIsUsedFromTheKeyboard)
{
    RibbonItem *gallery = ribbon.item(QStringLiteral("A_YuvarlakKareEkleme"));
    showTabOf(gallery);
    ribbon.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ribbon));
    QToolButton *view = View(ribbon, gallery);
    view->setFocus();
    QSignalSpy picked(gallery, &RibbonItem::imageClicked);
    bool steered = false;
    QTimer steer;
    steer.setInterval(5);
    QObject::connect(&steer, &QTimer::timeout, [&] {
        QWidget *f = QApplication::focusWidget();
        if (steered || !gallery->menu()->isVisible() || !f || !gallery->menu()->isAncestorOf(f))
            return;
        steered = true;
        QTest::keyClick(f, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    steer.start();
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked.count() == 1; }, 3000));
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2); // the third picture
    EXPECT_FALSE(gallery->menu()->isVisible());
}
