// Tile packages served by the map service: the stored bytes of GDAL-made MBTiles files and
// of a z/x/y folder come back unchanged with their content types, missing tiles answer
// 204, hostile coordinates and paths read nothing outside the package, unusable packages
// are refused with a Turkish message and leave their type on the offline basemap, and the
// hillshading of a ridge is dark on the side turned from the light.
#include "platform/mapservice/TMapService.h"
#include "platform/mapservice/TTileServices.h"
#include "platform/mapservice/TTileSource.h"
#include "tests/platform/mapservice/TilePackages.h"

#include "tests/support/QtPrinters.h"
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpSocket>
#include <cmath>
#include <gtest/gtest.h>

using namespace MapService;
using TilePackages::StoredTile;

namespace {

// Result of one raw request; status stays 0 when no connection was made or no complete header
// block arrived, and the tests read 0 as "no answer".
struct RawAnswer
{
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    // The bytes after the blank line exactly as sent, with nothing unpacked, so a gzip body can be
    // compared with the gzip bytes stored in a package.
    QByteArray body;
};

// A GET with the path sent exactly as given (no client-side clean-up of ".." or escapes).
RawAnswer rawGet(const QUrl &base, const QByteArray &path)
{
    QTcpSocket socket;
    // Only the port of base is used; the connection always goes to the loopback address.
    socket.connectToHost(QHostAddress::LocalHost, quint16(base.port()));
    RawAnswer a;
    // If the connection is not made within 5 seconds, the empty answer with status 0 is returned.
    if (!socket.waitForConnected(5000))
        return a;
    // "Connection: close" makes the server end the connection after its answer, which also ends
    // the read loop for answers that carry no length.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(base.port())
                 + "\r\nConnection: close\r\n\r\n");
    QByteArray raw;
    QElapsedTimer timer;
    timer.start();
    // Reads until the peer closes or 20 seconds pass, waiting at most 200 ms for data on each pass
    // so the checks below run often.
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 20000) {
        if (socket.waitForReadyRead(200))
            raw += socket.readAll();
        // A complete answer with a length ends the wait without waiting for the close.
        const int end = raw.indexOf("\r\n\r\n");
        if (end > 0) {
            const QByteArray head = raw.left(end).toLower();
            const int at = head.indexOf("content-length:");
            if (at >= 0) {
                const int stop = head.indexOf("\r\n", at);
                // 15 is the length of "content-length:". Example: a head ending in
                // "content-length: 42" gives 42, and the loop stops once the header end, its 4
                // separator bytes and 42 body bytes have arrived.
                const int length
                    = head.mid(at + 15, stop < 0 ? -1 : stop - at - 15).trimmed().toInt();
                if (raw.size() >= end + 4 + length)
                    break;
            } else if (head.startsWith("http/1.1 204")) {
                break;
            }
        }
    }
    // Takes whatever is still buffered after the loop ends.
    raw += socket.readAll();
    const int end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return a;
    // Splitting on '\n' leaves a '\r' at the end of each line; trimmed() removes it from header
    // names and values.
    const QList<QByteArray> lines = raw.left(end).split('\n');
    a.status = lines.value(0).split(' ').value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        // A line without a name before its colon is skipped; a repeated header name keeps the last
        // value.
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            a.headers.insert(lines[i].left(colon).trimmed().toLower(),
                             lines[i].mid(colon + 1).trimmed());
    }
    a.body = raw.mid(end + 4);
    return a;
}

