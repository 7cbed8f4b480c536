// SRTM tile reader. Tiles are mapped into memory when first asked for and kept; a missing
// or malformed file is remembered as missing.
#include "platform/geoservices/TElevation.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <cmath>
#include <limits>

namespace GeoServices {

// Reads elevations from SRTM height tiles kept in a folder. tile() maps each requested tile file
// into memory the first time, under a mutex, and caches the result, null included, so a missing or
// malformed file is opened only once. elevation() finds the tile for a single point and tries a
// neighbouring tile when the point lies on an edge. elevations() does the same for a grid and
// reuses the last tile while consecutive points share it. Both pass the tile to interpolate(),
// which blends the four surrounding samples bilinearly and leaves void samples out.
struct TElevation::Tile
{
    QFile file;
    const uchar *data = nullptr;
    int size = 0; // samples per row and column

    // Reads a big-endian signed 16-bit sample at offset (row * size + column) * 2. row and column
    // must lie in 0..size-1, which interpolate's clamping ensures.
    std::optional<int> sample(int row, int column) const
    {
        const uchar *p = data + (qsizetype(row) * size + column) * 2;
        const auto value = qint16(quint16(p[0] << 8 | p[1]));
        // -32768 is the SRTM void value; it turns into no value so that interpolate drops that
        // sample.
        if (value == -32768)
            return std::nullopt;
        return int(value);
    }
};

TElevation::TElevation(QString folder)
    : fFolder(std::move(folder))
{}

TElevation::~TElevation() = default;

QString TElevation::tileName(double lat, double lng)
{
    // Uses floor rather than truncation, so lat -0.5 floors to -1 and names tile "S01", not "N00";
    // the same holds for longitudes west of 0.
    const int la = int(std::floor(lat)), lo = int(std::floor(lng));
    return QStringLiteral("%1%2%3%4.hgt")
        .arg(QChar(la < 0 ? u'S' : u'N'))
        .arg(std::abs(la), 2, 10, QLatin1Char('0'))
        .arg(QChar(lo < 0 ? u'W' : u'E'))
        .arg(std::abs(lo), 3, 10, QLatin1Char('0'));
}

const TElevation::Tile *TElevation::tile(int latFloor, int lngFloor) const
{
    const QString name = tileName(latFloor, lngFloor);
    // The lock covers the lookup, the open and the map, so two threads asking for the same new
    // tile cannot both map it or insert it twice.
    std::lock_guard lock(fMutex);
    const auto found = fTiles.constFind(name);
    if (found != fTiles.cend())
        return found->get();
    auto t = std::make_shared<Tile>();
    t->file.setFileName(QDir(fFolder).filePath(name));
    // Stays null unless the file opens, has a square sample count and maps; the null is cached
    // like a real tile.
    std::shared_ptr<Tile> kept;
    if (!fFolder.isEmpty() && t->file.open(QIODevice::ReadOnly)) {
        const qint64 bytes = t->file.size();
        // The side length comes from the byte count. A 25,934,402-byte file gives sqrt(12,967,201)
        // = 3601, and 3601 * 3601 * 2 matches the size exactly, so the tile is accepted.
        const int n = int(std::lround(std::sqrt(double(bytes) / 2)));
        if (n >= 2 && qint64(n) * n * 2 == bytes) {
            t->data = t->file.map(0, bytes);
            t->size = n;
            if (t->data)
                kept = t;
        }
    }
    // The entry is inserted even when null. Entries are never removed, so the raw pointers
    // returned stay valid as long as this object lives.
    fTiles.insert(name, kept);
    return kept.get();
}

std::optional<double> TElevation::elevation(double lat, double lng) const
{
    if (!std::isfinite(lat) || !std::isfinite(lng) || lat < -90 || lat > 90 || lng < -180
        || lng > 180)
        return std::nullopt;
    // A point on a tile edge lies in both tiles: the second one answers when the first is absent.
    int latFloor = int(std::floor(lat)), lngFloor = int(std::floor(lng));
    const Tile *t = tile(latFloor, lngFloor);
    // Only an integral coordinate can lie on an edge. For example, lat 38.0 floors to tile 38 but
    // is also the top row of tile 37.
    const bool onLatEdge = latFloor == lat, onLngEdge = lngFloor == lng;
    // tryEdge 1 steps south, 2 steps west and 3 steps both. A step along a coordinate that is not
    // on an edge becomes zero, and a try with no step is skipped.
    for (int tryEdge = 1; !t && tryEdge < 4; ++tryEdge) {
        const int dLat = (tryEdge & 1) && onLatEdge ? 1 : 0;
        const int dLng = (tryEdge & 2) && onLngEdge ? 1 : 0;
        if (dLat || dLng) {
            t = tile(latFloor - dLat, lngFloor - dLng);
            if (t) {
                latFloor -= dLat;
                lngFloor -= dLng;
            }
        }
    }
    if (!t)
        return std::nullopt;
    return interpolate(t, latFloor, lngFloor, lat, lng);
}

std::optional<double> TElevation::interpolate(const Tile *t, int latFloor, int lngFloor, double lat,
                                              double lng)
{
    const int last = t->size - 1;
    // Row 0 is the north edge (latFloor + 1), column 0 the west edge.
    const double y = (latFloor + 1 - lat) * last;
    const double x = (lng - lngFloor) * last;
    // Clamping to last - 1 keeps r0 + 1 and c0 + 1 inside the tile. A point on the south or east
    // edge then uses the last cell, with fy or fx equal to 1.
    const int r0 = std::clamp(int(std::floor(y)), 0, last - 1);
    const int c0 = std::clamp(int(std::floor(x)), 0, last - 1);
    const double fy = y - r0, fx = x - c0;
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const std::optional<int> samples[4] = {t->sample(r0, c0), t->sample(r0, c0 + 1),
                                           t->sample(r0 + 1, c0), t->sample(r0 + 1, c0 + 1)};
    // Void samples drop out; the others share their weight.
    double sum = 0, weight = 0;
    for (int i = 0; i < 4; ++i) {
        if (samples[i]) {
            sum += weights[i] * *samples[i];
            weight += weights[i];
        }
    }
    // A near-zero total means every sample that carried weight was void.
    if (weight <= 1e-12)
        return std::nullopt;
    return sum / weight;
}

void TElevation::elevations(const double *lats, int rows, const double *lngs, int columns,
                            float *out) const
{
    // The tiles of one call are few: one lookup per tile, not per point.
    int cachedLat = INT_MIN, cachedLng = INT_MIN;
    const Tile *cached = nullptr;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double lat = lats[r], lng = lngs[c];
            float &value = out[qsizetype(r) * columns + c];
            value = std::numeric_limits<float>::quiet_NaN();
            // The conditions are negated, so NaN coordinates fail as well and keep the NaN already
            // written. Here 90 and 180 are excluded.
            if (!(lat >= -90 && lat < 90 && lng >= -180 && lng < 180))
                continue;
            const int la = int(std::floor(lat)), lo = int(std::floor(lng));
            if (la != cachedLat || lo != cachedLng) {
                cached = tile(la, lo);
                cachedLat = la;
                cachedLng = lo;
            }
            if (!cached)
                continue;
            if (const auto e = interpolate(cached, la, lo, lat, lng))
                value = float(*e);
        }
    }
}

} // namespace GeoServices
