// A local tile package of a map type: an MBTiles file (SQLite, read through Qt SQL's
// SQLite driver, read-only) with raster PNG/JPEG/WebP tiles or gzip-compressed vector
// tiles, or a folder of z/x/y tiles ("<z>/<x>/<y>.png" and the other extensions). Tile
// coordinates are numbers checked against the zoom's range before anything is read, so a
// request never names a file or row outside the package.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

namespace MapService {

struct TTile
{
    QByteArray data;
    QByteArray mimeType;
    QByteArray contentEncoding; // "gzip" for compressed vector tiles, else empty
};

class TTileSource
{
public:
    enum class Lookup { Found, Missing, Refused };

    // Tiles larger than this are refused as damaged.
    static constexpr qint64 MaxTileBytes = 4 * 1024 * 1024;

    // Opens the package at `path`; nothing, with a Turkish message, when it is not a tile
    // package (not SQLite, no "tiles" table, no such file or folder).
    static std::shared_ptr<TTileSource> open(const QString &path, QString *error);
    ~TTileSource();

    // The tile z/x/y (x from the west, y from the north). Missing when the package has no
    // such tile or the coordinates are outside the zoom's range; Refused, with a Turkish
    // message, when the stored tile is damaged or too large. Safe from any thread.
    Lookup tile(int z, int x, int y, TTile *out, QString *error = nullptr) const;

    bool isVector() const { return fVector; }
    bool isFolder() const { return fFolder; }
    int minZoom() const { return fMinZoom; }
    int maxZoom() const { return fMaxZoom; }
    QString attribution() const { return fAttribution; }
    QString path() const { return fPath; }

private:
    TTileSource() = default;
    std::optional<QByteArray> readRow(int z, int x, int y, QString *error) const;
    std::optional<QByteArray> readFile(int z, int x, int y) const;
    QString connectionName() const;

    QString fPath;
    bool fFolder = false;
    bool fVector = false;
    int fMinZoom = 0;
    int fMaxZoom = 22;
    QString fAttribution;
    quint64 fId = 0;
};

// The content type of a tile's bytes; empty when they are no tile of a known kind.
QByteArray tileMimeType(const QByteArray &data, bool vector);

} // namespace MapService