// Suite fixture: one temporary directory and one running service are shared by every TileServices
// test and built once.
class TileServices : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // make() returns an empty string on success and a message otherwise.
        const QString failure = TilePackages::make(dir->path());
        ASSERT_TRUE(failure.isEmpty()) << qPrintable(failure);
        // The folder package: the PNG tiles of the raster package as files.
        for (const auto &t : TilePackages::tilesOf(path("raster.mbtiles"))) {
            const QString file
                = path(QStringLiteral("folder/%1/%2/%3.png").arg(t.z).arg(t.x).arg(t.y));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.data);
        }
        // Something a request must never read: beside the folder.
        QFile secret(path("secret.png"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("\x89PNG\r\n\x1a\nSECRET");
        secret.close();
        QDir().mkpath(path("elevation"));
        // Elevation cell read by both hillshade tests; the ridge tile asked for lies inside it.
        ASSERT_TRUE(TilePackages::writeRidge(path("elevation/N37E032.hgt")));

        TServiceOptions options;
        TMapSources sources;
        sources.byType.insert(QStringLiteral("normal"),
                              TilePackages::packageSource(path("vector.mbtiles")));
        sources.byType.insert(QStringLiteral("satellite"),
                              TilePackages::packageSource(path("raster.mbtiles")));
        sources.byType.insert(QStringLiteral("hybrid"),
                              TilePackages::packageSource(path("jpeg.mbtiles")));
        sources.byType.insert(QStringLiteral("physical"),
                              TilePackages::packageSource(path("folder")));
        // Source of heights for /hillshade tiles.
        sources.elevationFolder = path("elevation");
        // Hillshade tiles the service makes are kept here; one test checks that a PNG appears
        // below it.
        sources.cacheFolder = path("cache");
        options.mapSources = sources;
        service = new TMapService;
        // The tests reach the service only through baseUrl(), so the port it was given is never
        // assumed.
        ASSERT_TRUE(service->start(0, options));
    }
    static void TearDownTestSuite()
    {
        // The service is deleted before the directory, while the packages it opened still exist.
        delete service;
        delete dir;
    }
    // Only usable once SetUpTestSuite has created dir.
    static QString path(const QString &name) { return QDir(dir->path()).filePath(name); }
    // Lets string literals be passed without QStringLiteral.
    static QString path(const char *name) { return path(QLatin1String(name)); }

    // Static inline members, so every test of the suite sees the same directory and service.
    static inline QTemporaryDir *dir = nullptr;
    static inline TMapService *service = nullptr;
};

TEST_F(TileServices, ServesTheStoredTilesByteForByte)
{
    // An empty encoding means the header must be absent, because QMap::value() returns an empty
    // array for a missing name.
    const struct
    {
        const char *type;
        const char *package;
        const char *mime;
        const char *encoding;
    } cases[] = {
        {"satellite", "raster.mbtiles", "image/png", ""},
        {"hybrid", "jpeg.mbtiles", "image/jpeg", ""},
        {"normal", "vector.mbtiles", "application/x-protobuf", "gzip"},
        // The folder holds the PNG package's tiles.
        {"physical", "raster.mbtiles", "image/png", ""},
    };
    // Asks for every tile stored in each package, not for a sample.
    for (const auto &c : cases) {
        const auto tiles = TilePackages::tilesOf(path(c.package));
        ASSERT_FALSE(tiles.empty()) << c.package;
        for (const auto &t : tiles) {
            const QByteArray p = QStringLiteral("/tiles/%1/%2/%3/%4")
                                     .arg(QLatin1String(c.type))
                                     .arg(t.z)
                                     .arg(t.x)
                                     .arg(t.y)
                                     .toLatin1();
            const RawAnswer a = rawGet(service->baseUrl(), p);
            EXPECT_EQ(a.status, 200) << p.constData();
            // Compared whole, so any parameter added to the content type would fail the check.
            EXPECT_EQ(a.headers.value("content-type"), QByteArray(c.mime)) << p.constData();
            EXPECT_EQ(a.headers.value("content-encoding"), QByteArray(c.encoding)) << p.constData();
            // The body must equal the stored bytes, so vector tiles are sent still
            // gzip-compressed, as stored, with content-encoding gzip.
            EXPECT_TRUE(a.body == t.data) << p.constData();
        }
    }
}

TEST_F(TileServices, MissingAndHostileTilesReadNothing)
{
    // Status 0 entries only need to be something other than 200, since they may be refused with
    // any code. Zoom 3 has x from 0 to 7, so x 8 gets 204 like an absent tile, while -1, "abc" and
    // "1e3" are malformed and get 400.
    const struct
    {
        const char *path;
        int status; // 0: anything but a tile
    } cases[] = {
        {"/tiles/satellite/9/0/0", 204},  // in range, not in the package
        {"/tiles/normal/14/0/0", 204},    // vector package
        {"/tiles/physical/9/0/0", 204},   // folder
        {"/tiles/satellite/3/8/0", 204},  // x beyond the zoom's range
        {"/tiles/satellite/30/0/0", 204}, // zoom beyond any package
        {"/tiles/satellite/9/-1/5", 400},
        {"/tiles/satellite/9/abc/5", 400},
        {"/tiles/satellite/9/1e3/5", 400},
        {"/tiles/physical/9/..%2F..%2Fsecret/1", 0},
        {"/tiles/physical/../../secret.png", 0},
        {"/tiles/physical/9/302/314%00.png", 0},
        {"/tiles/physical/9/302/%2E%2E%2Fsecret", 0},
        {"/tiles/..%2Fsecret/1/1/1", 0},
        {"/tiles/terrain/9/302/314", 404}, // no such map type
    };
    for (const auto &c : cases) {
        const RawAnswer a = rawGet(service->baseUrl(), c.path);
        if (c.status)
            EXPECT_EQ(a.status, c.status) << c.path;
        else
            EXPECT_NE(a.status, 200) << c.path;
        // A status of 0 means rawGet never received a complete header.
        EXPECT_TRUE(a.status != 0) << c.path << ": no answer";
        // Checked for every answer, whatever its status.
        EXPECT_FALSE(a.body.contains("SECRET")) << c.path;
        if (a.status == 204) {
            // A 204 must come with no body.
            EXPECT_TRUE(a.body.isEmpty()) << c.path;
        }
    }
}

