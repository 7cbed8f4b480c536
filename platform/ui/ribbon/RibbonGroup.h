// A group of a ribbon tab: a captioned toolbar of items. Items are laid out left to right
// as large buttons; a column holds up to three small items one under the other (button
// groups, spin edits).
#pragma once

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace Platform {

class RibbonItem;

class RibbonGroup : public QFrame
{
    Q_OBJECT
public:
    RibbonGroup(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString caption() const;
    // A large item.
    void addItem(RibbonItem *item);
    // A column of small items.
    void addColumn(const QList<RibbonItem *> &items);
    // The items in the order they were added.
    QList<RibbonItem *> items() const { return fItems; }

    // When the ribbon is short of room: small items show their image only (compact), and
    // a collapsed group is one button whose drop-down offers the group's items.
    bool isCompact() const { return fCompact; }
    void setCompact(bool compact);
    bool isCollapsed() const { return fCollapsed; }
    void setCollapsed(bool collapsed);
    // The width the group needs as it is now (compact or collapsed).
    int widthHint();

signals:
    // A right click on an item (nullptr: on the group itself), at a global position.
    void contextMenuRequested(Platform::RibbonItem *item, const QPoint &globalPos);

private:
    QWidget *largeView(RibbonItem *item);
    QWidget *smallView(RibbonItem *item);
    void watchContextMenu(QWidget *view, RibbonItem *item);

    QWidget *fContent;
    QHBoxLayout *fRow;
    QLabel *fCaption;
    QToolButton *fCollapsedButton;
    QMenu *fCollapsedMenu;
    QList<RibbonItem *> fItems;
    QList<QToolButton *> fSmallButtons;
    bool fCompact = false;
    bool fCollapsed = false;
};

} // namespace Platform
