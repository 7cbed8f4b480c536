// The point routines of the main window. Records and markers meet through indexm: a
// marker click finds its record by it, a post copies the record to the marker at it (the
// data module's after-post callback). The three markers without a record (the address
// search, the excluded picture and the region corner handles) are told apart by their
// picture address alone.
#include "features/NoktaIslemleri.h"
#include "features/KayitDongusu.h"
#include "features/VeriAlani.h"

#include "features/NoktaAdresleri.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "map/THarita.h"
#include "map/overlays/TCircle.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkers.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace Kolvetra {

namespace {

// The nine point items that a selection enables.
const char *const NoktaOgeleri[] = {"A_Kaydirma",       "A_NoktaBicimleri", "A_NoktaGenislik",
                                    "A_NoktaYukseklik", "A_NoktaBilgileri", "A_MailGonderNokta",
                                    "A_RaporuAc",       "A_NoktaDuzenle",   "A_NoktaSil"};

} // namespace

// Brackets a scope. The map's posted statements begin when the object is constructed and end when
// it goes out of scope, even when an exception leaves the scope.
HaritaGonderimi::HaritaGonderimi(THarita *harita)
    : fHarita(harita)
{
    fHarita->BeginPostedStatements();
}

HaritaGonderimi::~HaritaGonderimi()
{
    fHarita->EndPostedStatements();
}

NoktaIslemleri::NoktaIslemleri(Platform::Ribbon *serit, THarita *harita, QWidget *pencere)
    : QObject(pencere)
    , fSerit(serit)
    , fHarita(harita)
    , fPencere(pencere)
{
    // Default card preview: a window that deletes itself on close and carries no mail settings.
    // CiktiIslemleri replaces this callback with its own preview.
    KartGoster = [this](const QString &Enlem, const QString &Boylam, const QString &Tanim,
                        const QString &Bilgi, const QString &Adres) {
        auto *onizleme
            = new ReportPreview(KartHazirla(Enlem, Boylam, Tanim, Bilgi, Adres), fPencere);
        onizleme->setAttribute(Qt::WA_DeleteOnClose);
        onizleme->setWindowTitle(QStringLiteral("Nokta Bilgileri"));
        onizleme->show();
    };
}

PreparedReport NoktaIslemleri::KartHazirla(const QString &Enlem, const QString &Boylam,
                                           const QString &Tanim, const QString &Bilgi,
                                           const QString &Adres)
{
    QString hata;
    ReportTemplate sablon = TD_Kolvetra_Gorsel::Sablon(QStringLiteral("NoktaBilgileri"));
    // A name with no box in the template is still set as a variable. Only the boxes that exist get
    // their text replaced.
    const std::pair<const char *, QString> kutular[] = {
        {"Enlem", Enlem}, {"Boylam", Boylam}, {"Tanim", Tanim}, {"Bilgi", Bilgi}, {"Adres", Adres}};
    // Each box shows its value through a variable of its own name: a value is shown as it
    // is, and brackets in a caption are never read as an expression of the report.
    ReportEngine rapor;
    for (const auto &[ad, metin] : kutular) {
        const QString isim = QString::fromLatin1(ad);
        if (ReportObject *o = sablon.findObject(isim))
            o->text = QLatin1Char('[') + isim + QLatin1Char(']');
        rapor.setVariable(isim, metin);
    }
    rapor.setTemplate(sablon);
    if (!rapor.prepare(&hata))
        throw std::runtime_error(hata.toStdString());
    return rapor.prepared();
}

NoktaIslemleri::~NoktaIslemleri() = default;

Platform::RibbonItem *NoktaIslemleri::A(const char *name) const
{
    // A missing ribbon item throws instead of returning null, so a misspelled item name fails at
    // its first use.
    Platform::RibbonItem *item = fSerit->item(QString::fromLatin1(name));
    if (!item)
        throw std::logic_error(std::string("The ribbon has no item ") + name);
    return item;
}

QString NoktaIslemleri::SayiYazisi(double value)
{
    // Up to 15 significant digits, with the default locale's decimal separator.
    return QLocale().toString(value, 'g', 15);
}

