// One command of the ribbon, found by its name (A_Yazdir …). The item holds the state that
// every place showing it shares (ribbon group, quick-access toolbar, application menu):
// caption, hint, tag, images, enabled, visible, down, and the content of its kind.
#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>

class QAction;
class QActionGroup;
class QMenu;

namespace Platform {

enum class RibbonItemKind {
    LargeButton, // a button that runs its command
    CheckButton, // a large button that stays down until clicked again
    List,        // a drop-down list of texts with a check mark on the chosen one
    SubMenu,     // a drop-down holding other items
    Gallery,     // a collapsed gallery of images, each carrying a tag
    SpinEdit,    // a numeric box with its caption
};

class RibbonItem : public QObject
{
    Q_OBJECT
public:
    RibbonItem(RibbonItemKind kind, const QString &name, const QString &caption,
               QObject *parent = nullptr);
    ~RibbonItem() override;

    RibbonItemKind kind() const { return fKind; }
    QString name() const { return objectName(); }

    QString caption() const;
    void setCaption(const QString &caption); // also sets the hint
    QString hint() const;
    void setHint(const QString &hint);
    int tag() const { return fTag; }
    void setTag(int tag) { fTag = tag; }
    QIcon icon() const;
    void setIcon(const QIcon &icon);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isVisible() const;
    void setVisible(bool visible);
    // Check buttons only; setting it raises no click.
    bool isDown() const;
    void setDown(bool down);

    // The action that ribbon buttons, toolbars and menus show.
    QAction *action() const { return fAction; }

    // A click as the user makes it: a check button changes its state first. Disabled or
    // hidden items do nothing.
    void click();

    // Lists: the entries and the one carrying the check mark (-1: none).
    QStringList items() const { return fItems; }
    void setItems(const QStringList &items);
    int itemIndex() const { return fItemIndex; }
    void setItemIndex(int index);
    // Whether the chosen entry shows a check mark (on by default).
    bool showCheck() const { return fShowCheck; }
    void setShowCheck(bool show);
    // The user chooses an entry: it gets the check mark, then itemClicked is raised.
    void clickItem(int index);
    // Entry actions, to be shown in a menu.
    QList<QAction *> itemActions() const;

    // Sub-menus: the items they hold (a list shows its entries in place).
    void addChild(RibbonItem *child);
    QList<RibbonItem *> children() const { return fChildren; }
    // The drop-down of lists, sub-menus and galleries.
    QMenu *menu() const { return fMenu; }

    // Galleries: images with their tags; with deselection allowed the gallery keeps the
    // clicked image selected until it is clicked again.
    void addImage(const QIcon &image, int tag, const QString &caption = {});
    int imageCount() const { return fImages.size(); }
    int imageTag(int index) const { return fImages.at(index).tag; }
    QIcon image(int index) const { return fImages.at(index).icon; }
    QString imageCaption(int index) const { return fImages.at(index).caption; }
    // What the image is read by: its caption, or the gallery's caption and its number.
    QString imageName(int index) const;
    bool allowDeselect() const { return fAllowDeselect; }
    void setAllowDeselect(bool allow) { fAllowDeselect = allow; }
    int selectedTag() const { return fSelectedTag; }
    void setSelectedTag(int tag);
    int galleryColumns() const { return fColumns; }
    void setGalleryColumns(int columns) { fColumns = columns; }
    // The user clicks image index: imageClicked(tag) is raised.
    void clickImage(int index);

    // Spin edits.
    int value() const { return fValue; }
    void setValue(int value); // raises valueChanged when the value changes
    int minimum() const { return fMinimum; }
    int maximum() const { return fMaximum; }
    void setRange(int minimum, int maximum);
    int editWidth() const { return fEditWidth; }
    void setEditWidth(int width) { fEditWidth = width; }

signals:
    void clicked(Platform::RibbonItem *item);
    void itemClicked(int index);
    void imageClicked(int tag);
    void valueChanged(int value);
    // Any change that a view of the item must show.
    void changed();

private:
    struct Image
    {
        QIcon icon;
        int tag;
        QString caption;
    };
    void rebuildMenu();

    RibbonItemKind fKind;
    QAction *fAction;
    QMenu *fMenu = nullptr;
    int fTag = 0;
    QStringList fItems;
    int fItemIndex = -1;
    QActionGroup *fItemGroup = nullptr;
    QList<QAction *> fItemActions;
    QList<RibbonItem *> fChildren;
    QList<Image> fImages;
    bool fShowCheck = true;
    bool fAllowDeselect = false;
    int fSelectedTag = -1;
    int fColumns = 5;
    int fValue = 0;
    int fMinimum = 0;
    int fMaximum = 1000;
    int fEditWidth = 50;
};

} // namespace Platform
