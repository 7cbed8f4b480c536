// Tile packages. Qt SQL connections belong to one thread each, so every thread that
// serves tiles opens its own read-only connection to the file, named after the package
// and the thread.
#include "platform/mapservice/TTileSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace MapService {

namespace {

// Each opened source takes the next number here, so two sources on the same file and thread still
// get different connection names; the counter is atomic so that concurrent opens never share a
// number.
std::atomic<quint64> nextId{1};

// Reads only the first two bytes. It is used to guess that a package without a format entry is
// vector, and to mark vector tiles for a gzip content encoding.
bool isGzip(const QByteArray &d)
{
    return d.size() >= 2 && uchar(d[0]) == 0x1f && uchar(d[1]) == 0x8b;
}

// readFile tries the extensions in this order and takes the first file that exists, so a .png wins
// over a .jpg with the same z/x/y.
const char *const folderExtensions[] = {"png", "jpg", "jpeg", "webp", "pbf", "mvt"};

} // namespace

// Raster kinds are known from their leading signature bytes, whatever the package claims. Any
// other bytes count as a tile only in a vector package; otherwise the result is empty, which
// tile() turns into Refused.
QByteArray tileMimeType(const QByteArray &d, bool vector)
{
    if (d.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (d.size() >= 3 && uchar(d[0]) == 0xff && uchar(d[1]) == 0xd8 && uchar(d[2]) == 0xff)
        return "image/jpeg";
    if (d.size() >= 12 && d.startsWith("RIFF") && d.mid(8, 4) == "WEBP")
        return "image/webp";
    if (vector)
        return "application/x-protobuf";
    return {};
}

std::shared_ptr<TTileSource> TTileSource::open(const QString &path, QString *error)
{
    // Stores the message when the caller asked for one and yields a null pointer, so each early
    // exit is a single return.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return std::shared_ptr<TTileSource>();
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return fail(QStringLiteral("Harita paketi bulunamadı: %1").arg(path));
    std::shared_ptr<TTileSource> s(new TTileSource);
    s->fPath = info.absoluteFilePath();
    s->fId = nextId++;
    if (info.isDir()) {
        s->fFolder = true;
        // The canonical path is kept so that readFile's prefix check compares resolved paths with
        // resolved paths.
        s->fPath = info.canonicalFilePath();
        // A vector folder holds .pbf or .mvt files; one look at the first zoom that exists.
        QDir root(s->fPath);
        // Names sort as text, so "10" comes before "2". The first zoom folder that has an x folder
        // ends the search, whether or not that folder holds files; with no file, fVector stays
        // false.
        for (const QString &z : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            QDir zd(root.filePath(z));
            const QStringList xs = zd.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (xs.isEmpty())
                continue;
            const QStringList ys = QDir(zd.filePath(xs.first())).entryList(QDir::Files);
            if (!ys.isEmpty())
                s->fVector = ys.first().endsWith(QLatin1String(".pbf"))
                             || ys.first().endsWith(QLatin1String(".mvt"));
            break;
        }
        return s;
    }
    QFile file(path);
    // The first 16 bytes must be the SQLite header, so any other file fails with a clear message
    // before the driver sees it.
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
        return fail(
            QStringLiteral("Harita paketi bir MBTiles (SQLite) dosyası değil: %1").arg(path));
    file.close();
    {
        // The connection carries this thread's name, so readRow on the same thread reuses it
        // instead of opening another.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), s->connectionName());
        db.setDatabaseName(s->fPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            const QString text = db.lastError().text();
            // The handle is dropped before removeDatabase because Qt warns about, and keeps, a
            // connection that is still in use.
            db = {};
            QSqlDatabase::removeDatabase(s->connectionName());
            return fail(QStringLiteral("Harita paketi açılamadı: %1 (%2)").arg(path, text));
        }
        QSqlQuery q(db);
        const bool hasTiles
            = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'tiles' "
                                    "AND type IN ('table', 'view')"))
              && q.next();
        if (!hasTiles) {
            q = QSqlQuery();
            db = {};
            QSqlDatabase::removeDatabase(s->connectionName());
            return fail(QStringLiteral("Harita paketinde \"tiles\" tablosu yok: %1").arg(path));
        }
        QString format;
        // Without a metadata table the exec fails and the defaults stay: zoom 0 to 22, no
        // attribution.
        if (q.exec(QStringLiteral("SELECT name, value FROM metadata"))) {
            while (q.next()) {
                const QString name = q.value(0).toString(), value = q.value(1).toString();
                bool ok = false;
                if (name == QLatin1String("format"))
                    format = value.toLower();
                else if (name == QLatin1String("minzoom") && value.toInt(&ok) >= 0 && ok)
                    s->fMinZoom = value.toInt();
                else if (name == QLatin1String("maxzoom") && value.toInt(&ok) >= 0 && ok)
                    s->fMaxZoom = std::min(value.toInt(), 24);
                else if (name == QLatin1String("attribution"))
                    s->fAttribution = value;
            }
        }
        s->fVector = format == QLatin1String("pbf") || format == QLatin1String("mvt");
        // With no format entry, one sampled tile decides the type: if it is gzip-compressed, the
        // package counts as vector.
        if (format.isEmpty() && q.exec(QStringLiteral("SELECT tile_data FROM tiles LIMIT 1"))
            && q.next())
            s->fVector = isGzip(q.value(0).toByteArray());
    }
    // The opening thread's connection stays for that thread's later reads.
    return s;
}