// Does nothing when no data module is bound or the point table is closed. Each record appends one
// marker and stores that marker's position (Count() - 1) in indexm. With markers added in record
// order, record k gets indexm k.
void NoktaIslemleri::NoktalariOlustur()
{
    if (!fVeri)
        return;
    Db::Query &q = *fVeri->Q_Noktalar;
    if (!q.Active())
        return;
    TMarkers &markers = *fHarita->Markers();
    const std::exception_ptr ilkHata = HerKayitta(*fVeri->LocalVeri, q, [&] {
        TMarker *m = markers.Add();
        m->SetDraggable(alan(q, "drag").AsBoolean());
        m->SetShow(alan(q, "show").AsBoolean());
        m->Icon().SetIconType(itCustom);
        m->Icon().SetWidth(alan(q, "iconwidth").AsInteger());
        m->Icon().SetHeight(alan(q, "iconheight").AsInteger());
        m->Icon().SetImageURL(alan(q, "iconcustomimage").AsString());
        // The pin's tip, the bottom centre of its picture, stands on the place.
        m->Icon().SetCustomAnchorX(m->Icon().Width() / 2);
        // For a 22×35 picture, the anchor is (11, 35).
        m->Icon().SetCustomAnchorY(m->Icon().Height());
        m->SetLatitude(alan(q, "latitude").AsFloat());
        m->SetLongitude(alan(q, "longitude").AsFloat());
        q.Edit();
        alan(q, "indexm").SetValue(markers.Count() - 1);
        q.Post();
        m->UpdateIcon();
    });
    if (ilkHata)
        std::rethrow_exception(ilkHata);
}

// Pictures 0 to 14 are presets at 22×35, and 15 is the logo at 32×32. Any other ResimId leaves the
// picture fields unset. The point is placed at SonEnlem/SonBoylam, and the post happens inside the
// batching scope.
void NoktaIslemleri::NoktaEkle(int ResimId)
{
    Db::Query &q = *fVeri->Q_Noktalar;
    // The new marker's statements go to the page without a wait for each.
    HaritaGonderimi gonderim(fHarita);
    q.Append();
    if (ResimId >= 0 && ResimId <= 14) {
        alan(q, "iconheight").SetValue(35);
        alan(q, "iconwidth").SetValue(22);
        alan(q, "iconcustomimage").SetValue(HazirIkonAdresi(ResimId));
    } else if (ResimId == 15) {
        alan(q, "iconheight").SetValue(32);
        alan(q, "iconwidth").SetValue(32);
        alan(q, "iconcustomimage").SetValue(LogoAdresi());
    }
    alan(q, "latitude").SetValue(SonEnlem);
    alan(q, "longitude").SetValue(SonBoylam);
    alan(q, "show").SetValue(true);
    alan(q, "drag").SetValue(true);
    alan(q, "caption").SetValue(QStringLiteral("Yeni Nokta"));
    alan(q, "hint").SetValue(QStringLiteral("Yeni Nokta"));
    q.Post();
}

bool NoktaIslemleri::KayitBul(int Index)
{
    // False when no data module is bound or the table is closed. Otherwise Locate moves the
    // current record to the one whose indexm is Index.
    return fVeri && fVeri->Q_Noktalar->Active()
           && fVeri->Q_Noktalar->Locate(QStringLiteral("indexm"), Index);
}

