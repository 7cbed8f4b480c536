// Tool windows: Qt::Tool windows owned by the main window, so they stay above it.
#include "platform/ui/shell/ToolWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace Platform {

ToolWindow::ToolWindow(const Options &o, QWidget *owner)
    : QDialog(owner)
    , fStore(o.storeKey)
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
