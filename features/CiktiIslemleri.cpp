// The output routines. Texts that come from the records (a region's name, a route plan's
// name) reach the title boxes through variables, so that they print as they are: brackets
// in a name are never read as an expression of the report. The map picture is put into the
// prepared page itself, not encoded into the template first, so that a large map costs no
// picture encoding before the preview shows.
#include "features/CiktiIslemleri.h"

#include "features/BolgeIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "features/TarifIslemleri.h"
#include "map/THarita.h"
#include "platform/report/MailExport.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportFileExport.h"
#include "platform/report/ReportPreview.h"

#include <stdexcept>

namespace Kolvetra {

namespace {

// Prepares `sablon` with its title box `baslikKutusu` showing `baslik` and its one dataset.
PreparedReport hazirla(ReportTemplate sablon, const QString &baslikKutusu, const QString &baslik,
                       const QString &veriKumesi, const ReportDataset &tablo)
{
    ReportEngine rapor;
    if (ReportObject *o = sablon.findObject(baslikKutusu))
        o->text = QLatin1Char('[') + baslikKutusu + QLatin1Char(']');
    rapor.setVariable(baslikKutusu, baslik);
    rapor.setDataset(veriKumesi, &tablo);
    rapor.setTemplate(sablon);
    QString hata;
    if (!rapor.prepare(&hata))
        throw std::runtime_error(hata.toStdString());
    return rapor.prepared();
}

} // namespace

CiktiIslemleri::CiktiIslemleri(THarita *harita, NoktaIslemleri *noktalar, BolgeIslemleri *bolgeler,
                               TarifIslemleri *tarifler, QWidget *pencere)
    : QObject(pencere)
    , fHarita(harita)
    , fNoktalar(noktalar)
    , fBolgeler(bolgeler)
    , fTarifler(tarifler)
    , fPencere(pencere)
{
    Goster = [this](const PreparedReport &rapor, const QString &Baslik) {
        auto *onizleme = new ReportPreview(rapor, fPencere);
        onizleme->setAttribute(Qt::WA_DeleteOnClose);
        onizleme->setWindowTitle(Baslik);
        onizleme->setAccessibleName(Baslik);
        if (fGorsel)
            onizleme->setMailSettings(&fGorsel->Mail);
        onizleme->show();
        onizleme->activateWindow();
    };
    Gonder = [this](const PreparedReport &rapor) {
        if (!fGorsel)
            throw std::logic_error("The mail export has no settings: VeriBagla was not called");
        MailExport::run(rapor, fGorsel->Mail, fPencere);
    };
    // The point card's preview offers the same mail settings as every other output.
    fNoktalar->KartGoster
        = [this](const QString &Enlem, const QString &Boylam, const QString &Tanim,
                 const QString &Bilgi, const QString &Adres) {
              if (Goster)
                  Goster(NoktaIslemleri::KartHazirla(Enlem, Boylam, Tanim, Bilgi, Adres),
                         QStringLiteral("Nokta Bilgileri"));
          };
}

CiktiIslemleri::~CiktiIslemleri() = default;

void CiktiIslemleri::VeriBagla(TD_Kolvetra_Gorsel *gorsel)
{
    fGorsel = gorsel;
    fBolgeler->Q_Secim = gorsel ? &gorsel->Q_Secim : nullptr;
}

PreparedReport CiktiIslemleri::EkranHazirla(const QImage &harita)
{
    ReportTemplate sablon = TD_Kolvetra_Gorsel::Sablon(QStringLiteral("Ekran"));
    ReportEngine rapor;
    rapor.setTemplate(sablon);
    QString hata;
    if (!rapor.prepare(&hata))
        throw std::runtime_error(hata.toStdString());
    PreparedReport sonuc = rapor.prepared();
    for (PreparedPage &sayfa : sonuc.pages)
        for (PreparedItem &oge : sayfa.items)
            if (oge.kind == PreparedItem::Picture && oge.objectName == QLatin1String("Resim"))
                oge.picture = harita;
    return sonuc;
}

PreparedReport CiktiIslemleri::BolgeRaporu(const QString &Baslik, const MemoryTable &Q_Secim)
{
    return hazirla(TD_Kolvetra_Gorsel::Sablon(QStringLiteral("Bolge")), QStringLiteral("BolgeAdi"),
                   Baslik, QStringLiteral("İçeren Bölgeler"), Q_Secim);
}

PreparedReport CiktiIslemleri::YolPlaniRaporu(const QString &Baslik, const MemoryTable &Q_Guzergah)
{
    return hazirla(TD_Kolvetra_Gorsel::Sablon(QStringLiteral("YolPlani")), QStringLiteral("baslik"),
                   Baslik, QStringLiteral("Güzergah"), Q_Guzergah);
}

PreparedReport CiktiIslemleri::Ekran()
{
    return EkranHazirla(fHarita->GetMapScreenshot());
}

PreparedReport CiktiIslemleri::Bolge()
{
    if (!fGorsel)
        throw std::logic_error("The region point list has no table: VeriBagla was not called");
    const QString baslik = fBolgeler->BolgeHazirla();
    return BolgeRaporu(baslik, fGorsel->Q_Secim);
}

PreparedReport CiktiIslemleri::YolPlani()
{
    // With no route the error is shown and the list stays empty: the report follows anyway.
    fTarifler->YolPlaniHazirla();
    return YolPlaniRaporu(fTarifler->YolPlaniBasligi, fTarifler->Q_Guzergah);
}

void CiktiIslemleri::EkranYazdir()
{
    const PreparedReport rapor = Ekran();
    if (Goster)
        Goster(rapor, QStringLiteral("Ekranı Yazdır"));
}

void CiktiIslemleri::MailGonder()
{
    const PreparedReport rapor = Ekran();
    if (Gonder)
        Gonder(rapor);
}

void CiktiIslemleri::ResimKaydet()
{
    ReportFileExport::exportPicture(Ekran(), fPencere);
}

void CiktiIslemleri::NoktaMailGonder()
{
    const QStringList k = fNoktalar->KartDegerleri();
    if (k.size() != 5)
        return;
    const PreparedReport rapor = NoktaIslemleri::KartHazirla(k[0], k[1], k[2], k[3], k[4]);
    if (Gonder)
        Gonder(rapor);
}

void CiktiIslemleri::BolgeYazdir()
{
    const PreparedReport rapor = Bolge();
    if (Goster)
        Goster(rapor, QStringLiteral("Noktalar Yazdır"));
}

void CiktiIslemleri::BolgeMailGonder()
{
    const PreparedReport rapor = Bolge();
    if (Gonder)
        Gonder(rapor);
}

void CiktiIslemleri::RootYazdir()
{
    const PreparedReport rapor = YolPlani();
    if (Goster)
        Goster(rapor, QStringLiteral("Root Yazdır"));
}

void CiktiIslemleri::YolPlaniMailGonder()
{
    const PreparedReport rapor = YolPlani();
    if (Gonder)
        Gonder(rapor);
}

} // namespace Kolvetra

#include "moc_CiktiIslemleri.cpp"