void NoktaIslemleri::NoktaSec(int Index)
{
    // Recorded before any check, so KartDegerleri uses this index even when the selection below is
    // skipped.
    SeciliNokta = Index;
    TMarkers &markers = *fHarita->Markers();
    if (!KayitlarYuklendi || Index < 0 || Index >= markers.Count())
        return;
    TMarker *m = markers.Items(Index);
    const QString resim = m->Icon().ImageURL();
    // The search marker and the excluded picture have no record, so they enable nothing.
    if (resim == AraBulAdresi() || resim == HaricAdresi())
        return;
    if (!KayitBul(Index))
        return;
    HaritaGonderimi gonderim(fHarita);
    for (const char *n : NoktaOgeleri)
        A(n)->setEnabled(true);
    fSerit->setActiveTab(fSerit->tab(QStringLiteral("rt_noktalar")));
    A("A_Kaydirma")->setDown(m->Draggable());
    // While this flag is set, the width and height handlers return at once. Writing the selected
    // marker's size into the ribbon therefore never edits the record.
    fSecimYaziliyor = true;
    A("A_NoktaGenislik")->setValue(m->Icon().Width());
    A("A_NoktaYukseklik")->setValue(m->Icon().Height());
    fSecimYaziliyor = false;
    HalkaOlustur(m->Latitude(), m->Longitude());
}

// The drop position is read back from the marker itself. A corner handle is passed on to the
// region routines, the search marker gets the address of its new place as its hint, and any other
// marker moves the ring and stores its new position in its record.
void NoktaIslemleri::NoktaYerDegistir(int Index, double, double)
{
    TMarkers &markers = *fHarita->Markers();
    if (Index < 0 || Index >= markers.Count())
        return;
    TMarker *m = markers.Items(Index);
    const QString resim = m->Icon().ImageURL();
    if (resim == CubukAdresi()) {
        if (BolgeKoseTasi)
            BolgeKoseTasi(Index, m->Latitude(), m->Longitude());
        return;
    }
    if (resim == AraBulAdresi()) {
        m->SetHint(fHarita->GetAddress(m->Latitude(), m->Longitude()).Address);
        m->UpdateIcon();
        return;
    }
    HaritaGonderimi gonderim(fHarita);
    HalkaOlustur(m->Latitude(), m->Longitude());
    if (!KayitBul(markers.IndexOf(m)))
        return;
    const double enlem = m->Latitude(), boylam = m->Longitude();
    // The position is read before Duzenle so that the record edit uses the marker's coordinates as
    // they were at the drop.
    Duzenle([&] {
        alan(*fVeri->Q_Noktalar, "latitude").SetValue(enlem);
        alan(*fVeri->Q_Noktalar, "longitude").SetValue(boylam);
    });
}

// Does nothing when the table is closed or empty. The change is made in edit state, and only the
// Post runs inside the batching scope, where the after-post update of the marker goes to the map.
void NoktaIslemleri::Duzenle(const std::function<void()> &degistir)
{
    Db::Query &q = *fVeri->Q_Noktalar;
    if (!q.Active() || q.IsEmpty())
        return;
    q.Edit();
    degistir();
    HaritaGonderimi gonderim(fHarita);
    q.Post();
}

void NoktaIslemleri::NoktaBicimDegistir(int Tag)
{
    // Only the presets 0 to 14 are accepted, so the logo (15) cannot be picked here. The size is
    // reset to the presets' 22×35.
    if (Tag < 0 || Tag > 14)
        return;
    Duzenle([&] {
        Db::Query &q = *fVeri->Q_Noktalar;
        alan(q, "iconcustomimage").SetValue(HazirIkonAdresi(Tag));
        alan(q, "iconwidth").SetValue(22);
        alan(q, "iconheight").SetValue(35);
    });
}

void NoktaIslemleri::NoktaGenislikDegistir()
{
    if (fSecimYaziliyor)
        return;
    // Rounded to the nearest integer, with halves away from zero: 22.5 gives 23.
    const int deger = int(std::lround(A("A_NoktaGenislik")->value()));
    Duzenle([&] { alan(*fVeri->Q_Noktalar, "iconwidth").SetValue(deger); });
}

void NoktaIslemleri::YukseklikDegistir()
{
    if (fSecimYaziliyor)
        return;
    const int deger = int(std::lround(A("A_NoktaYukseklik")->value()));
    Duzenle([&] { alan(*fVeri->Q_Noktalar, "iconheight").SetValue(deger); });
}

void NoktaIslemleri::TasinabilirlikDegistir()
{
    // The toggle's state after the click becomes the record's drag value.
    const bool tasinir = A("A_Kaydirma")->isDown();
    Duzenle([&] { alan(*fVeri->Q_Noktalar, "drag").SetValue(tasinir); });
}

