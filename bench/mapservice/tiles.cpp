// Tiles of the embedded service: a vector tile from a 100 MB MBTiles file (median over
// 1 000 random tiles, each a new connection as a page's tile requests may be), the page's
// files while 8 clients fetch tiles beside them against the same files without them, and a
// 256 × 256 hillshade tile computed from SRTM data and then read from the disk cache.
#include "bench/support/Figures.h"
#include "platform/mapservice/TMapService.h"
#include "platform/mapservice/TTileServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>

namespace {

// 46 × 46 = 2116 tiles of 40 000–55 999 bytes, about 48 000 on average, make roughly 101 MB.
constexpr int Zoom = 14, Side = 46; // 46 × 46 tiles of about 48 KB: 100 MB
constexpr int X0 = 10800, Y0 = 6300;

// Milliseconds of one GET on a new connection; negative when it failed.
double timedGet(quint16 port, const QByteArray &path, QByteArray *status = nullptr)
{
    // The clock starts before connecting, so every figure includes connection setup. The result is
    // negative only when the connection fails; a read that times out still returns the time spent.
    QElapsedTimer clock;
    clock.start();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return -1;
    s.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
            + "\r\nConnection: close\r\n\r\n");
    QByteArray raw;
    while (s.waitForReadyRead(5000)) {
        raw += s.readAll();
        const int end = raw.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        // The header is looked up in a lowercased copy; a match past `end` lies in the body, so
        // reading goes on.
        const int at = raw.toLower().indexOf("content-length:");
        if (at < 0 || at > end)
            continue;
        const int stop = raw.indexOf("\r\n", at);
        // E.g. a head ending at 200 with "content-length: 5000" is complete at 200 + 4 + 5000
        // bytes.
        if (raw.size() >= end + 4 + raw.mid(at + 15, stop - at - 15).trimmed().toInt())
            break;
    }
    if (status)
        *status = raw.left(12);
    return clock.nsecsElapsed() / 1e6;
}

bool makePackage(const QString &file)
{
    // A named connection lets main remove it with removeDatabase once `db` has gone out of scope.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mk"));
    db.setDatabaseName(file);
    if (!db.open())
        return false;
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT)"));
    q.exec(QStringLiteral("INSERT INTO metadata VALUES ('format', 'pbf')"));
    q.exec(QStringLiteral("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, "
                          "tile_row INTEGER, tile_data BLOB)"));
    q.exec(QStringLiteral(
        "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row)"));
    // All 2116 inserts go in one transaction, so the file is not committed once per row.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO tiles VALUES (?, ?, ?, ?)"));
    auto *random = QRandomGenerator::global();
    for (int x = 0; x < Side; ++x)
        for (int y = 0; y < Side; ++y) {
            QByteArray data(40000 + int(random->bounded(16000)), '\0');
            for (qsizetype i = 0; i < data.size(); i += 4)
                qToLittleEndian(random->generate(), data.data() + std::min(i, data.size() - 4));
            // The first two bytes are the gzip signature, so each blob looks like a compressed
            // vector tile.
            data[0] = char(0x1f);
            data[1] = char(0x8b);
            q.addBindValue(Zoom);
            q.addBindValue(X0 + x);
            // MBTiles stores rows counted from the south, so row = 2^14 − 1 − y; y 6300 is stored
            // as 10083.
            q.addBindValue((1 << Zoom) - 1 - (Y0 + y));
            q.addBindValue(data);
            if (!q.exec())
                return false;
        }
    db.commit();
    db.close();
    return true;
}

// An SRTM3 file with rolling hills.
bool writeHills(const QString &file)
{
    // 1201 × 1201 big-endian 16-bit heights. The heights stay within 1200 ± 550, i.e. 650–1750,
    // well inside qint16.
    constexpr int n = 1201;
    QByteArray data(n * n * 2, '\0');
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double h = 1200 + 400 * std::sin(r / 37.0) * std::cos(c / 53.0)
                             + 150 * std::sin((r + c) / 11.0);
            qToBigEndian(qint16(h), data.data() + (r * n + c) * 2);
        }
    QFile f(file);
    // True only if the file opened and the whole buffer was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

