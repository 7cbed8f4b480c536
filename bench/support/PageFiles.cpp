/*
 * Supports benchmarks that drive a QWebEnginePage. Eval runs a script and keeps pumping the event
 * loop until the script's callback arrives or the time limit passes. Serve installs a minimal
 * HTTP/1.0 file server on a loopback port that maps request paths onto the source tree. Each
 * accepted socket answers its request, writes the whole response in one piece and then
 * disconnects.
 */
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
    // This value stays an invalid QVariant when the time limit passes before the callback has run.
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    // Each processEvents call returns after at most sliceMs, so the elapsed-time check runs at
    // least that often.
    while (!done && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    return result;
}

bool Serve(QTcpServer &server, const QString &pageFile)
{
    // The handler captures server by reference, so the QTcpServer must outlive every connection it
    // accepts.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, pageFile] {
        while (QTcpSocket *s = server.nextPendingConnection())
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, pageFile] {
                // The request line reads "GET /path HTTP/1.0", so the second space-separated token
                // is the path. A request with no space gives an empty path, which falls through to
                // platform/mapservice.
                const QString path = QString::fromLatin1(s->readAll().split(' ').value(1));
                const QString root = QStringLiteral(KOLVETRA_SOURCE_DIR);
                // Example: "/js/vendor/d3/d3.min.js" gives mid(11) "d3/d3.min.js", which maps to
                // node_modules/d3/dist/d3.min.js. "/data/land.json" keeps its slash after mid(5),
                // which gives node_modules/world-atlas/land.json. "/scripts/x.js" gives
                // map/scripts/x.js.
                const QString file
                    = path == QLatin1String("/page.html") ? root + QLatin1Char('/') + pageFile
                      : path.startsWith(QLatin1String("/js/vendor/"))
                          ? root + QStringLiteral("/node_modules/")
                                + path.mid(11).section('/', 0, 0) + QStringLiteral("/dist/")
                                + path.mid(11).section('/', 1)
                      : path.startsWith(QLatin1String("/scripts/"))
                          ? root + QStringLiteral("/map") + path
                      : path.startsWith(QLatin1String("/data/"))
                          ? root + QStringLiteral("/node_modules/world-atlas") + path.mid(5)
                          : root + QStringLiteral("/platform/mapservice") + path;
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly)) {
                    s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                    s->disconnectFromHost();
                    return;
                }
                const QByteArray body = f.readAll();
                // The content type comes from the resolved file's extension. Any extension not
                // listed is sent as text/html.
                const QByteArray type = file.endsWith(".js")     ? "text/javascript"
                                        : file.endsWith(".json") ? "application/json"
                                        : file.endsWith(".css")  ? "text/css"
                                        : file.endsWith(".png")  ? "image/png"
                                                                 : "text/html";
                s->write("HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
    });
    // Port 0 lets the system pick a free port. The caller reads the chosen port from the server
    // once listen succeeds.
    return server.listen(QHostAddress::LocalHost, 0);
}

} // namespace PageFiles
