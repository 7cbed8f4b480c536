// Tool windows: Qt::Tool windows owned by the main window, so they stay above it.
#include "platform/ui/shell/ToolWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace Platform {

ToolWindow::ToolWindow(const Options &o, QWidget *owner)
    : QDialog(owner)
    , fStore(o.storeKey)
    , fPlacement(o.placement)
{
    setObjectName(o.name);
    setWindowTitle(o.caption);
    // Screen readers name the window, and its header picture, by the caption.
    setAccessibleName(o.caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (o.headerHeight > 0) {
        fHeader = new QLabel(this);
        fHeader->setObjectName(QStringLiteral("Baslik"));
        fHeader->setAccessibleName(o.caption);
        fHeader->setFixedHeight(o.headerHeight);
        fHeader->setAlignment(Qt::AlignCenter);
        // The picture writes the caption; screen readers read it from here.
        fHeader->setAccessibleName(o.caption);
        layout->addWidget(fHeader);
    }
    fBody = new QWidget(this);
    fBody->setObjectName(QStringLiteral("Govde"));
    layout->addWidget(fBody, 1);
    resize(o.clientSize);
    if (o.placement == Placement::Centred) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect r(QPoint(), o.clientSize);
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
    if (owner) {
        // The application ends by closing the owner (the main window); the windows still
        // open are closed after it, on the way out, and must be kept as open.
        owner->window()->installEventFilter(this);
    }
    if (!o.storeKey.isEmpty()) {
        QStringList stored = o.stored;
        const bool keepsVisible = stored.removeAll(PropertyStore::Visible) > 0;
        fStore.addWindow(this, stored);
        if (keepsVisible) {
            fStore.addValue(
                o.name, PropertyStore::Visible, [this] { return isOpen(); },
                [this](const QVariant &v) { setVisible(v.toBool()); });
        }
        fStore.restore();
    }
}

ToolWindow::~ToolWindow()
{
    if (!fStore.key().isEmpty())
        fStore.save();
}

void ToolWindow::FormActivate()
{
    emit activated();
}

void ToolWindow::FormHide()
{
    emit hidden();
}

bool ToolWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Taken when the owner is asked to close, before its own close handling runs: closing
    // the main window quits the application, which closes the windows still open at once.
    if (parentWidget() && watched == parentWidget()->window()) {
        if (event->type() == QEvent::Close) {
            fOwnerClosed = true;
            fOpenWhenOwnerClosed = isVisible();
        } else if (event->type() == QEvent::Show) {
            fOwnerClosed = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ToolWindow::isOpen() const
{
    // An owner that refused to close is still shown: then the window's own state counts.
    if (fOwnerClosed && !parentWidget()->window()->isVisible())
        return fOpenWhenOwnerClosed;
    return isVisible();
}

void ToolWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void ToolWindow::setVisible(bool visible)
{
    // A dialog that nobody placed is centred over its owner by Qt, over the owner's
    // commands and the middle of its contents.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved)
        && fPlacement == Placement::OnTopOfOwner)
        placeBesideOwner();
    QDialog::setVisible(visible);
}

void ToolWindow::placeBesideOwner()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    // Below the owner's menu area (the ribbon) and right of the centre of its contents (the
    // map); a main window without them counts as all contents.
    int top = ownerRect.top();
    int centreX = ownerRect.center().x();
    if (auto *main = qobject_cast<QMainWindow *>(owner)) {
        if (QWidget *menu = main->menuWidget(); menu && menu->isVisible())
            top = menu->mapToGlobal(QPoint(0, menu->height())).y();
        if (QWidget *contents = main->centralWidget())
            centreX = contents->mapToGlobal(contents->rect().center()).x();
    }
    // The window's frame is not known before it is shown: the owner's stands in for it.
    const QMargins frame(owner->geometry().left() - owner->frameGeometry().left(),
                         owner->geometry().top() - owner->frameGeometry().top(),
                         owner->frameGeometry().right() - owner->geometry().right(),
                         owner->frameGeometry().bottom() - owner->geometry().bottom());
    const int gap = 8;
    QRect r(QPoint(), size().grownBy(frame));
    // At the owner's right edge where the centre stays free, else right of the centre.
    r.moveRight(ownerRect.right() + frame.right() - gap);
    if (r.left() <= centreX + gap)
        r.moveLeft(centreX + gap);
    r.moveTop(qMax(free.top(), top + gap));
    // Within the screen: narrower and lower when there is no room, down to the window's
    // smallest size, where the centre or the screen's edge gives way.
    const QSize least = QSize(qMax(minimumSizeHint().width(), minimumWidth()),
                              qMax(minimumSizeHint().height(), minimumHeight()))
                            .grownBy(frame);
    if (r.right() > free.right())
        r.setRight(free.right());
    if (r.width() < least.width())
        r.setLeft(qMax(free.left(), r.right() - least.width() + 1));
    if (r.bottom() > free.bottom())
        r.setBottom(qMax(free.bottom(), r.top() + least.height() - 1));
    setGeometry(r.marginsRemoved(frame));
}

void ToolWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing a window activates it; platforms without a window manager may not say so.
    FormActivate();
}

void ToolWindow::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

} // namespace Platform

#include "moc_ToolWindow.cpp"
