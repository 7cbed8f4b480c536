// The ribbon widget. Tabs are a QTabBar over a stack of pages, one per tab in the same
// order, so that hiding a tab only hides its caption and the page follows the current tab.
#include "platform/ui/ribbon/Ribbon.h"

#include "platform/ui/Skins.h"
#include "platform/ui/ribbon/RibbonAccessible.h"
#include "platform/ui/ribbon/RibbonGroup.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace Platform {

namespace {

using Kolvetra::Ui::Skins;

// The look of the ribbon, made from the colours of a skin so that it follows the skin the
// rest of the program is drawn in.
QString Gorunum(const QString &skin)
{
    // Unknown skin names fall back to the default skin inside Skins::colours(). Dark skins
    // brighten the window colour, while light skins blend it toward white; accent-tinted hover and
    // checked colours get a stronger tint on dark skins.
    const Kolvetra::Ui::SkinColours c = Skins::colours(skin);
    const QColor white(Qt::white);
    const QColor barTop = c.dark ? c.window.lighter(118) : Skins::mix(c.window, white, 0.45);
    const QColor pageTop = c.dark ? c.window.lighter(135) : Skins::mix(c.window, white, 0.9);
    const QColor pageBottom = c.dark ? c.window.lighter(112) : Skins::mix(c.window, white, 0.3);
    const QColor hover = Skins::mix(pageTop, c.accent, c.dark ? 0.35 : 0.18);
    const QColor checked = Skins::mix(pageTop, c.accent, c.dark ? 0.55 : 0.35);
    QString sheet = QStringLiteral(R"(
#Ribbon { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @barTop, stop:1 @window); }
#RibbonPages { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @pageTop, stop:1 @pageBottom);
               border: 1px solid @border; border-radius: 3px; }
QFrame[ribbonGroup="true"] { border: none; border-right: 1px solid @separator; background: transparent; }
#RibbonPages QLabel { color: @text; }
#RibbonPages QLabel[ribbonGroupCaption="true"] { color: @caption; padding-bottom: 1px; }
#RibbonTabs::tab { padding: 3px 12px; margin-right: 2px; color: @text;
                   border: 1px solid transparent; border-bottom: none; background: transparent; }
#RibbonTabs::tab:selected { background: @pageTop; border-color: @border;
                            border-top-left-radius: 3px; border-top-right-radius: 3px; }
#RibbonTabs::tab:hover:!selected { background: @tabHover; }
#ApplicationButton { color: @onAccent; font-weight: bold; padding: 2px 8px; border-radius: 3px;
                     border: 1px solid @accentDark;
                     background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @accentLight, stop:1 @accent); }
#ApplicationButton::menu-indicator { image: none; }
#RibbonPages QToolButton { color: @text; border: 1px solid transparent; border-radius: 3px; padding: 1px; }
#RibbonPages QToolButton:hover { background: @hover; border-color: @hoverBorder; }
#RibbonPages QToolButton:checked { background: @checked; border-color: @accent; }
#RibbonPages QToolButton:disabled { color: @disabled; }
#QuickAccess { background: transparent; border: none; spacing: 1px; }
#QuickAccess QToolButton { color: @text; }
)");
    // Replaced by plain substring, so the list order matters: @hover must also stay after
    // @hoverBorder, like @accent after its longer keys.
    const QList<std::pair<const char *, QColor>> values = {
        {"@barTop", barTop},
        {"@window", c.window},
        {"@pageTop", pageTop},
        {"@pageBottom", pageBottom},
        {"@border", c.border},
        {"@separator", Skins::mix(c.border, pageBottom, 0.35)},
        {"@caption", Skins::mix(c.text, pageBottom, 0.3)},
        {"@text", c.text},
        {"@tabHover", Skins::mix(c.window, c.accent, c.dark ? 0.3 : 0.12)},
        {"@onAccent", Skins::textOn(c.accent)},
        {"@accentDark", c.accent.darker(140)},
        {"@accentLight", c.accent.lighter(125)},
        {"@accent", c.accent},
        {"@hoverBorder", Skins::mix(hover, c.accent, 0.6)},
        {"@hover", hover},
        {"@checked", checked},
        {"@disabled", Skins::mix(c.text, pageBottom, 0.55)},
    };
    // Keys that begin another key come after it (@accentDark before @accent).
    for (const auto &[key, colour] : values)
        sheet.replace(QLatin1String(key), colour.name(QColor::HexRgb));
    return sheet;
}

} // namespace

