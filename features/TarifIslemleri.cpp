// The route-plan routines of the main window. A plan record and its direction meet through
// indexm; the plan's stops, in ascending sira, become the direction's Routes as
// "latitude,longitude" lines. The optimiser's new order is written in one transaction, so
// that a failure half-way leaves the stops as they were.
#include "features/TarifIslemleri.h"
#include "features/KayitDongusu.h"
#include "features/VeriAlani.h"

#include "features/TarifSiralamaPenceresi.h"
#include "map/THarita.h"
#include "map/directions/TDirections.h"
#include "map/routing/TWayPointsList.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <stdexcept>

namespace Kolvetra {

namespace {

struct Bicim
{
    int r, g, b;
    double saydamlik;
};

// The ten line styles of the gallery "Tarif Biçimlendir".
constexpr Bicim Bicimler[10] = {
    {221, 163, 3, 1},   {206, 70, 0, 1},     {134, 178, 208, 1}, {180, 200, 26, 1},
    {131, 54, 146, 1},  {142, 7, 7, 0.5},    {7, 58, 142, 0.5},  {114, 7, 142, 0.5},
    {31, 154, 54, 0.5}, {31, 154, 132, 0.5},
};

// The stops of the bound stop list, first to last, as route lines.
QStringList DurakSatirlari(Db::Query &duraklar)
{
    QStringList satirlar;
    if (!duraklar.Active())
        return satirlar;
    for (duraklar.First(); !duraklar.Eof(); duraklar.Next())
        satirlar << TD_Kolvetra_Veri::KonumYazisi(alan(duraklar, "latitude").Value(),
                                                  alan(duraklar, "longitude").Value());
    return satirlar;
}

} // namespace

TarifIslemleri::TarifIslemleri(Platform::Ribbon *serit, THarita *harita, QWidget *pencere)
    : QObject(pencere)
    , Q_Guzergah({{QStringLiteral("Adres"), QMetaType::QString, 500},
                  {QStringLiteral("Mesafe"), QMetaType::Double, 0},
                  {QStringLiteral("Index"), QMetaType::Int, 0}})
    , fSerit(serit)
    , fHarita(harita)
    , fPencere(pencere)
{}

TarifIslemleri::~TarifIslemleri() = default;

Platform::RibbonItem *TarifIslemleri::A(const char *name) const
{
    Platform::RibbonItem *item = fSerit->item(QString::fromLatin1(name));
    if (!item)
        throw std::logic_error(std::string("The ribbon has no item ") + name);
    return item;
}

TDirection *TarifIslemleri::YonBul(int index) const
{
    TDirections *yonler = fHarita->Directions();
    if (!yonler || index < 0 || index >= yonler->Count())
        return nullptr;
    return yonler->Items(index);
}

int TarifIslemleri::BicimRengi(int Tag)
{
    if (Tag < 0 || Tag > 9)
        return 0;
    const Bicim &b = Bicimler[Tag];
    return b.r + 256 * b.g + 65536 * b.b;
}

double TarifIslemleri::BicimSaydamligi(int Tag)
{
    return Tag < 0 || Tag > 9 ? 0 : Bicimler[Tag].saydamlik;
}

void TarifIslemleri::YolPlanlariniOlustur()
{
    if (!fVeri)
        return;
    Db::Query &q = *fVeri->Q_YolPlanlari;
    if (!q.Active())
        return;
    TDirections *yonler = fHarita->Directions();
    if (!yonler)
        return;
    const std::exception_ptr ilkHata = HerKayitta(*fVeri->LocalVeri, q, [&] {
        TDirection *d = yonler->Add();
        d->SetDraggableDrivingDirections(false);
        const int tipi = alan(q, "tipi").AsInteger();
        if (tipi == 0)
            d->SetTravelMode(tmWalking);
        else if (tipi == 1)
            d->SetTravelMode(tmDriving);
        d->SetShowMarkers(alan(q, "isaretgoster").AsBoolean());
        d->DirectionPolyline().SetStrokeColor(alan(q, "cizgirengi").AsInteger());
        d->DirectionPolyline().SetStrokeOpacity(alan(q, "cizgisaydamlik").AsFloat());
        d->DirectionPolyline().SetStrokeWeight(
            int(std::trunc(alan(q, "cizgikalinligi").AsFloat())));
        d->SetAvoidHighways(false);
        d->SetShow(alan(q, "gorunurluk").AsBoolean());
        q.Edit();
        alan(q, "indexm").SetValue(yonler->Count() - 1);
        q.Post();
        // Scrolling to the plan bound its stop list, in ascending sira.
        d->SetRoutes(DurakSatirlari(*fVeri->Q_YolPlaniNokta));
        d->UpdateRoutes();
    });
    if (!q.IsEmpty())
        SeciliTarif = alan(q, "indexm").AsInteger();
    if (ilkHata)
        std::rethrow_exception(ilkHata);
}

void TarifIslemleri::YeniTarif(int Tag)
{
    Db::Query &q = *fVeri->Q_YolPlanlari;
    q.Append();
    alan(q, "tanimi").SetValue(QStringLiteral("Yeni Yol Planı"));
    alan(q, "cizgirengi").SetValue(16711680);
    alan(q, "cizgisaydamlik").SetValue(1.0);
    alan(q, "cizgikalinligi").SetValue(5.0);
    alan(q, "gorunurluk").SetValue(true);
    alan(q, "tipi").SetValue(Tag);
    q.Post();
}

void TarifIslemleri::TarifBicimDegistir(int Tag)
{
    if (Tag < 0 || Tag > 9 || !fVeri)
        return;
    Db::Query &q = *fVeri->Q_YolPlanlari;
    if (!q.Active() || !q.Locate(QStringLiteral("indexm"), SeciliTarif))
        return;
    q.Edit();
    alan(q, "cizgirengi").SetValue(BicimRengi(Tag));
    alan(q, "cizgisaydamlik").SetValue(BicimSaydamligi(Tag));
    q.Post();
}

void TarifIslemleri::A_TarifDuzenleClick()
{
    Db::Query &q = *fVeri->Q_YolPlanlari;
    if (!q.Active() || q.IsEmpty())
        return;
    q.Edit();
    if (KayitPenceresi)
        KayitPenceresi();
    // However the window was closed, what it changed is kept, a stop being typed too.
    AcikSatiriBitir(fVeri->Q_YolPlaniNokta, true);
    if (q.State() != Db::DatasetState::Browse)
        q.Post();
}

void TarifIslemleri::A_TarifSilClick()
{
    Db::Query &q = *fVeri->Q_YolPlanlari;
    if (!q.Active() || q.IsEmpty())
        return;
    q.Delete();
}

double TarifIslemleri::Mesafe(const QString &MesafeBilgisi)
{
    if (MesafeBilgisi.isEmpty())
        return 0;
    // The directions service writes its distances in the Turkish number format ("1.250 m",
    // "3,4 km") whatever the user's format is, so they are read in that format: "." groups
    // thousands and "," separates the decimals.
    const QLocale turkce(QLocale::Turkish, QLocale::Turkey);
    auto sayi = [&](QString metin, double *deger) {
        metin.remove(QLatin1Char('.'));
        bool ok = false;
        *deger = turkce.toDouble(metin.trimmed(), &ok);
        return ok && std::isfinite(*deger);
    };
    double deger = 0;
    QString metin = MesafeBilgisi;
    metin.remove(QStringLiteral(" km"), Qt::CaseInsensitive);
    if (metin != MesafeBilgisi)
        return sayi(metin, &deger) ? deger : 0;
    metin.remove(QStringLiteral(" m"), Qt::CaseInsensitive);
    if (!sayi(metin, &deger))
        return 0;
    return deger > 0 ? deger / 1000 : 0;
}

void TarifIslemleri::YolPlaniHazirla()
{
    Q_Guzergah.clear();
    const QString tanimi
        = fVeri && fVeri->Q_YolPlanlari->Active() && !fVeri->Q_YolPlanlari->IsEmpty()
              ? alan(*fVeri->Q_YolPlanlari, "tanimi").AsString()
              : QString();
    YolPlaniBasligi = tanimi + QStringLiteral(" Yol Planı İçin Güzergah Bilgisi");
    TDirection *d = YonBul(SeciliTarif);
    if (!d || d->WaypointCount() <= 0) {
        if (fVeri)
            fVeri->HataGoster(QStringLiteral("Gidilecek Yol Bulunamadı"),
                              QStringLiteral("Araçla gidiş seçeneğini deneyiniz"));
        return;
    }
    // Every leg of the route, in order: a plan of three or more stops has its steps spread
    // over its waypoints, and the report's total is the route's only when all are listed.
    for (int w = 0; w < d->WaypointCount(); ++w) {
        const TWayPoint &nokta = d->Waypoints(w);
        for (int i = 0; i < nokta.Count(); ++i) {
            const TStep &adim = nokta.Steps(i);
            Q_Guzergah.appendRow({fHarita->RemoveHTML(adim.DescriptionHTML),
                                  Mesafe(fHarita->RemoveHTML(adim.DistanceHTML)),
                                  adim.UniqueStepID});
        }
    }
}

TarifIslemleri::Toplam TarifIslemleri::SiraToplami(const QVector<QVector<int>> &mesafeler,
                                                   const QVector<QVector<int>> &sureler,
                                                   const QVector<int> &sira)
{
    auto deger = [](const QVector<QVector<int>> &m, int a, int b) -> qint64 {
        return a >= 0 && a < m.size() && b >= 0 && b < m[a].size() ? m[a][b] : 0;
    };
    Toplam t;
    for (int k = 1; k < sira.size(); ++k) {
        t.Mesafe += deger(mesafeler, sira[k - 1], sira[k]);
        t.Sure += deger(sureler, sira[k - 1], sira[k]);
    }
    return t;
}

void TarifIslemleri::SiraYaz(const QVector<int> &durakIdleri)
{
    Db::Transaction islem(*fVeri->LocalVeri);
    QSqlQuery yaz(fVeri->LocalVeri->handle());
    if (!yaz.prepare(QStringLiteral("update yolplaninokta set sira = ? where id = ?")))
        throw Db::DbError(yaz.lastError().text());
    for (int k = 0; k < durakIdleri.size(); ++k) {
        yaz.bindValue(0, k + 1);
        yaz.bindValue(1, durakIdleri[k]);
        if (!yaz.exec())
            throw Db::DbError(yaz.lastError().text());
    }
    islem.Commit();
}

void TarifIslemleri::A_TarifIyilestirClick()
{
    if (!fVeri)
        return;
    Db::Query &planlar = *fVeri->Q_YolPlanlari;
    Db::Query &duraklar = *fVeri->Q_YolPlaniNokta;
    if (!planlar.Active() || planlar.IsEmpty())
        return;
    TDirection *d = YonBul(SeciliTarif);
    if (!d)
        return;
    // The stops as the database holds them now.
    duraklar.Close();
    duraklar.Open();
    QVector<int> idler;
    QStringList metinler;
    TWayPointsList liste;
    for (duraklar.First(); !duraklar.Eof(); duraklar.Next()) {
        const double enlem = alan(duraklar, "latitude").AsFloat();
        const double boylam = alan(duraklar, "longitude").AsFloat();
        idler << alan(duraklar, "id").AsInteger();
        metinler << TWayPointsList::CoordinatesText(enlem, boylam);
        liste.AddCoordinates(enlem, boylam);
    }
    if (idler.size() < 3) {
        fVeri->HataGoster(
            QStringLiteral("Sıra İyileştirilemedi"),
            QStringLiteral("Sırası iyileştirilecek planda en az üç durak olmalıdır."));
        return;
    }

    TarifSiralamaIlerleme ilerleme(fPencere);
    QVector<QVector<int>> mesafeler, sureler;
    bool iptal = false;
    const auto matris = connect(fHarita, &TGoMaps::OnTSPMatrices, this, [&] {
        mesafeler = fHarita->TSPDistances;
        sureler = fHarita->TSPDurations;
        ilerleme.Asama(QStringLiteral("En kısa sıra aranıyor…"));
    });
    connect(&ilerleme, &TarifSiralamaIlerleme::Iptal, this, [&] {
        iptal = true;
        // The optimiser's wait for the page ends as a failure.
        fHarita->ReturnTSPStatus = 0;
    });
    ilerleme.Baslat(QStringLiteral("Duraklar arasındaki mesafeler hesaplanıyor…"));
    TTSP sonuc;
    try {
        sonuc = fHarita->TSPSolver(liste, d->TravelMode(), d->AvoidHighways(), tsDistance, false);
    } catch (...) {
        disconnect(matris);
        throw;
    }
    disconnect(matris);
    ilerleme.Bitir();
    if (iptal)
        return;
    if (sonuc.Error || sonuc.WayPoints.size() != idler.size() || mesafeler.isEmpty()) {
        fVeri->HataGoster(QStringLiteral("Sıra İyileştirilemedi"),
                          QStringLiteral("Duraklar arasındaki mesafeler alınamadı."));
        return;
    }
    // The new order by stop: each text of the result takes the first stop with that place not
    // taken yet (two stops at one place are interchangeable).
    QVector<int> yeni;
    QVector<bool> alindi(idler.size(), false);
    for (const QString &metin : std::as_const(sonuc.WayPoints)) {
        int k = 0;
        while (k < metinler.size() && (alindi[k] || metinler[k] != metin))
            ++k;
        if (k == metinler.size())
            throw std::logic_error("The optimiser returned a stop that the plan does not have");
        alindi[k] = true;
        yeni << k;
    }
    QVector<int> eski;
    for (int k = 0; k < idler.size(); ++k)
        eski << k;
    const Toplam once = SiraToplami(mesafeler, sureler, eski);
    const Toplam sonra = SiraToplami(mesafeler, sureler, yeni);

    TarifSiralamaPenceresi soru(fPencere);
    soru.Doldur(once.Mesafe, once.Sure, sonra.Mesafe, sonra.Sure, yeni != eski);
    if (soru.exec() != QDialog::Accepted || yeni == eski)
        return;
    QVector<int> sirali;
    for (int k : std::as_const(yeni))
        sirali << idler[k];
    SiraYaz(sirali);
    // The stop list is read again and the route drawn in the new order.
    fVeri->Q_YolPlaniNoktaAfterPost(duraklar);
}

} // namespace Kolvetra

#include "moc_TarifIslemleri.cpp"
