// The embedded map service: what it serves for each path, how it claims its port (never
// trusting whatever else holds it), and what its gate refuses before reading it.
#include "platform/mapservice/TMapService.h"
#include "platform/mapservice/TMapServiceContent.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SilentServer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace MapService;

namespace {

// A fixed base handed to serviceContent without any server listening there; it only shows up
// inside the generated /config.js.
const QString base = QStringLiteral("http://127.0.0.1:47615/");

// Each case gives a path, a MIME prefix (compared with startsWith, so a charset suffix still
// passes) and text the body must contain; serviceContent is called directly, with no socket.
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
    // Captures what follows "base + '" up to the next quote or '?', so a query is dropped: "base +
    // 'js/maps.js?v=1'" yields the path "/js/maps.js".
    const QRegularExpression written(QStringLiteral("base \\+ '([^'\"?]+)"));
    int found = 0;
    for (const QRegularExpressionMatch &m : written.globalMatch(QString::fromUtf8(loader.body))) {
        const QString path = QLatin1Char('/') + m.captured(1);
        EXPECT_EQ(serviceContent(path, base, {}).status, 200) << qPrintable(path);
        ++found;
    }
    // At least three matches, so a loader written another way fails here instead of passing with
    // nothing checked.
    EXPECT_GE(found, 3) << "the loader no longer writes its files as base + '<path>'";
}

TEST(ServiceContent, TileAddressesReachThePageConfiguration)
{
    TServiceOptions options;
    options.tileTemplates.insert(QStringLiteral("normal"),
                                 QStringLiteral("https://tiles.example/{z}/{x}/{y}.png"));
    const QByteArray config = serviceContent(QStringLiteral("/config.js"), base, options).body;
    // The tileTemplates map is written into config.js as a "tiles" JSON object, the braces of the
    // template kept as they are.
    EXPECT_TRUE(config.contains("\"tiles\":{\"normal\":\"https://tiles.example/{z}/{x}/{y}.png\"}"))
        << config.constData();
}

TEST(ServiceContent, DrawsTheIconServerImages)
{
    QStringList paths;
    // Ready-made symbols 00 to 14, zero-padded to two digits: 7 becomes "07.png".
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
    // The bar picture is 20 pixels wide and 40 high.
    EXPECT_EQ(
        QImage::fromData(serviceContent("/kolvetra/bolgeler/cubuk.png", base, {}).body).size(),
        QSize(20, 40));
    // Two ready-made symbols differ, so the gallery shows distinct pictures.
    EXPECT_NE(serviceContent("/kolvetra/haziriconlar/00.png", base, {}).body,
              serviceContent("/kolvetra/haziriconlar/07.png", base, {}).body);
}

TEST(ServiceContent, UnknownAndClimbingPathsAreNotFound)
{
    // Refused: the root, any path holding "..", even one that would lead to a served file, a
    // symbol number past 14, an unpadded number, and an extra segment after a page.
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

// Sends `request` to the service and reads one answer: its head, then Content-Length
// bytes (the server may keep the connection open), or up to the close.
QByteArray exchange(QTcpSocket &socket, const QByteArray &request)
{
    socket.write(request);
    QByteArray answer;
    // Reads while the peer stays connected and sends something within 5 s at a time.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000)) {
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        // Lowercased so the header name matches whatever its case.
        const QByteArray head = answer.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // 15 is the length of "content-length:"; without that header the length counts as 0, so
        // the answer is complete once its head is.
        const qsizetype length
            = at < 0 ? 0 : head.mid(at + 15).split('\r').first().trimmed().toLongLong();
        // Body bytes are the total minus the head and its 4-byte blank line: with the head ending
        // at 100 and length 10, reading stops once 114 bytes are in.
        if (answer.size() - end - 4 >= length)
            break;
    }
    // Adds whatever was already buffered after the loop stopped.
    return answer + socket.readAll();
}

QByteArray hostOf(const QUrl &url)
{
    return "127.0.0.1:" + QByteArray::number(url.port());
}

