// The main window's point routines: putting the stored points on the map at the first
// activation, adding a point from the ribbon, selecting a point by its marker (with the
// selection ring), moving it by dragging, restyling and resizing it, editing, deleting and
// the information card. The main window owns one and forwards its callbacks to it.
#pragma once

#include "platform/report/PreparedReport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class THarita;
class TMarker;

namespace Platform {
class Ribbon;
class RibbonItem;
} // namespace Platform

namespace Kolvetra {

class TD_Kolvetra_Veri;

// While it lives, the map's statements are sent without waiting for the page to run each
// (they still run in order; a failure among them comes with the next statement that waits).
class HaritaGonderimi
{
public:
    explicit HaritaGonderimi(THarita *harita);
    ~HaritaGonderimi();
    HaritaGonderimi(const HaritaGonderimi &) = delete;
    HaritaGonderimi &operator=(const HaritaGonderimi &) = delete;

private:
    THarita *fHarita;
};

class NoktaIslemleri : public QObject
{
    Q_OBJECT
public:
    // The ribbon and the map belong to the main window; the data module comes later
    // (VeriBagla), as it is created after the main window.
    NoktaIslemleri(Platform::Ribbon *serit, THarita *harita, QWidget *pencere);
    ~NoktaIslemleri() override;

    void VeriBagla(TD_Kolvetra_Veri *veri) { fVeri = veri; }

    // Shows the point record window modally (the caller has put the record in edit state
    // and posts it afterwards).
    std::function<void()> KayitPenceresi;
    // The corner-handle branch of a marker drop: the region routines move the corner.
    std::function<void(int Index, double Latitude, double Longitude)> BolgeKoseTasi;
    // The information card: shown by default in a preview window; tests replace it.
    std::function<void(const QString &Enlem, const QString &Boylam, const QString &Tanim,
                       const QString &Bilgi, const QString &Adres)>
        KartGoster;

    // A marker for every point record (first activation, before the page is built).
    void NoktalariOlustur();
    // A new point record at (SonEnlem, SonBoylam) with preset picture ResimId (0 to 14),
    // the logo (15) or no picture (anything else).
    void NoktaEkle(int ResimId);
    void NoktaSec(int Index);
    void NoktaYerDegistir(int Index, double Latitude, double Longitude);
    void NoktaBicimDegistir(int Tag);
    void NoktaGenislikDegistir();
    void YukseklikDegistir();
    void TasinabilirlikDegistir();
    void NoktaDuzenle();
    void NoktaSil();
    void NoktaBilgileri();
    // The five texts of the selected point's card (Enlem, Boylam, Tanim, Bilgi, Adres, the
    // address asked of the map); empty when no marker is selected.
    QStringList KartDegerleri();
    void HalkaOlustur(double Latitude, double Longitude);
    void HalkaGizle();

    // The address-search marker: added at the found place with the address as its hint.
    TMarker *AramaIsaretiEkle(double Latitude, double Longitude);

    // The prepared information card with its five value boxes.
    static PreparedReport KartHazirla(const QString &Enlem, const QString &Boylam,
                                      const QString &Tanim, const QString &Bilgi,
                                      const QString &Adres);

    // The general decimal text of a number in the user's number format.
    static QString SayiYazisi(double value);

private:
    Platform::RibbonItem *A(const char *name) const;
    // The record behind the marker at Index becomes current; false when there is none.
    bool KayitBul(int Index);
    // Edits the current point record, lets `degistir` set its fields and posts it. A failed
    // post raises the database layer's error; the record stays in edit state and its marker
    // as it was.
    void Duzenle(const std::function<void()> &degistir);

    Platform::Ribbon *fSerit;
    THarita *fHarita;
    QWidget *fPencere;
    TD_Kolvetra_Veri *fVeri = nullptr;
    // Set while the ribbon is put in step with a selection: its spin edits then raise no
    // size change of their own.
    bool fSecimYaziliyor = false;
};

} // namespace Kolvetra
