// The picture data module's frame: its mail settings store is restored at creation and
// saved when it is destroyed; the settings themselves join it with the mail export.
#include "features/TD_Kolvetra_Gorsel.h"

TD_Kolvetra_Gorsel::TD_Kolvetra_Gorsel(QObject *parent)
    : QObject(parent)
    , MailAyarlari(QStringLiteral("Ana Sayfa/Mail Ayarları"))
{
    setObjectName(QStringLiteral("D_Kolvetra_Gorsel"));
    MailAyarlari.restore();
}

TD_Kolvetra_Gorsel::~TD_Kolvetra_Gorsel()
{
    MailAyarlari.save();
}

#include "moc_TD_Kolvetra_Gorsel.cpp"