QByteArray get(const QUrl &url, const QByteArray &path, const QByteArray &extra = {})
{
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(3000))
        return {};
    // One request per fresh socket with "Connection: close"; extra must end in CRLF, and an empty
    // result means no connection within 3 s.
    return exchange(socket, "GET " + path + " HTTP/1.1\r\nHost: " + hostOf(url) + "\r\n" + extra
                                + "Connection: close\r\n\r\n");
}

bool waitForClose(QTcpSocket &socket)
{
    // Any data that arrives restarts the 5 s wait; the loop ends true once the peer closes, false
    // if 5 s pass in silence with the socket still connected.
    while (socket.state() == QAbstractSocket::ConnectedState)
        if (!socket.waitForReadyRead(5000) && socket.state() == QAbstractSocket::ConnectedState)
            return false;
    return true;
}

TEST(MapServiceServer, AnswersOnLoopback)
{
    TMapService first;
    ASSERT_TRUE(first.start(0));
    EXPECT_EQ(first.baseUrl().host(), QStringLiteral("127.0.0.1"));
    const QByteArray page = get(first.baseUrl(), "/harita.html");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(40).constData();
    EXPECT_TRUE(page.contains("GMap2"));
    EXPECT_TRUE(get(first.baseUrl(), "/nothing").startsWith("HTTP/1.1 404"));
}

// A program on the configured port that answers every request like the service does.
class Impostor : public QTcpServer
{
public:
    Impostor()
    {
        // Listens on loopback at any free port, then answers every read with 200 and a body of
        // pingText() followed by a GMap2 page, whatever was asked.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    const QByteArray body = pingText() + "\n<html>GMap2</html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                });
        });
    }
};

TEST(MapServiceServer, APortHeldByAnotherProgramIsNeverTrusted)
{
    // Neither a second instance's service nor a program that only answers like one is
    // trusted with the map page: the port counts as taken.
    TMapService first;
    ASSERT_TRUE(first.start(0));
    TMapService second;
    // Port 0 gave the first service a real port; a second service asked for that same port does
    // not start.
    EXPECT_FALSE(second.start(quint16(first.baseUrl().port())));
    EXPECT_FALSE(second.isRunning());

    Impostor impostor;
    TMapService service;
    EXPECT_FALSE(service.start(impostor.serverPort()));
    EXPECT_FALSE(service.isRunning());
    // The same object can start again after a refused start, and lands on a port other than the
    // one taken.
    ASSERT_TRUE(service.start(0));
    EXPECT_NE(service.baseUrl().port(), int(impostor.serverPort()));
}

