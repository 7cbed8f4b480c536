// Elevations from a 3 x 3 tile N37E032 (rows north to south: 100 200 300 / 400 500 600 /
// 700 800 void), so every sample sits on a half degree.
#include "platform/geoservices/TElevation.h"

#include "tests/support/TestPaths.h"

#include "tests/support/QtPrinters.h"
#include <QFileInfo>
#include <cmath>

#include <gtest/gtest.h>

using namespace GeoServices;

TEST(TElevation, BilinearInsideTheTile)
{
    const TElevation e(QFileInfo(TestPaths::fixture(QStringLiteral("geo/N37E032.hgt"))).path());
    const struct
    {
        double lat, lng;
        double metres;
    } cases[] = {
        {38.0, 32.0, 100},   // north-west corner
        {38.0, 33.0, 300},   // north-east corner
        {37.5, 32.5, 500},   // centre sample
        {37.75, 32.25, 300}, // middle of the four north-west samples
        {38.0, 32.25, 150},  // along the north edge
        {37.5, 32.75, 550},  // between 500 and 600
        // The void south-east sample drops out: 500, 600, 800 weighted equally.
        {37.25, 32.75, (500 + 600 + 800) / 3.0},
    };
    for (const auto &c : cases) {
        const auto value = e.elevation(c.lat, c.lng);
        ASSERT_TRUE(value.has_value()) << c.lat << "," << c.lng;
        EXPECT_NEAR(*value, c.metres, 1e-9) << c.lat << "," << c.lng;
    }
}

TEST(TElevation, NoDataWithoutTileOrOnlyVoid)
{
    const TElevation e(QFileInfo(TestPaths::fixture(QStringLiteral("geo/N37E032.hgt"))).path());
    EXPECT_FALSE(e.elevation(36.5, 32.5).has_value()); // no tile N36E032
    EXPECT_FALSE(e.elevation(37.0, 33.0).has_value()); // exactly the void sample
    EXPECT_FALSE(e.elevation(95, 32.5).has_value());
    EXPECT_FALSE(TElevation(QString()).elevation(37.5, 32.5).has_value());
    // Malformed files (not a square of samples) are no tiles.
    EXPECT_FALSE(
        TElevation(TestPaths::fixture(QStringLiteral("geo"))).elevation(41.5, 29.5).has_value());
}

TEST(TElevation, TileNames)
{
    EXPECT_EQ(TElevation::tileName(37.9, 32.5), QStringLiteral("N37E032.hgt"));
    EXPECT_EQ(TElevation::tileName(-0.5, -0.5), QStringLiteral("S01W001.hgt"));
    EXPECT_EQ(TElevation::tileName(51.2, -2.1), QStringLiteral("N51W003.hgt"));
}

TEST(TElevation, GridAgreesWithSinglePoints)
{
    // A grid across the tile and beyond its east edge (no tile there: NaN).
    const TElevation e(QFileInfo(TestPaths::fixture(QStringLiteral("geo/N37E032.hgt"))).path());
    const double lats[] = {37.9, 37.6, 37.3, 37.1};
    const double lngs[] = {32.1, 32.4, 32.8, 33.2};
    float grid[4 * 4];
    e.elevations(lats, 4, lngs, 4, grid);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const auto single = e.elevation(lats[r], lngs[c]);
            const float value = grid[r * 4 + c];
            if (single)
                EXPECT_NEAR(value, *single, 1e-3) << lats[r] << "," << lngs[c];
            else
                EXPECT_TRUE(std::isnan(value)) << lats[r] << "," << lngs[c];
        }
    EXPECT_TRUE(std::isnan(grid[3]));
}