// The name becomes the object name, which Ribbon::tab() matches against.
RibbonTab::RibbonTab(const QString &name, const QString &caption, QWidget *page, QObject *parent)
    : QObject(parent)
    , fCaption(caption)
    , fPage(page)
{
    setObjectName(name);
}

RibbonGroup *RibbonTab::addGroup(const QString &name, const QString &caption)
{
    // The group is a child of the page widget, so it is deleted with the page. The tab keeps its
    // own list for fitPage().
    auto *group = new RibbonGroup(name, caption, fPage);
    // Relies on addTab() having given every page a QHBoxLayout ending in a stretch. Inserting at
    // count() - 1 keeps groups left-aligned in the order they are added.
    auto *row = static_cast<QHBoxLayout *>(fPage->layout());
    row->insertWidget(row->count() - 1, group); // before the closing stretch
    fGroups.append(group);
    // Only tabs created by Ribbon::addTab() have the ribbon as parent. A tab with another parent
    // gets no item context menu.
    if (auto *ribbon = qobject_cast<Ribbon *>(parent())) {
        connect(group, &RibbonGroup::contextMenuRequested, ribbon,
                [ribbon](RibbonItem *item, const QPoint &pos) {
                    // The menu has the ribbon as parent, but the unique_ptr deletes it as soon as
                    // the blocking exec() returns.
                    std::unique_ptr<QMenu> menu(ribbon->contextMenu(item));
                    menu->exec(pos);
                });
    }
    return group;
}

Ribbon::Ribbon(QWidget *parent)
    : QWidget(parent)
    , fLayout(new QVBoxLayout(this))
    , fTopRow(new QHBoxLayout)
    , fApplicationButton(new QToolButton(this))
    , fApplicationMenu(new QMenu(this))
    , fQuickAccessBar(new QToolBar(this))
    , fTabBar(new QTabBar(this))
    , fPages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("Ribbon"));
    setAccessibleName(QStringLiteral("Şerit"));
    // The accessibility set-up runs before the widgets are configured; RibbonAccessible's
    // internals are not shown here.
    RibbonAccessible::install();
    RibbonAccessible::markButton(fApplicationButton, nullptr);
    RibbonAccessible::markTabs(fTabBar);
    RibbonAccessible::markPages(fPages);
    // Needed for a plain QWidget subclass to paint the #Ribbon background from the style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->setSpacing(0);

    fQuickAccessBar->setObjectName(QStringLiteral("QuickAccess"));
    fQuickAccessBar->setIconSize(QSize(16, 16));
    fQuickAccessBar->setMovable(false);
    fQuickAccessBar->setContextMenuPolicy(Qt::PreventContextMenu);

    fApplicationButton->setObjectName(QStringLiteral("ApplicationButton"));
    fApplicationButton->setMenu(fApplicationMenu);
    fApplicationButton->setPopupMode(QToolButton::InstantPopup);
    fApplicationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fApplicationMenu->setObjectName(QStringLiteral("ApplicationMenu"));

    fTabBar->setObjectName(QStringLiteral("RibbonTabs"));
    fTabBar->setDrawBase(false);
    fTabBar->setExpanding(false);
    fPages->setObjectName(QStringLiteral("RibbonPages"));
    // Drawn in the program's skin from the start, and again whenever the skin changes.
    applyScheme(Skins::current().isEmpty() ? Skins::defaultName() : Skins::current());
    connect(Skins::notifier(), &Skins::changed, this,
            [this](const QString &name) { applyScheme(name); });

    fTopRow->setContentsMargins(4, 1, 4, 1);
    fTopRow->addWidget(fQuickAccessBar);
    fTopRow->addStretch(1);
    fLayout->addLayout(fTopRow);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(2, 0, 2, 0);
    tabRow->setSpacing(4);
    tabRow->addWidget(fApplicationButton);
    tabRow->addWidget(fTabBar);
    tabRow->addStretch(1);
    fLayout->addLayout(tabRow);
    fLayout->addWidget(fPages, 1);

    connect(fTabBar, &QTabBar::currentChanged, this, [this](int index) {
        // Guards the -1 index sent when the last tab goes away. The stack index stays equal to the
        // tab index because addTab() appends to both.
        if (index >= 0 && index < fTabs.size())
            fPages->setCurrentIndex(index);
        fitPage();
        emit activeTabChanged(activeTab());
    });
    // The keyboard way in: F10 puts the focus on the tab strip, whose arrows choose the
    // tab; Down goes into the page, where Tab and the arrows move between the commands.
    auto *keys = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Window context: F10 works anywhere in the ribbon's top-level window, not only when the
    // ribbon has focus.
    keys->setContext(Qt::WindowShortcut);
    connect(keys, &QShortcut::activated, this, [this] {
        // Pages of a minimised ribbon are hidden, so it is opened first; otherwise the Down key
        // would have no page to enter.
        if (fMinimized)
            setMinimized(false);
        fTabBar->setFocus(Qt::ShortcutFocusReason);
    });
    // eventFilter() handles the Down key from the tab strip.
    fTabBar->installEventFilter(this);
    // Clicking a tab of a minimised ribbon opens the ribbon again.
    connect(fTabBar, &QTabBar::tabBarClicked, this, [this](int) {
        if (fMinimized)
            setMinimized(false);
    });
}

