// A tool window of the application: created once at start-up and kept until the end, its
// position, size and (when asked) visibility and opacity kept in a property store that is
// restored in the constructor, before the derived window's own creation code, and saved
// in the destructor. It tells when it is activated and when it is hidden, so that the
// main window can keep its toggle in step.
#pragma once

#include "platform/settings/PropertyStore.h"

#include <QDialog>

class QLabel;

namespace Platform {

class ToolWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Placement {
        OnTopOfOwner, // stays on top of the owner, placed where it was; the first time
                      // beside the owner's right edge, below its menu area (the ribbon),
                      // right of the centre of its contents (the map)
        Centred,      // centred on the screen
    };
    struct Options
    {
        QString name;     // object name, also the sub-key in the store
        QString caption;  // window title
        QSize clientSize; // initial client size
        Placement placement = Placement::OnTopOfOwner;
        QString storeKey;     // key of the property store, empty for none
        QStringList stored;   // window properties the store keeps
        int headerHeight = 0; // height of the header picture, 0 for none
    };

    ToolWindow(const Options &options, QWidget *owner);
    ~ToolWindow() override;

    PropertyStore &store() { return fStore; }
    // The header picture at the top (nullptr without one) and the area below it.
    QLabel *header() const { return fHeader; }
    QWidget *body() const { return fBody; }

    // Whether the window counts as open for the store: open now, or open when its owner
    // (the main window) was closed.
    bool isOpen() const;

    // Raised when the window becomes the active window or is hidden.
    virtual void FormActivate();
    virtual void FormHide();

    void setVisible(bool visible) override;

signals:
    void activated();
    void hidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Where the window first goes when no position is stored (OnTopOfOwner).
    void placeBesideOwner();

    PropertyStore fStore;
    Placement fPlacement;
    QLabel *fHeader = nullptr;
    QWidget *fBody;
    // Whether the window was open when its owner was last asked to close.
    bool fOwnerClosed = false;
    bool fOpenWhenOwnerClosed = false;
};

} // namespace Platform
