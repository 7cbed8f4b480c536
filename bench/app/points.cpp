// Points and regions in the running application (its main window with the list and record
// windows bound to the data, as the program makes them), in Chromium (offscreen): the first
// activation with 10,000 stored points until the page has drawn them (their indexm posts
// included), one point added from the ribbon until its marker is drawn, one marker click
// until the ring is drawn and the ribbon follows; then, in a second window on another
// database, the first activation with 1,000 eight-corner regions, the points inside an
// octagon over 100,000 stored points, and a corner handle's drop until the polygon is
// redrawn and the row posted. The databases are scratch files made from the schema.
#include "app/TF_Kolvetra.h"
#include "bench/app/AppUnderTest.h"
#include "bench/app/AppWaits.h"
#include "bench/support/Figures.h"
#include "bench/support/InstalledDatabase.h"
#include "features/BolgeIslemleri.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaIslemleri.h"
#include "features/TF_Bolgeler.h"
#include "features/TF_Kayit_Bolgeler.h"
#include "features/TF_Kayit_Noktalar.h"
#include "features/TF_Noktalar.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkers.h"
#include "platform/report/MemoryTable.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/Application.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <random>

using namespace Kolvetra;

namespace {

bool makeDatabase(const QString &folder, int points, int regions = 0)
{
    InstalledDatabase::install(
        folder + QStringLiteral("/Kolvetra/kolvetra.db3"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("insert into noktalar (iconheight, iconwidth, latitude, longitude, "
                               "show, drag, hint, iconcustomimage, caption, indexm) values "
                               "(35, 22, ?, ?, 1, 1, ?, ?, ?, 0)"));
            std::mt19937 rng(7);
            std::uniform_real_distribution<double> lat(37.70, 38.02), lng(32.30, 32.66);
            if (regions > 0) {
                // The region run's points lie around the octagon of its first region.
                lat = std::uniform_real_distribution<double>(37.80, 37.90);
                lng = std::uniform_real_distribution<double>(32.40, 32.50);
            }
            for (int i = 0; i < points; ++i) {
                q.addBindValue(lat(rng));
                q.addBindValue(lng(rng));
                q.addBindValue(QStringLiteral("İpucu %1").arg(i));
                q.addBindValue(HazirIkonAdresi(i % 15));
                q.addBindValue(QStringLiteral("Nokta %1").arg(i));
                q.exec();
            }
            QSqlQuery r(db), k(db);
            r.prepare(
                QStringLiteral("insert into bolgeler (id, tanimi, renk, saydamlik, cizgirengi, "
                               "cizgisaydamlik, cizgikalinligi, gorunurluk, indexm) values "
                               "(?, ?, 16777215, 0.5, 8421504, 1, 3, 1, 0)"));
            k.prepare(QStringLiteral(
                "insert into bolgenoktalar (bolgeid, enlem, boylam) values (?, ?, ?)"));
            for (int i = 1; i <= regions; ++i) {
                r.addBindValue(i);
                r.addBindValue(QStringLiteral("Bölge %1").arg(i));
                r.exec();
                const double la = lat(rng), lo = lng(rng);
                for (const TTarif &c : BolgeIslemleri::SekilKoseleri(8)) {
                    k.addBindValue(i);
                    k.addBindValue(la + c.X);
                    k.addBindValue(lo + c.Y);
                    k.exec();
                }
            }
        });
    return true;
}

} // namespace

