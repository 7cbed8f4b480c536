// The report definition list window, opened and closed by the "Raporlar" toggle of the ribbon.
#include "reports/TF_Raporlar.h"

namespace {

Platform::ToolWindow::Options RaporlarSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Raporlar");
    o.caption = QStringLiteral("Dış Bağlantılar");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Dış Bağlantılar");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_Raporlar::TF_Raporlar(QWidget *owner)
    : Platform::ToolWindow(RaporlarSecenekleri(), owner)
{}

#include "moc_TF_Raporlar.cpp"
