// The main window: the ribbon Serit, the map-type tabs HaritaTipi and the panel holding
// the start picture Im_Main and the map control's place. It decides which ribbon commands
// are visible and enabled as the map loads, as records are selected and as the list
// windows come and go.
#pragma once

#include "map/THarita.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QTabBar;

namespace Kolvetra {
class BolgeIslemleri;
class CiktiIslemleri;
class NoktaIslemleri;
class TarifIslemleri;
namespace Ui {
class Localiser;
}
} // namespace Kolvetra
class TScriptHost;
namespace Platform {
class Ribbon;
class RibbonItem;
class RibbonTab;
class ToolWindow;
} // namespace Platform

class TF_Kolvetra : public QMainWindow
{
    Q_OBJECT
public:
    // Start centre and zoom of the map.
    static constexpr double BaslangicEnlem = 37.864555;
    static constexpr double BaslangicBoylam = 32.481766;
    static constexpr int BaslangicYakinlik = 12;

    // programKlasoru: the folder of the executable (the localisation file is below it).
    // haritaKipi: DesignTime makes a map control that never loads a page (window tests).
    // host: the map's script host (taken over; null = the browser engine), for tests.
    explicit TF_Kolvetra(const QString &programKlasoru, QWidget *parent = nullptr,
                         TGoMaps::TCreateMode haritaKipi = TGoMaps::RunTime,
                         TScriptHost *host = nullptr);
    ~TF_Kolvetra() override;

    Kolvetra::Ui::Localiser *cxdil;
    Platform::Ribbon *Serit;
    QTabBar *HaritaTipi;
    QWidget *Panel;
    QLabel *Im_Main;
    // The map control's place: 0 x 0 until the map reports that it is ready.
    THarita *Harita;

    // An item of the ribbon by name; a missing name is a programming error.
    Platform::RibbonItem *A(const QString &name) const;
    Platform::RibbonTab *Sekme(const QString &name) const;

    // Ties a list window to its module toggle (A_Cariler, A_Bolgeler, A_YolTarifleri,
    // A_Raporlar): the toggle shows and hides the window, the window keeps the toggle in
    // step when it is activated or hidden.
    void ListePenceresiBagla(const QString &toggle, Platform::ToolWindow *window);

    // The About window, shown modally by "Program Hakkında".
    QPointer<QDialog> F_ProgramHakkinda;

    // Whether the Earth plug-in is installed (it never is on this platform).
    bool IsGoogleEarthPluginInstalled() const { return false; }

    // The point routines (markers, selection ring, point commands of the ribbon).
    Kolvetra::NoktaIslemleri *Noktalar;
    // The region routines (polygons, corner handles, region commands of the ribbon).
    Kolvetra::BolgeIslemleri *Bolgeler;
    // The route-plan routines (directions, route-plan commands of the ribbon).
    Kolvetra::TarifIslemleri *Tarifler;
    // The output routines (map picture, point card, region point list, route steps: preview,
    // mail and picture file).
    Kolvetra::CiktiIslemleri *Ciktilar;

    // Steps that the region and route-plan routines fill in: putting their records on the
    // map at the first activation (after the points), selecting a region by its polygon and
    // hiding the region's corner handles.
    std::function<void()> BolgeleriOlustur;
    std::function<void()> YolPlanlariniOlustur;
    std::function<void(int Index)> BolgeSec;
    std::function<void()> BolgeYokEt;

    // Window bounds saved when full-screen mode is entered.
    int EskiSol = 0;
    int EskiUst = 0;
    int EskiGenislik = 0;
    int EskiYukseklik = 0;

public slots:
    void FormYarat();
    void FormAktif();
    void FormClose();
    void DurumDegisiklik(QObject *Sender, int Attempt, int Status);
    void HaritaSec(QObject *Sender, double Latitude, double Longitude);
    void KaydirmayaBaslarken(QObject *Sender, double CenterLatitude, double CenterLongitude,
                             double North, double East, double South, double West);
    void SeritTabChanged();
    void NoktalariAcKapat();
    void BolgeleriAcKapat();
    void TarifleriAcKapat();
    void RaporlariAcKapat();
    void A_ProgramHakkindaClick();

    // Map view commands.
    void ArayuzDegistir();
    void TamEkran();
    void Zoom();
    void HaritaTipiDegistir();
    void KatmanDurum();
    void AraBul();

signals:
    // The main window was closed: the application ends.
    void Kapandi();
    // The window was drawn for the first time.
    void Cizildi();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The main window's settings of the map control and the map events it handles.
    void HaritaAyarla();
    void Bagla(Platform::RibbonItem *item, void (TF_Kolvetra::*callback)());
    void AcKapat(const QString &toggle);
    void TarifKomutlari(bool enabled);
    void TamEkranCik();
    // The point items of the ribbon and the map's marker events reach the point routines.
    void NoktalariBagla();
    void BolgeleriBagla();
    // The route-plan items of the ribbon reach the route-plan routines.
    void TarifleriBagla();
    // The print, mail and picture items of the ribbon reach the output routines.
    void CiktilariBagla();
    void GorunumBagla();

    QString fProgramKlasoru;
    bool fHaritaHazir = false;
    // The first activation's work is running (its page load runs other events meanwhile).
    bool fYukleniyor = false;
    // Posts the first activation's work.
    void ilkEtkinlik();
    bool fCizildi = false;
    bool fAktifBekliyor = false;
    QHash<QString, QPointer<Platform::ToolWindow>> fListeler;
};
