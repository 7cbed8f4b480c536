// Place tiles: one pass over the places in order of importance, keeping those inside the
// tile's bounds until the tile is full. Answers are kept, a tile is cut once.
#include "platform/geoservices/TPlaceTiles.h"

#include "platform/geoservices/TGazetteer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace GeoServices {

namespace {

double tileLatitude(int y, int z)
{
    const double n = M_PI - 2.0 * M_PI * y / double(1 << z);
    return 180.0 / M_PI * std::atan(std::sinh(n));
}

double importance(const TPlace &p, int rank)
{
    // Rank first, then population within the rank.
    return (5 - rank) * 1e9 + double(std::min<qint64>(p.population, 999999999));
}

// Answers kept at most; a session rarely views more.
constexpr int CacheLimit = 20000;

} // namespace

int TPlaceTiles::rankOf(const QString &featureCode, qint64 population)
{
    if (featureCode == QLatin1String("PPLC"))
        return 0;
    if (featureCode == QLatin1String("PPLA") || population >= 1000000)
        return 1;
    if (population >= 100000)
        return 2;
    if (population >= 10000)
        return 3;
    return 4;
}

TPlaceTiles::TPlaceTiles(std::shared_ptr<const TGazetteer> gazetteer)
    : fGazetteer(std::move(gazetteer))
{
    const int n = fGazetteer ? fGazetteer->size() : 0;
    std::vector<double> score(n);
    fOrder.resize(n);
    for (int i = 0; i < n; ++i) {
        const TPlace &p = fGazetteer->place(i);
        score[i] = importance(p, rankOf(p.featureCode, p.population));
        fOrder[i] = i;
    }
    std::stable_sort(fOrder.begin(), fOrder.end(),
                     [&score](int a, int b) { return score[a] > score[b]; });
}

std::optional<QByteArray> TPlaceTiles::tile(int z, int x, int y) const
{
    if (z < 0 || z > MaxZoom || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return std::nullopt;
    const quint64 key = quint64(z) << 48 | quint64(x) << 24 | quint64(y);
    {
        QMutexLocker lock(&fMutex);
        const auto it = fCache.constFind(key);
        if (it != fCache.cend())
            return *it;
    }
    const double west = x / double(1 << z) * 360.0 - 180.0;
    const double east = (x + 1) / double(1 << z) * 360.0 - 180.0;
    const double north = tileLatitude(y, z), south = tileLatitude(y + 1, z);
    QJsonArray places;
    for (const int i : fOrder) {
        const TPlace &p = fGazetteer->place(i);
        // West and north edges belong to the tile, east and south ones to the next.
        if (p.lng < west || p.lng >= east || p.lat > north || p.lat <= south)
            continue;
        places.append(QJsonArray{p.name, p.lat, p.lng, rankOf(p.featureCode, p.population)});
        if (places.size() >= PlacesPerTile)
            break;
    }
    QByteArray body = QJsonDocument(places).toJson(QJsonDocument::Compact);
    QMutexLocker lock(&fMutex);
    if (fCache.size() >= CacheLimit)
        fCache.clear();
    fCache.insert(key, body);
    return body;
}

} // namespace GeoServices
