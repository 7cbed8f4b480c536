// The point list window: the stored points in a grid, opened and closed by the "Noktalar" toggle of
// the ribbon.
#include "features/TF_Noktalar.h"

namespace {

Platform::ToolWindow::Options NoktalarSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Noktalar");
    o.caption = QStringLiteral("Noktalar");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Noktalar");
    o.stored = {Platform::PropertyStore::AlphaBlendValue,
                Platform::PropertyStore::Height,
                Platform::PropertyStore::Left,
                Platform::PropertyStore::Top,
                Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 129;
    return o;
}

} // namespace

TF_Noktalar::TF_Noktalar(QWidget *owner)
    : Platform::ToolWindow(NoktalarSecenekleri(), owner)
{}

#include "moc_TF_Noktalar.cpp"
