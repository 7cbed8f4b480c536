// What the embedded map service answers for a path: the API loader and modules, the
// vendored Leaflet and map data, the gateway page, the icon images and the page
// configuration. Pure function of the request, so it is tested without a socket.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrlQuery>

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