RibbonItem *Ribbon::addItem(RibbonItemKind kind, const QString &name, const QString &caption)
{
    // Item names must be unique. The check runs only in debug builds.
    Q_ASSERT_X(!fItems.contains(name), "Ribbon::addItem", qPrintable(name));
    // Parented to the ribbon, which owns the item. The map gives name lookup; the list keeps the
    // order in which items were added.
    auto *item = new RibbonItem(kind, name, caption, this);
    fItems.insert(name, item);
    fItemList.append(item);
    return item;
}

RibbonItem *Ribbon::item(const QString &name) const
{
    return fItems.value(name, nullptr);
}

RibbonTab *Ribbon::addTab(const QString &name, const QString &caption)
{
    // The page goes into the stack at the same index as the tab in fTabs and its caption in the
    // tab bar. Every index-based method here relies on that.
    auto *page = new QWidget(fPages);
    page->setObjectName(name + QStringLiteral("_page"));
    page->setAccessibleName(caption);
    RibbonAccessible::markGrouping(page);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(3);
    // The closing stretch that addGroup() inserts before.
    row->addStretch(1);
    auto *tab = new RibbonTab(name, caption, page, this);
    fTabs.append(tab);
    fPages->addWidget(page);
    fTabBar->addTab(caption);
    fitTabs();
    return tab;
}

RibbonTab *Ribbon::tab(const QString &name) const
{
    // Linear search by object name; nullptr when no tab matches.
    for (RibbonTab *t : fTabs)
        if (t->name() == name)
            return t;
    return nullptr;
}

bool Ribbon::isTabVisible(RibbonTab *tab) const
{
    // An unknown tab gives index -1.
    return fTabBar->isTabVisible(fTabs.indexOf(tab));
}

