// The wiring of the route-plan items of the ribbon to the route-plan routines, and the
// route-plan step of the first activation.
#include "app/TF_Kolvetra.h"

#include "features/TarifIslemleri.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "platform/ui/shell/ErrorHandler.h"

using Platform::ErrorHandler;
using Platform::RibbonItem;

void TF_Kolvetra::TarifleriBagla()
{
    Tarifler = new Kolvetra::TarifIslemleri(Serit, Harita, this);
    Kolvetra::TarifIslemleri *t = Tarifler;
    YolPlanlariniOlustur = [t] { t->YolPlanlariniOlustur(); };
    auto tikla = [this](const char *item, std::function<void()> islem) {
        connect(A(QString::fromLatin1(item)), &RibbonItem::clicked, this,
                [islem] { ErrorHandler::run(islem); });
    };
    // "Yürüyerek Ekle" (tag 0) stays disabled; both buttons add a plan of their tag.
    for (const char *n : {"A_Yuruyerek", "A_AraclaEkle"}) {
        RibbonItem *item = A(QString::fromLatin1(n));
        tikla(n, [t, item] { t->YeniTarif(item->tag()); });
    }
    connect(A(QStringLiteral("A_TarifBicimlendirme")), &RibbonItem::imageClicked, this,
            [t](int tag) { ErrorHandler::run([&] { t->TarifBicimDegistir(tag); }); });
    tikla("A_TarifDuzenle", [t] { t->A_TarifDuzenleClick(); });
    tikla("A_TarifSil", [t] { t->A_TarifSilClick(); });
    tikla("A_TarifIyilestir", [t] { t->A_TarifIyilestirClick(); });
}
