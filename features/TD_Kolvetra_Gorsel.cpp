// The picture data module's frame: its mail settings store is restored at creation and
// saved when it is destroyed; the settings themselves join it with the mail export.
#include "features/TD_Kolvetra_Gorsel.h"

#include "platform/ui/TaskDialog.h"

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

void TD_Kolvetra_Gorsel::AraBulAyarla(Kolvetra::Ui::InputTaskDialog &AraBul)
{
    using Kolvetra::Ui::TaskDialogIcon;
    AraBul.setObjectName(QStringLiteral("AraBul"));
    AraBul.setTitle(QStringLiteral("Kolvetra Haritza Bazlı Rapor Sistemi"));
    AraBul.setInstruction(QStringLiteral("Adres Arama Sihirbazı"));
    AraBul.setContent(QStringLiteral("Aranılacak Adres Bilgisini Giriniz"));
    AraBul.setIcon(TaskDialogIcon::Question);
    AraBul.setExpandedText(QStringLiteral("Örn : Ereğli Konya Türkiye, Batıkent Ankara "),
                           QStringLiteral("Detaylı Bilgiyi Açınız"),
                           QStringLiteral("Detaylı Bilgiyi Kapatınız"));
    AraBul.setExpanded(false);
    AraBul.setFooter(
        QStringLiteral("Google'da böyle bir adres yoksa sistem en yakın aramaya sıçrayacaktır."),
        TaskDialogIcon::Information);
}

#include "moc_TD_Kolvetra_Gorsel.cpp"