TEST(MapServiceServer, RefusesAtOnceWhatItNeverAnswers)
{
    // Each head announces a body of 1 GiB that never comes: the answer must not wait for it.
    TMapService service;
    ASSERT_TRUE(service.start(0));
    const QByteArray host = hostOf(service.baseUrl());
    // 1073741824 bytes is 1 GiB.
    const QByteArray huge = "Content-Length: 1073741824\r\n";
    const struct
    {
        QByteArray head;
        const char *status;
    } cases[] = {
        {"POST /harita.html HTTP/1.1\r\nHost: " + host + "\r\n" + huge, "405"},
        {"POST /nothing HTTP/1.1\r\nHost: " + host + "\r\n" + huge, "405"},
        {"POST /geocode?q=Konya HTTP/1.1\r\nHost: " + host + "\r\n" + huge, "405"},
        {"PUT /directions?wp=1,2&wp=3,4 HTTP/1.1\r\nHost: " + host + "\r\n" + huge, "405"},
        {"DELETE /geocode/reverse?lat=1&lng=2 HTTP/1.1\r\nHost: " + host + "\r\n", "405"},
        {"OPTIONS /harita.html HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://example.com\r\n",
         "405"},
        {"GET /harita.html HTTP/1.1\r\nHost: " + host + "\r\n" + huge, "400"},
        {"GET /jsapi HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: chunked\r\n", "400"},
        // Only the service's own address: a site that renamed itself to 127.0.0.1 (DNS
        // rebinding) still sends its own name.
        {"GET /harita.html HTTP/1.1\r\nHost: attacker.example:"
             + QByteArray::number(service.baseUrl().port()) + "\r\n",
         "403"},
        {"GET /harita.html HTTP/1.1\r\nHost: localhost:"
             + QByteArray::number(service.baseUrl().port()) + "\r\n",
         "403"},
        {"GET /harita.html HTTP/1.1\r\nHost: 127.0.0.1:1\r\n", "403"},
        {"GET /harita.html HTTP/1.1\r\n", "403"},
        {"GET /harita.html HTTP/1.1\r\nHost: " + host + "\r\nHost: " + host + "\r\n", "400"},
        {"GET /harita.html HTTP/1.1\r\nHost: " + host + "\r\nX: " + QByteArray(20000, 'a') + "\r\n",
         "431"},
    };
    for (const auto &c : cases) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(service.baseUrl().port()));
        ASSERT_TRUE(socket.waitForConnected(3000));
        // The extra CRLF ends the head; no body is ever sent.
        const QByteArray answer = exchange(socket, c.head + "\r\n");
        EXPECT_TRUE(answer.startsWith(QByteArray("HTTP/1.1 ") + c.status))
            << c.head.left(60).constData() << " -> " << answer.left(40).constData();
        EXPECT_FALSE(answer.contains("GMap2"));
        EXPECT_TRUE(waitForClose(socket)) << c.head.left(60).constData();
    }
    // The same connection that sent a good request may not send a bad one after it.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(service.baseUrl().port()));
    ASSERT_TRUE(socket.waitForConnected(3000));
    // No "Connection: close", so the same socket stays open for a second request after the 200.
    EXPECT_TRUE(exchange(socket, "GET /jsapi HTTP/1.1\r\nHost: " + host + "\r\n\r\n")
                    .startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(exchange(socket, "POST /jsapi HTTP/1.1\r\nHost: " + host + "\r\n" + huge + "\r\n")
                    .startsWith("HTTP/1.1 405"));
}

TEST(MapServiceServer, SendsNoCrossOriginPermission)
{
    TMapService service;
    ASSERT_TRUE(service.start(0));
    const char *paths[]
        = {"/harita.html", "/js/maps.js", "/nothing", "/chart?chst=nothing",
           "/xmlwebservices2/elevation_service.asmx/getElevation?X_Value=1&Y_Value=2"};
    for (const char *path : paths) {
        const QByteArray answer
            = get(service.baseUrl(), path, "Origin: http://example.com\r\n").toLower();
        ASSERT_TRUE(answer.startsWith("http/1.1 ")) << path;
        EXPECT_FALSE(answer.contains("access-control-")) << path;
    }
}

QByteArray jsapiRequest(const TMapService &service)
{
    // Leaves the connection open after the answer, so each socket keeps holding a slot.
    return "GET /jsapi HTTP/1.1\r\nHost: " + hostOf(service.baseUrl()) + "\r\n\r\n";
}

// Asks until a connection is served instead of refused (at most 15 s).
bool servedAgain(const TMapService &service)
{
    QElapsedTimer waited;
    waited.start();
    // Each try uses a new socket, since the service may still count the closed one for a while;
    // the loop gives up after 15 s.
    while (waited.elapsed() < 15000) {
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, quint16(service.baseUrl().port()));
        if (next.waitForConnected(3000)
            && exchange(next, jsapiRequest(service)).startsWith("HTTP/1.1 200"))
            return true;
    }
    return false;
}

