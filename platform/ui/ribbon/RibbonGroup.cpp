// Views of ribbon items inside a group. A view follows its item: the buttons take their
// state from the item's action; spin edits and visibility follow the item's changes.
#include "platform/ui/ribbon/RibbonGroup.h"

#include "platform/ui/ribbon/RibbonAccessible.h"
#include "platform/ui/ribbon/RibbonItem.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Platform {

namespace {

// A large button shows a caption of several words on two lines, broken at the blank
// nearest to its middle, as ribbons do; the item's caption itself is left whole.
QString IkiSatir(const QString &caption)
{
    // Looks for the blank nearest to the middle of the caption; on a tie the earlier blank is kept
    // because the comparison is strict. Example: "Save as PDF" has 11 characters and its middle is
    // 5. The blanks at 4 and 7 lie 1 and 2 away, so the result is "Save" over "as PDF".
    int best = -1;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char(' ')
            && (best < 0 || qAbs(i - caption.size() / 2) < qAbs(best - caption.size() / 2)))
            best = i;
    }
    // A caption of one word has no blank and stays on a single line.
    if (best < 0)
        return caption;
    return caption.left(best) + QLatin1Char('\n') + caption.mid(best + 1);
}

// A large button as wide as its image or its longest caption line, not more.
class LargeButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override
    {
        // Keeps the height Qt computes and replaces only the width.
        QSize s = QToolButton::sizeHint();
        int text = 0;
        for (const QString &line : this->text().split(QLatin1Char('\n')))
            text = qMax(text, fontMetrics().horizontalAdvance(line));
        // Both measures get 12 pixels of padding. With a 32-pixel image the button is at least 44
        // wide, and a longest line of 60 pixels makes it 72.
        s.setWidth(qMax(iconSize().width() + 12, text + 12));
        return s;
    }
};

// The image of a spin edit's caption, drawn from the item's icon at every paint so that it
// follows the ribbon's colour scheme.
class ItemImage : public QWidget
{
public:
    ItemImage(RibbonItem *item, QWidget *parent)
        : QWidget(parent)
        , fItem(item)
    {
        // The image is 16 by 16, the icon size that small buttons use too.
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The mode follows the widget's enabled state, which smallView sets on the whole row from
        // the item, so the image greys out with its box.
        fItem->icon().paint(&p, rect(), Qt::AlignCenter,
                            isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

private:
    RibbonItem *fItem;
};

} // namespace

RibbonGroup::RibbonGroup(const QString &name, const QString &caption, QWidget *parent)
    : QFrame(parent)
    , fContent(new QWidget(this))
    , fRow(new QHBoxLayout(fContent))
    , fCaption(new QLabel(caption))
    , fCollapsedButton(new QToolButton(this))
    , fCollapsedMenu(new QMenu(this))
{
    setObjectName(name);
    setProperty("ribbonGroup", true);
    setAccessibleName(caption);
    // The factory names a grouping by its accessible name, which is set from the caption just
    // above.
    RibbonAccessible::markGrouping(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 1);
    column->setSpacing(0);
    fRow->setContentsMargins(0, 0, 0, 0);
    fRow->setSpacing(1);
    // The content and the collapsed button both take stretch 1, and setCollapsed shows only one of
    // them, so the visible one fills the height above the caption.
    column->addWidget(fContent, 1);
    fCollapsedButton->setObjectName(name + QStringLiteral("_collapsed"));
    fCollapsedButton->setText(IkiSatir(caption));
    fCollapsedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    fCollapsedButton->setIconSize(QSize(32, 32));
    // The collapsed group acts as one large button whose menu opens on any press and offers the
    // actions of the group's items.
    fCollapsedButton->setPopupMode(QToolButton::InstantPopup);
    fCollapsedButton->setMenu(fCollapsedMenu);
    fCollapsedButton->setAccessibleName(caption);
    // It is passed no item because the collapsed button stands for the whole group.
    RibbonAccessible::markButton(fCollapsedButton, nullptr);
    fCollapsedButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    fCollapsedButton->hide();
    column->addWidget(fCollapsedButton, 1);
    fCaption->setAlignment(Qt::AlignCenter);
    fCaption->setProperty("ribbonGroupCaption", true);
    column->addWidget(fCaption);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the group's own area reports no item; each item view has its own handler
    // (watchContextMenu) that reports its item instead.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { emit contextMenuRequested(nullptr, mapToGlobal(p)); });
}

QString RibbonGroup::caption() const
{
    return fCaption->text();
}

void RibbonGroup::addItem(RibbonItem *item)
{
    fItems.append(item);
    fRow->addWidget(largeView(item));
    fCollapsedMenu->addAction(item->action());
    // The first item with a non-null icon gives the collapsed button its image, and later items do
    // not replace it.
    if (fCollapsedButton->icon().isNull())
        fCollapsedButton->setIcon(item->icon());
}

void RibbonGroup::setCompact(bool compact)
{
    fCompact = compact;
    // Only small buttons change style; large buttons and spin edits look the same in compact mode.
    for (QToolButton *b : fSmallButtons)
        b->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

int RibbonGroup::widthHint()
{
    // Sub-layouts keep the size hints of before a change until they are activated again.
    for (QLayout *l : {static_cast<QLayout *>(fRow), layout()}) {
        l->invalidate();
        l->activate();
    }
    return sizeHint().width();
}

void RibbonGroup::setCollapsed(bool collapsed)
{
    fCollapsed = collapsed;
    // The content and the collapsed button swap places; the caption below stays visible in both
    // states.
    fContent->setVisible(!collapsed);
    fCollapsedButton->setVisible(collapsed);
}

void RibbonGroup::addColumn(const QList<RibbonItem *> &items)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    column->setContentsMargins(2, 0, 2, 0);
    for (RibbonItem *item : items) {
        fItems.append(item);
        column->addWidget(smallView(item));
        // Spin edits get no entry in the collapsed drop-down.
        if (item->kind() != RibbonItemKind::SpinEdit)
            fCollapsedMenu->addAction(item->action());
        if (fCollapsedButton->icon().isNull())
            fCollapsedButton->setIcon(item->icon());
    }
    // The stretch keeps the items at the top when a column holds fewer items than there is room
    // for.
    column->addStretch(1);
    fRow->addLayout(column);
}

void RibbonGroup::watchContextMenu(QWidget *view, RibbonItem *item)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, item](const QPoint &p) {
        emit contextMenuRequested(item, view->mapToGlobal(p));
    });
    // The view's visibility follows the item through changed, which the item raises whenever its
    // action changes, including setVisible.
    auto follow = [view, item] { view->setVisible(item->isVisible()); };
    connect(item, &RibbonItem::changed, view, follow);
    // Called once so that a view of an item that is already hidden starts hidden.
    follow();
}

