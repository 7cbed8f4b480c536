// A blocking HTTP GET for the service handlers, which run on the map service's own thread:
// libcurl with connect and whole-transfer time-outs, so a dead server cannot hang a request.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace GeoServices {

struct THttpAnswer
{
    enum Outcome { Answered, Unreachable, TimedOut, Failed };
    Outcome outcome = Failed;
    long status = 0;
    QByteArray body;
    QString error;
};

THttpAnswer httpGet(const QUrl &url, int timeoutMs);

} // namespace GeoServices
