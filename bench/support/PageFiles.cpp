#include "bench/support/PageFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>

namespace PageFiles {

QVariant Eval(QWebEnginePage *page, const QString &script, int timeoutMs, int sliceMs)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    return result;
}

bool Serve(QTcpServer &server, const QString &pageFile)
{
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, pageFile] {
        while (QTcpSocket *s = server.nextPendingConnection())
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, pageFile] {
                const QString path = QString::fromLatin1(s->readAll().split(' ').value(1));
                const QString root = QStringLiteral(KOLVETRA_SOURCE_DIR);
                const QString file
                    = path == QLatin1String("/page.html") ? root + QLatin1Char('/') + pageFile
                      : path.startsWith(QLatin1String("/js/vendor/leaflet/"))
                          ? root + QStringLiteral("/node_modules/leaflet/dist/") + path.mid(19)
                      : path.startsWith(QLatin1String("/scripts/"))
                          ? root + QStringLiteral("/map") + path
                          : root + QStringLiteral("/platform/mapservice") + path;
                QFile f(file);
                const QByteArray body = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                const QByteArray type = file.endsWith(".js") ? "text/javascript" : "text/html";
                s->write("HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
    });
    return server.listen(QHostAddress::LocalHost, 0);
}

} // namespace PageFiles
