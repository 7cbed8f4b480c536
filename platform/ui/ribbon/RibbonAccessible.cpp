// The ribbon's accessibility factory. Buttons, tab strip and page stack are described by
// interfaces of our own instead of the toolkit's: its instant-popup tool buttons offer no
// press action and a show-menu action that does nothing, its tab strip lists hidden tabs,
// and its page stack lists the pages of every tab. Entries of galleries and lists and the
// tabs are children without a widget of their own, kept per parent so that a client sees
// the same object each time it asks.
#include "platform/ui/ribbon/RibbonAccessible.h"

#include "platform/ui/ribbon/RibbonItem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace Platform::RibbonAccessible {

namespace {

// The dynamic property whose integer value, one of Kind, tells Factory which interface to build; a
// widget without it gets nothing from this factory.
const char *const KindProperty = "kolvetraRibbonAccessible";
// Holds, as a QObject pointer, the RibbonItem a button stands for, so that names, hints, entries
// and check state are read from the item.
const char *const ItemProperty = "kolvetraRibbonItem";

// The values stored in KindProperty; Factory switches on them and returns nullptr for any other
// number.
enum Kind { Button = 1, Tabs, Pages, Group, Page };

// What every interface of this factory is, to tell them from the toolkit's.
class Ours
{
public:
    // The virtual destructor makes Ours polymorphic, which the dynamic_cast in Forget needs to
    // tell these interfaces from the toolkit's.
    virtual ~Ours() = default;
};

// Change events sent while a widget is being set up make and keep the toolkit's interface
// for it; once the widget is marked, that one is dropped so that the next query makes ours.
void Forget(QWidget *widget)
{
    // The kind property is set before this is called, so a fresh query already builds ours; only
    // an interface cached earlier is the toolkit's, and it is removed by its id.
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(widget);
    if (i && !dynamic_cast<Ours *>(i))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

// Runs f once the event loop is reached again, unless context is gone by then.
void Later(QObject *context, std::function<void()> f)
{
    // A queued call: it returns to the caller at once, and the functor runs on a later pass of
    // context's event loop, or not at all if context is destroyed first.
    QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection);
}

// Newlines become spaces, then simplified() trims the ends and collapses runs of whitespace, so
// "Print\n  all" is read as "Print all".
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

// A child that has no widget of its own: an entry of a drop-down, a tab. It asks its
// owner widget for everything, and is invalid once the owner is gone.
class VirtualChild : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // The owner is watched through a QPointer, so it reads null once the widget is destroyed; the
    // index stays fixed.
    VirtualChild(QWidget *owner, int index)
        : fOwner(owner)
        , fIndex(index)
    {}

