// Ribbon items. Buttons keep their state in a QAction, so every view of an item shows
// the same state; drop-downs (lists, sub-menus, galleries) build their menu each time it
// opens, from the item's current content.
#include "platform/ui/ribbon/RibbonItem.h"

#include "platform/ui/Skins.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

namespace Platform {

namespace {

// Draws an item's image in the ribbon's colour scheme: on a dark scheme the dark grey ink
// of monochrome images is drawn in the scheme's text colour, so that the image stays
// visible; coloured parts keep their colour. Light schemes show the image as it is.
class SchemeIconEngine final : public QIconEngine
{
public:
    SchemeIconEngine(const QIcon &icon, const QObject *ribbon)
        : m_icon(icon)
        , m_ribbon(ribbon)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Painting goes through pixmap, so painted images and requested pixmaps get the same
        // recolouring.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return recoloured(m_icon.pixmap(size, mode, state));
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // The scaled variant passes the scale on, so high-DPI pixmaps are recoloured at their real
        // resolution.
        return recoloured(m_icon.pixmap(size, scale, mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    bool isNull() override { return m_icon.isNull(); }
    QString key() const override { return QStringLiteral("RibbonSchemeIcon"); }
    // A clone wraps the same icon and watches the same ribbon object.
    QIconEngine *clone() const override { return new SchemeIconEngine(m_icon, m_ribbon); }

private:
    QPixmap recoloured(const QPixmap &source) const
    {
        // The ribbon's own colorScheme property wins. When it is empty, or the ribbon object is
        // gone (the QPointer is then null), Skins::current() is used.
        QString scheme = m_ribbon ? m_ribbon->property("colorScheme").toString() : QString();
        if (scheme.isEmpty())
            scheme = Kolvetra::Ui::Skins::current();
        const Kolvetra::Ui::SkinColours colours = Kolvetra::Ui::Skins::colours(scheme);
        if (!colours.dark || source.isNull())
            return source;
        // The image is converted to ARGB32 so that each scan line can be read and written as QRgb
        // values.
        QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor ink = colours.text;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(line[x]);
                // Thresholds use Qt's 0–255 scale. A visible pixel with saturation below 48 and
                // lightness below 100 counts as grey ink and takes the text colour. Its alpha is
                // kept, so soft edges stay soft; coloured or light pixels are untouched.
                if (c.alpha() > 0 && c.hslSaturation() < 48 && c.lightness() < 100)
                    line[x] = qRgba(ink.red(), ink.green(), ink.blue(), c.alpha());
            }
        }
        QPixmap out = QPixmap::fromImage(image);
        // The source's device pixel ratio is copied, so a high-DPI pixmap still draws at its
        // logical size.
        out.setDevicePixelRatio(source.devicePixelRatio());
        return out;
    }

    QIcon m_icon;
    QPointer<const QObject> m_ribbon;
};

// The pictures of an open gallery. The arrows and Tab move between the pictures, wrapping
// round; without this the menu holding the panel would take them for its own entries.
class GalleryPanel final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    bool focusNextPrevChild(bool next) override
    {
        // Only direct children count, which are the picture buttons that rebuildMenu puts in the
        // grid.
        const QList<QToolButton *> pictures
            = findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        if (pictures.isEmpty())
            return false;
        // indexOf gives -1 when focus is not on a picture, and the code then goes to the first
        // one.
        const int at = pictures.indexOf(qobject_cast<QToolButton *>(focusWidget()));
        const int n = int(pictures.size());
        // Example with five pictures: next from index 4 gives (4+1)%5 = 0, and previous from 0
        // gives (0+4)%5 = 4.
        const int to = at < 0 ? 0 : (at + (next ? 1 : n - 1)) % n;
        pictures.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // Returning true keeps the menu from moving to one of its own entries.
        return true;
    }
};

} // namespace

