// The map component's queries on the recording script host: what reaches the page, how
// the page's answers come back through the decoder (in both number formats), and what a
// query gives when the page answers nothing within the bounded wait.
#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "tests/support/FakeScriptHost.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class MapQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TGMWaits::SetMaxWaitMs(100);
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        TGoMaps::MapReady = true;
    }
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGMWaits::SetMaxWaitMs(30000);
        QLocale::setDefault(QLocale::c());
    }
    // The page answers each statement that contains `part` with the given message.
    void Answer(const QString &part, const QStringList &message)
    {
        host->onStatement = [this, part, message](const QString &s) {
            if (s.contains(part))
                maps->DecodeJScript(message.value(0), message.value(1), message.value(2),
                                    message.value(3), message.value(4), message.value(5));
        };
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
};

TEST_F(MapQueries, GeocodingAnswersInBothNumberFormats)
{
    for (const char *locale : {"C", "tr_TR"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        const QString lat = HostNumberText(37.51333), lng = HostNumberText(34.04672);
        Answer(QStringLiteral("getLatLng"), {"map", "getpoint", lat, lng, "", ""});
        host->statements.clear();
        const TPointCoordinates p = maps->GoToAddress(QStringLiteral("Ereğli Konya Türkiye"), 10);
        EXPECT_FALSE(p.Error);
        EXPECT_DOUBLE_EQ(p.Latitude, 37.51333);
        EXPECT_DOUBLE_EQ(p.Longitude, 34.04672);
        ASSERT_EQ(host->statements.size(), 1);
        EXPECT_TRUE(host->statements[0].contains(QStringLiteral("map.setCenter(point, 10);")));
    }
}

TEST_F(MapQueries, GetAddressReadsTheDecoderRow)
{
    Answer(QStringLiteral("getLocations"),
           {"map", "getaddress", "Konya, Türkiye", HostNumberText(4), "TR", ""});
    const TPointAddress a = maps->GetAddress(37.87, 32.48);
    EXPECT_FALSE(a.Error);
    EXPECT_EQ(a.Address, QStringLiteral("Konya, Türkiye"));
    EXPECT_EQ(a.CountryCode, QStringLiteral("TR"));
    EXPECT_EQ(a.Accuracy, 4);
}

TEST_F(MapQueries, FailuresAndSilenceGiveErrorResults)
{
    // The geocoder reports failure.
    Answer(QStringLiteral("getLatLng"), {"map", "returnstatus", "0", "", "", ""});
    EXPECT_TRUE(maps->GetCoordinates(QStringLiteral("Yok")).Error);
    // The page answers nothing: the bounded wait ends with an error result.
    host->onStatement = nullptr;
    EXPECT_TRUE(maps->GetCoordinates(QStringLiteral("Konya")).Error);
    EXPECT_TRUE(maps->GetAddress(37.87, 32.48).Error);
    EXPECT_TRUE(maps->GetMapBoundaries().Error);
    // Nothing reaches the page for an empty address, a position out of range or a map
    // that is not ready.
    host->statements.clear();
    EXPECT_TRUE(maps->GetCoordinates(QString()).Error);
    EXPECT_TRUE(maps->GetAddress(91, 0).Error);
    EXPECT_TRUE(maps->GetAddress(0, -181).Error);
    TGoMaps::MapReady = false;
    EXPECT_TRUE(maps->GoToAddress(QStringLiteral("Konya"), 10).Error);
    maps->PanTo(1, 2);
    EXPECT_TRUE(host->statements.isEmpty());
}

TEST_F(MapQueries, MovingStoresThePositionAndWritesTheStatement)
{
    maps->PanAndZoomTo(100, 200, 20);
    EXPECT_EQ(host->statements.last(), QStringLiteral("map.setCenter(new GLatLng(0 ,0), 13);"));
    EXPECT_EQ(maps->MapSettings()->Latitude, 0);
    maps->PanTo(37.5, 32.25);
    EXPECT_EQ(host->statements.last(), QStringLiteral("map.panTo(new GLatLng(37.5 ,32.25));"));
    EXPECT_EQ(maps->MapSettings()->Latitude, 37.5);
    EXPECT_EQ(maps->MapSettings()->Longitude, 32.25);
    host->statements.clear();
    maps->ZoomIn();
    maps->ZoomOut();
    maps->SavePosition();
    maps->RetutnToSavedPosition();
    maps->MarkerManagerHideAll();
    maps->MarkerManagerShowAll();
    EXPECT_EQ(host->statements, (QStringList{"map.zoomIn();", "map.zoomOut();",
                                             "map.savePosition();", "map.returnToSavedPosition();",
                                             "mmanager.hide();", "mmanager.show();"}));
}

TEST_F(MapQueries, AerialHeadingOnlyWithTheImagery)
{
    maps->RotatingAerialPerspectiveImagery(100);
    EXPECT_TRUE(host->statements.isEmpty());
    maps->MapSettings()->AerialPerspectiveImagery = true;
    for (int degree : {100, -5, 400, 350})
        maps->RotatingAerialPerspectiveImagery(degree);
    EXPECT_EQ(host->statements, (QStringList{"map.changeHeading(90);", "map.changeHeading(360);"}));
    EXPECT_EQ(maps->GoogleEarthPluginVersion(), QStringLiteral("-1"));
}

} // namespace