TEST(MapServiceServer, CapsTheConnections)
{
    TMapService service;
    TGateLimits limits;
    // With room for two, both kept-open sockets hold the slots and a third is accepted by TCP but
    // answered 503 and closed.
    limits.maxConnections = 2;
    service.setLimits(limits);
    ASSERT_TRUE(service.start(0));
    const quint16 port = quint16(service.baseUrl().port());

    QTcpSocket first, second, third;
    for (QTcpSocket *s : {&first, &second}) {
        s->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(s->waitForConnected(3000));
        EXPECT_TRUE(exchange(*s, jsapiRequest(service)).startsWith("HTTP/1.1 200"));
    }
    third.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(third.waitForConnected(3000));
    EXPECT_TRUE(exchange(third, jsapiRequest(service)).startsWith("HTTP/1.1 503"));
    EXPECT_TRUE(waitForClose(third));

    // A closed connection makes room (once the service has seen it go).
    first.disconnectFromHost();
    EXPECT_TRUE(servedAgain(service)) << "no room made";
}

TEST(MapServiceServer, ClosesIdleConnections)
{
    TMapService service;
    TGateLimits limits;
    // 200 ms idle: a connection after its answer, one that never sent anything and one with half a
    // head are all closed, well within waitForClose's 5 s.
    limits.idleTimeoutMs = 200;
    service.setLimits(limits);
    ASSERT_TRUE(service.start(0));
    QTcpSocket answered, silent, halfHead;
    for (QTcpSocket *s : {&answered, &silent, &halfHead}) {
        s->connectToHost(QHostAddress::LocalHost, quint16(service.baseUrl().port()));
        ASSERT_TRUE(s->waitForConnected(3000));
    }
    EXPECT_TRUE(exchange(answered, jsapiRequest(service)).startsWith("HTTP/1.1 200"));
    // The head stops mid-header, so it is never complete.
    halfHead.write("GET /jsapi HTTP/1.1\r\nHo");
    EXPECT_TRUE(waitForClose(answered));
    EXPECT_TRUE(waitForClose(silent));
    EXPECT_TRUE(waitForClose(halfHead));
}

// judge returns 0 to go on or the HTTP status to refuse with, and writes the body length to *body
// (0 when refused); body starts at -1 so each case shows that judge wrote it.
TEST(RequestGate, CapsBodiesOnThePathsThatTakeThem)
{
    TRequestGate gate;
    ASSERT_TRUE(gate.listen(QHostAddress::LocalHost, 0));
    // Bodies are taken only on exactly "/upload", with or without a query; "/upload/x" gets 405.
    gate.acceptBodies(QStringLiteral("/upload"));
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(gate.serverPort()) + "\r\n";
    const struct
    {
        QByteArray head;
        int verdict;
        qint64 body;
    } cases[] = {
        {"POST /upload HTTP/1.1\r\n" + host + "Content-Length: 1000", 0, 1000},
        {"PUT /upload?x=1 HTTP/1.1\r\n" + host + "Content-Length: 262144", 0, 262144},
        {"POST /upload HTTP/1.1\r\n" + host + "Content-Length: 262145", 413, 0},
        {"POST /upload HTTP/1.1\r\n" + host + "Content-Length: -1", 400, 0},
        {"POST /upload HTTP/1.1\r\n" + host + "Content-Length: 1\r\nContent-Length: 2", 400, 0},
        {"POST /upload HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked", 411, 0},
        {"POST /upload/x HTTP/1.1\r\n" + host + "Content-Length: 1", 405, 0},
        {"GET /upload HTTP/1.1\r\n" + host, 0, 0},
        {"GET http://127.0.0.1:" + QByteArray::number(gate.serverPort()) + "/jsapi HTTP/1.1\r\n"
             + host,
         0, 0},
        {"GET jsapi HTTP/1.1\r\n" + host, 400, 0},
        {"GET /jsapi\r\n" + host, 400, 0},
    };
    for (const auto &c : cases) {
        qint64 body = -1;
        EXPECT_EQ(gate.judge(c.head, &body), c.verdict) << c.head.constData();
        EXPECT_EQ(body, c.body) << c.head.constData();
    }
}

TEST(MapServiceServer, PortHeldByAStrangerIsAFailure)
{
    SilentServer stranger;
    TMapService service;
    // A port held by a server that never answers also counts as taken: start fails and nothing
    // runs.
    EXPECT_FALSE(service.start(stranger.serverPort()));
    EXPECT_FALSE(service.isRunning());
}

} // namespace