// Uses no fixture: it builds its own unusable packages and its own service.
TEST(TileSource, RefusesWhatIsNoTilePackage)
{
    QTemporaryDir dir;
    // Not an SQLite file at all.
    const QString text = dir.filePath("text.mbtiles");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no database\n");
    }
    // A database holding metadata but no tiles table.
    const QString noTiles = dir.filePath("notiles.mbtiles");
    // Opens fine, but both of its tiles are bad: one is not an image and one is too large.
    const QString damaged = dir.filePath("damaged.mbtiles");
    {
        // A named connection, removed after the block so that db has been destroyed first, as Qt
        // requires before removeDatabase.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mk"));
        db.setDatabaseName(noTiles);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT)"));
        db.close();
        db.setDatabaseName(damaged);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT)"));
        q.exec(QStringLiteral("INSERT INTO metadata VALUES ('format', 'png')"));
        q.exec(QStringLiteral("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, "
                              "tile_row INTEGER, tile_data BLOB)"));
        // Both rows use zoom 1 and tile_row 0; the prepared statement is reused with new bound
        // values for column 0 and column 1.
        q.prepare(QStringLiteral("INSERT INTO tiles VALUES (1, ?, 0, ?)"));
        q.addBindValue(0);
        q.addBindValue(QByteArray("not a picture"));
        ASSERT_TRUE(q.exec());
        // PNG signature followed by MaxTileBytes bytes, so the blob is 8 bytes over the limit.
        QByteArray big
            = QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(TTileSource::MaxTileBytes, 'x');
        q.addBindValue(1);
        q.addBindValue(big);
        ASSERT_TRUE(q.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mk"));

    // Each file must fail to open, and the error must contain the given text.
    const struct
    {
        QString file;
        const char *message;
    } refused[] = {
        {text, "SQLite"},
        {noTiles, "\"tiles\" tablosu yok"},
        {dir.filePath("absent.mbtiles"), "bulunamadı"},
    };
    for (const auto &c : refused) {
        QString error;
        EXPECT_FALSE(TTileSource::open(c.file, &error)) << qPrintable(c.file);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << qPrintable(error);
    }

    QString error;
    // The damaged package opens because its tables exist; its problems show only when a tile is
    // read.
    const auto source = TTileSource::open(damaged, &error);
    ASSERT_TRUE(source) << qPrintable(error);
    const struct
    {
        int x;
        const char *message;
    } tiles[] = {{0, "bozuk"}, {1, "çok büyük"}};
    for (const auto &t : tiles) {
        TTile tile;
        QString why;
        // y 1 at zoom 1 is stored as MBTiles row 2 - 1 - 1 = 0, so both rows are found and each is
        // refused with a reason, not reported as absent.
        EXPECT_EQ(source->tile(1, t.x, 1, &tile, &why), TTileSource::Lookup::Refused) << t.x;
        EXPECT_TRUE(why.contains(QString::fromUtf8(t.message))) << qPrintable(why);
    }

    // Through the service: the type falls back to the offline basemap and the page is told.
    TServiceOptions options;
    TMapSources sources;
    // The only type points at a file that is no database.
    sources.byType.insert(QStringLiteral("normal"), TilePackages::packageSource(text));
    options.mapSources = sources;
    TMapService service;
    ASSERT_TRUE(service.start(0, options));
    const RawAnswer config = rawGet(service.baseUrl(), "/config.js");
    EXPECT_EQ(config.status, 200);
    // The unusable type is left out of the sources, and the SQLite error text is passed on to the
    // page.
    EXPECT_TRUE(config.body.contains("\"sources\":{}")) << config.body.constData();
    EXPECT_TRUE(config.body.contains("SQLite")) << config.body.constData();
    // With no source for the type, the tile route answers 404, the same as for an unknown type.
    EXPECT_EQ(rawGet(service.baseUrl(), "/tiles/normal/1/0/0").status, 404);
}

