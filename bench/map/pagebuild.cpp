// The page build and the settings of a ready map in a real WebEngine view (offscreen)
// against the embedded map service: UpdateMap in gateway mode to the ready state with
// empty overlay collections, and the host time of one setting changed on a ready map,
// with a bare statement (sent, and its round trip) beside it as the baseline.
#include "bench/support/Figures.h"
#include "map/TGMOptions.h"
#include "map/TGoMaps.h"
#include "platform/mapservice/TMapService.h"

#include <QApplication>
#include <QElapsedTimer>

#include <ctime>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    MapService::TMapService service;
    if (!service.start(0))
        qFatal("bench pagebuild: the map service did not start");

    TGoMaps maps;
    maps.resize(800, 600);
    maps.show();
    maps.SetMapServiceUrl(service.baseUrl());
    maps.MapSettings()->WorkMode = wmGatewayFile;
    maps.MapSettings()->HTMLGatewayFile = service.gatewayUrl().toString();
    maps.MapSettings()->SetLatitude(37.864555);
    maps.MapSettings()->SetLongitude(32.481766);
    maps.MapSettings()->SetZoom(12);

    // UpdateMap to status 4, and the part of it after the skeleton was loaded (status 2).
    QElapsedTimer clock, init;
    std::vector<double> toReady, initOnly;
    QObject::connect(&maps, &TGoMaps::OnMapInizializeStatus, &maps,
                     [&](QObject *, int, int status) {
                         if (status == 2)
                             init.start();
                         else if (status == 4)
                             initOnly.push_back(init.nsecsElapsed() / 1e6);
                     });
    for (int run = 0; run < 11; ++run) {
        clock.start();
        maps.UpdateMap(QString());
        toReady.push_back(clock.nsecsElapsed() / 1e6);
        if (!TGoMaps::MapReady)
            qFatal("bench pagebuild: run %d did not reach a ready map", run);
    }

    // One setting on the ready map: the zoom alternates, so that every call changes it and
    // runs its statement. The setter only sends its statement; the host's time is the
    // call's wall time and this thread's processor time during it. Beside it, in the same
    // rounds: the same statement posted bare (the floor of a sent statement), a bare
    // statement's round trip to the page and back, and the setting followed by such a
    // round trip (until the page has applied it and redrawn).
    auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    const QString noop = QStringLiteral("map.getZoom();");
    std::vector<double> setting, settingHost, applied, bare, barePost;
    for (int i = 0; i < 400; ++i) {
        const int zoom = 10 + i % 2;
        const double cpuBefore = threadCpuMs();
        clock.start();
        maps.MapSettings()->SetZoom(zoom);
        const double setterMs = clock.nsecsElapsed() / 1e6;
        settingHost.push_back(threadCpuMs() - cpuBefore);
        setting.push_back(setterMs);
        clock.start();
        maps.ExecJScript(noop);
        applied.push_back(setterMs + clock.nsecsElapsed() / 1e6);
        if (maps.MapSettings()->Zoom != zoom)
            qFatal("bench pagebuild: the zoom setting did not hold");

        clock.start();
        maps.BeginPostedStatements();
        maps.ExecJScript(QStringLiteral("map.setZoom(%1);").arg(zoom));
        maps.EndPostedStatements();
        barePost.push_back(clock.nsecsElapsed() / 1e6);
        maps.ExecJScript(noop);

        clock.start();
        maps.ExecJScript(noop);
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }

    Figures::print("updatemap_to_ready_ms", Figures::median(toReady), "ms");
    Figures::print("initmap_steps_ms", Figures::median(initOnly), "ms");
    Figures::print("setting_change_ms", Figures::median(setting), "ms");
    Figures::print("setting_change_host_cpu_ms", Figures::median(settingHost), "ms");
    Figures::print("bare_statement_post_ms", Figures::median(barePost), "ms");
    // The same three in microseconds, where two decimals of a millisecond say little.
    Figures::print("setting_change_us", Figures::median(setting) * 1000, "us");
    Figures::print("setting_change_host_cpu_us", Figures::median(settingHost) * 1000, "us");
    Figures::print("bare_statement_post_us", Figures::median(barePost) * 1000, "us");
    Figures::print("setting_applied_in_page_ms", Figures::median(applied), "ms");
    Figures::print("bare_statement_ms", Figures::median(bare), "ms");
    return 0;
}
