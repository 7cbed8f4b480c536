// Place names of the offline basemap, cut in web-mercator tiles: for a tile z/x/y the
// most important places inside it (capitals, province seats and large cities first, then
// by population), so that a page asks only for what its view shows and draws more names as
// the zoom grows. The page places the labels itself and drops those that would overlap.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <memory>
#include <optional>
#include <vector>

namespace GeoServices {

class TGazetteer;

class TPlaceTiles
{
public:
    // Places per tile: enough for a dense view after the page drops overlapping names.
    static constexpr int PlacesPerTile = 96;
    // Deepest zoom with tiles of its own; deeper views use the tiles of this zoom.
    static constexpr int MaxZoom = 12;

    explicit TPlaceTiles(std::shared_ptr<const TGazetteer> gazetteer);

    // The places of tile z/x/y as JSON: [[name, lat, lng, rank], …], most important
    // first; rank 0 is a capital, 1 a province seat or a city of a million, 2 a city of
    // 100 000, 3 a town of 10 000, 4 anything smaller. Nothing for a tile outside the zoom's
    // range or a zoom above MaxZoom.
    std::optional<QByteArray> tile(int z, int x, int y) const;

    // Rank of a place as above, from its feature code and population.
    static int rankOf(const QString &featureCode, qint64 population);

private:
    std::shared_ptr<const TGazetteer> fGazetteer;
    std::vector<int> fOrder; // places by importance, most important first
    mutable QMutex fMutex;
    mutable QHash<quint64, QByteArray> fCache;
};

} // namespace GeoServices