    // Only the owner is checked here; subclasses also check the index against what the owner holds
    // now.
    bool isValid() const override { return fOwner; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return fOwner ? fOwner->window()->windowHandle() : nullptr; }
    // Queried each time rather than stored, so the parent is whatever interface the registry holds
    // for the owner.
    QAccessibleInterface *parent() const override
    {
        return fOwner ? QAccessible::queryAccessibleInterface(fOwner.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    // The whole owner in screen coordinates; TabAccessible narrows this to its own tab.
    QRect rect() const override
    {
        if (!fOwner)
            return {};
        return QRect(fOwner->mapToGlobal(QPoint(0, 0)), fOwner->size());
    }
    // Only the action interface is offered, and by default its one action is press.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // The position in the owner's own model (entry number or QTabBar index), not the position
    // among the children a client sees.
    int index() const { return fIndex; }

protected:
    QPointer<QWidget> fOwner;
    int fIndex;
};

// Children made on demand and kept by index; they leave the accessibility cache with their
// parent.
class ChildCache
{
public:
    // The cache is a member of the parent interface, so deleting the registered ids here removes
    // every child from the registry along with the parent.
    ~ChildCache()
    {
        for (QAccessible::Id id : std::as_const(fIds))
            QAccessible::deleteAccessibleInterface(id);
    }
    // The first request for an index makes and registers the child; later ones return the same
    // registered object, so a client sees the same object each time.
    QAccessibleInterface *get(int index, const std::function<QAccessibleInterface *()> &make)
    {
        auto it = fIds.constFind(index);
        if (it != fIds.constEnd())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface *child = make();
        fIds.insert(index, QAccessible::registerAccessibleInterface(child));
        return child;
    }
    // A linear search over the cached children; -1 for one this cache did not make.
    int indexOf(const QAccessibleInterface *child) const
    {
        for (auto it = fIds.constBegin(); it != fIds.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }

private:
    // Ids rather than pointers, since the registry owns the interfaces.
    QHash<int, QAccessible::Id> fIds;
};

// Null when the button was marked without an item or after its item was destroyed, because
// markButton clears the property then.
RibbonItem *ItemOf(const QWidget *button)
{
    return qobject_cast<RibbonItem *>(button->property(ItemProperty).value<QObject *>());
}

// The name an entry of a list or gallery is read by: the list's text, the picture's
// caption, or for an uncaptioned picture the gallery's caption and its number.
QString EntryName(const RibbonItem *item, int index)
{
    // A list entry is named by its text; value() gives an empty string for an index past the end.
    if (item->kind() == RibbonItemKind::List)
        return item->items().value(index);
    return item->imageName(index);
}

// How many children a button exposes: its entries for a List or Gallery item, 0 for any other kind
// or for no item.
int EntryCount(const RibbonItem *item)
{
    if (!item)
        return 0;
    if (item->kind() == RibbonItemKind::List)
        return item->items().size();
    if (item->kind() == RibbonItemKind::Gallery)
        return item->imageCount();
    return 0;
}

// One entry of a List or Gallery button, whose button is the owner.
class EntryAccessible final : public VirtualChild
{
public:
    using VirtualChild::VirtualChild;

    // A cached entry turns invalid once the list or gallery shrinks to its index or below.
    bool isValid() const override { return fOwner && fIndex < EntryCount(ItemOf(fOwner)); }
    QString text(QAccessible::Text t) const override
    {
        RibbonItem *item = fOwner ? ItemOf(fOwner) : nullptr;
        if (!item || fIndex >= EntryCount(item))
            return {};
        if (t == QAccessible::Name)
            return EntryName(item, fIndex);
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // A list entry is selected when its index is the item's itemIndex; a picture only when
    // deselection is allowed and the selected tag is this picture's tag.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        RibbonItem *item = fOwner ? ItemOf(fOwner) : nullptr;
        if (!item || fIndex >= EntryCount(item)) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.disabled = !item->isEnabled();
        s.invisible = !fOwner->isVisible();
        if (item->kind() == RibbonItemKind::List)
            s.selected = item->itemIndex() == fIndex;
        else
            s.selected = item->allowDeselect() && item->selectedTag() == item->imageTag(fIndex);
        return s;
    }
    // Only press is accepted; the index is copied so the deferred call does not read this
    // interface, and it is dropped if the item is gone by then.
    void doAction(const QString &action) override
    {
        RibbonItem *item = fOwner ? ItemOf(fOwner) : nullptr;
        if (!item || action != pressAction())
            return;
        const int index = fIndex;
        Later(item, [item, index] {
            // The item checks again that it is enabled and the entry still there.
            if (item->kind() == RibbonItemKind::List)
                item->clickItem(index);
            else
                item->clickImage(index);
        });
    }
};

// Describes a ribbon button from its item where it has one, and from the QToolButton otherwise.
class ButtonAccessible final : public QAccessibleWidget, public Ours
{
public:
    explicit ButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    {}

    QToolButton *button() const { return static_cast<QToolButton *>(widget()); }
    RibbonItem *item() const { return ItemOf(widget()); }
    // The item's menu comes first; a button without an item falls back to the QToolButton's own
    // menu.
    QMenu *menu() const
    {
        if (RibbonItem *i = item())
            return i->menu();
        return button()->menu();
    }

    QAccessible::Role role() const override
    {
        return menu() ? QAccessible::ButtonMenu : QAccessible::PushButton;
    }
    // A name or description set on the widget wins; otherwise the caption flattened to one line,
    // or the item's hint, or the tooltip.
    QString text(QAccessible::Text t) const override
    {
        RibbonItem *i = item();
        switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return OneLine(i ? i->caption() : button()->text());
        case QAccessible::Description:
            if (!widget()->accessibleDescription().isEmpty())
                return widget()->accessibleDescription();
            return i ? i->hint() : widget()->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    // For an item, checkability comes from the CheckButton kind and the check from isDown();
    // without an item both come from the QToolButton.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool checkable
            = item() ? item()->kind() == RibbonItemKind::CheckButton : button()->isCheckable();
        if (checkable) {
            s.checkable = true;
            s.checked = item() ? item()->isDown() : button()->isChecked();
        }
        s.pressed = button()->isDown();
        s.hasPopup = menu() != nullptr;
        return s;
    }
    // Exactly one action is offered: show menu if there is a menu, else toggle if checkable, else
    // press; a checkable button with a menu therefore offers only show menu.
    QStringList actionNames() const override
    {
        if (menu())
            return {showMenuAction()};
        if (state().checkable)
            return {toggleAction()};
        return {pressAction()};
    }
    // Unlisted actions and disabled buttons are refused; the work itself is deferred with Later.
    void doAction(const QString &action) override
    {
        if (!actionNames().contains(action))
            return;
        QToolButton *b = button();
        if (!b->isEnabled())
            return;
        if (action == showMenuAction()) {
            Later(b, [b] {
                // Checked again because the button may have been disabled or hidden between the
                // request and this call.
                if (b->isEnabled() && b->isVisible())
                    b->showMenu();
            });
            return;
        }
        // A QPointer, so that if the item is destroyed before the call runs, the plain button
        // click is taken instead.
        QPointer<RibbonItem> i = item();
        Later(b, [b, i] {
            if (i)
                i->click(); // does nothing when disabled or hidden
            else if (b->isEnabled())
                b->click();
        });
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // A button's children are its list or gallery entries.
    int childCount() const override { return EntryCount(item()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QToolButton *b = button();
        return fEntries.get(index, [b, index] { return new EntryAccessible(b, index); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int index = fEntries.indexOf(child);
        // -1 for a child not in the cache, and for a cached entry at or past the current count
        // after the item has shrunk.
        return index < childCount() ? index : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

private:
    // Mutable because the const child() fills the cache.
    mutable ChildCache fEntries;
};

// One tab of the ribbon's QTabBar; its index is the bar index, not the position among shown tabs.
class TabAccessible final : public VirtualChild
{
public:
    using VirtualChild::VirtualChild;

    QTabBar *bar() const { return static_cast<QTabBar *>(fOwner.data()); }
    bool isValid() const override { return fOwner && fIndex < bar()->count(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return OneLine(bar()->tabText(fIndex));
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = bar()->currentIndex() == fIndex;
        // Disabled when the bar or the tab is disabled, and invisible when the bar or the tab is
        // hidden.
        s.disabled = !bar()->isEnabled() || !bar()->isTabEnabled(fIndex);
        s.invisible = !bar()->isVisible() || !bar()->isTabVisible(fIndex);
        return s;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // tabRect is in the bar's coordinates; its top-left is mapped to the screen and the size
        // kept.
        const QRect r = bar()->tabRect(fIndex);
        return QRect(bar()->mapToGlobal(r.topLeft()), r.size());
    }
    void doAction(const QString &action) override
    {
        if (!isValid() || action != pressAction())
            return;
        QTabBar *b = bar();
        const int index = fIndex;
        // Selecting is deferred, and the tab is checked again for enabled, in range and visible
        // before it is made current.
        Later(b, [b, index] {
            if (b->isEnabled() && index < b->count() && b->isTabVisible(index)
                && b->isTabEnabled(index))
                b->setCurrentIndex(index);
        });
    }
};

// Lists only the tabs that are shown.
class TabsAccessible final : public QAccessibleWidget, public Ours
{
public:
    explicit TabsAccessible(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {}
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    // The bar indices of the visible tabs, in order; child positions index this list. With tabs 0,
    // 1 and 2 and tab 1 hidden it is {0, 2}, so child(1) is the tab at bar index 2.
    QList<int> shown() const
    {
        QList<int> tabs;
        for (int i = 0; i < bar()->count(); ++i)
            if (bar()->isTabVisible(i))
                tabs.append(i);
        return tabs;
    }
    int childCount() const override { return shown().size(); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<int> tabs = shown();
        if (index < 0 || index >= tabs.size())
            return nullptr;
        QTabBar *b = bar();
        const int tab = tabs[index];
        return fTabs.get(tab, [b, tab] { return new TabAccessible(b, tab); });
    }
    // The cache gives the bar index and this maps it to a shown position; a hidden tab or unknown
    // child gives -1, since indexOf(-1) finds nothing.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return shown().indexOf(fTabs.indexOf(child));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // tabAt gives -1 off the tabs, and a hidden tab is not in the shown list, so both give no
        // child.
        const int tab = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        const int index = shown().indexOf(tab);
        return index >= 0 ? child(index) : nullptr;
    }
    // The strip offers no actions of its own; its tabs do.
    QStringList actionNames() const override { return {}; }

private:
    // Keyed by bar index, so a tab keeps its object when other tabs are hidden or shown.
    mutable ChildCache fTabs;
};

// Only the page of the active tab.
class PagesAccessible final : public QAccessibleWidget, public Ours
{
public:
    explicit PagesAccessible(QStackedWidget *stack)
        : QAccessibleWidget(stack, QAccessible::Pane)
    {}
    QStackedWidget *stack() const { return static_cast<QStackedWidget *>(widget()); }
    // Only the current page is listed, never the pages of other tabs.
    int childCount() const override { return stack()->currentWidget() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (index != 0 || !stack()->currentWidget())
            return nullptr;
        // Through the registry, so a page marked with markGrouping gets the factory's interface.
        return QAccessible::queryAccessibleInterface(stack()->currentWidget());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && stack()->currentWidget() && child->object() == stack()->currentWidget()
                   ? 0
                   : -1;
    }
};

// The toolkit's widget interface with a fixed role, marked Ours so that Forget does not drop it.
class NamedAccessible final : public QAccessibleWidget, public Ours
{
public:
    using QAccessibleWidget::QAccessibleWidget;
};

// Returns nullptr for non-widgets, unmarked widgets and a kind whose widget has the wrong class,
// leaving those to other factories and the toolkit's own interfaces.
QAccessibleInterface *Factory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    bool ok = false;
    const int kind = object->property(KindProperty).toInt(&ok);
    if (!ok)
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    switch (kind) {
    case Button:
        if (auto *b = qobject_cast<QToolButton *>(w))
            return new ButtonAccessible(b);
        break;
    case Tabs:
        if (auto *b = qobject_cast<QTabBar *>(w))
            return new TabsAccessible(b);
        break;
    case Pages:
        if (auto *s = qobject_cast<QStackedWidget *>(w))
            return new PagesAccessible(s);
        break;
    case Group:
        // Groups and pages need nothing beyond their role, so any widget class is accepted.
        return new NamedAccessible(w, QAccessible::Grouping);
    case Page:
        return new NamedAccessible(w, QAccessible::Pane);
    }
    return nullptr;
}

} // namespace

void install()
{
    // A function-local static is initialised once, so calling install again does not add the
    // factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void markButton(QWidget *button, RibbonItem *item)
{
    // Set before Forget so that the query there already builds a ButtonAccessible.
    button->setProperty(KindProperty, Button);
    if (item) {
        button->setProperty(ItemProperty, QVariant::fromValue<QObject *>(item));
        // A client asking while the ribbon is taken apart finds no item rather than a
        // dangling one.
        QObject::connect(item, &QObject::destroyed, button,
                         [button] { button->setProperty(ItemProperty, QVariant()); });
    }
    // Without this, an interface the toolkit made while the button was being set up would stay
    // cached and be used instead of ours.
    Forget(button);
}

void markTabs(QWidget *tabBar)
{
    tabBar->setProperty(KindProperty, Tabs);
    Forget(tabBar);
}

void markPages(QWidget *stack)
{
    stack->setProperty(KindProperty, Pages);
    Forget(stack);
}

void markGrouping(QWidget *widget)
{
    // Whether the widget gets a Grouping or a Pane role depends on its boolean "ribbonGroup"
    // property; without it the widget counts as a page.
    widget->setProperty(KindProperty, widget->property("ribbonGroup").toBool() ? Group : Page);
    Forget(widget);
}

} // namespace Platform::RibbonAccessible
