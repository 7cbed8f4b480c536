// Tile routes and the hillshading. The pool's threads keep their Qt SQL connections to the
// packages (one per package and thread) for as long as the service runs.
#include "platform/mapservice/TTileServices.h"

#include "platform/geoservices/TElevation.h"
#include "platform/mapservice/TTileSource.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <memory>

namespace MapService {

namespace {

// Accepts 1 to 8 ASCII digits only, so signs, spaces and other scripts' digits give nullopt. "007"
// gives 7. Range checks against the zoom happen later.
std::optional<int> tileNumber(const QString &text)
{
    // Eight digits at most (99,999,999) keeps toInt within int.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

// A text answer with Access-Control-Allow-Origin "*", so a page of any origin can read it.
QHttpServerResponse plain(QHttpServerResponse::StatusCode status, const QByteArray &text)
{
    QHttpServerResponse r(QByteArrayLiteral("text/plain"), text, status);
    r.addHeader("Access-Control-Allow-Origin", "*");
    return r;
}

// 204 with no body; it also carries the CORS header.
QHttpServerResponse noTile()
{
    QHttpServerResponse r(QHttpServerResponse::StatusCode::NoContent);
    r.addHeader("Access-Control-Allow-Origin", "*");
    return r;
}

// Messages of damaged tiles, each said once.
void reportOnce(const QString &text)
{
    // Statics shared by all pool threads, hence the mutex. The set grows with each distinct
    // message for the life of the process.
    static QMutex mutex;
    static QSet<QString> said;
    QMutexLocker lock(&mutex);
    if (!said.contains(text)) {
        said.insert(text);
        qWarning("%s", qPrintable(text));
    }
}

// Owned through a shared_ptr captured by both route lambdas, so it lives as long as the routes do.
// packages is keyed by map type.
struct Shared
{
    QMap<QString, std::shared_ptr<TTileSource>> packages;
    QString elevationFolder;
    QString cacheFolder;
    QThreadPool pool;
    std::unique_ptr<GeoServices::TElevation> elevation;
};

QHttpServerResponse packageTile(const TTileSource &source, int z, int x, int y)
{
    TTile tile;
    QString error;
    // Missing and Refused both answer 204; only Refused logs, and each distinct error is logged
    // once.
    switch (source.tile(z, x, y, &tile, &error)) {
    case TTileSource::Lookup::Missing:
        return noTile();
    case TTileSource::Lookup::Refused:
        reportOnce(error);
        return noTile();
    case TTileSource::Lookup::Found:
        break;
    }
    QHttpServerResponse r(tile.mimeType, tile.data);
    r.addHeader("Access-Control-Allow-Origin", "*");
    r.addHeader("Cache-Control", "max-age=3600");
    // Data stored encoded is sent as it is, with a header telling the client how to decode it.
    if (!tile.contentEncoding.isEmpty())
        r.addHeader("Content-Encoding", tile.contentEncoding);
    return r;
}

// Inverse Web Mercator for a fractional tile row y. At z = 0, y = 0.5 gives n = 0, which is
// latitude 0; y = 0 gives about 85.05°.
double tileLatitude(double y, int z)
{
    const double n = M_PI - 2.0 * M_PI * y / double(1 << z);
    return 180.0 / M_PI * std::atan(std::sinh(n));
}

QByteArray shade(const GeoServices::TElevation &elevation, int z, int x, int y)
{
    // 256 pixel centres plus a ring of one sample outside the tile, so every pixel has its 3 x 3
    // neighbours. Sample i sits at (i - 0.5) / 256 of a tile: i = 1 is the first pixel's centre
    // and i = 0 is half a pixel outside.
    constexpr int size = 256, n = size + 2;
    double lats[n], lngs[n];
    for (int i = 0; i < n; ++i) {
        lats[i] = tileLatitude(y + (i - 0.5) / size, z);
        lngs[i] = (x + (i - 0.5) / size) / double(1 << z) * 360.0 - 180.0;
    }
    std::vector<float> h(n * n);
    elevation.elevations(lats, n, lngs, n, h.data());
    // NaN means no data. A tile with no data at all returns empty, which hillshadeAnswer answers
    // with 204.
    bool any = false;
    for (const float v : h)
        any = any || !std::isnan(v);
    if (!any)
        return {};
    // Light from the north-west, 45° above the horizon; relief exaggerated at small scales
    // so that mountains still read at low zoom.
    const double azimuth = 315.0 * M_PI / 180.0, altitude = 45.0 * M_PI / 180.0;
    // The lit value of level ground, sin 45° ≈ 0.707; each pixel is shaded by how far it falls
    // below or rises above this.
    const double flat = std::sin(altitude);
    // Towards the light, east, north and up.
    const double light[3] = {std::sin(azimuth) * std::cos(altitude),
                             std::cos(azimuth) * std::cos(altitude), std::sin(altitude)};
    // Extra relief grows by 0.6 per zoom below 10; z = 5 gives 4 and z ≥ 10 gives 1.
    const double exaggeration = z < 10 ? 1.0 + (10 - z) * 0.6 : 1.0;
    // Ground metres per pixel at the equator: about 156,543 at z = 0, halving with each zoom.
    const double worldMetres = 2 * M_PI * 6378137.0 / double(1 << z) / size;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int r = 0; r < size; ++r) {
        // Mercator pixels cover less ground away from the equator, so the spacing shrinks with the
        // cosine of the row's latitude.
        const double cell = worldMetres * std::cos(lats[r + 1] * M_PI / 180.0);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(r));
        for (int c = 0; c < size; ++c) {
            // A missing neighbour takes the centre's height, which flattens the slope on that side
            // instead of spreading NaN.
            auto at = [&](int dr, int dc) {
                const float v = h[(r + 1 + dr) * n + (c + 1 + dc)];
                return std::isnan(v) ? h[(r + 1) * n + (c + 1)] : v;
            };
            const float centre = h[(r + 1) * n + (c + 1)];
            if (std::isnan(centre)) {
                line[c] = 0;
                continue;
            }
            // Horn's gradients: east and north rates of rise.
            const double dzdx
                = ((at(-1, 1) + 2 * at(0, 1) + at(1, 1)) - (at(-1, -1) + 2 * at(0, -1) + at(1, -1)))
                  / (8 * cell) * exaggeration;
            const double dzdy
                = ((at(-1, -1) + 2 * at(-1, 0) + at(-1, 1)) - (at(1, -1) + 2 * at(1, 0) + at(1, 1)))
                  / (8 * cell) * exaggeration;
            // The light on the ground's normal (-dz/dx, -dz/dy, 1), without angles.
            double lit = (-dzdx * light[0] - dzdy * light[1] + light[2])
                         / std::sqrt(dzdx * dzdx + dzdy * dzdy + 1);
            // Slopes facing away from the light give a negative dot product, which counts as
            // unlit.
            lit = std::clamp(lit, 0.0, 1.0);
            const double d = lit - flat;
            // Below level light gives black with alpha up to 0.9 × 255 when lit is 0; above it
            // gives white with alpha up to half. For example, lit 0.35 gives d = -0.357 and alpha
            // int(0.505 × 229.5) = 115.
            if (d < 0) {
                const int a = std::clamp(int(-d / flat * 255.0 * 0.9), 0, 255);
                line[c] = qRgba(0, 0, 0, a); // premultiplied form not needed: ARGB32
            } else {
                const int a = std::clamp(int(d / (1 - flat) * 255.0 * 0.5), 0, 255);
                line[c] = qRgba(255, 255, 255, a);
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Qt maps quality 85 to zlib level 1: quick to write, and the tiles are cached.
    image.save(&buffer, "PNG", 85);
    return png;
}

// Tiles of another elevation folder are kept apart.
QString folderKey(const QString &folder)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
}

QHttpServerResponse hillshadeAnswer(Shared &shared, int z, int x, int y)
{
    // For example, cacheFolder/hillshade/<key>/12/2200/1400.png.
    const QString file = QStringLiteral("%1/hillshade/%2/%3/%4/%5.png")
                             .arg(shared.cacheFolder, folderKey(shared.elevationFolder))
                             .arg(z)
                             .arg(x)
                             .arg(y);
    QByteArray png;
    QFile cached(file);
    // An empty cacheFolder turns the disk cache off: every request computes its tile.
    if (!shared.cacheFolder.isEmpty() && cached.open(QIODevice::ReadOnly)) {
        png = cached.readAll();
    } else {
        // z is capped at 20 so 1 << z stays in int, and x and y must lie within 0 .. 2^z - 1.
        if (z < 0 || z > 20 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
            return noTile();
        png = shade(*shared.elevation, z, x, y);
        // If the folders cannot be made, the tile is still answered, just not saved.
        if (!shared.cacheFolder.isEmpty() && QDir().mkpath(QFileInfo(file).absolutePath())) {
            // An empty file remembers a tile without elevation data.
            QSaveFile out(file);
            // QSaveFile writes a temporary file and replaces the target only on commit, so readers
            // never see half a tile.
            if (out.open(QIODevice::WriteOnly)) {
                out.write(png);
                out.commit();
            }
        }
    }
    // Both a tile without data and an empty cached file answer 204.
    if (png.isEmpty())
        return noTile();
    QHttpServerResponse r(QByteArrayLiteral("image/png"), png);
    r.addHeader("Access-Control-Allow-Origin", "*");
    r.addHeader("Cache-Control", "max-age=86400");
    return r;
}

} // namespace

// Uses no disk cache and opens a TElevation for each call.
std::optional<QByteArray> HillshadeTile(const QString &elevationFolder, int z, int x, int y)
{
    if (z < 0 || z > 20 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return std::nullopt;
    const GeoServices::TElevation elevation(elevationFolder);
    return shade(elevation, z, x, y);
}

// Resets options.pageSources, then rebuilds it type by type from packages or online addresses
// before the elevation source and the routes are set up.
void RegisterTileServices(QHttpServer &server, const TMapSources &sources, TServiceOptions &options)
{
    auto shared = std::make_shared<Shared>();
    // Threads that never expire keep their database connections.
    shared->pool.setMaxThreadCount(4);
    shared->pool.setExpiryTimeout(-1);
    options.pageSources = QJsonObject();
    // A type that uses neither a package nor an online address gets no entry in pageSources.
    for (const QString &key : TMapSources::typeKeys()) {
        const TMapSource source = sources.source(key);
        if (source.usesPackage()) {
            QString error;
            const auto package = TTileSource::open(source.package, &error);
            // The error goes to options.problems and the type is left out of pageSources.
            if (!package) {
                options.problems << error;
                qWarning("%s", qPrintable(error));
                continue;
            }
            shared->packages.insert(key, package);
            options.pageSources.insert(
                key, QJsonObject{{"kind", package->isVector() ? "vector" : "raster"},
                                 {"url", QStringLiteral("tiles/%1/{z}/{x}/{y}").arg(key)},
                                 {"minzoom", package->minZoom()},
                                 {"maxzoom", package->maxZoom()},
                                 {"attribution", package->attribution()}});
        } else if (source.usesOnline()) {
            const QString &a = source.address;
            // An online address must have an http or https scheme and all three placeholders.
            const bool usable = (a.startsWith(QLatin1String("https://"))
                                 || a.startsWith(QLatin1String("http://")))
                                && a.contains(QLatin1String("{z}"))
                                && a.contains(QLatin1String("{x}"))
                                && a.contains(QLatin1String("{y}"));
            if (!usable) {
                options.problems
                    << QStringLiteral(
                           "Harita servisi adresi kullanılamıyor (http(s)://…/{z}/{x}/{y} "
                           "biçiminde olmalı): %1")
                           .arg(a);
                continue;
            }
            options.pageSources.insert(key, QJsonObject{{"kind", "online"},
                                                        {"url", a},
                                                        {"minzoom", 0},
                                                        {"maxzoom", source.maxZoom},
                                                        {"attribution", source.attribution}});
        }
    }
    shared->elevationFolder = sources.elevationFolder;
    shared->cacheFolder = sources.cacheFolder;
    shared->elevation = std::make_unique<GeoServices::TElevation>(sources.elevationFolder);
    // Empty when sources.hasElevationData() is false.
    options.hillshadeUrl
        = sources.hasElevationData() ? QStringLiteral("hillshade/{z}/{x}/{y}") : QString();

    server.route(
        QStringLiteral("/tiles/<arg>/<arg>/<arg>/<arg>"),
        [shared](const QString &type, const QString &z, const QString &x, const QString &y) {
            // An unknown type yields a null pointer, answered with 404 on the pool.
            const auto package = shared->packages.value(type);
            const auto zi = tileNumber(z), xi = tileNumber(x), yi = tileNumber(y);
            // Returning a QFuture lets the server answer once the pool thread finishes; the
            // captures are copies, so the lambda holds no references into the handler's locals.
            return QtConcurrent::run(&shared->pool, [=]() {
                if (!package)
                    return plain(QHttpServerResponse::StatusCode::NotFound,
                                 "no tile package for this map type");
                if (!zi || !xi || !yi)
                    return plain(QHttpServerResponse::StatusCode::BadRequest,
                                 "tile coordinates are numbers");
                return packageTile(*package, *zi, *xi, *yi);
            });
        });
    server.route(QStringLiteral("/hillshade/<arg>/<arg>/<arg>"),
                 [shared](const QString &z, const QString &x, const QString &y) {
                     const auto zi = tileNumber(z), xi = tileNumber(x), yi = tileNumber(y);
                     return QtConcurrent::run(&shared->pool, [=]() {
                         // The route exists even without an elevation folder, and answers 404
                         // then.
                         if (shared->elevationFolder.isEmpty())
                             return plain(QHttpServerResponse::StatusCode::NotFound,
                                          "no elevation data");
                         if (!zi || !xi || !yi)
                             return plain(QHttpServerResponse::StatusCode::BadRequest,
                                          "tile coordinates are numbers");
                         return hillshadeAnswer(*shared, *zi, *xi, *yi);
                     });
                 });
}

} // namespace MapService
