// What the embedded map service answers for a path: the API loader and modules, the
// vendored Leaflet and map data, the gateway page, the icon images and the page
// configuration. Pure function of the request, so it is tested without a socket.
#pragma once

#include "platform/mapservice/TMapSources.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <optional>

namespace MapService {

struct TServiceReply
{
    int status = 404;
    QByteArray mimeType;
    QByteArray body;
};

struct TServiceOptions
{
    // Online raster tile address templates by map type key ("normal", "satellite",
    // "hybrid", "physical", "satellite_3d"); empty means the offline basemap.
    QMap<QString, QString> tileTemplates;
    // The map types' sources; nothing: read from the settings when the service starts.
    std::optional<TMapSources> mapSources;
    // Filled when the service starts (RegisterTileServices): what the page draws for each
    // map type ({kind, url, minzoom, maxzoom, attribution}, a url without a scheme is below
    // the service), the hillshade tile address ("" without elevation data), and the
    // messages of sources that cannot be used.
    QJsonObject pageSources;
    QString hillshadeUrl;
    QStringList problems;
};

// The answer for a GET of `path` (URL path, already decoded, starting with "/"),
// where `base` is the service's own root address ("http://127.0.0.1:port/").
TServiceReply serviceContent(const QString &path, const QString &base,
                             const TServiceOptions &options);

// The answer at "/chart": a marker picture drawn for the chart query, in the format it
// asks for (404 for an unknown chart type, 400 for an output format there is no writer of).
TServiceReply chartContent(const QUrlQuery &query);

// The text the service answers at "/kolvetra/ping" (a sign of life for people and
// scripts; never taken as proof of who answers).
QByteArray pingText();

} // namespace MapService