TTileSource::~TTileSource()
{
    // Connections of other threads end with those threads' last use; this thread's goes now.
    if (!fFolder && QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
}

QString TTileSource::connectionName() const
{
    // The thread id, in hex, makes the name differ per thread, so each thread gets its own
    // connection to the same package.
    return QStringLiteral("kolvetra-tiles-%1-%2")
        .arg(fId)
        .arg(quintptr(QThread::currentThreadId()), 0, 16);
}

std::optional<QByteArray> TTileSource::readRow(int z, int x, int y, QString *error) const
{
    const QString name = connectionName();
    // The connection is not opened here. The first read on a new thread registers it, and the open
    // below then connects it.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    if (!db.isOpen() && !db.open()) {
        if (error)
            *error = QStringLiteral("Harita paketi okunamadı: %1").arg(fPath);
        return std::nullopt;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT tile_data FROM tiles WHERE zoom_level = ? AND "
                             "tile_column = ? AND tile_row = ?"));
    // MBTiles counts rows from the south.
    q.addBindValue(z);
    q.addBindValue(x);
    // Example: at z=3 with y=2 counted from the north, the stored row is 8-1-2 = 5.
    q.addBindValue((1 << z) - 1 - y);
    if (!q.exec()) {
        if (error)
            *error = QStringLiteral("Harita paketi okunamadı: %1 (%2)")
                         .arg(fPath, q.lastError().text());
        return std::nullopt;
    }
    // A missing row is an empty array, which tile() reports as Missing. nullopt is kept for read
    // failures.
    if (!q.next())
        return QByteArray();
    return q.value(0).toByteArray();
}

std::optional<QByteArray> TTileSource::readFile(int z, int x, int y) const
{
    // Only numbers go into the path, below the package's own folder.
    const QString stem = fPath + QStringLiteral("/%1/%2/%3.").arg(z).arg(x).arg(y);
    // The stem holds only integer coordinates that tile() has already bounded, appended below
    // fPath.
    for (const char *ext : folderExtensions) {
        QFile f(stem + QLatin1String(ext));
        if (!f.exists())
            continue;
        const QString real = QFileInfo(f).canonicalFilePath();
        // A link that resolves outside the package ends the search; tile() then reports Missing.
        if (!real.startsWith(fPath + QLatin1Char('/')))
            return std::nullopt; // a link out of the folder
        // An oversized file is not read. The result is a placeholder one byte over the limit, so
        // tile() takes its too-large path.
        if (f.size() > MaxTileBytes)
            return QByteArray(MaxTileBytes + 1, '\0');
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }
    return QByteArray();
}

TTileSource::Lookup TTileSource::tile(int z, int x, int y, TTile *out, QString *error) const
{
    // A cap of 24 keeps 1 << z inside int. x and y must lie in 0..2^z-1, and z must be within the
    // package's own zoom range.
    if (z < 0 || z > 24 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z) || z < fMinZoom
        || z > fMaxZoom)
        return Lookup::Missing;
    const std::optional<QByteArray> data = fFolder ? readFile(z, x, y) : readRow(z, x, y, error);
    // A folder read failure, such as a link out of the folder or an unreadable file, counts as
    // Missing. A database failure is Refused and carries the message from readRow.
    if (!data)
        return fFolder ? Lookup::Missing : Lookup::Refused;
    if (data->isEmpty())
        return Lookup::Missing;
    if (data->size() > MaxTileBytes) {
        if (error)
            *error = QStringLiteral("Harita paketindeki bir karo çok büyük (%1/%2/%3): %4")
                         .arg(z)
                         .arg(x)
                         .arg(y)
                         .arg(fPath);
        return Lookup::Refused;
    }
    TTile tile;
    tile.mimeType = tileMimeType(*data, fVector);
    if (tile.mimeType.isEmpty()) {
        if (error)
            *error = QStringLiteral("Harita paketindeki bir karo bozuk (%1/%2/%3): %4")
                         .arg(z)
                         .arg(x)
                         .arg(y)
                         .arg(fPath);
        return Lookup::Refused;
    }
    // Only vector tiles get the encoding; raster formats were already recognised from their
    // uncompressed signature.
    if (fVector && isGzip(*data))
        tile.contentEncoding = "gzip";
    tile.data = *data;
    if (out)
        *out = tile;
    return Lookup::Found;
}

} // namespace MapService