MapService::TMapSource packageSource(const QString &path)
{
    MapService::TMapSource s;
    s.package = path;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("large.mbtiles"));
    if (!makePackage(package))
        qFatal("bench tiles: cannot make the package");
    // Removed after makePackage has returned, when no QSqlDatabase handle on "mk" is left.
    QSqlDatabase::removeDatabase(QStringLiteral("mk"));
    QDir().mkpath(dir.filePath(QStringLiteral("srtm")));
    if (!writeHills(dir.filePath(QStringLiteral("srtm/N37E032.hgt"))))
        qFatal("bench tiles: cannot write the elevation file");

    MapService::TServiceOptions options;
    MapService::TMapSources sources;
    // The key "normal" is the map type that the "/tiles/normal/…" requests below ask for.
    sources.byType.insert(QStringLiteral("normal"), packageSource(package));
    sources.elevationFolder = dir.filePath(QStringLiteral("srtm"));
    sources.cacheFolder = dir.filePath(QStringLiteral("cache"));
    options.mapSources = sources;
    MapService::TMapService service;
    if (!service.start(0, options))
        qFatal("bench tiles: the map service did not start");
    const quint16 port = quint16(service.baseUrl().port());
    Figures::print("tile_package_size", QFileInfo(package).size() / 1048576.0, "MB");

    auto *random = QRandomGenerator::global();
    // x and y stay inside the stored 46 × 46 block; any answer without 200 stops the benchmark.
    auto randomTile = [&] {
        return QStringLiteral("/tiles/normal/%1/%2/%3")
            .arg(Zoom)
            .arg(X0 + random->bounded(Side))
            .arg(Y0 + random->bounded(Side))
            .toLatin1();
    };
    std::vector<double> tiles;
    for (int i = 0; i < 1000; ++i) {
        QByteArray status;
        tiles.push_back(timedGet(port, randomTile(), &status));
        if (!status.contains("200"))
            qFatal("bench tiles: a tile was not served: %s", status.constData());
    }
    Figures::print("tile_serve_ms", Figures::median(tiles), "ms");

    // Page files alone, then with 8 clients fetching tiles all the while.
    auto pageFiles = [&] {
        std::vector<double> times;
        for (int i = 0; i < 300; ++i)
            times.push_back(timedGet(port, i % 2 ? "/js/maps.js" : "/kolvetra/ping"));
        return Figures::median(times);
    };
    const double alone = pageFiles();
    std::atomic<bool> stop{false};
    std::atomic<int> served{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&, c] {
            // Each client has its own generator, seeded with its index, so the threads share no
            // random state.
            QRandomGenerator mine(quint32(c + 1));
            while (!stop) {
                const QByteArray path = QStringLiteral("/tiles/normal/%1/%2/%3")
                                            .arg(Zoom)
                                            .arg(X0 + mine.bounded(Side))
                                            .arg(Y0 + mine.bounded(Side))
                                            .toLatin1();
                // Each tile uses a new connection; only tiles whose connection succeeded are
                // counted.
                if (timedGet(port, path) >= 0)
                    ++served;
            }
        });
    // Measured right after the clients are started; nothing waits for them to be running first.
    const double loaded = pageFiles();
    stop = true;
    for (auto &t : clients)
        t.join();
    Figures::print("page_file_ms_alone", alone, "ms");
    Figures::print("page_file_ms_beside_8_tile_clients", loaded, "ms");
    // E.g. 0.5 ms alone and 1.5 ms beside the clients give 3x.
    Figures::print("page_file_slowdown_beside_8_tile_clients", loaded / alone, "x");
    Figures::print("tiles_served_to_8_clients_meanwhile", served, "tiles");

    // Hillshading: computed (new tiles), then the same tiles again from the disk cache,
    // both through the service; the computation alone beside them.
    auto hillTile = [](int i) {
        // Zoom 12 tiles inside N37E032 (x 2412…2423, y 1580…1594).
        return QStringLiteral("/hillshade/12/%1/%2")
            .arg(2412 + i % 10)
            .arg(1584 + i / 10)
            .toLatin1();
    };
    std::vector<double> computed, cached, alonePure;
    for (int i = 0; i < 40; ++i) {
        QByteArray status;
        // The cache folder starts empty, so this first pass computes every tile; the next loop
        // asks for the same 40 paths again.
        computed.push_back(timedGet(port, hillTile(i), &status));
        if (!status.contains("200"))
            qFatal("bench tiles: a hillshade tile was not served: %s", status.constData());
    }
    for (int i = 0; i < 40; ++i)
        cached.push_back(timedGet(port, hillTile(i)));
    // The computation on this thread, in its processor time (the machine may be shared).
    auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    for (int i = 0; i < 40; ++i) {
        const double before = threadCpuMs();
        // Called directly, without HTTP or the cache; the result is discarded.
        MapService::HillshadeTile(sources.elevationFolder, 12, 2412 + i % 10, 1584 + i / 10);
        alonePure.push_back(threadCpuMs() - before);
    }
    Figures::print("hillshade_tile_ms", Figures::median(computed), "ms");
    Figures::print("hillshade_tile_cpu_ms_compute_only", Figures::median(alonePure), "ms");
    Figures::print("hillshade_tile_ms_from_disk_cache", Figures::median(cached), "ms");
    return 0;
}
