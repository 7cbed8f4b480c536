// Program entry of Kolvetra: the application object with the general error handler, the
// windows and data modules created once each in their fixed order, the message loop.
// Closing the main window ends the application; the property stores save as the windows
// are destroyed on the way out.
#include "app/Resimler.h"
#include "app/TF_Kolvetra.h"
#include "app/TF_ProgramHakkinda.h"
#include "features/BolgeIslemleri.h"
#include "features/CiktiIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "features/TF_Bolgeler.h"
#include "features/TF_Kayit_Bolgeler.h"
#include "features/TF_Kayit_Noktalar.h"
#include "features/TF_Kayit_Tarifler.h"
#include "features/TF_Noktalar.h"
#include "features/TF_YolPlanlari.h"
#include "features/TarifIslemleri.h"
#include "platform/mapservice/TMapService.h"
#include "platform/secret/SecretError.h"
#include "platform/ui/shell/Application.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "reports/RaporCalistir.h"
#include "reports/TF_Raporlar.h"
#include "reports/TF_Raporlar_Kayit.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/TD_Kolvetra_Veri.h"
#include "store/VeriKlasoru.h"

#include <QLabel>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

void BaslikKoy(Platform::ToolWindow &w, const QString &altYazi)
{
    if (QLabel *header = w.header())
        header->setPixmap(Kolvetra::Resimler::Baslik(QSize(w.width(), header->height()),
                                                     w.windowTitle(), altYazi));
}

} // namespace

