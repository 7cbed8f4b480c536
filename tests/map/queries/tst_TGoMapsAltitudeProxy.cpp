// The component's terrain height query over the HTTP fetch thread, against the embedded
// elevation service with an SRTM tile made by the test, a recording service and a refused
// port; and the process's proxy that the component sets for the browser and the fetch,
// checked through a small proxy on loopback.
#include "map/TGMFunctions.h"
#include "map/TGoMaps.h"
#include "platform/geoservices/TGeoServices.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QHttpServer>
#include <QLocale>
#include <QNetworkProxy>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes a 3 x 3 tile "N37E032.hgt": rows north to south 100 200 300 / 400 500 600 /
// 700 800 void, so the samples sit on whole and half degrees.
void altitudeWriteTile(const QString &folder)
{
    // Samples are row by row from north to south. The last one is the void value named above.
    const qint16 samples[] = {100, 200, 300, 400, 500, 600, 700, 800, -32768};
    QByteArray bytes;
    for (qint16 sample : samples) {
        char big[2];
        // HGT samples are signed 16-bit big-endian values.
        qToBigEndian(sample, big);
        bytes.append(big, 2);
    }
    QFile file(folder + QStringLiteral("/N37E032.hgt"));
    // On failure the ASSERT returns from this void helper without writing the tile.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A loopback server that records each request's head and answers it with `answer`.
class AltitudeRecordingServer : public QTcpServer
{
public:
    explicit AltitudeRecordingServer(std::function<QByteArray(const QByteArray &)> answer)
        : fAnswer(std::move(answer))
    {
        // One signal may stand for several pending connections, so the loop takes all of them.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Data is collected per socket until the blank line that ends the head. Only
                    // the head is recorded, and any body is not waited for.
                    fBuffers[s] += s->readAll();
                    if (!fBuffers[s].contains("\r\n\r\n"))
                        return;
                    // take() both returns the buffer and drops the socket's entry, so a later read
                    // on the same socket starts afresh.
                    const QByteArray request = fBuffers.take(s);
                    requests << request;
                    s->write(fAnswer(request));
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, which base() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

    // Left public so tests can count and inspect what reached the server.
    QList<QByteArray> requests;

private:
    std::function<QByteArray(const QByteArray &)> fAnswer;
    QHash<QTcpSocket *, QByteArray> fBuffers;
};

// Builds an HTTP/1.0 answer whose Content-Length marks where the body ends. For ("200 OK",
// "nodata") it gives "HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nnodata".
QByteArray altitudeHttpAnswer(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.0 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\n\r\n" + body;
}

class AltitudeProxy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // Settings go to the temporary folder, so the address setting written in one test does not
        // reach the user's settings or another test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        maps = std::make_unique<TGoMaps>(nullptr, new FakeScriptHost);
    }
    void TearDown() override
    {
        // The application proxy and the default locale are process-wide, so both are put back for
        // the next test.
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
        QLocale::setDefault(QLocale::c());
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<TGoMaps> maps;
};

TEST_F(AltitudeProxy, HeightsFromTheEmbeddedServiceInBothNumberFormats)
{
    QTemporaryDir tiles;
    altitudeWriteTile(tiles.path());
    QHttpServer service;
    GeoServices::TGeoServiceSettings settings;
    settings.elevationFolder = tiles.path();
    settings.gazetteerFile = TestPaths::fixture(QStringLiteral("geo/places.txt"));
    GeoServices::RegisterGeoServices(service, settings);
    // listen() returns 0 when it fails, which the ASSERT catches.
    const quint16 port = service.listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    maps->SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));

    // For (37.75, 32.25) the four north-west samples 100, 200, 400 and 500 are weighted equally,
    // which gives 300. (38, 33) is the first row's last sample, also 300.
    const struct
    {
        double lat, lng, metres;
    } cases[] = {
        {37.5, 32.5, 500},   // the centre sample
        {37.75, 32.25, 300}, // between the four north-west samples
        {38.0, 33.0, 300},   // the north-east corner
        {36.5, 32.5, -1},    // no tile: the service answers "nodata"
        {37.0, 33.0, -1},    // only the void sample
        {91, 32.5, -1},      // out of range: not asked
        {37.5, 181, -1},
    };
    // Under tr_TR the decimal separator is a comma, so passing in both locales shows that the
    // coordinates sent and the heights read do not depend on the locale.
    for (const char *locale : {"C", "tr_TR"}) {
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        for (const auto &c : cases)
            EXPECT_NEAR(maps->GetAltitude(c.lat, c.lng), c.metres, 1e-9)
                << locale << " " << c.lat << "," << c.lng;
    }
}

