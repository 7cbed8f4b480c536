// Content of the embedded map service. Scripts and data come from the resources
// compiled into this library (":/mapservice/…"); images are drawn on request.
#include "platform/mapservice/TMapServiceContent.h"

#include "platform/mapservice/TChartImages.h"
#include "platform/mapservice/TIconImages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace MapService {

namespace {

// Chooses the Content-Type from the served name's ending alone, so a name with none of these
// endings, such as "/js/readme", is sent as "application/octet-stream".
QByteArray mimeFor(const QString &path)
{
    if (path.endsWith(QLatin1String(".js")))
        return "text/javascript; charset=utf-8";
    if (path.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    if (path.endsWith(QLatin1String(".json")))
        return "application/json";
    if (path.endsWith(QLatin1String(".png")))
        return "image/png";
    if (path.endsWith(QLatin1String(".webp")))
        return "image/webp";
    if (path.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// Reads a file compiled into the resources below ":/mapservice/". `servedName` only decides the
// MIME type, so "/jsapi", read from "js/loader.js" and served as "loader.js", still gets
// "text/javascript". A missing file gives the default reply, a 404 with no body.
TServiceReply resource(const QString &resourcePath, const QString &servedName)
{
    // Paths come from the request: refuse anything that could climb out of the folder.
    if (resourcePath.contains(QLatin1String("..")))
        return {};
    QFile file(QStringLiteral(":/mapservice/") + resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {200, mimeFor(servedName), file.readAll()};
}

// Builds a script that sets window.__kolvetraConfig for the page. Tile templates with an empty
// value are left out, so the page finds no key for those map types.
TServiceReply configScript(const QString &base, const TServiceOptions &options)
{
    QJsonObject tiles;
    for (auto it = options.tileTemplates.cbegin(); it != options.tileTemplates.cend(); ++it)
        if (!it.value().isEmpty())
            tiles.insert(it.key(), it.value());
    QJsonObject sources;
    for (auto it = options.pageSources.constBegin(); it != options.pageSources.constEnd(); ++it) {
        QJsonObject source = it.value().toObject();
        const QString url = source.value(QStringLiteral("url")).toString();
        if (!url.contains(QLatin1String("://")))
            source.insert(QStringLiteral("url"), base + url);
        sources.insert(it.key(), source);
    }
    // "hillshade" is JSON null rather than a bare base address when there is no hillshade url.
    QJsonObject config{{QStringLiteral("base"), base},
                       {QStringLiteral("tiles"), tiles},
                       {QStringLiteral("sources"), sources},
                       {QStringLiteral("hillshade"), options.hillshadeUrl.isEmpty()
                                                         ? QJsonValue()
                                                         : QJsonValue(base + options.hillshadeUrl)},
                       {QStringLiteral("problems"), QJsonArray::fromStringList(options.problems)}};
    QByteArray body = "window.__kolvetraConfig = "
                      + QJsonDocument(config).toJson(QJsonDocument::Compact) + ";\n";
    return {200, "text/javascript; charset=utf-8", body};
}

} // namespace

// The format is checked before drawing, so an unwritable "chof" gives 400 even for an unknown
// chart type. Empty bytes for an unknown chart type fall back to the default 404.
TServiceReply chartContent(const QUrlQuery &query)
{
    const auto format = TChartImages::RequestedFormat(query);
    if (!format)
        return {400, "text/plain", QByteArrayLiteral("unsupported chart output format")};
    const QByteArray bytes = TChartImages::ChartBytes(query, *format);
    if (bytes.isEmpty())
        return {};
    return {200, TChartImages::MimeType(*format), bytes};
}

QByteArray pingText()
{
    return QByteArrayLiteral("Kolvetra map service");
}

// Exact paths are matched first, then the prefixes. A street view name with no image falls through
// to the "/kolvetra/" test, which cannot match that path, so it ends in the 404 below.
TServiceReply serviceContent(const QString &path, const QString &base,
                             const TServiceOptions &options)
{
    if (path == QLatin1String("/jsapi"))
        return resource(QStringLiteral("js/loader.js"), QStringLiteral("loader.js"));
    if (path == QLatin1String("/harita.html"))
        return resource(QStringLiteral("js/harita.html"), path);
    if (path == QLatin1String("/config.js"))
        return configScript(base, options);
    if (path == QLatin1String("/kolvetra/ping"))
        return {200, "text/plain", pingText()};
    // mid(1) drops only the leading slash, so "/js/a.js" reads ":/mapservice/js/a.js".
    if (path.startsWith(QLatin1String("/js/")))
        return resource(path.mid(1), path);
    if (path.startsWith(QLatin1String("/data/")))
        return resource(QStringLiteral("data/") + path.mid(6), path);
    if (path.startsWith(QLatin1String("/mapfiles/cb/"))) {
        const QByteArray png = TChartImages::StreetViewPng(path.mid(13));
        if (!png.isEmpty())
            return {200, "image/png", png};
    }
    if (path.startsWith(QLatin1String("/kolvetra/"))) {
        // mid(9) drops "/kolvetra" but keeps the slash, so "/kolvetra/icon/arabul.png" asks the
        // icon server for "/icon/arabul.png".
        const QByteArray png = TIconImages::image(path.mid(9));
        if (!png.isEmpty())
            return {200, "image/png", png};
    }
    return {};
}

} // namespace MapService
