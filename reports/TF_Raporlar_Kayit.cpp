// The report definition record window, shown modally over the current definition.
#include "reports/TF_Raporlar_Kayit.h"

#include "reports/RaporNesneleri.h"

namespace {

Platform::ToolWindow::Options RaporlarKayitSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Raporlar_Kayit");
    o.caption = QStringLiteral("Raporlar Kayıt");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.storeKey = QStringLiteral("Dış Bağlantılar");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    return o;
}

} // namespace

TF_Raporlar_Kayit::TF_Raporlar_Kayit(QWidget *owner, const QString &exeDir)
    : Platform::ToolWindow(RaporlarKayitSecenekleri(), owner)
    , Nesneler(new Kolvetra::RaporNesneleri(exeDir, this))
{}

#include "moc_TF_Raporlar_Kayit.cpp"
