// Place tiles of the offline basemap: which places a tile holds and in which order, the
// edges of tiles, the tile limit, and coordinates that name no tile.
#include "platform/geoservices/TPlaceTiles.h"

#include "platform/geoservices/TGazetteer.h"

#include "tests/support/QtPrinters.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace GeoServices;

namespace {

std::shared_ptr<const TGazetteer> places(std::vector<TPlace> list)
{
    auto g = std::make_shared<TGazetteer>();
    g->setPlaces(std::move(list));
    return g;
}

QStringList names(const std::optional<QByteArray> &json)
{
    QStringList out;
    if (json)
        for (const auto &v : QJsonDocument::fromJson(*json).array())
            out << v.toArray().at(0).toString();
    return out;
}

TPlace place(const char *name, double lat, double lng, const char *code, qint64 population)
{
    TPlace p;
    p.name = QString::fromUtf8(name);
    p.lat = lat;
    p.lng = lng;
    p.country = QStringLiteral("TR");
    p.featureCode = QString::fromLatin1(code);
    p.population = population;
    return p;
}

} // namespace

TEST(TPlaceTiles, ImportantPlacesFirstAndOnlyThoseInsideTheTile)
{
    const TPlaceTiles tiles(places({
        place("Meram", 37.84, 32.43, "PPLA2", 340000),
        place("Konya", 37.87135, 32.48464, "PPLA", 875530),
        place("Sille", 37.92, 32.40, "PPL", 3000),
        place("Ankara", 39.92, 32.85, "PPLC", 3517182),
        place("İstanbul", 41.01, 28.95, "PPLA", 11174257),
        place("Ereğli", 37.51, 34.05, "PPL", 92117),
    }));
    // Zoom 0: the whole world, the capital before the largest city.
    EXPECT_EQ(names(tiles.tile(0, 0, 0)),
              (QStringList{"Ankara", "İstanbul", "Konya", "Meram", "Ereğli", "Sille"}));
    // Zoom 10 around Konya: only the places of that tile.
    EXPECT_EQ(names(tiles.tile(10, 604, 395)), (QStringList{"Konya", "Meram", "Sille"}));
    // The neighbouring tile to the west holds none of them.
    EXPECT_TRUE(names(tiles.tile(10, 603, 395)).isEmpty());
    // Ranks travel with the places: a capital 0, a seat 1, a city 2, a town 3, a village 4.
    const QJsonArray world = QJsonDocument::fromJson(*tiles.tile(0, 0, 0)).array();
    QList<int> ranks;
    for (const auto &v : world)
        ranks << v.toArray().at(3).toInt();
    EXPECT_EQ(ranks, (QList<int>{0, 1, 1, 2, 3, 4}));
}

TEST(TPlaceTiles, ATileHoldsAtMostItsShare)
{
    std::vector<TPlace> many;
    for (int i = 0; i < 500; ++i)
        many.push_back(place("Köy", 37 + i * 0.001, 32 + i * 0.001, "PPL", 1000 + i));
    const TPlaceTiles tiles(places(many));
    const QStringList got = names(tiles.tile(4, 9, 6));
    EXPECT_EQ(got.size(), TPlaceTiles::PlacesPerTile);
    // The largest villages are the ones kept.
    const QJsonArray first = QJsonDocument::fromJson(*tiles.tile(4, 9, 6)).array();
    EXPECT_NEAR(first.at(0).toArray().at(1).toDouble(), 37.499, 1e-9);
}

TEST(TPlaceTiles, CoordinatesThatNameNoTile)
{
    const TPlaceTiles tiles(places({place("Konya", 37.87, 32.48, "PPLA", 875530)}));
    const int cases[][3] = {
        {-1, 0, 0}, {TPlaceTiles::MaxZoom + 1, 0, 0}, {3, 8, 0}, {3, 0, 8}, {3, -1, 0}, {3, 0, -1}};
    for (const auto &c : cases)
        EXPECT_FALSE(tiles.tile(c[0], c[1], c[2])) << c[0] << "/" << c[1] << "/" << c[2];
    EXPECT_TRUE(tiles.tile(TPlaceTiles::MaxZoom, 0, 0));
}
