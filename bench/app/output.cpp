// "Ekranı Yazdır" in the running application, in Chromium (offscreen) with the embedded map
// service: from the ribbon command until the preview has painted its page, on a map shown at
// 1280 x 800 pixels (the picture of the browser view included). Beside it, in the same run,
// the grab of the map view alone, the floor that any map picture costs.
#include "app/TF_Kolvetra.h"
#include "bench/app/AppUnderTest.h"
#include "bench/support/Figures.h"
#include "bench/support/InstalledDatabase.h"
#include "features/CiktiIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/Application.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

using namespace Kolvetra;

namespace {

// Installs the schema database where AppUnderTest opens it, in folder/Kolvetra; the callback adds
// no rows of its own.
bool makeDatabase(const QString &folder)
{
    InstalledDatabase::install(folder + QStringLiteral("/Kolvetra/kolvetra.db3"),
                               [](QSqlDatabase &) {});
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // This has to be set before the application object exists, as Qt WebEngine requires for
    // sharing its OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Platform::Application app(argc, argv);
    Platform::ErrorHandler::setPresenter(
        [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    QTemporaryDir folder, settings;
    // User-scope settings go to a scratch folder, so the run neither reads nor changes the user's
    // own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    if (!makeDatabase(folder.path())) {
        std::fprintf(stderr, "bench: could not make the database\n");
        return 1;
    }
    AppUnderTest program(folder.path());
    TF_Kolvetra &w = program.w;
    TD_Kolvetra_Veri &veri = program.veri;
    w.Noktalar->VeriBagla(&veri);
    w.resize(1300, 1000);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "bench: the window was not shown\n");
        return 1;
    }
    Platform::ErrorHandler::run([&] { w.FormAktif(); });
    if (!TGoMaps::IsMapReady()) {
        std::fprintf(stderr, "bench: the map did not become ready\n");
        return 1;
    }
    // A map width of more than 100 pixels is taken as the sign that the map view is laid out.
    if (!QTest::qWaitFor([&] { return w.Harita->width() > 100; }, 10000)) {
        std::fprintf(stderr, "bench: the map was not shown\n");
        return 1;
    }
    // The map at 1280 x 800.
    w.resize(w.width() + 1280 - w.Harita->width(), w.height() + 800 - w.Harita->height());
    // The resize above grows the window by what the map lacks. For example, a 1180 x 700 map in a
    // 1300 x 1000 window gives a 1400 x 1100 window. The outcome is checked only after the
    // settling pause.
    const bool sized = QTest::qWaitFor([&] { return w.Harita->size() == QSize(1280, 800); }, 10000);
    QTest::qWait(1000); // the basemap settles at its new size
    if (!sized) {
        std::fprintf(stderr, "bench: the map is %dx%d\n", w.Harita->width(), w.Harita->height());
        return 1;
    }

    std::unique_ptr<ReportPreview> preview;
    // The preview opens as a window owned here, so each run can close it before the next run
    // starts.
    w.Ciktilar->Goster = [&](const PreparedReport &report, const QString &title) {
        preview = std::make_unique<ReportPreview>(report);
        preview->setWindowTitle(title);
        preview->show();
    };
    std::vector<double> command, grab;
    QSize pictureSize;
    QElapsedTimer t;
    // There are seven runs of each measurement, and only their medians are printed below.
    for (int i = 0; i < 7; ++i) {
        t.start();
        w.Serit->item(QStringLiteral("A_Yazdir"))->click();
        // The command's time includes the preview's first paint, not just its construction.
        while (!preview || preview->paintCount() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        command.push_back(t.nsecsElapsed() / 1e6);
        // Clearing the preview lets the next click wait for a new preview rather than seeing the
        // old one's paint count.
        preview.reset();
        t.start();
        // The grab is timed on its own, with the preview already closed.
        const QImage picture = w.Harita->GetMapScreenshot();
        grab.push_back(t.nsecsElapsed() / 1e6);
        pictureSize = picture.size();
        if (picture.size().isEmpty()) {
            std::fprintf(stderr, "bench: the map gave no picture\n");
            return 1;
        }
    }
    const double commandMs = Figures::median(command);
    const double grabMs = Figures::median(grab);
    Figures::print("map_picture_preview_ms", commandMs, "ms");
    Figures::print("map_picture_grab_ms", grabMs, "ms");
    Figures::print("map_picture_width", pictureSize.width(), "px");
    Figures::print("map_picture_height", pictureSize.height(), "px");
    // This is the ratio of the medians: a 300 ms preview over a 60 ms grab prints 5.
    Figures::print("map_picture_preview_over_grab", commandMs / grabMs, "x");
    return 0;
}