int main(int argc, char **argv)
{
    // The map's browser engine shares OpenGL contexts with the widgets; set before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Platform::Application app(argc, argv);
    // The application's name only: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Kolvetra"));
    // The main window's close ends the application, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    // The splash picture while the windows and data modules are created.
    QSplashScreen Acilis(Kolvetra::Resimler::AnaResim(QSize(480, 300)));
    Acilis.show();

    TF_Kolvetra F_Kolvetra(QCoreApplication::applicationDirPath());
    // The records are kept beside the executable, or, where this user may not write there
    // (an installed package), in a copy of their own.
    const QString KayitKlasoru = Kolvetra::VeriKlasoru(QCoreApplication::applicationDirPath(),
                                                       Kolvetra::KullaniciVeriKlasoru());
    // The data module opens Kolvetra/kolvetra.db3 in that folder and its tables; an error
    // there is shown by the general error handler and the application goes on with the
    // datasets that could not be opened left closed.
    Kolvetra::TD_Kolvetra_Veri D_Kolvetra_Veri(KayitKlasoru);
    // Posts and deletes of points, regions and plans reach the map's collections.
    Kolvetra::HaritaKoprusuOverlays HaritaKoprusu(F_Kolvetra.Harita->Overlays(),
                                                  F_Kolvetra.Harita->Directions(), D_Kolvetra_Veri);
    D_Kolvetra_Veri.SetHarita(&HaritaKoprusu);
    // The bridge goes before the data module: it is taken back first.
    const std::unique_ptr<void, std::function<void(void *)>> KoprusuBirak(
        &HaritaKoprusu, [&](void *) { D_Kolvetra_Veri.SetHarita(nullptr); });
    Platform::ErrorHandler::run([&] { D_Kolvetra_Veri.DataModuleCreate(); });
    // A stored password no key opens, or a damaged key file set aside, is told once.
    Kolvetra::Secret::setProblemHandler([&D_Kolvetra_Veri](const QString &sorun) {
        D_Kolvetra_Veri.HataGoster(QStringLiteral("Saklanan şifre okunamadı"), sorun);
    });
    F_Kolvetra.Noktalar->VeriBagla(&D_Kolvetra_Veri);
    F_Kolvetra.Bolgeler->VeriBagla(&D_Kolvetra_Veri, &HaritaKoprusu);
    F_Kolvetra.Tarifler->VeriBagla(&D_Kolvetra_Veri);
    TD_Kolvetra_Gorsel D_Kolvetra_Gorsel;
    F_Kolvetra.Ciktilar->VeriBagla(&D_Kolvetra_Gorsel);
    TF_Noktalar F_Noktalar(&F_Kolvetra);
    TF_Bolgeler F_Bolgeler(&F_Kolvetra);
    TF_YolPlanlari F_YolPlanlari(&F_Kolvetra);
    TF_Raporlar F_Raporlar(&F_Kolvetra);
    TF_Kayit_Noktalar F_Kayit_Noktalar(&F_Kolvetra);
    TF_Kayit_Bolgeler F_Kayit_Bolgeler(&F_Kolvetra);
    TF_Raporlar_Kayit F_Raporlar_Kayit(&F_Kolvetra, KayitKlasoru);
    TF_Kayit_Tarifler F_Kayit_Tarifler(&F_Kolvetra);
    TF_ProgramHakkinda F_ProgramHakkinda(&F_Kolvetra);
    F_Noktalar.VeriBagla(&D_Kolvetra_Veri);
    F_Kayit_Noktalar.VeriBagla(&D_Kolvetra_Veri);
    F_Bolgeler.VeriBagla(&D_Kolvetra_Veri);
    F_Kayit_Bolgeler.VeriBagla(&D_Kolvetra_Veri);
    F_Raporlar.VeriBagla(&D_Kolvetra_Veri);
    F_Raporlar_Kayit.VeriBagla(&D_Kolvetra_Veri);
    F_Raporlar.KayitPenceresi = [&F_Raporlar_Kayit] { F_Raporlar_Kayit.exec(); };

    F_Kolvetra.F_ProgramHakkinda = &F_ProgramHakkinda;
    // The "Raporu Aç" submenus of points and regions run their links' reports with the
    // report objects of the definition record window.
    Kolvetra::RaporCalistir Raporlar(D_Kolvetra_Veri, *F_Raporlar_Kayit.Nesneler, &F_Kolvetra);
    Raporlar.SeritBagla(F_Kolvetra.Serit);
    F_Kolvetra.Noktalar->KayitPenceresi = [&F_Kayit_Noktalar] { F_Kayit_Noktalar.exec(); };
    F_Noktalar.Duzenle = [&F_Kolvetra] { F_Kolvetra.Noktalar->NoktaDuzenle(); };
    F_Noktalar.Sil = [&F_Kolvetra] { F_Kolvetra.Noktalar->NoktaSil(); };
    F_Kolvetra.Bolgeler->KayitPenceresi = [&F_Kayit_Bolgeler] {
        F_Kayit_Bolgeler.exec();
        return !F_Kayit_Bolgeler.IptalSecildi();
    };
    F_YolPlanlari.VeriBagla(&D_Kolvetra_Veri);
    F_Kayit_Tarifler.VeriBagla(&D_Kolvetra_Veri);
    F_Kolvetra.Tarifler->KayitPenceresi = [&F_Kayit_Tarifler] { F_Kayit_Tarifler.exec(); };
    F_Kolvetra.ListePenceresiBagla(QStringLiteral("A_Cariler"), &F_Noktalar);
    F_Kolvetra.ListePenceresiBagla(QStringLiteral("A_Bolgeler"), &F_Bolgeler);
    F_Kolvetra.ListePenceresiBagla(QStringLiteral("A_YolTarifleri"), &F_YolPlanlari);
    F_Kolvetra.ListePenceresiBagla(QStringLiteral("A_Raporlar"), &F_Raporlar);
    BaslikKoy(F_Noktalar, QStringLiteral("Haritadaki noktalarınız"));
    BaslikKoy(F_Bolgeler, QStringLiteral("Haritadaki bölgeleriniz"));
    BaslikKoy(F_YolPlanlari, QStringLiteral("Araç ve yürüyüş rotalarınız"));
    BaslikKoy(F_Raporlar, QStringLiteral("Rapor tanımları ve dış veritabanları"));
    BaslikKoy(F_Kayit_Noktalar, QStringLiteral("Noktanın bilgileri"));
    BaslikKoy(F_Kayit_Bolgeler, QStringLiteral("Bölgenin bilgileri"));
    BaslikKoy(F_Kayit_Tarifler, QStringLiteral("Yol planının bilgileri"));
    QObject::connect(&F_Kolvetra, &TF_Kolvetra::Kapandi, &app, &QCoreApplication::quit);

    // Start-up benchmark: report the window when it is first drawn, and leave.
    const bool benchmark = qEnvironmentVariableIsSet("KOLVETRA_EXIT_WHEN_SHOWN");
    if (benchmark) {
        QObject::connect(&F_Kolvetra, &TF_Kolvetra::Cizildi, &app, [] {
            std::printf("kolvetra: window shown\n");
            std::fflush(stdout);
        });
    }
    // Installation tests and the start-up benchmark: report the map ready (status 4 and its
    // first basemap frame) with the map service's address, and with "exit" leave then.
    const QString hazirBildir = qEnvironmentVariable("KOLVETRA_REPORT_READY");
    if (!hazirBildir.isEmpty()) {
        auto durum = std::make_shared<std::pair<bool, bool>>(false, false);
        auto bildir = [durum, cik = hazirBildir == QLatin1String("exit")] {
            if (!durum->first || !durum->second)
                return;
            durum->first = durum->second = false;
            std::printf("kolvetra: map ready %s\n",
                        qPrintable(MapService::TMapService::instance()->baseUrl().toString()));
            std::fflush(stdout);
            if (cik)
                QCoreApplication::quit();
        };
        QObject::connect(F_Kolvetra.Harita, &TGoMaps::OnMapInizializeStatus, &app,
                         [durum, bildir](QObject *, int, int Status) {
                             if (Status == 4) {
                                 durum->first = true;
                                 bildir();
                             }
                         });
        QObject::connect(F_Kolvetra.Harita, &TGoMaps::OnMapTilesLoaded, &app, [durum, bildir] {
            durum->second = true;
            bildir();
        });
    }
    F_Kolvetra.show();
    Acilis.finish(&F_Kolvetra);
    F_Kolvetra.activateWindow();
    if (benchmark)
        QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });

    // Screenshot for the documentation: the main window as drawn, then leave.
    const QString screenshot = qEnvironmentVariable("KOLVETRA_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        const int delay = qEnvironmentVariableIntValue("KOLVETRA_SCREENSHOT_DELAY_MS");
        QTimer::singleShot(delay > 0 ? delay : 1500, &app, [&F_Kolvetra, screenshot] {
            if (!F_Kolvetra.grab().save(screenshot))
                std::fprintf(stderr, "kolvetra: could not write %s\n", qPrintable(screenshot));
            QCoreApplication::quit();
        });
    }
    // Without a window manager (a bare X server) the window is never activated, so the
    // first activation's work is started here too; it runs only once either way.
    if (!qEnvironmentVariableIsSet("KOLVETRA_EXIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &F_Kolvetra, [&F_Kolvetra] {
            Platform::ErrorHandler::run([&F_Kolvetra] { F_Kolvetra.FormAktif(); });
        });
    }
    return QApplication::exec();
}
