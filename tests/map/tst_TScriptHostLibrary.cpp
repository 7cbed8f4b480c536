// Where the map component gets its browser host: not when it is created (the program
// shows its window without the browser engine), but when it first needs its page; from
// the registered maker, or else from the host library beside the executable, whose
// absence or unfitness is reported once, in Turkish and naming the file, after which the
// component goes on without a page.
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/TScriptHostLibrary.h"
#include "tests/support/FakeScriptHost.h"

#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A recording host that also notes the origins it was told to allow.
class OriginHost : public FakeScriptHost
{
public:
    void AllowOrigin(const QUrl &url) override { origins << url; }
    QList<QUrl> origins;
};

OriginHost *lastHost = nullptr;
int hostsMade = 0;

TScriptHost *makeOriginHost(TGoMaps *)
{
    ++hostsMade;
    lastHost = new OriginHost;
    return lastHost;
}

class HostLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lastHost = nullptr;
        hostsMade = 0;
        TGMWaits::SetMaxWaitMs(100);
    }
    void TearDown() override
    {
        TScriptHostLibrary::Register(nullptr);
        TGMWaits::SetMaxWaitMs(30000);
    }

    // The message of the runtime_error `f` throws; empty when it throws nothing.
    template <typename F> static QString failure(F f)
    {
        try {
            f();
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
};

TEST_F(HostLibrary, ComponentTakesItsHostOnlyWhenItFirstNeedsThePage)
{
    TScriptHostLibrary::Register(&makeOriginHost);
    TGoMaps maps;
    maps.SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:5000/")));
    EXPECT_EQ(hostsMade, 0);
    EXPECT_EQ(maps.ScriptHost(), nullptr);
    EXPECT_EQ(maps.HTMLWindow2(), nullptr);

    maps.ExecJScript(QStringLiteral("map.zoomIn();"));
    ASSERT_EQ(hostsMade, 1);
    EXPECT_EQ(maps.ScriptHost(), lastHost);
    EXPECT_EQ(lastHost->statements, QStringList{QStringLiteral("map.zoomIn();")});
    // Origins allowed before the host existed reach it when it comes.
    EXPECT_EQ(lastHost->origins, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:5000/"))});
    maps.AllowOrigin(QUrl(QStringLiteral("https://tiles.example.org/")));
    EXPECT_EQ(lastHost->origins.size(), 2);

    maps.LoadHTMLStrings(QStringLiteral("<p/>"));
    EXPECT_EQ(hostsMade, 1);
}

TEST_F(HostLibrary, EveryWayIntoThePageTakesTheHost)
{
    TScriptHostLibrary::Register(&makeOriginHost);
    const struct
    {
        const char *name;
        std::function<void(TGoMaps &)> use;
    } cases[] = {
        {"statement", [](TGoMaps &m) { m.ExecJScript(QStringLiteral("1;")); }},
        {"page text", [](TGoMaps &m) { m.LoadHTMLStrings(QStringLiteral("<p/>")); }},
        {"gateway check", [](TGoMaps &m) { m.GatewayPageFailed(); }},
        {"on-the-fly build",
         [](TGoMaps &m) {
             m.MapSettings()->WorkMode = wmOnFly;
             m.MapConnection()->TimeOut = 0;
             m.OnFlySettleMs = 0;
             m.UpdateMap(QString());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hostsMade = 0;
        TGoMaps maps;
        c.use(maps);
        EXPECT_EQ(hostsMade, 1);
        EXPECT_NE(maps.ScriptHost(), nullptr);
    }
}

TEST_F(HostLibrary, MissingLibraryIsReportedOnceNamingTheFileAndTheMapStaysOff)
{
    TScriptHostLibrary::Register(nullptr);
    TGoMaps maps;
    EXPECT_EQ(maps.ScriptHost(), nullptr);

    const QString error = failure([&] { maps.UpdateMap(QString()); });
    EXPECT_TRUE(error.contains(TScriptHostLibrary::DefaultPath())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("bulunamadı"))) << error.toStdString();
    EXPECT_FALSE(TGoMaps::MapReady);

    // The component goes on without a page: later calls neither fail nor retry.
    EXPECT_EQ(failure([&] { maps.UpdateMap(QString()); }), QString());
    EXPECT_EQ(failure([&] { maps.ExecJScript(QStringLiteral("map.zoomIn();")); }), QString());
    EXPECT_EQ(failure([&] { maps.LoadHTMLStrings(QStringLiteral("<p/>")); }), QString());
    EXPECT_EQ(maps.ScriptHost(), nullptr);
    EXPECT_FALSE(TGoMaps::MapReady);
}

TEST_F(HostLibrary, UnfitFilesAreRefusedWithTheirName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("libkolvetra_map_webengine.so"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    // A real library that registers no host.
    const QString other
        = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    ASSERT_TRUE(QFile::exists(other)) << other.toStdString();

    const struct
    {
        const char *name;
        QString path;
        QString says;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.so")), QStringLiteral("bulunamadı")},
        {"not a library", text, QStringLiteral("yüklenemedi")},
        {"registers nothing", other, QStringLiteral("harita tarayıcısı kitaplığı değil")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptHostLibrary::Register(nullptr);
        const QString error = failure([&] { TScriptHostLibrary::Load(c.path); });
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
    }
}

} // namespace
