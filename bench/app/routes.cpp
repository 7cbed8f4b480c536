// Route plans in the running application, in Chromium (offscreen), with the embedded
// service's offline estimate: the first activation with 100 plans of 10 stops each until
// every route is delivered and drawn, one stop posted in the record window's list until the
// plan's new route is drawn, and the stop-order optimiser on a plan of 12 stops (the page's
// distance matrix included, the question answered at once). The database is a scratch copy
// made from the schema.
#include "app/TF_Kolvetra.h"
#include "bench/app/AppUnderTest.h"
#include "bench/app/AppWaits.h"
#include "bench/support/Figures.h"
#include "bench/support/InstalledDatabase.h"
#include "features/NoktaIslemleri.h"
#include "features/TarifIslemleri.h"
#include "map/directions/TDirections.h"
#include "platform/ui/TaskDialog.h"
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
#include <random>

using namespace Kolvetra;

namespace {

// These are the plans, the stops per plan and the points; stops are drawn from the points' ids 1
// to Noktalar.
constexpr int Planlar = 100;
constexpr int Duraklar = 10;
constexpr int Noktalar = 200;

bool makeDatabase(const QString &folder)
{
    InstalledDatabase::install(
        folder + QStringLiteral("/Kolvetra/kolvetra.db3"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            // A fixed seed gives the same points and stops on every run.
            std::mt19937 rng(11);
            std::uniform_real_distribution<double> lat(37.70, 38.02), lng(32.30, 32.66);
            q.prepare(
                QStringLiteral("insert into noktalar (id, latitude, longitude, show, caption) "
                               "values (?, ?, ?, 1, ?)"));
            for (int i = 1; i <= Noktalar; ++i) {
                q.addBindValue(i);
                q.addBindValue(lat(rng));
                q.addBindValue(lng(rng));
                q.addBindValue(QStringLiteral("Nokta %1").arg(i));
                q.exec();
            }
            // Plan 101 is the optimiser's: 12 stops.
            q.prepare(
                QStringLiteral("insert into yolplanlari (id, tanimi, cizgirengi, cizgikalinligi, "
                               "gorunurluk, tipi, cizgisaydamlik) values (?, ?, 255, 5, ?, 1, 1)"));
            for (int i = 1; i <= Planlar + 1; ++i) {
                q.addBindValue(i);
                q.addBindValue(QStringLiteral("Plan %1").arg(i));
                // Plans 1 to 100 are stored visible and plan 101 is stored hidden (gorunurluk 0).
                q.addBindValue(i <= Planlar ? 1 : 0);
                q.exec();
            }
            q.prepare(QStringLiteral(
                "insert into yolplaninokta (planid, noktaid, sira) values (?, ?, ?)"));
            // Stops pick point ids at random, so a plan may visit the same point more than once.
            std::uniform_int_distribution<int> nokta(1, Noktalar);
            for (int i = 1; i <= Planlar + 1; ++i)
                for (int s = 1; s <= (i <= Planlar ? Duraklar : 12); ++s) {
                    q.addBindValue(i);
                    q.addBindValue(nokta(rng));
                    q.addBindValue(s);
                    q.exec();
                }
        });
    return true;
}

// Every shown direction has its route delivered (one waypoint per stop).
bool allDelivered(TF_Kolvetra &w)
{
    // Hidden directions are skipped. A shown direction that is still upgrading its route, or has
    // fewer than Duraklar waypoints, keeps the wait going.
    TDirections &d = *w.Harita->Directions();
    for (int i = 0; i < d.Count(); ++i)
        if (d.Items(i)->Show()
            && (d.Items(i)->RouteUpgrading() || d.Items(i)->WaypointCount() < Duraklar))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // This is set before the application object is made, as Qt WebEngine requires.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Platform::Application app(argc, argv);
    Platform::ErrorHandler::setPresenter(
        [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    QTemporaryDir folder, settings;
    // Settings are kept in a scratch folder, away from the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    if (!makeDatabase(folder.path())) {
        std::fprintf(stderr, "bench: could not make the database\n");
        return 1;
    }

    AppUnderTest program(folder.path());
    TF_Kolvetra &w = program.w;
    TD_Kolvetra_Veri &veri = program.veri;
    // Both the point routines and the route routines get the data module before activation.
    w.Noktalar->VeriBagla(&veri);
    w.Tarifler->VeriBagla(&veri);
    w.resize(1200, 800);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "bench: the window was not shown\n");
        return 1;
    }

