// The main window's route-plan routines: putting the stored plans on the map as directions at
// the first activation, adding a plan from the ribbon, restyling, editing and deleting the
// current plan, the step list of its route for the route report, and reordering its stops
// with the route optimiser. The main window owns one and forwards its callbacks to it.
#pragma once

#include "platform/report/MemoryTable.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class QWidget;
class THarita;
class TDirection;

namespace Platform {
class Ribbon;
class RibbonItem;
} // namespace Platform

namespace Kolvetra {

class TD_Kolvetra_Veri;

class TarifIslemleri : public QObject
{
    Q_OBJECT
public:
    // The ribbon and the map belong to the main window; the data module comes later
    // (VeriBagla), as it is created after the main window.
    TarifIslemleri(Platform::Ribbon *serit, THarita *harita, QWidget *pencere);
    ~TarifIslemleri() override;

    void VeriBagla(TD_Kolvetra_Veri *veri) { fVeri = veri; }

    // Shows the plan record window modally (the caller has put the record in edit state and
    // posts it afterwards).
    std::function<void()> KayitPenceresi;

    // A direction with its route for every plan record (first activation, before the page
    // is built).
    void YolPlanlariniOlustur();
    // A new plan; Tag 0 on foot, 1 by vehicle.
    void YeniTarif(int Tag);
    // Line style Tag (0 to 9) of the current plan.
    void TarifBicimDegistir(int Tag);
    void A_TarifDuzenleClick();
    void A_TarifSilClick();
    // Fills Q_Guzergah with the steps of every leg of the current plan's route and YolPlaniBasligi
    // with the report title; with no route, shows the error and leaves the list empty.
    void YolPlaniHazirla();
    // A distance text of the directions service in kilometres (0 when it cannot be read).
    static double Mesafe(const QString &MesafeBilgisi);

    // Reorders the current plan's stops with the route optimiser: shows the old and new
    // totals and writes the new order only when the user accepts.
    void A_TarifIyilestirClick();

    // The route step list of the report "YolPlani" (Adres, Mesafe in km, Index) and the
    // text of its title box.
    MemoryTable Q_Guzergah;
    QString YolPlaniBasligi;

    // The colour (red + 256 × green + 65536 × blue) and opacity of line style Tag.
    static int BicimRengi(int Tag);
    static double BicimSaydamligi(int Tag);

    // Totals of a visiting order over the optimiser's matrices: metres and seconds.
    struct Toplam
    {
        qint64 Mesafe = 0;
        qint64 Sure = 0;
    };
    static Toplam SiraToplami(const QVector<QVector<int>> &mesafeler,
                              const QVector<QVector<int>> &sureler, const QVector<int> &sira);

private:
    Platform::RibbonItem *A(const char *name) const;
    TDirection *YonBul(int index) const;
    // Writes sira 1, 2, … to the stops with these keys, in this order, in one transaction.
    void SiraYaz(const QVector<int> &durakIdleri);

    Platform::Ribbon *fSerit;
    THarita *fHarita;
    QWidget *fPencere;
    TD_Kolvetra_Veri *fVeri = nullptr;
};

} // namespace Kolvetra