RibbonItem::RibbonItem(RibbonItemKind kind, const QString &name, const QString &caption,
                       QObject *parent)
    : QObject(parent)
    , fKind(kind)
    , fAction(new QAction(caption, this))
{
    setObjectName(name);
    fAction->setObjectName(name);
    fAction->setToolTip(caption);
    // Only check buttons toggle, so for them a trigger flips the state before triggered is raised.
    fAction->setCheckable(kind == RibbonItemKind::CheckButton);
    connect(fAction, &QAction::triggered, this, [this] {
        // Lists, sub-menus and galleries raise no clicked on a trigger. A sub-menu raises it when
        // its menu opens, and lists and galleries report through itemClicked and imageClicked.
        if (fKind == RibbonItemKind::LargeButton || fKind == RibbonItemKind::CheckButton)
            emit clicked(this);
    });
    connect(fAction, &QAction::changed, this, &RibbonItem::changed);
    if (kind == RibbonItemKind::List || kind == RibbonItemKind::SubMenu
        || kind == RibbonItemKind::Gallery) {
        // The menu has no QObject parent; the destructor deletes it.
        fMenu = new QMenu;
        fMenu->setObjectName(name + QStringLiteral("_menu"));
        fAction->setMenu(fMenu);
        fItemGroup = new QActionGroup(this);
        // In the exclusive group, checking one entry clears the check on the others.
        fItemGroup->setExclusive(true);
        connect(fMenu, &QMenu::aboutToShow, this, [this] {
            // A sub-menu's click comes first, so that its owner can fill the lists it holds.
            if (fKind == RibbonItemKind::SubMenu)
                emit clicked(this);
            rebuildMenu();
            // A gallery opened from the keyboard is used with it: the arrows move between
            // the pictures, Space or Enter picks one.
            if (fKind == RibbonItemKind::Gallery) {
                // The call is queued so it runs after the menu is shown and its pictures exist.
                // The isVisible check skips it if the menu has closed in the meantime.
                QMetaObject::invokeMethod(
                    fMenu,
                    [this] {
                        const QList<QToolButton *> pictures = fMenu->findChildren<QToolButton *>();
                        QToolButton *first = nullptr;
                        for (QToolButton *b : pictures) {
                            // A checked picture replaces the first one, so focus goes to the
                            // selected image when there is one.
                            if (!first || b->isChecked())
                                first = b;
                        }
                        if (first && fMenu->isVisible())
                            first->setFocus(Qt::PopupFocusReason);
                    },
                    Qt::QueuedConnection);
            }
        });
        // The menu is built once here so it has content before it first opens.
        rebuildMenu();
    }
}

RibbonItem::~RibbonItem()
{
    delete fMenu;
}

QString RibbonItem::caption() const
{
    return fAction->text();
}

void RibbonItem::setCaption(const QString &caption)
{
    fAction->setText(caption);
    fAction->setToolTip(caption);
}

QString RibbonItem::hint() const
{
    return fAction->toolTip();
}

void RibbonItem::setHint(const QString &hint)
{
    fAction->setToolTip(hint);
}

QIcon RibbonItem::icon() const
{
    return fAction->icon();
}

void RibbonItem::setIcon(const QIcon &icon)
{
    // A null icon stays null, so the isNull checks in addImage and RibbonGroup still see no image.
    // Any other icon is wrapped with parent() as the ribbon whose colour scheme it follows.
    fAction->setIcon(icon.isNull() ? icon : QIcon(new SchemeIconEngine(icon, parent())));
}

bool RibbonItem::isEnabled() const
{
    return fAction->isEnabled();
}

void RibbonItem::setEnabled(bool enabled)
{
    fAction->setEnabled(enabled);
}

bool RibbonItem::isVisible() const
{
    return fAction->isVisible();
}

void RibbonItem::setVisible(bool visible)
{
    fAction->setVisible(visible);
}

bool RibbonItem::isDown() const
{
    return fAction->isChecked();
}

void RibbonItem::setDown(bool down)
{
    // Other kinds ignore this. Setting the check state does not trigger the action, so no clicked
    // is raised.
    if (fKind == RibbonItemKind::CheckButton)
        fAction->setChecked(down);
}

void RibbonItem::click()
{
    if (!isEnabled() || !isVisible())
        return;
    // A sub-menu has no command to trigger; its owner is told through clicked, just as when the
    // menu opens.
    if (fKind == RibbonItemKind::SubMenu)
        emit clicked(this);
    else
        fAction->trigger();
}

void RibbonItem::setItems(const QStringList &items)
{
    fItems = items;
    // Example: index 3 with a new list of two entries becomes -1, while index 1 is kept.
    if (fItemIndex >= fItems.size())
        fItemIndex = -1;
    // The menu is rebuilt before changed is raised, so a sub-menu holding this list rebuilds from
    // the new entry actions.
    rebuildMenu();
    emit changed();
}

void RibbonItem::setItemIndex(int index)
{
    fItemIndex = (index >= 0 && index < fItems.size()) ? index : -1;
    for (int i = 0; i < fItemActions.size(); ++i)
        fItemActions[i]->setChecked(fShowCheck && i == fItemIndex);
    emit changed();
}

void RibbonItem::setShowCheck(bool show)
{
    fShowCheck = show;
    // Emptying the list forces rebuildMenu to make new actions (0 differs from the entry count),
    // and those are checkable or not according to the new setting.
    qDeleteAll(fItemActions);
    fItemActions.clear();
    rebuildMenu();
    emit changed();
}

void RibbonItem::clickItem(int index)
{
    if (!isEnabled() || index < 0 || index >= fItems.size())
        return;
    setItemIndex(index);
    emit itemClicked(index);
}

