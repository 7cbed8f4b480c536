// The route plan list window, opened by the "Tarifler" toggle and by the "Yol Tarifleri" tab.
#include "features/TF_YolPlanlari.h"

namespace {

Platform::ToolWindow::Options YolPlanlariSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_YolPlanlari");
    o.caption = QStringLiteral("Yol Planları");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Yol Planları");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_YolPlanlari::TF_YolPlanlari(QWidget *owner)
    : Platform::ToolWindow(YolPlanlariSecenekleri(), owner)
{}

#include "moc_TF_YolPlanlari.cpp"