    QElapsedTimer t;
    t.start();
    Platform::ErrorHandler::run([&] { w.FormAktif(); });
    if (!TGoMaps::IsMapReady()) {
        std::fprintf(stderr, "bench: the map did not become ready\n");
        return 1;
    }
    // This is the time to a ready map only; the total printed below also covers delivering and
    // drawing the routes.
    const double hazir = t.nsecsElapsed() / 1e9;
    int adimlar = 0;
    // The handler is connected after the map is ready, so only steps that arrive after that moment
    // are counted.
    QObject::connect(w.Harita, &TGoMaps::OnDirectionAddStep, w.Harita, [&] { ++adimlar; });
    // All routes get two minutes to arrive, then one more frame is awaited so the last routes
    // delivered are on screen.
    if (!AppWaits::waitFor([&] { return allDelivered(w); }, 120000)
        || !AppWaits::frameDrawn(w.Harita)) {
        std::fprintf(stderr, "bench: the routes were not all delivered\n");
        return 1;
    }
    Figures::print("routes_startup_100_s", t.nsecsElapsed() / 1e9, "s");
    Figures::print("routes_startup_100_map_ready_s", hazir, "s");
    Figures::print("routes_startup_100_steps", adimlar, "steps");

    // A stop of plan 1 moved to another point, posted as the record window's grid posts it.
    Db::Query &planlar = *veri.Q_YolPlanlari;
    Db::Query &duraklar = *veri.Q_YolPlaniNokta;
    // Plan 1 is made current before SeciliTarif is read to pick d.
    planlar.Locate(QStringLiteral("id"), 1);
    TDirection *d = w.Harita->Directions()->Items(SeciliTarif);
    int yuklendi = 0;
    QObject::connect(w.Harita, &TGoMaps::OnDirectionLoad, w.Harita,
                     [&](TOverlayItem *item, int) { yuklendi += item == d; });
    std::vector<double> edit;
    for (int i = 0; i < 15; ++i) {
        // The count is cleared each run, so a load from an earlier edit cannot end this run's
        // wait.
        yuklendi = 0;
        t.restart();
        duraklar.First();
        duraklar.Edit();
        // The new point is 1 + (i * 37) % 200. For example, i = 0 gives 1, i = 1 gives 38 and i =
        // 6 gives 23. Because 37 shares no factor with 200, the 15 runs pick 15 different points.
        duraklar.FieldByName(QStringLiteral("noktaid")).SetValue(1 + (i * 37) % Noktalar);
        duraklar.Post();
        // The wait ends once d has been loaded again and its route is no longer upgrading; the
        // frame wait after it puts the route on screen.
        AppWaits::waitFor([&] { return yuklendi > 0 && !d->RouteUpgrading(); }, 30000);
        AppWaits::frameDrawn(w.Harita);
        edit.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures::print("route_edit_redraw_ms", Figures::median(edit), "ms");

    // The optimiser on plan 101 (12 stops); its question is declined at once.
    Ui::TaskDialog::setAnswerer([](Ui::TaskDialog &dialog) { dialog.reject(); });
    planlar.Locate(QStringLiteral("id"), Planlar + 1);
    std::vector<double> sirala;
    // Each run is timed until click returns, and no frame wait follows it.
    for (int i = 0; i < 7; ++i) {
        t.restart();
        w.Serit->item(QStringLiteral("A_TarifIyilestir"))->click();
        sirala.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures::print("route_optimise_12_ms", Figures::median(sirala), "ms");
    // This clears the answerer set above.
    Ui::TaskDialog::setAnswerer({});
    return 0;
}
