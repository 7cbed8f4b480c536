// The point record window, shown modally over the current point record.
#include "features/TF_Kayit_Noktalar.h"

namespace {

Platform::ToolWindow::Options KayitNoktalarSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Kayit_Noktalar");
    o.caption = QStringLiteral("Nokta Kayıt Kontrol");
    o.clientSize = QSize(548, 744);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.storeKey = QStringLiteral("Noktalar/Kayıt");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_Kayit_Noktalar::TF_Kayit_Noktalar(QWidget *owner)
    : Platform::ToolWindow(KayitNoktalarSecenekleri(), owner)
{}

#include "moc_TF_Kayit_Noktalar.cpp"
