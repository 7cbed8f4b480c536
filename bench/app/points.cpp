// Points in the running application, in Chromium (offscreen): the first activation with
// 10,000 stored points until the page has drawn them (their indexm posts included), one
// point added from the ribbon until its marker is drawn, and one marker click until the
// ring is drawn and the ribbon follows. The database is a scratch copy made from the schema.
#include "app/TF_Kolvetra.h"
#include "bench/support/Figures.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaIslemleri.h"
#include "map/overlays/TMarkers.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/Application.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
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

bool makeDatabase(const QString &folder, int points)
{
    QDir(folder).mkpath(QStringLiteral("Kolvetra"));
    const QString file = folder + QStringLiteral("/Kolvetra/kolvetra.db3");
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {file,
             QStringLiteral(".read ") + QStringLiteral(KOLVETRA_SOURCE_DIR) + "/store/schema.sql"});
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        return false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "doldur");
        db.setDatabaseName(file);
        if (!db.open())
            return false;
        db.transaction();
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("insert into noktalar (iconheight, iconwidth, latitude, longitude, "
                           "show, drag, hint, iconcustomimage, caption, indexm) values "
                           "(35, 22, ?, ?, 1, 1, ?, ?, ?, 0)"));
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> lat(37.70, 38.02), lng(32.30, 32.66);
        for (int i = 0; i < points; ++i) {
            q.addBindValue(lat(rng));
            q.addBindValue(lng(rng));
            q.addBindValue(QStringLiteral("İpucu %1").arg(i));
            q.addBindValue(HazirIkonAdresi(i % 15));
            q.addBindValue(QStringLiteral("Nokta %1").arg(i));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("doldur");
    return true;
}

// Waits until the page has drawn the next frame after everything sent so far (a timer set
// in the frame's callback runs once that frame is painted).
bool frameDrawn(TF_Kolvetra &w)
{
    bool drawn = false;
    auto c = QObject::connect(w.Harita, &TGoMaps::OnJavascriptError, w.Harita,
                              [&](QObject *, const QString &e, const QString &, const QString &) {
                                  drawn |= e == QLatin1String("kare");
                              });
    w.Harita->ExecJScript(
        QStringLiteral("requestAnimationFrame(function(){setTimeout(function(){"
                       "external.DecodeJScript('javascript','error','kare','','','');}, 0);});"));
    const bool ok = QTest::qWaitFor([&] { return drawn; }, 60000);
    QObject::disconnect(c);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Platform::Application app(argc, argv);
    Platform::ErrorHandler::setPresenter(
        [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    QTemporaryDir folder, settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    if (!makeDatabase(folder.path(), 10000)) {
        std::fprintf(stderr, "bench: could not make the database\n");
        return 1;
    }

    TF_Kolvetra w(folder.path());
    TD_Kolvetra_Veri veri(folder.path());
    HaritaKoprusuOverlays kopru(w.Harita->Overlays(), w.Harita->Directions(), veri);
    veri.SetHarita(&kopru);
    veri.DataModuleCreate();
    w.Noktalar->VeriBagla(&veri);
    w.resize(1200, 800);
    w.show();
    QTest::qWaitForWindowExposed(&w);

    QElapsedTimer t;
    t.start();
    Platform::ErrorHandler::run([&] { w.FormAktif(); });
    if (!TGoMaps::IsMapReady() || !frameDrawn(w)) {
        std::fprintf(stderr, "bench: the map did not become ready\n");
        return 1;
    }
    Figures::print("points_startup_10k_s", t.nsecsElapsed() / 1e9, "s");
    Figures::print("points_startup_10k_markers", w.Harita->Markers()->Count(), "markers");

    std::vector<double> add, select;
    for (int i = 0; i < 15; ++i) {
        SonEnlem = 37.85 + i * 0.002;
        SonBoylam = 32.48;
        t.restart();
        w.Serit->item(QStringLiteral("A_YuvarlakKareEkleme"))->clickImage(i % 5);
        frameDrawn(w);
        add.push_back(t.nsecsElapsed() / 1e6);

        const int index = w.Harita->Markers()->Count() - 1;
        w.HaritaSec(w.Harita, 0, 0);
        t.restart();
        w.Noktalar->NoktaSec(index);
        frameDrawn(w);
        select.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures::print("point_add_ms", Figures::median(add), "ms");
    Figures::print("point_select_ms", Figures::median(select), "ms");
    veri.SetHarita(nullptr);
    return 0;
}
