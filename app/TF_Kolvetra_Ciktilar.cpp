// The wiring of the ribbon's print, mail and picture items to the output routines. Their
// enabling belongs to the map's readiness, the point and region selection and the route-plan
// table, as for the other items of their groups.
#include "app/TF_Kolvetra.h"

#include "features/CiktiIslemleri.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "platform/ui/shell/ErrorHandler.h"

using Platform::ErrorHandler;
using Platform::RibbonItem;

void TF_Kolvetra::CiktilariBagla()
{
    Ciktilar = new Kolvetra::CiktiIslemleri(Harita, Noktalar, Bolgeler, Tarifler, this);
    Kolvetra::CiktiIslemleri *c = Ciktilar;
    const std::pair<const char *, void (Kolvetra::CiktiIslemleri::*)()> komutlar[] = {
        {"A_Yazdir", &Kolvetra::CiktiIslemleri::EkranYazdir},
        {"A_MailGonder", &Kolvetra::CiktiIslemleri::MailGonder},
        {"A_ResimOlarakKaydet", &Kolvetra::CiktiIslemleri::ResimKaydet},
        {"A_MailGonderNokta", &Kolvetra::CiktiIslemleri::NoktaMailGonder},
        {"A_YazdirBolge", &Kolvetra::CiktiIslemleri::BolgeYazdir},
        {"A_BolgeMail", &Kolvetra::CiktiIslemleri::BolgeMailGonder},
        {"A_RootYazdir", &Kolvetra::CiktiIslemleri::RootYazdir},
        {"A_RootMailGonder", &Kolvetra::CiktiIslemleri::YolPlaniMailGonder},
    };
    for (const auto &[ad, islem] : komutlar)
        connect(A(QString::fromLatin1(ad)), &RibbonItem::clicked, this,
                [c, islem] { ErrorHandler::run([&] { (c->*islem)(); }); });
}