TEST_F(TileServices, TheConfigurationNamesEachTypesSource)
{
    const RawAnswer a = rawGet(service->baseUrl(), "/config.js");
    ASSERT_EQ(a.status, 200);
    // base is expected to end with '/', since "tiles/" follows it directly in the checks.
    const QByteArray base = service->baseUrl().toString().toLatin1();
    // The MBTiles vector package gives "vector", the image packages give "raster", and since all
    // four opened there are no problems.
    for (const char *expected : {"\"kind\":\"vector\"", "\"kind\":\"raster\"", "\"problems\":[]"})
        EXPECT_TRUE(a.body.contains(expected)) << expected << " in " << a.body.constData();
    EXPECT_TRUE(a.body.contains(base + "tiles/satellite/{z}/{x}/{y}")) << a.body.constData();
    EXPECT_TRUE(a.body.contains("\"hillshade\":\"" + base + "hillshade/{z}/{x}/{y}\""))
        << a.body.constData();
}

// The tile of zoom 10 holding the ridge at 32.5° E, 37.5° N.
int ridgeTileY()
{
    // Web Mercator row: y = floor((1 - ln(tan φ + sec φ) / π) / 2 · 2^10). For 37.5°: tan 0.7673 +
    // sec 1.2605 = 2.0278, ln gives 0.7070, divided by π 0.2250, (1 - 0.2250) / 2 · 1024 = 396.8,
    // so row 396. Column 604 comes from (32.5 + 180) / 360 · 1024 = 604.4.
    const double lat = 37.5 * M_PI / 180;
    return int(std::floor((1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * 1024));
}

TEST_F(TileServices, HillshadingIsDarkOnTheSideTurnedFromTheLight)
{
    // Light comes from the north-west: the ridge's west flank faces it, the east flank not.
    const auto png = HillshadeTile(path("elevation"), 10, 604, ridgeTileY());
    ASSERT_TRUE(png && !png->isEmpty());
    // Converted so that qRed and qAlpha read the same way whatever format the PNG decoded to.
    const QImage image = QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(256, 256));
    // Mean over the columns from..to-1: each pixel adds its alpha when red is below 128 (dark) and
    // subtracts it otherwise. An opaque black pixel counts +255, an opaque white one -255, a
    // transparent one 0.
    auto darkness = [&](int from, int to) {
        double sum = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = from; x < to; ++x) {
                const QRgb p = image.pixel(x, y);
                sum += qRed(p) < 128 ? qAlpha(p) : -qAlpha(p);
            }
        return sum / (256.0 * (to - from));
    };
    // Tile 604 spans about 32.344° to 32.695° E, which puts the crest near column 114; columns 100
    // to 129 around it are left out of both sums.
    const double west = darkness(10, 100), east = darkness(130, 250);
    EXPECT_GT(east, 40) << "east flank";
    EXPECT_LT(west, 0) << "west flank";
    // Where the folder has no file the tile is empty.
    const auto none = HillshadeTile(path("elevation"), 10, 0, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    // x 1024 is past the last column (1023) at zoom 10, so there is no result at all, which
    // differs from an empty tile.
    EXPECT_FALSE(HillshadeTile(path("elevation"), 10, 1024, 0));
}

TEST_F(TileServices, HillshadeTilesAreServedAndKeptOnDisk)
{
    const QByteArray p = "/hillshade/10/604/" + QByteArray::number(ridgeTileY());
    const RawAnswer first = rawGet(service->baseUrl(), p);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.headers.value("content-type"), "image/png");
    // Searches the whole cache tree after the first request for any PNG file.
    QDirIterator kept(path("cache"), {QStringLiteral("*.png")}, QDir::Files,
                      QDirIterator::Subdirectories);
    EXPECT_TRUE(kept.hasNext()) << "no hillshade tile kept on disk";
    const RawAnswer second = rawGet(service->baseUrl(), p);
    EXPECT_EQ(second.status, 200);
    // The second answer must have the same bytes as the first.
    EXPECT_TRUE(second.body == first.body);
    // No heights for this tile gives 204; a negative x is malformed and gives 400.
    EXPECT_EQ(rawGet(service->baseUrl(), "/hillshade/10/0/0").status, 204);
    EXPECT_EQ(rawGet(service->baseUrl(), "/hillshade/10/-4/0").status, 400);
}

} // namespace