TEST_F(AltitudeProxy, RequestTextAndAnswersOfAnotherService)
{
    QByteArray body;
    AltitudeRecordingServer service(
        [&](const QByteArray &) { return altitudeHttpAnswer("200 OK", body); });
    // The address comes from the setting when one is given (a trailing "/" is not doubled).
    QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
        .setValue(QStringLiteral("Harita/YukseklikServisiAdresi"), service.base());
    // This address is not the one asked, because the setting above points to the recording server
    // and takes precedence.
    maps->SetMapServiceUrl(QUrl(QStringLiteral("http://127.0.0.1:1/")));

    body = "<double>1016.25</double>";
    EXPECT_DOUBLE_EQ(maps->GetAltitude(37.25, -3.5), 1016.25);
    ASSERT_EQ(service.requests.size(), 1);
    // Longitude goes in X_Value and latitude in Y_Value, both as plain decimals.
    EXPECT_TRUE(service.requests[0].startsWith(
        "GET /xmlwebservices2/elevation_service.asmx/getElevation?X_Value=-3.5&Y_Value=37.25"
        "&Elevation_Units=METER&Source_Layer=-1&Elevation_Only=TRUE HTTP/1.0\r\n"))
        << service.requests[0].toStdString();

    // A missing number, a non-number or an unclosed tag gives -1. With two values, the first one
    // is used.
    const struct
    {
        QByteArray body;
        double metres;
    } answers[] = {
        {"nodata", -1},
        {"<html><body>Sunucu hatası 500</body></html>", -1},
        {"<double>7", -1},
        {"<double>yedi</double>", -1},
        {"<double>-12</double><double>99</double>", -12},
    };
    for (const auto &a : answers) {
        body = a.body;
        EXPECT_DOUBLE_EQ(maps->GetAltitude(37.25, -3.5), a.metres) << a.body.toStdString();
    }
}

