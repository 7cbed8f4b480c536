// A loopback TCP server that accepts connections and never answers: an address whose
// page never arrives.
#pragma once

#include <QTcpServer>
#include <QUrl>

class SilentServer : public QTcpServer
{
public:
    SilentServer();
    QUrl url(const QString &path = QStringLiteral("/")) const;
    // Connections accepted so far.
    int connections = 0;
};
