// The main window's output routines: the map picture, the selected point's card, the points
// inside the current region and the steps of the current route plan, each prepared from its
// template of the picture data module and then shown in the preview (where it can be
// printed or exported), mailed, or, for the map picture, saved as a picture file.
#pragma once

#include "platform/report/PreparedReport.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class MemoryTable;
class QWidget;
class TD_Kolvetra_Gorsel;
class THarita;

namespace Kolvetra {

class BolgeIslemleri;
class NoktaIslemleri;
class TarifIslemleri;

class CiktiIslemleri : public QObject
{
    Q_OBJECT
public:
    CiktiIslemleri(THarita *harita, NoktaIslemleri *noktalar, BolgeIslemleri *bolgeler,
                   TarifIslemleri *tarifler, QWidget *pencere);
    ~CiktiIslemleri() override;

    // The picture data module (templates' tables, mail settings), created after the main
    // window. Also gives the region routines the table of the region point list.
    void VeriBagla(TD_Kolvetra_Gorsel *gorsel);

    // Shows a prepared report in a preview window with this title; tests replace it.
    std::function<void(const PreparedReport &, const QString &Baslik)> Goster;
    // Mails a prepared report through the mail export with the module's settings; tests
    // replace it.
    std::function<void(const PreparedReport &)> Gonder;

    // The map picture ("Ekran"): the map as shown, in the frame of "Resim".
    void EkranYazdir();
    void MailGonder();
    // Asks for the picture options and the file, and before overwriting one.
    void ResimKaydet();
    // The selected point's card, by mail (its preview is NoktaIslemleri::NoktaBilgileri).
    void NoktaMailGonder();
    // The points inside the current region.
    void BolgeYazdir();
    void BolgeMailGonder();
    // The steps of the current route plan; after the no-route error an empty list with its
    // title follows.
    void RootYazdir();
    void YolPlaniMailGonder();

    // The reports as prepared from their templates (no window involved).
    static PreparedReport EkranHazirla(const QImage &harita);
    static PreparedReport BolgeRaporu(const QString &Baslik, const MemoryTable &Q_Secim);
    static PreparedReport YolPlaniRaporu(const QString &Baslik, const MemoryTable &Q_Guzergah);

private:
    PreparedReport Ekran();
    PreparedReport Bolge();
    PreparedReport YolPlani();

    THarita *fHarita;
    NoktaIslemleri *fNoktalar;
    BolgeIslemleri *fBolgeler;
    TarifIslemleri *fTarifler;
    QWidget *fPencere;
    TD_Kolvetra_Gorsel *fGorsel = nullptr;
};

} // namespace Kolvetra
