// The route plan record window, shown modally over the current plan record.
#include "features/TF_Kayit_Tarifler.h"

namespace {

Platform::ToolWindow::Options KayitTariflerSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Kayit_Tarifler");
    o.caption = QStringLiteral("Yol Tarifleri Kayıt");
    o.clientSize = QSize(542, 717);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_Kayit_Tarifler::TF_Kayit_Tarifler(QWidget *owner)
    : Platform::ToolWindow(KayitTariflerSecenekleri(), owner)
{}

#include "moc_TF_Kayit_Tarifler.cpp"