void NoktaIslemleri::NoktaDuzenle()
{
    Db::Query &q = *fVeri->Q_Noktalar;
    if (!q.Active() || q.IsEmpty())
        return;
    // Edit comes first so that the record window works on the current record in edit state.
    q.Edit();
    if (KayitPenceresi)
        KayitPenceresi();
    // However the window was closed, what it changed is kept, a report link being typed too.
    AcikSatiriBitir(fVeri->Q_NoktaRapor, true);
    // The report link is finished before the master record is posted, as AcikSatiriBitir requires.
    // The master is posted only if the window left it in edit state.
    if (q.State() != Db::DatasetState::Browse)
        q.Post();
}

void NoktaIslemleri::NoktaSil()
{
    Db::Query &q = *fVeri->Q_Noktalar;
    if (!q.Active() || q.IsEmpty())
        return;
    q.Delete();
}

QStringList NoktaIslemleri::KartDegerleri()
{
    TMarkers &markers = *fHarita->Markers();
    // An empty list means no valid selection, and callers check for five values. The values are
    // latitude, longitude, caption, hint and address, and the address is looked up again on every
    // call.
    if (SeciliNokta < 0 || SeciliNokta >= markers.Count())
        return {};
    TMarker *m = markers.Items(SeciliNokta);
    const QString adres = fHarita->GetAddress(m->Latitude(), m->Longitude()).Address;
    return {SayiYazisi(m->Latitude()), SayiYazisi(m->Longitude()), m->Icon().Caption(), m->Hint(),
            adres};
}

void NoktaIslemleri::NoktaBilgileri()
{
    const QStringList k = KartDegerleri();
    if (k.size() == 5 && KartGoster)
        KartGoster(k[0], k[1], k[2], k[3], k[4]);
}

void NoktaIslemleri::HalkaOlustur(double Latitude, double Longitude)
{
    TCircles &circles = *fHarita->Circles();
    HaritaGonderimi gonderim(fHarita);
    // One ring is reused: circle 0 is created on the first call and only moved and restyled after
    // that.
    if (circles.Count() == 0)
        circles.Add();
    TCircle *c = circles.Items(0);
    c->SetCenterLatitude(Latitude);
    c->SetCenterLongitude(Longitude);
    c->SetVertexs(48);
    c->SetStrokeColor(255);
    c->SetStrokeWeight(5);
    c->SetStrokeOpacity(0.8);
    c->SetRadius(0.2);
    c->SetFillColor(16777215);
    c->SetFillOpacity(0.5);
    c->SetShow(true);
    c->UpdateCircle();
}

void NoktaIslemleri::HalkaGizle()
{
    TCircles &circles = *fHarita->Circles();
    // The ring is hidden, not removed, so HalkaOlustur can show it again. With no circle yet there
    // is nothing to hide.
    if (circles.Count() == 0)
        return;
    HaritaGonderimi gonderim(fHarita);
    TCircle *c = circles.Items(0);
    c->SetShow(false);
    c->UpdateCircle();
}

TMarker *NoktaIslemleri::AramaIsaretiEkle(double Latitude, double Longitude)
{
    // The search marker gets no record. It is told apart only by its picture address, and because
    // it is draggable, dropping it updates its address hint in NoktaYerDegistir.
    TMarker *m = fHarita->Markers()->Add();
    m->SetLatitude(Latitude);
    m->SetLongitude(Longitude);
    m->Icon().SetIconType(itCustom);
    m->Icon().SetImageURL(AraBulAdresi());
    m->SetHint(fHarita->GetAddress(Latitude, Longitude).Address);
    m->SetShow(true);
    m->SetDraggable(true);
    m->Icon().SetWidth(32);
    m->Icon().SetHeight(32);
    // The magnifier's centre marks the place found.
    m->Icon().SetCustomAnchorX(16);
    m->Icon().SetCustomAnchorY(16);
    m->UpdateIcon();
    return m;
}

} // namespace Kolvetra

#include "moc_NoktaIslemleri.cpp"
