// The region record window, shown modally over the current region record.
#include "features/TF_Kayit_Bolgeler.h"

namespace {

Platform::ToolWindow::Options KayitBolgelerSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Kayit_Bolgeler");
    o.caption = QStringLiteral("Bölge Düzenleme");
    o.clientSize = QSize(548, 770);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_Kayit_Bolgeler::TF_Kayit_Bolgeler(QWidget *owner)
    : Platform::ToolWindow(KayitBolgelerSecenekleri(), owner)
{}

#include "moc_TF_Kayit_Bolgeler.cpp"
