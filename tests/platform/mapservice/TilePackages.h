// Small tile packages made with GDAL's command-line tools for the tile service tests: a
// raster MBTiles (PNG and JPEG) over Konya, a vector MBTiles of two named streets, a z/x/y
// folder, and an SRTM file with a ridge.
#pragma once

#include "platform/mapservice/TMapSources.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>
#include <vector>

namespace TilePackages {

// A map type's source that is the package at `path`.
inline MapService::TMapSource packageSource(const QString &path)
{
    MapService::TMapSource s;
    s.package = path;
    return s;
}

// Runs a tool; its error output on failure.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(20000))
        return program + QStringLiteral(" did not start (Debian package gdal-bin)");
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// The streets of the vector package, with a Turkish name beside the plain one.
inline const char *streetsGeoJson()
{
    return R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"class":"primary","name":"Mevlana Caddesi","name:tr":"Mevlâna Caddesi"},
 "geometry":{"type":"LineString","coordinates":[[32.470,37.8710],[32.500,37.8712]]}},
{"type":"Feature","properties":{"class":"minor","name":"Alaaddin Sokak"},
 "geometry":{"type":"LineString","coordinates":[[32.480,37.860],[32.485,37.880]]}}]})";
}

// Makes the packages in `dir`: raster.mbtiles (PNG), jpeg.mbtiles, vector.mbtiles,
// folder/<z>/<x>/<y>.png (copies of the PNG tiles). Empty on success, else the failure.
inline QString make(const QString &dir)
{
    const QDir d(dir);
    QString e
        = run(QStringLiteral("gdal_create"),
              {QStringLiteral("-q"),       QStringLiteral("-of"),    QStringLiteral("GTiff"),
               QStringLiteral("-outsize"), QStringLiteral("96"),     QStringLiteral("96"),
               QStringLiteral("-bands"),   QStringLiteral("3"),      QStringLiteral("-burn"),
               QStringLiteral("200"),      QStringLiteral("-burn"),  QStringLiteral("60"),
               QStringLiteral("-burn"),    QStringLiteral("40"),     QStringLiteral("-ot"),
               QStringLiteral("Byte"),     QStringLiteral("-a_srs"), QStringLiteral("EPSG:4326"),
               QStringLiteral("-a_ullr"),  QStringLiteral("32.40"),  QStringLiteral("37.95"),
               QStringLiteral("32.56"),    QStringLiteral("37.80"),  d.filePath("img.tif")});
    if (!e.isEmpty())
        return e;
    e = run(QStringLiteral("gdal_translate"),
            {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("MBTILES"),
             d.filePath("img.tif"), d.filePath("raster.mbtiles")});
    if (!e.isEmpty())
        return e;
    e = run(QStringLiteral("gdal_translate"),
            {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("MBTILES"),
             QStringLiteral("-co"), QStringLiteral("TILE_FORMAT=JPEG"), d.filePath("img.tif"),
             d.filePath("jpeg.mbtiles")});
    if (!e.isEmpty())
        return e;
    QFile streets(d.filePath("streets.geojson"));
    if (!streets.open(QIODevice::WriteOnly) || streets.write(streetsGeoJson()) < 0)
        return QStringLiteral("cannot write the streets");
    streets.close();
    e = run(QStringLiteral("ogr2ogr"),
            {QStringLiteral("-f"), QStringLiteral("MBTILES"), d.filePath("vector.mbtiles"),
             d.filePath("streets.geojson"), QStringLiteral("-nln"),
             QStringLiteral("transportation"), QStringLiteral("-dsco"),
             QStringLiteral("MINZOOM=12"), QStringLiteral("-dsco"), QStringLiteral("MAXZOOM=15")});
    if (!e.isEmpty())
        return e;
    return {};
}

struct StoredTile
{
    int z, x, y; // y from the north
    QByteArray data;
};

// Every tile of an MBTiles file, read with SQLite directly.
inline std::vector<StoredTile> tilesOf(const QString &file)
{
    std::vector<StoredTile> tiles;
    const QString name = QStringLiteral("tilesOf-") + file;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(
                QStringLiteral("SELECT zoom_level, tile_column, tile_row, tile_data FROM tiles"));
            while (q.next()) {
                const int z = q.value(0).toInt();
                tiles.push_back({z, q.value(1).toInt(), (1 << z) - 1 - q.value(2).toInt(),
                                 q.value(3).toByteArray()});
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tiles;
}

// An SRTM3 file (1201 × 1201) whose ground rises from the west edge to a north–south
// ridge at the middle column and falls again to the east edge.
inline bool writeRidge(const QString &file)
{
    constexpr int n = 1201;
    QByteArray data(n * n * 2, '\0');
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const qint16 h = qint16(16000 - std::abs(c - n / 2) * 25);
            qToBigEndian(h, data.data() + (r * n + c) * 2);
        }
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace TilePackages
