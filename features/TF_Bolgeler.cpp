// The region list window: the stored regions in a grid, opened and closed by the "Bölgeler" toggle
// of the ribbon.
#include "features/TF_Bolgeler.h"

namespace {

Platform::ToolWindow::Options BolgelerSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Bolgeler");
    o.caption = QStringLiteral("Bölgeler");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Bölgeler");
    o.stored = {Platform::PropertyStore::AlphaBlendValue,
                Platform::PropertyStore::Height,
                Platform::PropertyStore::Left,
                Platform::PropertyStore::Top,
                Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_Bolgeler::TF_Bolgeler(QWidget *owner)
    : Platform::ToolWindow(BolgelerSecenekleri(), owner)
{
    // The grid Gr_Bolgeler keeps its layout in the same store, as an opaque value
    // (store().addValue("Gr_Bolgeler", ...)), once the grid exists.
}

#include "moc_TF_Bolgeler.cpp"
