// The browser host as the program gets it: this executable is linked like kolvetra (it
// exports its symbols and holds the whole map component, but not the host library), so
// the library is loaded from beside the program's executable with the application object
// already running, resolves the component from the program, and builds a ready map from
// the embedded map service's gateway page.
#include "map/THarita.h"
#include "map/TScriptHost.h"
#include "map/TScriptHostLibrary.h"
#include "platform/mapservice/TMapService.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

bool engineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

TEST(MapHostLibraryLoad, LoadedAfterTheApplicationStartedItGivesAReadyMap)
{
    ASSERT_FALSE(TScriptHostLibrary::IsRegistered());
    MapService::TMapService service;
    ASSERT_TRUE(service.start(0));

    THarita harita;
    harita.resize(640, 480);
    harita.show();
    harita.SetMapServiceUrl(service.baseUrl());
    harita.MapSettings()->HTMLGatewayFile = service.gatewayUrl().toString();
    // Nothing of the browser yet: the component was only created.
    EXPECT_EQ(harita.ScriptHost(), nullptr);
    EXPECT_FALSE(engineLoaded());

    TScriptHostLibrary::Load(QStringLiteral(KOLVETRA_BINARY_DIR "/stage/")
                             + TScriptHostLibrary::FileName());
    ASSERT_TRUE(TScriptHostLibrary::IsRegistered());
    EXPECT_TRUE(engineLoaded());

    std::vector<int> statuses;
    QObject::connect(&harita, &TGoMaps::OnMapInizializeStatus, &harita,
                     [&](QObject *, int, int status) {
                         if (status != 5) // tiles loaded: may come later
                             statuses.push_back(status);
                     });
    harita.UpdateMap(QString());
    EXPECT_EQ(statuses, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(TGoMaps::MapReady);
    EXPECT_NE(harita.HTMLWindow2(), nullptr);
    ASSERT_NE(harita.ScriptHost(), nullptr);
    EXPECT_EQ(harita.ScriptHost()->Location(), service.gatewayUrl());
}

} // namespace