void Ribbon::setTabVisible(RibbonTab *tab, bool visible)
{
    fTabBar->setTabVisible(fTabs.indexOf(tab), visible);
    // Screen readers read the tab strip again: a hidden tab leaves it.
    QAccessibleEvent changed(fTabBar, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
    // The tab strip's width follows its visible tabs; without this it keeps the width it
    // had and scrolls the tabs that were shown later.
    fitTabs();
}

RibbonTab *Ribbon::activeTab() const
{
    const int index = fTabBar->currentIndex();
    return index >= 0 && index < fTabs.size() ? fTabs[index] : nullptr;
}

void Ribbon::setActiveTab(RibbonTab *tab)
{
    const int index = fTabs.indexOf(tab);
    // Unknown or hidden tabs are ignored, so a hidden page never becomes current.
    if (index >= 0 && fTabBar->isTabVisible(index))
        fTabBar->setCurrentIndex(index);
}

void Ribbon::setQuickAccessCaption(const QString &caption)
{
    // The window title also serves as the stored caption that quickAccessCaption() reads back.
    fQuickAccessBar->setWindowTitle(caption);
    fQuickAccessBar->setAccessibleName(caption);
}

QString Ribbon::quickAccessCaption() const
{
    return fQuickAccessBar->windowTitle();
}

void Ribbon::addQuickAccessItem(RibbonItem *item)
{
    // Duplicates are ignored, so each item has at most one quick-access button.
    if (fQuickAccess.contains(item))
        return;
    fQuickAccess.append(item);
    rebuildQuickAccess();
}

void Ribbon::removeQuickAccessItem(RibbonItem *item)
{
    // The bar is rebuilt even when the item was not on it.
    fQuickAccess.removeAll(item);
    rebuildQuickAccess();
}

void Ribbon::setQuickAccessBelow(bool below)
{
    fQuickAccessBelow = below;
    // Removed from both layouts, since only the flag records which one holds the bar. Removing
    // from the layout that lacks it does nothing.
    fLayout->removeWidget(fQuickAccessBar);
    fTopRow->removeWidget(fQuickAccessBar);
    // Below: appended after the pages as the last row. Above: back at the front of the top row,
    // before its stretch.
    if (below)
        fLayout->addWidget(fQuickAccessBar);
    else
        fTopRow->insertWidget(0, fQuickAccessBar);
    // The minimised height counts the bar's row, so the height is recomputed.
    applyHeight();
}

void Ribbon::rebuildQuickAccess()
{
    // The toolbar creates new buttons for the re-added actions. Popup mode, names, accessibility
    // and context menus are therefore set again on every rebuild.
    fQuickAccessBar->clear();
    for (RibbonItem *item : fQuickAccess) {
        fQuickAccessBar->addAction(item->action());
        if (auto *b
            = qobject_cast<QToolButton *>(fQuickAccessBar->widgetForAction(item->action()))) {
            // Items whose action has a menu open it on a single click instead of requiring a click
            // on the arrow.
            b->setPopupMode(QToolButton::InstantPopup);
            b->setObjectName(item->name() + QStringLiteral("_quick"));
            RibbonAccessible::markButton(b, item);
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this,
                    [this, b, item](const QPoint &p) { showContextMenu(item, b->mapToGlobal(p)); });
        }
    }
}

void Ribbon::addApplicationMenuItem(RibbonItem *item)
{
    // The menu shares the item's action, so enabled state, text and check state stay in step with
    // the ribbon button.
    fApplicationMenu->addAction(item->action());
}

void Ribbon::addApplicationMenuSeparator()
{
    fApplicationMenu->addSeparator();
}

void Ribbon::setMinimized(bool minimized)
{
    fMinimized = minimized;
    fPages->setVisible(!minimized);
    applyHeight();
}

void Ribbon::setExpandedHeight(int height)
{
    // Negative heights are clamped to 0, which means no fixed height.
    fExpandedHeight = qMax(0, height);
    applyHeight();
}

void Ribbon::applyHeight()
{
    // Three cases. With 0, the layout decides the height. When not minimised, the fixed expanded
    // height applies. When minimised, the height is that of the rows without the pages, capped at
    // the expanded height: with 120 and a hint of 50 the ribbon becomes 50 px high.
    if (fExpandedHeight == 0) {
        // No fixed height: the hidden pages take no room in the layout's size.
        updateGeometry();
        return;
    }
    if (!fMinimized) {
        setFixedHeight(fExpandedHeight);
        return;
    }
    // The rows above the pages (with the quick-access toolbar below them, when it is there).
    fLayout->invalidate();
    setFixedHeight(qMin(fExpandedHeight, fLayout->sizeHint().height()));
}

void Ribbon::setColorScheme(const QString &name)
{
    applyScheme(name);
}

void Ribbon::applyScheme(const QString &name)
{
    // An unknown name keeps the look the ribbon has.
    if (!Skins::contains(name))
        return;
    // Stores the table's spelling, so "foggy" and "Foggy" both become the same canonical name.
    for (const QString &known : Skins::names()) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            fColorScheme = known;
    }
    // Exposed as a dynamic property so style-sheet selectors and code painting the items can read
    // the scheme.
    setProperty("colorScheme", fColorScheme);
    setStyleSheet(Gorunum(fColorScheme));
    fitTabs();
    // Item images are drawn for the scheme when painted (dark schemes lighten their ink).
    update();
    // Each child is repainted, because item images depend on the scheme but a sheet change alone
    // does not necessarily repaint them.
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

void Ribbon::fitTabs()
{
    // The tab strip's width follows its tabs as the scheme's style sizes them; a width
    // worked out before the style was applied would scroll the last tabs out of sight.
    fTabBar->ensurePolished();
    // Without adjustSize(), the bar keeps its previous width even when its size hint changes.
    fTabBar->updateGeometry();
    fTabBar->adjustSize();
}