int points()
{
    QTemporaryDir folder;
    if (!makeDatabase(folder.path(), 10000)) {
        std::fprintf(stderr, "bench: could not make the database\n");
        return 1;
    }

    AppUnderTest program(folder.path());
    TF_Kolvetra &w = program.w;
    TD_Kolvetra_Veri &veri = program.veri;
    w.Noktalar->VeriBagla(&veri);
    // The list and record windows bound to the data, as the program has them (hidden): the
    // walk over the records at the first activation passes by their grids and editors.
    TF_Noktalar liste(&w);
    TF_Kayit_Noktalar kayit(&w);
    liste.VeriBagla(&veri);
    kayit.VeriBagla(&veri);
    w.resize(1200, 800);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "bench: the window was not shown\n");
        return 1;
    }

    // The first activation's two steps, timed apart: the markers with their indexm posts,
    // then the page built with them.
    QElapsedTimer t;
    double kayitlar = 0;
    // The region step follows the points at once: the points' share ends there.
    w.BolgeleriOlustur = [&] { kayitlar = t.nsecsElapsed() / 1e9; };
    t.start();
    Platform::ErrorHandler::run([&] { w.FormAktif(); });
    if (!TGoMaps::IsMapReady() || !AppWaits::frameDrawn(w.Harita)) {
        std::fprintf(stderr, "bench: the map did not become ready\n");
        return 1;
    }
    Figures::print("points_startup_10k_s", t.nsecsElapsed() / 1e9, "s");
    Figures::print("points_startup_10k_records_s", kayitlar, "s");
    Figures::print("points_startup_10k_markers", w.Harita->Markers()->Count(), "markers");

    std::vector<double> add, select;
    for (int i = 0; i < 15; ++i) {
        SonEnlem = 37.85 + i * 0.002;
        SonBoylam = 32.48;
        t.restart();
        w.Serit->item(QStringLiteral("A_YuvarlakKareEkleme"))->clickImage(i % 5);
        AppWaits::frameDrawn(w.Harita);
        add.push_back(t.nsecsElapsed() / 1e6);

        const int index = w.Harita->Markers()->Count() - 1;
        w.HaritaSec(w.Harita, 0, 0);
        t.restart();
        w.Noktalar->NoktaSec(index);
        AppWaits::frameDrawn(w.Harita);
        select.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures::print("point_add_ms", Figures::median(add), "ms");
    Figures::print("point_select_ms", Figures::median(select), "ms");
    return 0;
}

int regions()
{
    QTemporaryDir folder;
    if (!makeDatabase(folder.path(), 100000, 1000)) {
        std::fprintf(stderr, "bench: could not make the region database\n");
        return 1;
    }
    KayitlarYuklendi = false;
    TGoMaps::MapReady = false;
    AppUnderTest program(folder.path());
    TF_Kolvetra &w = program.w;
    TD_Kolvetra_Veri &veri = program.veri;
    // The 100,000 points are only read by the region point list: no markers are made for them
    // (the point routines are not given the data module).
    w.Bolgeler->VeriBagla(&veri, &program.kopru);
    TF_Bolgeler liste(&w);
    TF_Kayit_Bolgeler kayit(&w);
    liste.VeriBagla(&veri);
    kayit.VeriBagla(&veri);
    MemoryTable secim({{"id", QMetaType::Int},
                       {"caption", QMetaType::QString, 100},
                       {"la", QMetaType::Double},
                       {"lo", QMetaType::Double}});
    w.Bolgeler->Q_Secim = &secim;
    w.resize(1200, 800);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "bench: the window was not shown\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    Platform::ErrorHandler::run([&] { w.FormAktif(); });
    if (!TGoMaps::IsMapReady() || !AppWaits::frameDrawn(w.Harita)) {
        std::fprintf(stderr, "bench: the map did not become ready\n");
        return 1;
    }
    Figures::print("regions_startup_1k_s", t.nsecsElapsed() / 1e9, "s");

    std::vector<double> hazirla, surukle, tasima;
    for (int i = 0; i < 7; ++i) {
        w.Bolgeler->BolgeSec(0);
        t.restart();
        w.Bolgeler->BolgeHazirla();
        hazirla.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures::print("region_points_100k_ms", Figures::median(hazirla), "ms");
    Figures::print("region_points_100k_inside", secim.rowCount(), "points");
    for (int i = 0; i < 15; ++i) {
        w.Bolgeler->BolgeSec(0);
        TMarkers &m = *w.Harita->Markers();
        int kulp = -1;
        for (int j = m.Count() - 1; j >= 0 && kulp < 0; --j)
            if (m.Items(j)->Icon().ImageURL() == CubukAdresi()
                && m.Items(j)->Icon().Caption() == "0-2")
                kulp = j;
        if (kulp < 0)
            break;
        TMarker *k = m.Items(kulp);
        const double la = k->Latitude() + 0.0005, lo = k->Longitude();
        k->SetLatitude(la);
        t.restart();
        w.Bolgeler->KoseTasi(kulp, la, lo);
        tasima.push_back(t.nsecsElapsed() / 1e6);
        AppWaits::frameDrawn(w.Harita);
        surukle.push_back(t.nsecsElapsed() / 1e6);
    }
    if (!surukle.empty()) {
        Figures::print("handle_drag_ms", Figures::median(surukle), "ms");
        Figures::print("handle_drag_host_ms", Figures::median(tasima), "ms");
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Platform::Application app(argc, argv);
    Platform::ErrorHandler::setPresenter(
        [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const int rc = points();
    return rc ? rc : regions();
}
