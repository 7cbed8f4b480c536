// Elevations from SRTM ".hgt" tiles in a data folder (one file per degree square, named
// after its south-west corner, "N37E032.hgt"; big-endian 16-bit samples, north row first),
// interpolated bilinearly. Points without a tile or only void samples have no elevation.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

class QFile;

namespace GeoServices {

class TElevation
{
public:
    explicit TElevation(QString folder);
    ~TElevation();

    // Metres above sea level, or nothing.
    std::optional<double> elevation(double lat, double lng) const;

    // Elevations of a grid of points (rows of `lats`, columns of `lngs`) into
    // out[row * columns + column]; NaN where there is none. Looks each data tile up once.
    void elevations(const double *lats, int rows, const double *lngs, int columns,
                    float *out) const;

    // "N37E032.hgt" for the tile holding the point.
    static QString tileName(double lat, double lng);

private:
    struct Tile;
    const Tile *tile(int latFloor, int lngFloor) const;
    static std::optional<double> interpolate(const Tile *t, int latFloor, int lngFloor, double lat,
                                             double lng);

    QString fFolder;
    mutable std::mutex fMutex;
    mutable QHash<QString, std::shared_ptr<Tile>> fTiles;
};

} // namespace GeoServices
