// The map host in a real WebEngine view (offscreen) against the embedded map service:
// one statement round trip with its DecodeJScript answer, 10 000 pipelined statements,
// and the gateway page to a usable map object.
#include "bench/support/Figures.h"
#include "map/TGoMaps.h"
#include "platform/mapservice/TMapService.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    MapService::TMapService service;
    if (!service.start(0))
        qFatal("bench maphost: the map service did not start");

    TGoMaps maps;
    maps.resize(800, 600);
    maps.show();
    maps.SetMapServiceUrl(service.baseUrl());
    maps.MapSettings()->HTMLGatewayFile = service.gatewayUrl().toString();
    maps.MapSettings()->SetLatitude(37.864555);
    maps.MapSettings()->SetLongitude(32.481766);
    maps.MapSettings()->SetZoom(12);

    // Gateway: from starting the navigation (status 1) to the map found (status 2).
    QElapsedTimer clock;
    std::vector<double> gateway;
    QObject::connect(&maps, &TGoMaps::OnMapInizializeStatus, &maps,
                     [&](QObject *, int, int status) {
                         if (status == 1)
                             clock.start();
                         else if (status == 2)
                             gateway.push_back(clock.nsecsElapsed() / 1e6);
                     });
    for (int run = 0; run < 11; ++run)
        maps.UpdateMap(QString());
    if (!TGoMaps::MapReady || gateway.size() != 11)
        qFatal("bench maphost: the gateway page did not give a ready map");

    // Round trip: a statement whose answer must be handled before ExecJScript returns.
    std::vector<double> roundTrips;
    for (int i = 0; i < 1000; ++i) {
        maps.ReturnStatus = -1;
        clock.start();
        maps.ExecJScript(
            QStringLiteral("external.DecodeJScript('map', 'returnstatus', '1', '', '', '');"));
        roundTrips.push_back(clock.nsecsElapsed() / 1e6);
        if (maps.ReturnStatus != 1)
            qFatal("bench maphost: the answer was not handled before ExecJScript returned");
    }

    // 10 000 statements that need no answer, then one flush.
    maps.ExecJScript(QStringLiteral("window.kvCount = 0;"));
    clock.start();
    maps.BeginScriptBatch();
    for (int i = 0; i < 10000; ++i)
        maps.ExecJScript(QStringLiteral("window.kvCount += 1;"));
    maps.EndScriptBatch();
    const double batch = clock.nsecsElapsed() / 1e9;
    maps.ReturnStatus = -1;
    maps.ExecJScript(QStringLiteral(
        "external.DecodeJScript('map', 'returnstatus', window.kvCount, '', '', '');"));
    if (maps.ReturnStatus != 10000)
        qFatal("bench maphost: %d of 10000 statements ran", maps.ReturnStatus);

    Figures::print("exec_roundtrip_ms", Figures::median(roundTrips), "ms");
    Figures::print("exec_10k_statements_s", batch, "s");
    Figures::print("gateway_to_map_ms", Figures::median(gateway), "ms");
    return 0;
}