void Ribbon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Sizes are measured again once the widget is polished and shown, when the style sheet's
    // metrics are sure to apply.
    fitTabs();
}

QMenu *Ribbon::contextMenu(RibbonItem *item)
{
    // The caller owns the menu; both callers delete it after exec(). A null item gives only the
    // placement and minimise entries.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RibbonContextMenu"));
    if (item) {
        const bool onBar = fQuickAccess.contains(item);
        QAction *a = menu->addAction(onBar ? QStringLiteral("Hızlı Erişim Araç Çubuğundan Kaldır")
                                           : QStringLiteral("Hızlı Erişim Araç Çubuğuna Ekle"));
        a->setObjectName(QStringLiteral("QuickAccessItem"));
        // onBar is captured when the menu is built. That is correct because the menu lives only
        // for one exec().
        connect(a, &QAction::triggered, this, [this, item, onBar] {
            if (onBar)
                removeQuickAccessItem(item);
            else
                addQuickAccessItem(item);
        });
        menu->addSeparator();
    }
    QAction *place = menu->addAction(
        fQuickAccessBelow ? QStringLiteral("Hızlı Erişim Araç Çubuğunu Şeridin Üstünde Göster")
                          : QStringLiteral("Hızlı Erişim Araç Çubuğunu Şeridin Altında Göster"));
    place->setObjectName(QStringLiteral("QuickAccessPlace"));
    connect(place, &QAction::triggered, this, [this] { setQuickAccessBelow(!fQuickAccessBelow); });
    menu->addSeparator();
    QAction *minimize = menu->addAction(QStringLiteral("Şeridi Küçült"));
    minimize->setObjectName(QStringLiteral("Minimize"));
    minimize->setCheckable(true);
    // Checked reflects the current state, so triggering toggles it: unchecking opens the ribbon
    // again.
    minimize->setChecked(fMinimized);
    connect(minimize, &QAction::triggered, this, [this](bool on) { setMinimized(on); });
    return menu;
}

void Ribbon::showContextMenu(RibbonItem *item, const QPoint &globalPos)
{
    std::unique_ptr<QMenu> menu(contextMenu(item));
    menu->exec(globalPos);
}

void Ribbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPage();
}

void Ribbon::fitPage()
{
    // Nothing to fit when there is no tab.
    RibbonTab *tab = activeTab();
    if (!tab)
        return;
    const QList<RibbonGroup *> groups = tab->groups();
    // Width the page would need: both layout margins plus 4 px, then each group's current width
    // hint plus one spacing. With margins 4 and 4, spacing 3 and groups of 200 and 150, that is 12
    // + 203 + 153 = 368. The hint is read again each time, so collapsed groups count at their new
    // width.
    auto needed = [&] {
        const QMargins m = tab->page()->layout()->contentsMargins();
        int w = m.left() + m.right() + 4;
        for (RibbonGroup *g : groups)
            w += g->widthHint() + tab->page()->layout()->spacing();
        return w;
    };
    // Every group is first reset to full size, so a wider window restores groups that an earlier,
    // narrower one had shrunk.
    for (RibbonGroup *g : groups) {
        g->setCollapsed(false);
        g->setCompact(false);
    }
    const int room = width();
    if (needed() <= room)
        return;
    // First step: all groups compact. If that is still too wide, groups collapse one at a time
    // from the last backward until the page fits or every group has collapsed.
    for (RibbonGroup *g : groups)
        g->setCompact(true);
    for (int i = groups.size() - 1; i >= 0 && needed() > room; --i)
        groups[i]->setCollapsed(true);
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fTabBar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        if (RibbonTab *tab = activeTab()) {
            // The first command of the page that takes the focus.
            QWidget *page = tab->page();
            // Walks the focus chain from the page onward, skipping widgets outside the page. The
            // walk stops when it returns to the page or runs out.
            for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
                if (!page->isAncestorOf(w))
                    continue;
                // The first visible, enabled widget that accepts Tab focus gets the focus, and the
                // key is consumed. Otherwise Down goes on to the tab bar.
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Ribbon::contextMenuEvent(QContextMenuEvent *event)
{
    // A right-click on empty ribbon space gives the menu without the add/remove-item entry.
    showContextMenu(nullptr, event->globalPos());
}

} // namespace Platform

#include "moc_Ribbon.cpp"
