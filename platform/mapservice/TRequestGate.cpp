// Request gate of the embedded map service. Each connection is watched by a Connection
// whose readyRead slot runs before the HTTP server's (it is connected first), so it sees
// every byte before the server reads it. The server always reads everything there is, so
// each call sees only bytes that are new; the Connection follows the request heads and
// skips the bodies it let through.
#include "platform/mapservice/TRequestGate.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace MapService {

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    }
    return "Error";
}

QByteArray refusal(int status)
{
    const QByteArray body = QByteArray::number(status) + ' ' + reasonOf(status) + '\n';
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status)
                        + "\r\nContent-Type: text/plain\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    if (status == 405)
        answer += "Allow: GET, HEAD\r\n";
    return answer + "\r\n" + body;
}

} // namespace

class TRequestGate::Connection : public QObject
{
public:
    Connection(TRequestGate *gate, QTcpSocket *socket)
        : QObject(socket)
        , fGate(gate)
        , fSocket(socket)
    {
        ++fGate->fOpen;
        const TGateLimits &l = fGate->fLimits;
        // A request the gate lets through fits; nothing beyond it is taken off the wire.
        socket->setReadBufferSize(l.maxHeadBytes + l.maxBodyBytes + 64 * 1024);
        fTimer.setSingleShot(true);
        connect(&fTimer, &QTimer::timeout, this, [this] { fSocket->abort(); });
        connect(socket, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::written);
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            fTimer.stop();
            if (fGate) {
                --fGate->fOpen;
                fGate = nullptr;
            }
        });
        fTimer.start(l.idleTimeoutMs);
    }

    // Answers `status` and closes; the rest of what the client sends is read and dropped
    // for a short while so that it gets to read the answer.
    void refuse(int status)
    {
        if (fRefused)
            return;
        fRefused = true;
        // The server must not go on reading this connection.
        disconnect(fSocket, &QTcpSocket::readyRead, nullptr, nullptr);
        connect(fSocket, &QTcpSocket::readyRead, this, [this] { fSocket->readAll(); });
        if (fSocket->isTransactionStarted())
            fSocket->rollbackTransaction();
        fSocket->readAll();
        fSocket->write(refusal(status));
        fTimer.start(2000);
    }

private:
    void read()
    {
        if (fRefused)
            return;
        const TGateLimits &l = fGate ? fGate->fLimits : TGateLimits{};
        QByteArray fresh = fSocket->peek(fSocket->bytesAvailable());
        while (!fresh.isEmpty()) {
            if (fBodyLeft > 0) {
                const qint64 n = qMin<qint64>(fBodyLeft, fresh.size());
                fBodyLeft -= n;
                fresh.remove(0, n);
                if (fBodyLeft == 0)
                    fBusy = true;
                continue;
            }
            fHead += fresh;
            fresh.clear();
            const qsizetype end = fHead.indexOf("\r\n\r\n");
            if (end < 0) {
                if (fHead.size() > l.maxHeadBytes)
                    return refuse(431);
                break;
            }
            if (end > l.maxHeadBytes)
                return refuse(431);
            qint64 length = 0;
            const int verdict = fGate ? fGate->judge(fHead.left(end), &length) : 503;
            if (verdict)
                return refuse(verdict);
            fresh = fHead.mid(end + 4);
            fHead.clear();
            fBodyLeft = length;
            fBusy = length == 0;
        }
        fTimer.start(fBusy ? l.busyTimeoutMs : l.idleTimeoutMs);
    }

    void written()
    {
        if (fRefused) {
            // Everything is out: say so to the client, which then closes its side.
            if (fSocket->bytesToWrite() == 0)
                ::shutdown(int(fSocket->socketDescriptor()), SHUT_WR);
            return;
        }
        fBusy = false;
        if (fGate)
            fTimer.start(fGate->fLimits.idleTimeoutMs);
    }

    QPointer<TRequestGate> fGate;
    QTcpSocket *fSocket;
    QTimer fTimer;
    QByteArray fHead;
    qint64 fBodyLeft = 0;
    bool fBusy = false;
    bool fRefused = false;
};

TRequestGate::TRequestGate(const TGateLimits &limits, QObject *parent)
    : QTcpServer(parent)
    , fLimits(limits)
{}

void TRequestGate::acceptBodies(const QString &path)
{
    fBodyPaths.insert(path);
}

int TRequestGate::judge(const QByteArray &head, qint64 *bodyLength) const
{
    *bodyLength = 0;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3 || !request[2].startsWith("HTTP/1."))
        return 400;
    const QByteArray method = request[0];
    QByteArray target = request[1];
    // The absolute form names the host itself; the Host header must agree with it.
    if (target.startsWith("http://")) {
        const qsizetype slash = target.indexOf('/', 7);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/'))
        return 400;
    const qsizetype query = target.indexOf('?');
    const QString path = QString::fromUtf8(query < 0 ? target : target.left(query));

    QByteArrayList hosts;
    QByteArrayList lengths;
    bool transferCoded = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return 400;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host")
            hosts.append(value.toLower());
        else if (name == "content-length")
            lengths.append(value);
        else if (name == "transfer-encoding")
            transferCoded = true;
    }
    // Only what asks for this service by its own address: a page of another site that
    // sends its requests here under another name (DNS rebinding) is turned away.
    const QByteArray own = "127.0.0.1:" + QByteArray::number(serverPort());
    if (hosts.size() != 1 || hosts.first() != own)
        return hosts.size() > 1 ? 400 : 403;

    qint64 length = 0;
    for (const QByteArray &text : lengths) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (!ok || n < 0 || (length && n != length))
            return 400;
        length = n;
    }
    const bool takesBody = fBodyPaths.contains(path);
    if (!takesBody) {
        if (method != "GET" && method != "HEAD")
            return 405;
        if (transferCoded || length > 0)
            return 400;
        return 0;
    }
    if (transferCoded)
        return 411;
    if (length > fLimits.maxBodyBytes)
        return 413;
    *bodyLength = length;
    return 0;
}

void TRequestGate::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (fOpen >= fLimits.maxConnections) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(refusal(503));
        socket->disconnectFromHost();
        return;
    }
    socket->setParent(this);
    // Before the server's own slots, which are connected once it takes the socket.
    new Connection(this, socket);
    addPendingConnection(socket);
}

} // namespace MapService

#include "moc_TRequestGate.cpp"
