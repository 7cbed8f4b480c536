// The run sequence: the link by its name, its definition, the definition's connection, its
// one parameter bound as text, then in one guarded block the query, the template (or the
// designer's empty page), the preparation and the preview. The query runs on a worker
// connection so that the window stays responsive and the user can cancel a long one.
#include "reports/RaporCalistir.h"

#include "platform/db/BackgroundOpening.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/OpeningWait.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "reports/RaporNesneleri.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QWidget>

namespace Kolvetra {

namespace {

// The title for both failures that show a caught exception's text: the password that does not
// open, and anything thrown from the query to the preview.
const QString HataBasligi = QStringLiteral("Bir hatayla karşılaşıldı ");

// True when at least one page is not a data page; a template with no pages, or only data pages,
// has nothing to print.
bool YazdirilacakSayfaVar(const ReportTemplate &t)
{
    for (const ReportPage &p : t.pages)
        if (!p.dataPage)
            return true;
    return false;
}

} // namespace

// The runner's parent is pencere, so it is deleted with that window; the two hooks get their
// defaults here and tests overwrite them after construction.
RaporCalistir::RaporCalistir(TD_Kolvetra_Veri &veri, RaporNesneleri &nesneler, QWidget *pencere)
    : QObject(pencere)
    , fVeri(veri)
    , fNesneler(nesneler)
    , fPencere(pencere)
{
    OnizlemeGoster = [this](const PreparedReport &rapor, const ReportPreviewOptions &secenekler) {
        // Each run opens a new preview parented to fPencere that deletes itself on close; this
        // object keeps no pointer to it.
        auto *onizleme = new ReportPreview(rapor, fPencere);
        onizleme->setAttribute(Qt::WA_DeleteOnClose);
        onizleme->setObjectName(QStringLiteral("RaporOnizleme"));
        onizleme->setWindowTitle(QStringLiteral("Önizleme"));
        onizleme->setAccessibleName(QStringLiteral("Önizleme"));
        onizleme->setOptions(secenekler);
        onizleme->show();
    };
    SorguBekle = [this](Db::BackgroundOpening &acilis) {
        Ui::waitForOpening(acilis, QStringLiteral("Rapor sorgusu çalışıyor…"), fPencere);
    };
}

RaporCalistir::Baglantilar RaporCalistir::NoktaBaglantilari() const
{
    return {fVeri.Q_NoktaRapor, QStringLiteral("raportanimi"), QStringLiteral("parametredegeri")};
}

RaporCalistir::Baglantilar RaporCalistir::BolgeBaglantilari() const
{
    return {fVeri.Q_BolgeRapor, QStringLiteral("raporadi"), QStringLiteral("parametre")};
}

QStringList RaporCalistir::RaporAdlari(Db::Query &links, const QString &adAlani)
{
    QStringList adlar;
    if (!links.Active())
        return adlar;
    links.First();
    while (!links.Eof()) {
        adlar << links.FieldByName(adAlani).AsString();
        links.Next();
    }
    return adlar;
}

bool RaporCalistir::Calistir(const QString &ad, const Baglantilar &b)
{
    if (fCalisiyor)
        return false;
    fCalisiyor = true;
    // The custom deleter clears fCalisiyor on every way out, returns and exceptions alike; it is
    // made only after the check above, so a refused second call leaves the running call's flag
    // set.
    const std::unique_ptr<bool, void (*)(bool *)> bitince(&fCalisiyor, [](bool *c) { *c = false; });
    Db::Query &links = *b.Links;
    if (!links.Active())
        return false;
    // The first link, in the dataset's order, that carries exactly this name.
    bool bulundu = false;
    // The loop moves the links dataset's current record; after a hit it stays on the matching
    // record, which the two reads below depend on.
    for (links.First(); !links.Eof(); links.Next()) {
        if (links.FieldByName(b.AdAlani).AsString() == ad) {
            bulundu = true;
            break;
        }
    }
    if (!bulundu)
        return false;
    const QVariant raporid = links.FieldByName(QStringLiteral("raporid")).Value();
    const QString deger = links.FieldByName(b.DegerAlani).AsString();
    Db::Query &tanim = *fVeri.Q_Baglanti;
    // A null raporid or a definition that cannot be located ends the run with no message; a
    // successful Locate leaves Q_Baglanti on the record that alan reads.
    if (raporid.isNull() || !tanim.Active() || !tanim.Locate(QStringLiteral("id"), raporid))
        return false;

    // alan reads the current record of tanim, so it is valid only while tanim stays where Locate
    // put it.
    auto alan = [&tanim](const char *name) { return tanim.FieldByName(QString::fromLatin1(name)); };
    QString sifre;
    // The password is opened in its own guarded block, so a failure is shown and the run stops
    // before the external connection is set up.
    try {
        sifre = SifreCoz(alan("srv_password").Value());
    } catch (const std::exception &) {
        fVeri.HataGoster(HataBasligi, Platform::ErrorHandler::message(std::current_exception()));
        return false;
    }
    if (!fVeri.Baglantikontrol(*fNesneler.Veri, alan("srv_server").AsString(),
                               alan("srv_database").AsString(), alan("srv_username").AsString(),
                               sifre, alan("srv_ozelayar").AsString(),
                               alan("prg_servertipi").AsInteger(), alan("srv_port").AsInteger()))
        return false;
    // Anything but exactly one declared parameter, for example 0 or 2, is refused before binding,
    // so Params(0) below always exists.
    if (fNesneler.SorguyuHazirla(alan("srg_sql").AsString()) != 1) {
        fVeri.HataGoster(QStringLiteral("Parametre Hatası"),
                         QStringLiteral("Bu sorgu tanımı için 1 adet parametre olması gerekli."));
        return false;
    }
    // Bound as text whatever the server compares it with; never written into the query.
    fNesneler.Sanal->Params(0).SetAsString(deger);
    const QByteArray sablon = alan("rapor").AsBytes();

    try {
        // The query opens first, waiting through SorguBekle with the event loop running; anything
        // it throws, a cancel included, skips the template and the preview.
        fNesneler.Sanal->OpenInBackground(SorguBekle);
        fNesneler.SablonuYukle(sablon);
        // After SablonuYukle an empty sablon leaves the empty report; the designer's default pages
        // replace its pages only when none of them is printable.
        ReportEngine &rapor = *fNesneler.Rapor;
        // An empty definition shows the page the designer starts a template with.
        if (sablon.isEmpty() && !YazdirilacakSayfaVar(rapor.reportTemplate()))
            rapor.reportTemplate().pages = ReportTemplate::designerDefault().pages;
        QString hata;
        // A failed preparation is rethrown as a DbError carrying the engine's text, so the single
        // catch below shows it like the other failures.
        if (!rapor.prepare(&hata))
            throw Db::DbError(hata);
        // The prepared report is stored before the preview hook runs, so Hazirlanan() holds it
        // even if the preview throws.
        fHazirlanan = rapor.prepared();
        OnizlemeGoster(fHazirlanan, rapor.reportTemplate().preview);
    } catch (const std::exception &) {
        fVeri.HataGoster(HataBasligi, Platform::ErrorHandler::message(std::current_exception()));
        return false;
    }
    return true;
}

void RaporCalistir::SeritBagla(Platform::Ribbon *serit)
{
    fSerit = serit;
    // sinyal is generic so clicked and itemClicked, with different member-pointer types, both fit;
    // each handler runs inside ErrorHandler::run, so an exception thrown by a click is shown
    // instead of leaving the slot.
    auto bagla = [this](const char *ad, auto sinyal, void (RaporCalistir::*islem)()) {
        connect(fSerit->item(QString::fromLatin1(ad)), sinyal, this, [this, islem] {
            Platform::ErrorHandler::run([this, islem] { (this->*islem)(); });
        });
    };
    bagla("A_RaporuAc", &Platform::RibbonItem::clicked, &RaporCalistir::A_RaporuAcClick);
    bagla("A_NoktaRaporlar", &Platform::RibbonItem::itemClicked,
          &RaporCalistir::A_NoktaRaporlarClick);
    bagla("A_BolgeRaporlar", &Platform::RibbonItem::clicked, &RaporCalistir::A_BolgeRaporlarClick);
    bagla("A_BolgeRapor", &Platform::RibbonItem::itemClicked, &RaporCalistir::A_BolgeRaporClick);
    fSerit->item(QStringLiteral("A_NoktaRaporlar"))->setShowCheck(false);
}

void RaporCalistir::Doldur(const char *liste, const Baglantilar &b)
{
    // The whole list is rebuilt from the links dataset on each call; entries are names only, and
    // Calistir later finds the link again by name.
    fSerit->item(QString::fromLatin1(liste))->setItems(RaporAdlari(*b.Links, b.AdAlani));
}

void RaporCalistir::Sec(const char *liste, const Baglantilar &b)
{
    Platform::RibbonItem *l = fSerit->item(QString::fromLatin1(liste));
    const int i = l->itemIndex();
    // An index outside the list, such as -1 when nothing is chosen, ends without running anything.
    if (i < 0 || i >= l->items().size())
        return;
    // The entry's text, not its index, is passed on, so with duplicate names the first matching
    // link in the dataset runs.
    Calistir(l->items().at(i), b);
}

void RaporCalistir::A_RaporuAcClick()
{
    Doldur("A_NoktaRaporlar", NoktaBaglantilari());
}

void RaporCalistir::A_NoktaRaporlarClick()
{
    Sec("A_NoktaRaporlar", NoktaBaglantilari());
}

void RaporCalistir::A_BolgeRaporlarClick()
{
    Doldur("A_BolgeRapor", BolgeBaglantilari());
}

void RaporCalistir::A_BolgeRaporClick()
{
    Sec("A_BolgeRapor", BolgeBaglantilari());
}

} // namespace Kolvetra

#include "moc_RaporCalistir.cpp"
