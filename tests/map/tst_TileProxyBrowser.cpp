// Online tile services of the settings are fetched by the application's map through the
// browser engine with the map's proxy: with the connection's proxy switched on, the tile
// requests of the page reach a loopback proxy written for the test (which answers them),
// not the tile host, and the tiles are drawn.
#include "map/TGMOptions.h"
#include "map/TGMWaits.h"
#include "map/THarita.h"

#include "tests/support/QtPrinters.h"
#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// A forward proxy on loopback that notes each request line and answers every request with
// one green 256 x 256 tile.
class LoopbackProxy : public QObject
{
public:
    LoopbackProxy()
    {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(0, 200, 0));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }

    QStringList requests;

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = received[socket];
        pending += socket->readAll();
        // One request at a time on a connection: answer each complete head.
        for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0;) {
            const QByteArray head = pending.left(end);
            pending.remove(0, end + 4);
            requests << QString::fromLatin1(head.left(head.indexOf("\r\n")));
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                          + QByteArray::number(png.size()) + "\r\n\r\n" + png);
        }
    }

    QTcpServer server;
    QByteArray png;
    QHash<QTcpSocket *, QByteArray> received;
};

TEST(TileProxyBrowser, OnlineTilesGoThroughTheMapsProxy)
{
    LoopbackProxy proxy;
    ASSERT_NE(proxy.port(), 0);
    // The settings of the test's own: "Çizgisel" from an online service on a tile host
    // that does not exist, so that only a proxy can answer for it.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    {
        QSettings store(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
        store.setValue(QStringLiteral("Harita/Kaynaklar/Cizgisel/Adres"),
                       QStringLiteral("http://karo.kolvetra.invalid/{z}/{x}/{y}.png"));
        store.setValue(QStringLiteral("Harita/Kaynaklar/Cizgisel/Atif"),
                       QStringLiteral("Deneme karoları"));
        store.setValue(QStringLiteral("Harita/Kaynaklar/Cizgisel/Cevrimici"), true);
    }
    // The application's map, with its service started from those settings.
    THarita maps;
    maps.resize(800, 600);
    maps.show();
    maps.OnFlySettleMs = 0;
    TMapSettings *s = maps.MapSettings();
    s->SetLatitude(37.87);
    s->SetLongitude(32.48);
    s->SetZoom(8);
    s->WorkMode = wmGatewayFile;
    TMapConnection *c = maps.MapConnection();
    c->SetProxyAddress(QStringLiteral("127.0.0.1"));
    c->SetProxyPort(proxy.port());
    c->SetUseProxy(true);
    maps.UpdateMap(QString());
    ASSERT_TRUE(TGoMaps::IsMapReady());

    // The page's tile requests arrive at the proxy in its absolute form, for the tile host.
    EXPECT_TRUE(TGMWaits::WaitUntil(
        [&] {
            for (const QString &r : proxy.requests)
                if (r.startsWith(QLatin1String("GET http://karo.kolvetra.invalid/8/")))
                    return true;
            return false;
        },
        20000))
        << qPrintable(proxy.requests.join(u'\n'));
    // And the tiles it answered are drawn.
    QWebEnginePage *page = maps.HTMLWindow2();
    ASSERT_TRUE(page);
    const auto loaded = [&] {
        auto value = std::make_shared<std::optional<int>>();
        page->runJavaScript(QStringLiteral("Array.from(document.querySelectorAll("
                                           "'img.leaflet-tile-loaded')).filter(i => "
                                           "i.src.includes('karo.kolvetra.invalid') && "
                                           "i.naturalWidth === 256).length"),
                            [value](const QVariant &v) { *value = v.toInt(); });
        TGMWaits::WaitUntil([&] { return value->has_value(); }, 10000);
        return value->value_or(0);
    };
    EXPECT_TRUE(TGMWaits::WaitUntil([&] { return loaded() > 0; }, 20000));
    // The page itself comes from the loopback service, never through the proxy.
    for (const QString &r : proxy.requests)
        EXPECT_FALSE(r.contains(QLatin1String("127.0.0.1"))) << qPrintable(r);

    c->SetUseProxy(false);
}

} // namespace
