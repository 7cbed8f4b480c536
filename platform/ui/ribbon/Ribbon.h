// The ribbon: a row with the application menu button and the quick-access toolbar, the
// tabs, and the page of the active tab with its groups. Items are created by and found
// through the ribbon by name, so that any code can address "A_Yazdir". A right click on
// the ribbon offers the commands for the item under the mouse, the place of the
// quick-access toolbar and minimising the ribbon.
#pragma once

#include "platform/ui/ribbon/RibbonItem.h"

#include <QHash>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace Platform {

class RibbonGroup;

// A tab of the ribbon and its page of groups.
class RibbonTab : public QObject
{
    Q_OBJECT
public:
    RibbonTab(const QString &name, const QString &caption, QWidget *page, QObject *parent);
    QString name() const { return objectName(); }
    QString caption() const { return fCaption; }
    QWidget *page() const { return fPage; }
    QList<RibbonGroup *> groups() const { return fGroups; }
    RibbonGroup *addGroup(const QString &name, const QString &caption);

private:
    QString fCaption;
    QWidget *fPage;
    QList<RibbonGroup *> fGroups;
};

class Ribbon : public QWidget
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    // Items, found by name.
    RibbonItem *addItem(RibbonItemKind kind, const QString &name, const QString &caption);
    RibbonItem *item(const QString &name) const; // nullptr when there is none
    QList<RibbonItem *> items() const { return fItemList; }

    // Tabs.
    RibbonTab *addTab(const QString &name, const QString &caption);
    RibbonTab *tab(const QString &name) const;
    QList<RibbonTab *> tabs() const { return fTabs; }
    bool isTabVisible(RibbonTab *tab) const;
    void setTabVisible(RibbonTab *tab, bool visible);
    RibbonTab *activeTab() const;
    void setActiveTab(RibbonTab *tab);

    // Quick-access toolbar.
    void setQuickAccessCaption(const QString &caption);
    QString quickAccessCaption() const;
    void addQuickAccessItem(RibbonItem *item);
    void removeQuickAccessItem(RibbonItem *item);
    QList<RibbonItem *> quickAccessItems() const { return fQuickAccess; }
    bool quickAccessBelow() const { return fQuickAccessBelow; }
    void setQuickAccessBelow(bool below);

    // Application menu.
    void addApplicationMenuItem(RibbonItem *item);
    void addApplicationMenuSeparator();
    QMenu *applicationMenu() const { return fApplicationMenu; }
    QToolButton *applicationButton() const { return fApplicationButton; }

    // Minimised: only the tab captions are shown, and the ribbon is only as high as they
    // are, so that the window below takes the pages' place.
    bool isMinimized() const { return fMinimized; }
    void setMinimized(bool minimized);
    // The ribbon's fixed height with its pages shown (0: as high as its contents want).
    void setExpandedHeight(int height);
    int expandedHeight() const { return fExpandedHeight; }

    // The colour scheme the ribbon is drawn in: one of the skins. The ribbon takes the
    // program's skin when it is created and follows every later switch of it; setting a
    // scheme by name draws it in that skin's colours (an unknown name changes nothing).
    QString colorScheme() const { return fColorScheme; }
    void setColorScheme(const QString &name);

    // The context menu for an item (nullptr: the ribbon itself). The caller owns it.
    QMenu *contextMenu(RibbonItem *item);

signals:
    void activeTabChanged(Platform::RibbonTab *tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyScheme(const QString &name);
    // The fixed height for the expanded or minimised state.
    void applyHeight();
    void fitTabs();
    void rebuildQuickAccess();
    // Makes the active page fit the ribbon's width: compact groups, then collapsed ones
    // from the right.
    void fitPage();
    void showContextMenu(RibbonItem *item, const QPoint &globalPos);

    QHash<QString, RibbonItem *> fItems;
    QList<RibbonItem *> fItemList;
    QList<RibbonTab *> fTabs;
    QList<RibbonItem *> fQuickAccess;
    bool fQuickAccessBelow = false;
    bool fMinimized = false;
    int fExpandedHeight = 0;
    QString fColorScheme;
    QVBoxLayout *fLayout;
    QHBoxLayout *fTopRow;
    QToolButton *fApplicationButton;
    QMenu *fApplicationMenu;
    QToolBar *fQuickAccessBar;
    QTabBar *fTabBar;
    QStackedWidget *fPages;
};

} // namespace Platform
