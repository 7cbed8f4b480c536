// The listening socket of the embedded map service. It reads each request's head before
// the HTTP server sees the request and refuses, at once and without reading the body,
// what the service never answers: another Host than its own loopback address and port,
// a body on a path that takes none, a body over the cap, a head over its cap. It also
// caps the open connections and closes the idle ones.
#pragma once

#include <QSet>
#include <QString>
#include <QTcpServer>

namespace MapService {

struct TGateLimits
{
    int maxConnections = 32;
    int idleTimeoutMs = 30000;
    // A connection whose request is being answered (an online router, say) waits longer.
    int busyTimeoutMs = 60000;
    qint64 maxHeadBytes = 16 * 1024;
    qint64 maxBodyBytes = 256 * 1024;
};

class TRequestGate : public QTcpServer
{
    Q_OBJECT
public:
    explicit TRequestGate(const TGateLimits &limits = {}, QObject *parent = nullptr);

    // Lets requests to `path` (exact path) carry a body of at most maxBodyBytes, with any
    // method; every other path answers GET and HEAD only, without a body.
    void acceptBodies(const QString &path);
    int openConnections() const { return fOpen; }

    // The verdict on one request head (everything before the blank line): 0 to pass it
    // on, else the status to refuse it with. `bodyLength` gets the Content-Length.
    int judge(const QByteArray &head, qint64 *bodyLength) const;

protected:
    void incomingConnection(qintptr handle) override;

private:
    class Connection;
    friend class Connection;

    TGateLimits fLimits;
    QSet<QString> fBodyPaths;
    int fOpen = 0;
};

} // namespace MapService