TEST_F(AltitudeProxy, RefusedServiceGivesMinusOne)
{
    QString refused;
    {
        // The server is closed when this block ends, so its port then refuses connections and the
        // query gives -1.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    }
    maps->SetMapServiceUrl(QUrl(refused));
    EXPECT_EQ(maps->GetAltitude(37.5, 32.5), -1);
}

TEST_F(AltitudeProxy, ProxySettingsOfTheProcess)
{
    const struct
    {
        const char *server;
        bool accepted;
        const char *host;
        int port;
    } servers[] = {
        {"vekil.local:3128", true, "vekil.local", 3128},
        {"vekil.local", true, "vekil.local", 80},
        {"[::1]:8080", true, "::1", 8080},
        {"10.0.0.7:65535", true, "10.0.0.7", 65535},
        {"vekil.local:", false, "", 0},
        {":3128", false, "", 0},
        {"vekil.local:70000", false, "", 0},
        {"vekil.local:0", false, "", 0},
        {"vekil local:3128", false, "", 0},
        {"http://vekil.local:3128", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto &s : servers) {
        // Each case starts from no proxy, so a refused server must leave NoProxy in force.
        ASSERT_TRUE(TGoMaps::ResetProxy());
        EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        EXPECT_EQ(TGoMaps::SetProxy(QStringLiteral("Kolvetra"), QLatin1String(s.server)),
                  s.accepted)
            << s.server;
        const QNetworkProxy p = QNetworkProxy::applicationProxy();
        if (!s.accepted) {
            EXPECT_EQ(p.type(), QNetworkProxy::NoProxy) << s.server;
            continue;
        }
        EXPECT_EQ(p.type(), QNetworkProxy::HttpProxy) << s.server;
        EXPECT_EQ(p.hostName(), QLatin1String(s.host)) << s.server;
        EXPECT_EQ(p.port(), s.port) << s.server;
        EXPECT_TRUE(p.user().isEmpty());
    }

    // With credentials: the port given apart is kept, and so are the user and password.
    EXPECT_TRUE(TGoMaps::SetAuthProxy(QStringLiteral("Kolvetra"), QStringLiteral("vekil.local"),
                                      QStringLiteral("ayşe"), 8080, QStringLiteral("gizli:şifre")));
    QNetworkProxy p = QNetworkProxy::applicationProxy();
    EXPECT_EQ(p.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(p.hostName(), QStringLiteral("vekil.local"));
    EXPECT_EQ(p.port(), 8080);
    EXPECT_EQ(p.user(), QStringLiteral("ayşe"));
    EXPECT_EQ(p.password(), QStringLiteral("gizli:şifre"));
    // An empty first argument is accepted, and an IPv6 host is taken without brackets.
    EXPECT_TRUE(TGoMaps::SetAuthProxy(QString(), QStringLiteral("::1"), QStringLiteral("a"), 3128,
                                      QStringLiteral("b")));
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("::1"));
    // A refused one leaves the proxy in force.
    for (int port : {0, -1, 65536})
        EXPECT_FALSE(TGoMaps::SetAuthProxy(QString(), QStringLiteral("vekil.local"),
                                           QStringLiteral("a"), port, QStringLiteral("b")))
            << port;
    // An empty host is refused, and so is a host that carries its own ":port" when the port is
    // given apart.
    EXPECT_FALSE(TGoMaps::SetAuthProxy(QString(), QString(), QStringLiteral("a"), 3128,
                                       QStringLiteral("b")));
    EXPECT_FALSE(TGoMaps::SetAuthProxy(QString(), QStringLiteral("vekil.local:1"),
                                       QStringLiteral("a"), 3128, QStringLiteral("b")));
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("::1"));
    EXPECT_TRUE(TGoMaps::ResetProxy());
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    // Proxy changes write no statements to the script host.
    EXPECT_TRUE(maps->ScriptHost() == nullptr
                || static_cast<FakeScriptHost *>(maps->ScriptHost())->statements.isEmpty());
}

TEST_F(AltitudeProxy, TheFetchGoesThroughTheProxyExceptForLocalAddresses)
{
    AltitudeRecordingServer proxy(
        [](const QByteArray &) { return altitudeHttpAnswer("200 OK", "<double>812.5</double>"); });
    AltitudeRecordingServer direct(
        [](const QByteArray &) { return altitudeHttpAnswer("200 OK", "<double>3.25</double>"); });
    ASSERT_TRUE(proxy.isListening() && direct.isListening());

    // A service nobody can resolve is reached only through the proxy, with its credentials.
    maps->SetMapServiceUrl(QUrl(QStringLiteral("http://yukseklik.ornek/")));
    ASSERT_TRUE(TGoMaps::SetAuthProxy(QStringLiteral("Kolvetra"), QStringLiteral("127.0.0.1"),
                                      QStringLiteral("ayşe"), proxy.serverPort(),
                                      QStringLiteral("gizli:şifre")));
    EXPECT_DOUBLE_EQ(maps->GetAltitude(37.5, 32.5), 812.5);
    ASSERT_EQ(proxy.requests.size(), 1);
    const QByteArray request = proxy.requests[0];
    // Through the proxy, the request line carries the absolute address of the service.
    EXPECT_TRUE(request.startsWith("GET http://yukseklik.ornek/xmlwebservices2/"
                                   "elevation_service.asmx/getElevation?X_Value=32.5&Y_Value=37.5"))
        << request.toStdString();
    // The Basic credentials are the UTF-8 "user:password" in Base64, with the colon inside the
    // password kept as it is.
    const QByteArray credentials = QStringLiteral("ayşe:gizli:şifre").toUtf8().toBase64();
    EXPECT_TRUE(request.contains("\r\nProxy-Authorization: Basic " + credentials + "\r\n"))
        << request.toStdString();

    // Without credentials.
    ASSERT_TRUE(
        TGoMaps::SetProxy(QString(), QStringLiteral("127.0.0.1:%1").arg(proxy.serverPort())));
    EXPECT_DOUBLE_EQ(maps->GetAltitude(37.5, 32.5), 812.5);
    ASSERT_EQ(proxy.requests.size(), 2);
    EXPECT_FALSE(proxy.requests[1].contains("Proxy-Authorization")) << proxy.requests[1].data();

    // A loopback service, and a name without a dot, go around the proxy.
    maps->SetMapServiceUrl(QUrl(direct.base()));
    EXPECT_DOUBLE_EQ(maps->GetAltitude(37.5, 32.5), 3.25);
    EXPECT_EQ(direct.requests.size(), 1);
    maps->SetMapServiceUrl(QUrl(QStringLiteral("http://yukseklik/")));
    // The dotless name goes around the proxy, cannot be reached directly, and gives -1, while the
    // proxy's count stays at 2.
    EXPECT_EQ(maps->GetAltitude(37.5, 32.5), -1);
    EXPECT_EQ(proxy.requests.size(), 2);

    // After a reset the proxy is not asked again.
    ASSERT_TRUE(TGoMaps::ResetProxy());
    maps->SetMapServiceUrl(QUrl(QStringLiteral("http://yukseklik.ornek/")));
    EXPECT_EQ(maps->GetAltitude(37.5, 32.5), -1);
    EXPECT_EQ(proxy.requests.size(), 2);
}

} // namespace