QWidget *RibbonGroup::largeView(RibbonItem *item)
{
    auto *b = new LargeButton(fContent);
    b->setObjectName(item->name() + QStringLiteral("_view"));
    b->setDefaultAction(item->action());
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    RibbonAccessible::markButton(b, item);
    // The action resets the button's text whenever it changes; break it again after.
    auto wrap = [b, item] { b->setText(IkiSatir(item->caption())); };
    connect(item->action(), &QAction::changed, b, wrap);
    // This gives the initial two-line caption before the action changes for the first time.
    wrap();
    watchContextMenu(b, item);
    return b;
}

QWidget *RibbonGroup::smallView(RibbonItem *item)
{
    if (item->kind() != RibbonItemKind::SpinEdit) {
        auto *b = new QToolButton(fContent);
        b->setObjectName(item->name() + QStringLiteral("_view"));
        b->setDefaultAction(item->action());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        RibbonAccessible::markButton(b, item);
        // Recorded so that setCompact can switch these buttons between icon only and icon with
        // text.
        fSmallButtons.append(b);
        watchContextMenu(b, item);
        return b;
    }
    auto *w = new QWidget(fContent);
    w->setObjectName(item->name() + QStringLiteral("_view"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);
    auto *icon = new ItemImage(item, w);
    auto *label = new QLabel(item->caption(), w);
    auto *spin = new QSpinBox(w);
    spin->setObjectName(item->name() + QStringLiteral("_edit"));
    // The caption names the box for screen readers and gives it a place in the tab order.
    label->setBuddy(spin);
    spin->setAccessibleDescription(item->hint());
    spin->setFixedWidth(item->editWidth());
    spin->setRange(item->minimum(), item->maximum());
    spin->setValue(item->value());
    row->addWidget(icon);
    row->addWidget(label, 1);
    row->addWidget(spin);
    // The range is set before the value, so that a new value outside the old range is not clamped
    // by the box.
    auto follow = [w, spin, label, item] {
        w->setEnabled(item->isEnabled());
        label->setText(item->caption());
        spin->setToolTip(item->hint());
        spin->setAccessibleDescription(item->hint());
        spin->setRange(item->minimum(), item->maximum());
        // This skips setting the box to the value it already holds. An edit in the box reaches the
        // item through the valueChanged connection below; the item then raises changed, follow
        // finds the two values equal, and the round trip stops.
        if (spin->value() != item->value())
            spin->setValue(item->value());
    };
    connect(item, &RibbonItem::changed, w, follow);
    // The item clamps the value to its own range and raises changed and valueChanged only when the
    // value really moves.
    connect(spin, &QSpinBox::valueChanged, item, &RibbonItem::setValue);
    follow();
    watchContextMenu(w, item);
    return w;
}

} // namespace Platform

#include "moc_RibbonGroup.cpp"
