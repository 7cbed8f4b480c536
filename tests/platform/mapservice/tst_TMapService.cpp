// The embedded map service: what it serves for each path, and how it claims its port
// (its own, or a running instance's, or none when a stranger holds the port).
#include "platform/mapservice/TMapService.h"
#include "platform/mapservice/TMapServiceContent.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SilentServer.h"

#include <QImage>
#include <QRegularExpression>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace MapService;

namespace {

const QString base = QStringLiteral("http://127.0.0.1:47615/");

TEST(ServiceContent, ServesTheApiThePagesAndTheData)
{
    const struct
    {
        const char *path;
        const char *mime;
        const char *contains;
    } cases[] = {
        {"/jsapi", "text/javascript", "google.load"},
        {"/harita.html", "text/html", "new GMap2(document.getElementById(\"map\"))"},
        {"/harita.html", "text/html", "id=\"travel\""},
        {"/js/maps.js", "text/javascript", "GMap2"},
        {"/js/map/GMap2.js", "text/javascript", "export class GMap2"},
        {"/js/vendor/leaflet/leaflet-src.esm.js", "text/javascript", "Leaflet"},
        {"/js/vendor/leaflet/leaflet.css", "text/css", ".leaflet-container"},
        {"/js/vendor/topojson-client/topojson-client.js", "text/javascript", "topojson"},
        {"/data/countries-50m.json", "application/json", "\"Topology\""},
        {"/config.js", "text/javascript", "\"base\":\"http://127.0.0.1:47615/\""},
        {"/kolvetra/ping", "text/plain", "Kolvetra map service"},
    };
    for (const auto &c : cases) {
        const TServiceReply reply = serviceContent(QLatin1String(c.path), base, {});
        EXPECT_EQ(reply.status, 200) << c.path;
        EXPECT_TRUE(reply.mimeType.startsWith(c.mime))
            << c.path << " " << reply.mimeType.constData();
        EXPECT_TRUE(reply.body.contains(c.contains)) << c.path;
    }
}

TEST(ServiceContent, EveryScriptAndStyleTheLoaderWritesIsServed)
{
    // The loader writes the API's files into the page as base + '<path>'; a path the
    // service does not answer leaves the page without its basemap data or styles.
    const TServiceReply loader = serviceContent(QStringLiteral("/jsapi"), base, {});
    ASSERT_EQ(loader.status, 200);
    const QRegularExpression written(QStringLiteral("base \\+ '([^'\"?]+)"));
    int found = 0;
    for (const QRegularExpressionMatch &m : written.globalMatch(QString::fromUtf8(loader.body))) {
        const QString path = QLatin1Char('/') + m.captured(1);
        EXPECT_EQ(serviceContent(path, base, {}).status, 200) << qPrintable(path);
        ++found;
    }
    EXPECT_GE(found, 3) << "the loader no longer writes its files as base + '<path>'";
}

TEST(ServiceContent, TileAddressesReachThePageConfiguration)
{
    TServiceOptions options;
    options.tileTemplates.insert(QStringLiteral("normal"),
                                 QStringLiteral("https://tiles.example/{z}/{x}/{y}.png"));
    const QByteArray config = serviceContent(QStringLiteral("/config.js"), base, options).body;
    EXPECT_TRUE(config.contains("\"tiles\":{\"normal\":\"https://tiles.example/{z}/{x}/{y}.png\"}"))
        << config.constData();
}

TEST(ServiceContent, DrawsTheIconServerImages)
{
    QStringList paths;
    for (int i = 0; i <= 14; ++i)
        paths << QStringLiteral("/kolvetra/haziriconlar/%1.png").arg(i, 2, 10, QLatin1Char('0'));
    paths << "/kolvetra/haziriconlar/logo.png"
          << "/kolvetra/icon/arabul.png"
          << "/kolvetra/icon/bolge.png"
          << "/kolvetra/bolgeler/cubuk.png";
    for (const QString &path : paths) {
        const TServiceReply reply = serviceContent(path, base, {});
        ASSERT_EQ(reply.status, 200) << path.toStdString();
        EXPECT_EQ(reply.mimeType, QByteArray("image/png"));
        const QImage image = QImage::fromData(reply.body, "PNG");
        EXPECT_FALSE(image.isNull()) << path.toStdString();
    }
    EXPECT_EQ(
        QImage::fromData(serviceContent("/kolvetra/bolgeler/cubuk.png", base, {}).body).size(),
        QSize(20, 40));
    // Two ready-made symbols differ, so the gallery shows distinct pictures.
    EXPECT_NE(serviceContent("/kolvetra/haziriconlar/00.png", base, {}).body,
              serviceContent("/kolvetra/haziriconlar/07.png", base, {}).body);
}

TEST(ServiceContent, UnknownAndClimbingPathsAreNotFound)
{
    const char *paths[] = {"/",
                           "/js/../js/maps.js",
                           "/js/nothing.js",
                           "/data/../js/maps.js",
                           "/kolvetra/haziriconlar/15.png",
                           "/kolvetra/haziriconlar/7.png",
                           "/harita.html/x",
                           "/etc/passwd"};
    for (const char *path : paths)
        EXPECT_EQ(serviceContent(QLatin1String(path), base, {}).status, 404) << path;
}

QByteArray get(const QUrl &url, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(3000))
        return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // The server keeps the connection open: read the header, then Content-Length bytes.
    QByteArray answer;
    while (socket.waitForReadyRead(3000)) {
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        const QByteArray head = answer.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length
            = at < 0 ? 0 : head.mid(at + 15).split('\r').first().trimmed().toLongLong();
        if (answer.size() - end - 4 >= length)
            break;
    }
    return answer;
}

TEST(MapServiceServer, AnswersOnLoopbackAndSharesItsPortWithASecondInstance)
{
    TMapService first;
    ASSERT_TRUE(first.start(0));
    EXPECT_TRUE(first.isOwnServer());
    EXPECT_EQ(first.baseUrl().host(), QStringLiteral("127.0.0.1"));
    const QByteArray page = get(first.baseUrl(), "/harita.html");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(40).constData();
    EXPECT_TRUE(page.contains("GMap2"));
    EXPECT_TRUE(get(first.baseUrl(), "/nothing").startsWith("HTTP/1.1 404"));

    TMapService second;
    ASSERT_TRUE(second.start(quint16(first.baseUrl().port())));
    EXPECT_FALSE(second.isOwnServer());
    EXPECT_EQ(second.gatewayUrl(), first.gatewayUrl());
}

TEST(MapServiceServer, PortHeldByAStrangerIsAFailure)
{
    SilentServer stranger;
    TMapService service;
    EXPECT_FALSE(service.start(stranger.serverPort()));
    EXPECT_FALSE(service.isRunning());
}

} // namespace