QList<QAction *> RibbonItem::itemActions() const
{
    return fItemActions;
}

void RibbonItem::addChild(RibbonItem *child)
{
    fChildren.append(child);
    // When a child changes, for example a list getting new entries, the sub-menu rebuilds and
    // shows the child's current actions.
    connect(child, &RibbonItem::changed, this, [this] { rebuildMenu(); });
    rebuildMenu();
}

void RibbonItem::addImage(const QIcon &image, int tag, const QString &caption)
{
    fImages.append(Image{image, tag, caption});
    // The first image becomes the item's icon when the item has none yet.
    if (fImages.size() == 1 && icon().isNull())
        setIcon(image);
    rebuildMenu();
}

QString RibbonItem::imageName(int index) const
{
    const QString caption = fImages.at(index).caption;
    // Example: an image without a caption at index 2 in the gallery "Styles" is read as "Styles
    // 3".
    return caption.isEmpty() ? QStringLiteral("%1 %2").arg(this->caption()).arg(index + 1)
                             : caption;
}

void RibbonItem::setSelectedTag(int tag)
{
    fSelectedTag = tag;
    emit changed();
}

void RibbonItem::clickImage(int index)
{
    if (!isEnabled() || index < 0 || index >= fImages.size())
        return;
    const int tag = fImages.at(index).tag;
    if (fAllowDeselect)
        setSelectedTag(fSelectedTag == tag ? -1 : tag);
    emit imageClicked(tag);
}

void RibbonItem::setValue(int value)
{
    // Example with the default range 0 to 1000: 1200 becomes 1000, and if the value already is
    // 1000 no signal is raised.
    value = qBound(fMinimum, value, fMaximum);
    if (value == fValue)
        return;
    fValue = value;
    emit changed();
    emit valueChanged(value);
}

void RibbonItem::setRange(int minimum, int maximum)
{
    fMinimum = minimum;
    fMaximum = maximum;
    // The current value is clamped again into the new range; signals follow only if this moves it.
    setValue(fValue);
}

void RibbonItem::rebuildMenu()
{
    if (!fMenu)
        return;
    if (fKind == RibbonItemKind::List) {
        // Entry actions are rebuilt only when the entries change; the check mark follows
        // itemIndex.
        if (fItemActions.size() != fItems.size() || [&] {
                for (int i = 0; i < fItems.size(); ++i)
                    if (fItemActions[i]->text() != fItems[i])
                        return true;
                return false;
            }()) {
            qDeleteAll(fItemActions);
            fItemActions.clear();
            for (int i = 0; i < fItems.size(); ++i) {
                auto *a = new QAction(fItems[i], this);
                a->setCheckable(fShowCheck);
                a->setChecked(fShowCheck && i == fItemIndex);
                fItemGroup->addAction(a);
                connect(a, &QAction::triggered, this, [this, i] { clickItem(i); });
                fItemActions.append(a);
            }
        }
        // The menu itself is cleared and refilled each time, but unchanged entries keep the same
        // action objects.
        fMenu->clear();
        fMenu->addActions(fItemActions);
    } else if (fKind == RibbonItemKind::SubMenu) {
        fMenu->clear();
        for (RibbonItem *child : fChildren) {
            if (child->kind() == RibbonItemKind::List)
                fMenu->addActions(child->itemActions());
            else
                fMenu->addAction(child->action());
        }
    } else if (fKind == RibbonItemKind::Gallery) {
        // A new panel of pictures is built on each rebuild, so the check state and the images
        // reflect the current selection and fImages.
        fMenu->clear();
        auto *panel = new GalleryPanel;
        auto *grid = new QGridLayout(panel);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(2);
        for (int i = 0; i < fImages.size(); ++i) {
            auto *b = new QToolButton(panel);
            b->setObjectName(objectName() + QStringLiteral("_image%1").arg(i));
            b->setIcon(fImages[i].icon);
            b->setIconSize(QSize(32, 32));
            b->setAutoRaise(true);
            b->setToolTip(fImages[i].caption);
            b->setAccessibleName(imageName(i));
            b->setCheckable(fAllowDeselect);
            b->setChecked(fAllowDeselect && fImages[i].tag == fSelectedTag);
            connect(b, &QToolButton::clicked, this, [this, i] {
                // The menu closes before imageClicked is raised.
                fMenu->close();
                clickImage(i);
            });
            // Pictures fill rows left to right. With 5 columns, index 7 goes to row 1, column 2.
            grid->addWidget(b, i / fColumns, i % fColumns);
        }
        auto *wa = new QWidgetAction(fMenu);
        wa->setDefaultWidget(panel);
        fMenu->addAction(wa);
    }
}

} // namespace Platform

#include "moc_RibbonItem.cpp"
