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
    if (!o.storeKey.isEmpty()) {
        fStore.addWindow(this, o.stored);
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
